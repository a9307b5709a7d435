#include "ProjectFile.h"

#include "document/FileSerial.h"
#include "engine/Edition.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "platform/files/Archive.h"
#include "platform/files/File.h"
#include "platform/files/FileException.h"
#include "platform/files/MemFile.h"
#include "platform/files/SaveFile.h"

ProjectEntries LoadProjectEntries(std::string_view bytes) {
    ProjectEntries result;
    // Where opening an empty file does not load it, the list keeps what it held: nothing.
    if (!edition::kEmptyFileLoads && bytes.empty()) {
        return result;
    }
    MemoryEdit resultsBox;
    MemoryListBox selectedBox;
    CEdit results;
    CListBox selected;
    results.Attach(&resultsBox);
    selected.Attach(&selectedBox);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    if (!CFileSerial::Load(ar, results, selected)) {
        result.status = ProjectEntries::Status::refused;
        result.message = CFileSerial::kRefusal;
        return result;
    }
    result.entries = selectedBox.Texts();
    return result;
}

ProjectEntries ReadProjectEntries(const std::string& path) {
    std::string bytes;
    CFileException error;
    if (!CFile::ReadWholeFile(path.c_str(), bytes, &error)) {
        ProjectEntries result;
        result.status = ProjectEntries::Status::unreadable;
        result.message = error.GetErrorMessage();
        return result;
    }
    return LoadProjectEntries(bytes);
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
