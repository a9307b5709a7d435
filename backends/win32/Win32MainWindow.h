// SPDX-License-Identifier: MIT
// Win32MainWindow: the main frame's window: an overlapped window with the menu bar of menu 2
// (the recent files in the placeholder's place), the common-controls toolbar and status bar
// as the frame creates them, the form in between, the title and the icon. Menu items,
// accelerators and toolbar buttons issue their commands by number through `command`; a
// popup's items are enabled and checked by asking `enabled` and `checked` as it opens, and a
// highlighted item's prompt shows in the message pane. Closing asks `close` first. The
// hooks are the frame's (FrameHooks).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backends/win32/Win32Handles.h"
#include "platform/framework/FrameHooks.h"
#include "platform/framework/FrameWnd.h"
#include "platform/settings/RecentFileList.h"

class Win32DialogColors;
class Win32FormView;

class Win32MainWindow : public FrameHost {
  public:
    // WM_APP + 1: the framework's note to itself that commands wait in the queue.
    static constexpr unsigned kPostedMessage = 0x8001;

    // `posted`: the message that the framework posts to itself (kPostedMessage) has arrived.
    Win32MainWindow(FrameHooks hooks, std::function<void()> posted);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    bool CreateToolBar(unsigned id, unsigned style) override;
    bool LoadToolBarBitmap(unsigned resource) override;
    bool SetToolBarButtons(const unsigned* commands, int count) override;
    bool CreateStatusBar(unsigned id, unsigned style) override;
    bool SetIndicators(const unsigned* ids, int count) override;
    void ShowBar(unsigned id, bool show) override;
    bool IsBarVisible(unsigned id) const override;
    void SetWindowText(const std::string& title) override;
    void DestroyWindow() override;

    HWND hwnd() const { return m_hwnd; }
    HWND toolBar() const { return m_toolBar; }
    HWND statusBar() const { return m_statusBar; }
    // The form in the client area, placed below the toolbar; where the window is smaller
    // than the form, scroll bars move it. Around it the client area takes the form's
    // background (`colors`, the form's own).
    void SetForm(Win32FormView* form, const Win32DialogColors* colors = nullptr);
    // Shows the window sized to hold the form, within the screen's work area.
    void Show();
    // The lock-key panes: an indicator's text shows while its key's lock is on.
    void UpdateLockPanes();
    // The message pane's text.
    void SetMessage(const std::string& text);
    // Whether the window is gone (closed or destroyed).
    bool IsGone() const { return m_hwnd == nullptr; }

    // The window procedure's work.
    std::intptr_t OnMessage(HWND hwnd, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);

  private:
    void BuildMenu();
    void FillRecentFiles();
    void UpdatePopup(HMENU popup);
    void Layout();
    // One scroll bar's message: the offset it moves the form to, within [0, limit].
    static int Scrolled(int position, unsigned request, int thumb, int page, int limit);
    void SetPaneParts();

    FrameHooks m_hooks;
    std::function<void()> m_posted;
    HWND m_hwnd = nullptr;
    HMENU m_menu = nullptr;
    HMENU m_fileMenu = nullptr;
    int m_recentPosition = -1;  // the placeholder's position in the File menu
    int m_recentCount = 0;      // items standing there now
    HWND m_toolBar = nullptr;
    bool m_toolBarBitmap = false;
    HWND m_statusBar = nullptr;
    std::vector<unsigned> m_indicators;  // the panes' ids, message pane first
    std::vector<bool> m_lockOn;
    Win32FormView* m_form = nullptr;
    const Win32DialogColors* m_colors = nullptr;
    int m_scrollX = 0;  // how far the form is scrolled, in pixels
    int m_scrollY = 0;
};
