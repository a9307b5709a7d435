#include "FileSerial.h"

#include <cstddef>
#include <cstring>
#include <string>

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

// The file's text: everything up to the first NUL byte. `cut` tells whether the file went
// on beyond what was read.
std::string ReadText(CArchive& ar, bool& cut) {
    cut = false;
    std::string buffer;
    if constexpr (edition::kProjectLoadIsLimited) {
        buffer.assign(edition::kProjectLoadLimit + 1, '\0');
        ar.Read(buffer.data(), edition::kProjectLoadLimit);
        char more = 0;
        cut = ar.Read(&more, 1) == 1;
    } else {
        // The whole file is read, however long it is.
        std::size_t have = 0;
        for (std::size_t block = 64 * 1024;; block *= 2) {
            buffer.resize(have + block);
            const std::size_t n = ar.Read(buffer.data() + have, block);
            have += n;
            if (n < block) {
                break;
            }
        }
        buffer.resize(have);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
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
    results.SetWindowText(ReadText(ar, wasCut));
    if (cut != nullptr) {
        *cut = wasCut;
    }

    PrepareLineFetch(g_szLineBuffer);
    results.GetLine(0, g_szLineBuffer);
    g_szLineBuffer[report::kHeaderLine.size()] = '\0';
    if (report::kHeaderLine != g_szLineBuffer) {
        results.SetWindowText("");
        selected.ResetContent();
        return false;
    }

    selected.SetRedraw(false);
    selected.ResetContent();
    const int lineCount = results.GetLineCount();
    for (int i = 0; i < lineCount; ++i) {
        PrepareLineFetch(g_szLineBuffer);
        results.GetLine(i, g_szLineBuffer);
        const char* colon = std::strchr(g_szLineBuffer, ':');
        // The entry begins at the drive letter before the first ':'. A line that begins
        // with its ':' names no drive, and so no path: it adds nothing.
        if (colon != nullptr && colon != g_szLineBuffer) {
            selected.AddString(colon - 1);
        }
    }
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
