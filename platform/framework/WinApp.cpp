// SPDX-License-Identifier: MIT
#include "WinApp.h"

#include <cstdlib>
#include <iostream>

#include "engine/DriveMap.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/files/FileException.h"
#include "platform/framework/Document.h"
#include "platform/framework/FormView.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MessageBox.h"

namespace {

// The settings section that lets further drive letters stand for folders ("D=/media/usb").
constexpr std::string_view kDrivesSection = "Drives";

}  // namespace

CWinApp::CWinApp(std::string programName) : m_programName(std::move(programName)) {}

// Resetting by hand keeps this order even if the members are declared in another one; the document
// stays alive until the template member is destroyed.
CWinApp::~CWinApp() {
    // The view goes before the frame, and both before the document (with the template).
    m_pView.reset();
    m_pFrame.reset();
}

void CWinApp::SetDialogBkColor(unsigned background, unsigned text) {
    if (m_pFactory != nullptr) {
        m_pFactory->SetDialogColors(background, text);
    }
}

// The program name picks the settings file, so SetProgramName has to come before this call. The
// recent-file list is replaced by a new one of the given size before its entries are read.
void CWinApp::LoadStdProfileSettings(unsigned maxMruCount) {
    m_profile.Load(CProfileFile::SettingsFilePath(m_programName));
    m_recentFiles = CRecentFileList(static_cast<int>(maxMruCount));
    m_recentFiles.ReadList(m_profile);
    m_nPreviewPages = ReadPreviewPages(m_profile);
    DriveMap& drives = DriveMap::Process();
    // Drive h stands for the home folder, unless the settings map the letter themselves.
    const char* home = std::getenv("HOME");
    // Only an absolute path is taken. This mapping comes before the settings' own so that an entry
    // for h there has the last word.
    if (home != nullptr && home[0] == '/') {
        drives.Map('h', home);
    }
    for (const auto& [key, folder] : m_profile.GetSection(kDrivesSection)) {
        // Entries whose key is not a single character, or whose folder is empty or relative, are
        // passed over without a message.
        if (key.size() == 1 && !folder.empty() && folder[0] == '/') {
            drives.Map(key[0], folder);
        }
    }
}

// The list and the page count live in members while the program runs, so they are put back into
// the profile before it is saved. An empty path means there is no file to write to, and saving is
// skipped.
void CWinApp::ExitInstance() {
    m_recentFiles.WriteList(m_profile);
    WritePreviewPages(m_profile, m_nPreviewPages);
    CFileException error;
    if (!m_profile.GetPath().empty() && !m_profile.Save(&error)) {
        const std::string reason = error.GetSystemReason();
        // Goes to the error stream, since OnFrameClosed has already destroyed the frame by the
        // time it calls this.
        std::cerr << m_programName << ": the settings were not saved: " << error.GetErrorMessage()
                  << (reason.empty() ? "" : " (" + reason + ")") << "\n";
    }
}

CDocument* CWinApp::GetDocument() const {
    return m_pDocTemplate != nullptr ? &m_pDocTemplate->GetDocument() : nullptr;
}

bool CWinApp::CreateFrameAndView() {
    if (m_pClasses == nullptr || m_pFactory == nullptr) {
        return false;
    }
    // The frame stays in a local until its window exists and OnCreate has accepted it (-1
    // refuses). On failure m_pFrame is still null, so a later OnFileNew tries again.
    std::unique_ptr<CFrameWnd> frame = m_pClasses->NewFrame();
    if (!m_pFactory->CreateFrameWindow(*frame) || frame->OnCreate() == -1) {
        AfxMessageBox("Failed to create empty document.");
        return false;
    }
    m_pFrame = std::move(frame);
    m_pView = m_pClasses->NewView();
    // The view gets its document before its window is made, so code that runs during window
    // creation can already reach it.
    m_pView->SetDocument(GetDocument());
    m_pFactory->CreateViewWindow(*m_pFrame, *m_pView);
    return true;
}

void CWinApp::OnFileNew() {
    if (m_pDocTemplate == nullptr) {
        return;
    }
    // The frame and view are made on the first call and kept for later ones.
    if (m_pFrame == nullptr && !CreateFrameAndView()) {
        return;
    }
    m_pDocTemplate->OnFileNew();
    UpdateTitle();
    // The window is shown once, after the document and the title are in place, so it does not
    // appear empty first.
    if (!m_bShown && m_pFactory != nullptr) {
        m_bShown = true;
        m_pFactory->ShowFrameWindow(*m_pFrame);
    }
}

