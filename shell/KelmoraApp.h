// SPDX-License-Identifier: MIT
// CKelmoraApp: the application object. InitInstance sets the dialog colours, loads the
// settings, registers the one document template (CKelmoraDoc, CMainFrame, CFileView) and
// starts a new, untitled project; the command line is never read. Its message map takes New,
// Open, Print Setup and About.
#pragma once

#include "platform/framework/WinApp.h"

class CKelmoraApp : public CWinApp {
  public:
    CKelmoraApp();
    bool InitInstance() override;
    void OnAppAbout();

  protected:
    bool OnCmdMsg(unsigned id) override;
};

// The one application object of the process.
extern CKelmoraApp theApp;
