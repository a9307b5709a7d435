// SPDX-License-Identifier: MIT
// RunOutput: where a run's rows go, set up from the command line: standard output (and -o)
// in the chosen format through a Summary, and, for --pdf or a project's -o, a copy of the
// report as the Results box would hold it. Finish puts -o, the project file and the PDF in
// place; which rows are written is the mode's.
#pragma once

#include <memory>
#include <string>

#include "cli/CountOptions.h"
#include "cli/OutputFile.h"
#include "cli/ReportWriter.h"
#include "cli/Summary.h"

class RunOutput {
  public:
    // Makes the writers; false, with the reason in `error`, when -o cannot be written.
    bool SetUp(const CountOptions& options, std::string& error);

    OutputFile& out() { return m_out; }
    Summary& summary() { return *m_summary; }
    // The writer of the report copy, or nullptr when nothing needs one.
    ReportWriter* copy() { return m_copyWriter.get(); }
    // Whether the rows should carry their native paths.
    bool WantsNativePath() const { return m_writer->WantsNativePath(); }

    // Leaves -o as it was (the output is incomplete).
    void Abandon() { m_out.Abandon(); }
    // Commits standard output and -o, then writes the project file and the PDF. False, with
    // the message in `error`, when any of them fails.
    bool Finish(const CountOptions& options, std::string& error);

  private:
    OutputFile m_out;
    std::unique_ptr<ReportWriter> m_writer;
    std::unique_ptr<Summary> m_summary;
    // The report as the Results box would hold it, for the project file and the PDF pages.
    std::string m_reportText;
    OutputFile m_reportCopy{/*toStandardOutput=*/false};
    std::unique_ptr<ReportWriter> m_copyWriter;
    bool m_saveAsProject = false;
};
