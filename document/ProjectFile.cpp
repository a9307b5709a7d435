// SPDX-License-Identifier: MIT
#include "ProjectFile.h"

#include <cerrno>
#include <new>

#include "document/FileSerial.h"
#include "engine/Edition.h"
#include "platform/controls/ControlBackends.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/files/Archive.h"
#include "platform/files/File.h"
#include "platform/files/FileException.h"
#include "platform/files/MemFile.h"
#include "platform/files/SaveFile.h"

namespace {

// The Selected Files list as the loader fills it, and no more: the entries in order, without
// the duplicate index of a real list, so that a large project costs little beyond its text.
class EntryCollectingList : public ListBoxBackend {
  public:
    explicit EntryCollectingList(std::vector<std::string>& entries) : m_entries(entries) {}
    void ResetContent() override { m_entries.clear(); }
    int AddString(std::string_view text) override {
        m_entries.emplace_back(text);
        return GetCount() - 1;
    }
    int DeleteString(int) override { return kError; }
    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    int GetText(int index, std::string& text) const override {
        if (index < 0 || index >= GetCount()) {
            text.clear();
            return kError;
        }
        text = m_entries[static_cast<std::size_t>(index)];
        return static_cast<int>(text.size());
    }
    std::uintptr_t GetItemData(int) const override { return 0; }
    int SetItemData(int, std::uintptr_t) override { return kError; }
    int GetCurSel() const override { return kError; }
    int SetCurSel(int) override { return kError; }
    int GetSelCount() const override { return 0; }
    int GetSelItems(int, int*) const override { return 0; }
    int SetSel(int, bool) override { return kError; }
    int FindStringExact(int, std::string_view) const override { return kError; }
    void SetRedraw(bool) override {}
    void SetHorizontalExtent(int) override {}

  private:
    std::vector<std::string>& m_entries;
};

// Runs the loader over `file` into in-memory controls, as opening the project would.
ProjectEntries LoadFrom(CFile& file) {
    ProjectEntries result;
    // Where opening an empty file does not load it, the list keeps what it held: nothing.
    if (!edition::kEmptyFileLoads && file.GetLength() == 0) {
        return result;
    }
    MemoryEdit resultsBox;
    EntryCollectingList selectedBox(result.entries);
    CEdit results;
    CListBox selected;
    results.Attach(&resultsBox);
    selected.Attach(&selectedBox);
    CArchive ar(&file, CArchive::load);
    if (!CFileSerial::Load(ar, results, selected)) {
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
