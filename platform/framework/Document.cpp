// SPDX-License-Identifier: MIT
#include "Document.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <string_view>

#include "engine/Edition.h"
#include "platform/commands/CommandIds.h"
#include "platform/files/Archive.h"
#include "platform/files/File.h"
#include "platform/files/FileException.h"
#include "platform/files/SaveFile.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/UserPrompts.h"

namespace {

// The Save As dialog adds the default extension to a name that has none.
std::string WithExtension(std::string name, std::string_view extension) {
    const std::string::size_type slash = name.rfind('/');
    const std::string::size_type dot = name.rfind('.');
    // A dot counts only when it lies in the last path component and does not open it, so
    // "v1.2/plan" and "dir/.plan" both get the extension. A name with no slash has no such test:
    // ".plan" passes as having one already.
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension && !extension.empty()) {
        name += extension;
    }
    return name;
}

}  // namespace

std::string CDocument::FullPath(const std::string& path) {
    std::error_code ec;
    // With the error_code overload a failed lookup is told through ec instead of being thrown. The
    // normalising works on the text alone, so the file need not exist, which lets DoSave name a
    // file that was never written: "/a/b/../plan" becomes "/a/plan".
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const char* path) {
    // Cleared before anything can fail, or a refusal from an earlier load would still be told
    // after this one could not even open its file.
    m_bLoadRefused = false;
    CFile file;
    CFileException error;
    // This test must stay ahead of DeleteContents: a file that cannot be opened leaves the present
    // document and its modified mark as they were.
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportSaveLoadException(error);
        return false;
    }
    DeleteContents();
    SetModifiedFlag();  // dirty while loading
    // Declared outside the try block because IsRefused is asked after it; the file is outside too,
    // for the handlers to abort.
    CArchive loadArchive(&file, CArchive::load);
    try {
        // The 32-bit framework does not hand an empty file to Serialize: nothing is loaded.
        // Empty is found by reading, not from the length the system gives.
        if (edition::kEmptyFileLoads || !loadArchive.AtEnd()) {
            Serialize(loadArchive);
        }
        // The archive works over the file, so it closes first, while the file is still open.
        loadArchive.Close();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        DeleteContents();
        // A lack of memory is told with its reason: the file itself is not at fault.
        ReportSaveLoadException(e, /*withReason=*/e.m_lOsError == ENOMEM);
        return false;
    } catch (const std::bad_alloc&) {
        file.Abort();
        DeleteContents();
        // Running out of memory in Serialize arrives without a file error, so one is made with
        // ENOMEM. Both ways of lacking memory then reach the user with the reason. DeleteContents
        // comes first, letting the derived class drop a partial load before the message is built.
        ReportSaveLoadException(CFileException(CFileException::generic, ENOMEM, path),
                                /*withReason=*/true);
        return false;
    }
    // A refusal is not a failure here: the method still returns true, and the caller has to ask
    // IsLoadRefused to tell the two apart.
    m_bLoadRefused = loadArchive.IsRefused();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const char* path) {
    CSaveFile file;
    CFileException error;
    if (!file.Open(path, &error)) {
        ReportSaveLoadException(error, /*withReason=*/true);
        return false;
    }
    CArchive saveArchive(&file, CArchive::store);
    try {
        Serialize(saveArchive);
        // Both closes stay inside the try block, so an error that shows up only at closing also
        // counts as a failed save and leaves the modified mark set.
        saveArchive.Close();
        file.Close();  // the old file is replaced only here, whole
    } catch (const CFileException& e) {
        file.Abort();
        ReportSaveLoadException(e, /*withReason=*/true);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::Serialize(CArchive& /*ar*/) {}

void CDocument::SetPathName(const std::string& path) {
    // Kept absolute so that a later change of the current directory cannot send the next Save
    // elsewhere.
    m_strPathName = FullPath(path);
    m_strTitle = std::filesystem::path(m_strPathName).filename().string();
    if constexpr (edition::kUpperCaseTitles) {
        for (char& c : m_strTitle) {
            // Only the ASCII letters change; other bytes, such as those of accented letters in
            // UTF-8, pass through. The path keeps its case, since it still has to find the file.
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
}

// True tells the caller it may go on and discard the contents. Yes hands back the result of
// DoFileSave, so a cancelled Save As or a failed write stops the caller just as Cancel does.
bool CDocument::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const std::string prompt = "Save changes to " + m_strTitle + "?";
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
        case IDYES:
            return DoFileSave();
        case IDNO:
            return true;
        // Also reached when no UserPrompts is installed: AfxMessageBox then answers IDCANCEL for
        // these buttons, and unsaved work is not given up unasked.
        default:
            return false;
    }
}

bool CDocument::DoSave(const char* path, bool replace) {
    // A null and an empty path are treated alike: both lead to the dialog.
    std::string newName = path != nullptr ? path : "";
    if (newName.empty()) {
        std::string extension;
        std::string filter;
        if (m_pDocTemplate != nullptr) {
            extension = m_pDocTemplate->GetDocString(CSingleDocTemplate::filterExt);
            filter = m_pDocTemplate->GetDocString(CSingleDocTemplate::filterName);
        }
        newName = m_strPathName;
        if (replace && newName.empty()) {
            // Propose the title, cut at the first character that cannot begin a clean name.
            newName = m_strTitle;
            // With the extension ".dat", the title "Plan #2" is cut at the space and proposed as
            // "Plan.dat". A title that starts with one of these characters leaves the extension
            // alone as the proposal.
            const std::string::size_type bad = newName.find_first_of(" #%;/\\");
            if (bad != std::string::npos) {
                newName.resize(bad);
            }
            newName += extension;
        }
        UserPrompts* prompts = UserPrompts::Process();
        // Cancelling ends here with nothing written, and the observer gets no result for it.
        if (prompts == nullptr || !prompts->PromptFileName(newName, false, filter, extension)) {
            return false;
        }
        newName = WithExtension(newName, extension);
    }
    // A failed save leaves whatever was at newName as it was: nothing is removed.
    if (!OnSaveDocument(newName.c_str())) {
        ReportFileResult(FileAction::save, FullPath(newName), false);
        return false;
    }
    // The path and title move only after a successful write, so a failed Save As leaves the
    // document tied to its former file. Without `replace` a copy is written and both stay.
    if (replace) {
        SetPathName(newName);
    }
    ReportFileResult(FileAction::save, FullPath(newName), true);
    return true;
}

bool CDocument::DoFileSave() {
    if (m_strPathName.empty()) {
        return DoSave(nullptr);
    }
    // `replace` is true by default, so a plain Save also runs SetPathName, and a title given
    // through SetTitle yields to the file's name.
    return DoSave(m_strPathName.c_str());
}

void CDocument::ReportSaveLoadException(const CFileException& error, bool withReason) const {
    AfxMessageBox(withReason ? error.GetMessageWithReason() : error.GetErrorMessage(),
                  MB_OK | MB_ICONEXCLAMATION);
}

void CDocument::ReportFileResult(FileAction action, const std::string& path, bool succeeded) const {
    // Both the template and its observer are optional; lacking either, the result is dropped.
    if (m_pDocTemplate != nullptr && m_pDocTemplate->GetObserver() != nullptr) {
        m_pDocTemplate->GetObserver()->OnFileResult(action, path, succeeded);
    }
}

bool CDocument::OnCmdMsg(unsigned id) {
    switch (id) {
        case ID_FILE_SAVE:
            // The true that follows means the command was handled, not that the file was saved.
            OnFileSave();
            return true;
        case ID_FILE_SAVE_AS:
            OnFileSaveAs();
            return true;
        default:
            return false;
    }
}
