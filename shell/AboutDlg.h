// SPDX-License-Identifier: MIT
// CAboutDlg: the About box, dialog template 102, with no data exchange and no handlers.
#pragma once

#include "platform/framework/Dialog.h"
#include "resources/ResourceIds.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
