// SPDX-License-Identifier: MIT
#include "MainFrame.h"

#include <vector>

#include "platform/commands/CommandIds.h"
#include "resources/FrameBars.h"
#include "resources/ResourceIds.h"

// Builds the frame window first, because both bars are created as its children, then the toolbar,
// then the status bar. Each bar is a chain of steps that stops at the first failure. A return of
// -1 tells the framework to give up the window, and 0 lets it go on.
int CMainFrame::OnCreate() {
    if (CFrameWnd::OnCreate() == -1) {
        return -1;
    }
    std::vector<unsigned> buttons;
    for (const ToolBarSlot& slot : GetToolBarSlots()) {
        buttons.push_back(slot.command);
    }
    using namespace barstyle;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(buttons.data(), static_cast<int>(buttons.size()))) {
        return -1;  // the toolbar could not be made
    }
    const auto indicators = GetStatusIndicators();
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators.data(), static_cast<int>(indicators.size()))) {
        return -1;  // the status bar could not be made
    }
    return 0;
}