void CWinApp::OnFileOpen() {
    if (m_pDocTemplate != nullptr) {
        m_pDocTemplate->OnFileOpen();
        UpdateTitle();
    }
}

void CWinApp::OnFilePrintSetup() {
    if (PrintHost* host = PrintHost::Process()) {
        host->PrintSetup();
    }
}

// The path is copied out of the list because opening reports back through OnFileResult, which
// reorders or shortens that same list.
void CWinApp::OnOpenRecentFile(unsigned id) {
    const int index = m_recentFiles.IndexOfCommand(id);
    if (index < 0 || m_pDocTemplate == nullptr) {
        return;
    }
    // A file that fails to open is dropped from the list (OnFileResult).
    const std::string path = m_recentFiles[index];
    m_pDocTemplate->OpenDocumentFile(path.c_str());
    UpdateTitle();
}

void CWinApp::OnAppExit() {
    if (m_pFactory != nullptr && m_pFrame != nullptr) {
        m_pFactory->CloseFrameWindow();
    }
}

bool CWinApp::CanCloseFrame() {
    CDocument* document = GetDocument();
    return document == nullptr || document->SaveModified();
}

// The view goes first, then the frame, and the settings are written last. Code that runs after a
// close, such as the end of RouteCommand, has to expect both pointers to be null.
void CWinApp::OnFrameClosed() {
    m_pView.reset();
    m_pFrame.reset();
    ExitInstance();
}

bool CWinApp::OnCmdMsg(unsigned id) {
    if (id == ID_APP_EXIT) {
        OnAppExit();
        return true;
    }
    // The range test relies on the four recent-file ids being consecutive.
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
        OnOpenRecentFile(id);
        return true;
    }
    return false;
}

void CWinApp::ShowFileException(const CFileException& e) const {
    AfxMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONHAND);
}

bool CWinApp::RouteCommand(unsigned id) {
    // Checked here as well as in the menus, because accelerators and posted commands arrive
    // without passing through a menu's state.
    if (!IsCommandEnabled(id)) {
        return false;
    }
    bool handled = false;
    try {
        CDocument* document = GetDocument();
        // The first handler that returns true ends the chain, so a view can take a command away
        // from the document, the frame and the application.
        handled = (m_pView != nullptr && m_pView->OnCmdMsg(id)) ||
                  (document != nullptr && document->OnCmdMsg(id)) ||
                  (m_pFrame != nullptr && m_pFrame->OnCmdMsg(id)) || OnCmdMsg(id);
    } catch (const CFileException& e) {
        ShowFileException(e);
        // The command did reach a handler, so a failure that was shown still counts as handled.
        handled = true;
    }
    UpdateTitle();
    return handled;
}

bool CWinApp::RouteNotify(unsigned id, unsigned code) {
    bool handled = false;
    try {
        handled = m_pView != nullptr && m_pView->OnNotify(id, code);
    } catch (const CFileException& e) {
        ShowFileException(e);
        handled = true;
    }
    return handled;
}

void CWinApp::PumpPostedCommands() {
    unsigned id = 0;
    // Runs until the queue is empty, so commands posted by the ones run here are carried out in
    // the same call. One that is disabled by then is taken off the queue and dropped.
    while (CCommandQueue::Process().Pop(id)) {
        RouteCommand(id);
    }
}

bool CWinApp::IsCommandEnabled(unsigned id) const {
    // The frame can only veto. When it does not object, a recent-file command still needs an entry
    // behind it, and the rest are enabled.
    if (m_pFrame != nullptr && !m_pFrame->IsCommandEnabled(id)) {
        return false;
    }
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
        return m_recentFiles.IndexOfCommand(id) >= 0;
    }
    return true;
}

bool CWinApp::IsCommandChecked(unsigned id) const {
    return m_pFrame != nullptr && m_pFrame->IsCommandChecked(id);
}

void CWinApp::OnFileResult(FileAction action, const std::string& path, bool succeeded) {
    if (succeeded) {
        m_recentFiles.Add(path);
    } else if (action == FileAction::open) {
        const int index = m_recentFiles.Find(path);
        if (index >= 0) {
            m_recentFiles.Remove(index);
        }
    }
}

void CWinApp::OnInitialUpdate() {
    if (m_pView != nullptr) {
        m_pView->OnInitialUpdate();
    }
}

void CWinApp::UpdateTitle() {
    if (m_pFrame != nullptr && m_pDocTemplate != nullptr) {
        m_pFrame->UpdateFrameTitle(m_pDocTemplate->GetDocString(CSingleDocTemplate::windowTitle),
                                   m_pDocTemplate->GetDocument().GetTitle());
    }
}
