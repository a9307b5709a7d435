// SPDX-License-Identifier: MIT
#include "RunOutput.h"

#include <filesystem>

#include "document/ProjectFile.h"
#include "platform/files/FileException.h"
#include "printing/ReportPdf.h"

bool RunOutput::SetUp(const CountOptions& options, std::string& error) {
    // With a project, -o writes what Save writes (the report as the Results box holds it),
    // whatever the format of standard output.
    m_saveAsProject = options.project && options.outputFile;
    if (options.outputFile && !m_saveAsProject && !m_out.AlsoTo(*options.outputFile, error)) {
        return false;
    }
    m_writer = ReportWriter::Make(options.format, m_out, options.allColumns,
                                  options.syntax == Syntax::Language);
    if (m_saveAsProject || options.pdfFile) {
        m_reportCopy.AlsoKeep(&m_reportText);
        m_copyWriter = ReportWriter::Make(OutputFormat::Report, m_reportCopy);
    }
    m_summary = std::make_unique<Summary>(*m_writer, options.by, options.sort, options.top);
    return true;
}

bool RunOutput::Finish(const CountOptions& options, std::string& error) {
    if (!m_out.Commit(error)) {
        return false;
    }
    if (m_saveAsProject) {
        try {
            WriteProjectFile(*options.outputFile, m_reportText);
        } catch (const CFileException& e) {
            error = CannotWrite(*options.outputFile, e.m_lOsError);
            return false;
        }
    }
    if (options.pdfFile) {
        // The page header carries the project's name, as the document's title would.
        const std::string title = options.project
                                      ? std::filesystem::path(*options.project).filename().string()
                                      : std::string(kUntitledProjectTitle);
        CFileException e;
        if (!WriteReportPdf(*options.pdfFile, m_reportText, title, &e)) {
            error = CannotWrite(*options.pdfFile, e.m_lOsError);
            return false;
        }
    }
    return true;
}
