// SPDX-License-Identifier: MIT
#include "FileSerial.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include "document/ProjectEntryReader.h"
#include "engine/Edition.h"
#include "engine/Report.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/files/Archive.h"
#include "platform/files/LineBuffer.h"
#include "platform/framework/MessageBox.h"

CFileSerial* g_pFileSerial = nullptr;

namespace {

// The first block read of a project file: enough for the header test, so that a file that
// is no project is refused whatever its size, before the rest of it is read.
constexpr std::size_t kFirstBlock = 64 * 1024;

// The file's text: everything up to the first NUL byte, or nothing when the file does not
// begin with the report header (the test that Load makes on the Results box, made here on
// the first block already; the header holds no NUL, CR or LF, so both tests agree). `cut`
// tells whether the file went on beyond what was read.
bool ReadText(CArchive& ar, std::string& text, bool& cut) {
    cut = false;
    const std::size_t limit = edition::kProjectLoadIsLimited
                                  ? edition::kProjectLoadLimit
                                  : std::numeric_limits<std::size_t>::max() - 1;
    text.resize(std::min(kFirstBlock, limit + 1));
    text.resize(ar.Read(text.data(), text.size()));
    if (text.compare(0, report::kHeaderLine.size(), report::kHeaderLine) != 0) {
        text.clear();
        return false;
    }
    // One byte beyond the limit tells whether the file goes on.
    ar.ReadRest(text, limit + 1);
    if (text.size() > limit) {
        cut = true;
        text.resize(limit);
    }
    text.resize(std::strlen(text.c_str()));
    return true;
}

}  // namespace

CFileSerial::CFileSerial(CEdit& results, CListBox& selected)
    : m_results(results), m_selected(selected) {
    g_pFileSerial = this;
}

CFileSerial::~CFileSerial() {
    g_pFileSerial = nullptr;
}

void CFileSerial::Empty() {
    m_results.SetWindowText("");
    m_selected.ResetContent();
}

void CFileSerial::Serialize(CArchive& ar) {
    if (!ar.IsLoading()) {
        Store(ar, m_results);
        return;
    }
    bool cut = false;
    if (!Load(ar, m_results, m_selected, &cut)) {
        AfxMessageBox(kRefusal, MB_OK);
        // Queued behind this Open: the New runs once the framework has finished it.
        CCommandQueue::Process().Post(ID_FILE_NEW);
        ar.Refuse();
    } else if (cut) {
        // Only the 16-bit edition stops reading early; the user must know before a save
        // writes the shortened project over the whole one.
        AfxMessageBox(kTruncated, MB_OK | MB_ICONEXCLAMATION);
    }
}

bool CFileSerial::Load(CArchive& ar, CEdit& results, CListBox& selected, bool* cut) {
    bool wasCut = false;
    std::string text;
    ReadText(ar, text, wasCut);
    if (cut != nullptr) {
        *cut = wasCut;
    }
    results.SetWindowText(text);

    // The header test on the box's first line, as the box hands it out.
    PrepareLineFetch(g_szLineBuffer);
    results.GetLine(0, g_szLineBuffer);
    g_szLineBuffer[report::kHeaderLine.size()] = '\0';
    if (report::kHeaderLine != g_szLineBuffer) {
        results.SetWindowText("");
        selected.ResetContent();
        return false;
    }
    // The selection from the lines of the box's text, each seen as the box's line fetch sees
    // it (its first 2047 characters): the same reader as kelmora-count's, over the text in
    // memory, so that a project of millions of lines takes no fetch per line.
    selected.SetRedraw(false);
    selected.ResetContent();
    ProjectEntryReader reader([&selected](std::string_view entry) { selected.AddString(entry); });
    reader.ReadText(text);
    selected.SetRedraw(true);
    return true;
}

void CFileSerial::Store(CArchive& ar, CEdit& results) {
    std::string text = results.GetWindowText();
    if (text.empty()) {
        text = report::kEmptyReport;
        results.SetWindowText(text);
    }
    ar.Write(text.data(), text.size());
}
