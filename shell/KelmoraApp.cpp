// SPDX-License-Identifier: MIT
#include "KelmoraApp.h"

#include "document/KelmoraDoc.h"
#include "engine/Edition.h"
#include "form/FileView.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/MessageMap.h"
#include "resources/StringTable.h"
#include "shell/AboutDlg.h"
#include "shell/MainFrame.h"

// Ties the program to its framework: start-up runs through InitInstance, and later commands reach
// OnCmdMsg, which looks them up in a table of handlers.
CKelmoraApp theApp;

namespace {

const MessageMapEntry<CKelmoraApp> kMessageMap[] = {
    {CN_COMMAND, ID_APP_ABOUT, &CKelmoraApp::OnAppAbout},
    {CN_COMMAND, ID_FILE_NEW, &CKelmoraApp::OnFileNew},
    {CN_COMMAND, ID_FILE_OPEN, &CKelmoraApp::OnFileOpen},
    {CN_COMMAND, ID_FILE_PRINT_SETUP, &CKelmoraApp::OnFilePrintSetup},
};

}  // namespace

CKelmoraApp::CKelmoraApp() : CWinApp(edition::kProgramName) {}

bool CKelmoraApp::InitInstance() {
    SetDialogBkColor();  // light grey, black text
    LoadStdProfileSettings(4);
    AddDocTemplate(
        std::make_unique<CAppDocTemplate<CKelmoraDoc, CMainFrame, CFileView>>(kDocumentString));
    // The template has to be registered by now, since a new document is made from it.
    OnFileNew();
    return true;
}

void CKelmoraApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

bool CKelmoraApp::OnCmdMsg(unsigned id) {
    // The base class is the fallback: it sees an id only when no map entry took it.
    return DispatchToMap(*this, kMessageMap, CN_COMMAND, id) || CWinApp::OnCmdMsg(id);
}
