// SPDX-License-Identifier: MIT
#include "ProjectFile.h"

#include <cerrno>
#include <new>

#include "document/FileSerial.h"
#include "document/ProjectEntryReader.h"
#include "engine/Edition.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/files/Archive.h"
#include "platform/files/File.h"
#include "platform/files/FileException.h"
#include "platform/files/MemFile.h"
#include "platform/files/SaveFile.h"

namespace {

// Reads the entries of the project in `file` as opening it would, streaming.
ProjectEntries LoadFrom(CFile& file) {
    ProjectEntries result;
    CArchive ar(&file, CArchive::load);
    // Where opening an empty file does not load it, the list keeps what it held: nothing.
    if (!edition::kEmptyFileLoads && ar.AtEnd()) {
        return result;
    }
    ProjectEntryReader reader(
        [&result](std::string_view entry) { result.entries.emplace_back(entry); });
    if (!reader.Read(ar)) {
        result.status = ProjectEntries::Status::refused;
        result.message = CFileSerial::kRefusal;
        result.entries.clear();
    }
    return result;
}

ProjectEntries Unreadable(const CFileException& error) {
    ProjectEntries result;
    result.status = ProjectEntries::Status::unreadable;
    result.message = error.GetErrorMessage();
    // The framework's message says "was denied" of a folder, a FIFO and a lack of memory
    // alike: the system's reason tells them apart. "was not found" needs none.
    if (error.m_lOsError == ENXIO) {
        result.message += " (not a regular file)";
    } else if (error.m_lOsError != 0 && error.m_lOsError != ENOENT) {
        result.message += " (" + error.GetSystemReason() + ")";
    }
    return result;
}

}  // namespace

ProjectEntries LoadProjectEntries(std::string_view bytes) {
    CMemFile file(bytes);
    return LoadFrom(file);
}

ProjectEntries ReadProjectEntries(const std::string& path) {
    // Read from the file itself, as the desktop's Open reads it: the header is tested on the
    // first block, so a file that is no project costs no more than that block.
    CFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead, &error)) {
        return Unreadable(error);
    }
    try {
        return LoadFrom(file);
    } catch (const CFileException& e) {
        return Unreadable(e);
    } catch (const std::bad_alloc&) {
        // The project is larger than the memory left: refused like a file that cannot be read.
        return Unreadable(CFileException(CFileException::generic, ENOMEM, path));
    }
}

void WriteProjectFile(const std::string& path, std::string_view text) {
    MemoryEdit resultsBox;
    resultsBox.SetWindowText(text);
    CEdit results;
    results.Attach(&resultsBox);
    CSaveFile file(path.c_str());
    CArchive ar(&file, CArchive::store);
    CFileSerial::Store(ar, results);
    ar.Close();
    file.Close();
}
