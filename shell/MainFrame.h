// SPDX-License-Identifier: MIT
// CMainFrame: the main frame, with its toolbar and its status bar. OnCreate builds both; if
// either cannot be made, the frame is not created. Everything else is the framework frame's.
#pragma once

#include "platform/framework/FrameWnd.h"

class CMainFrame : public CFrameWnd {
  public:
    int OnCreate() override;

  protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};
