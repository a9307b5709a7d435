// SPDX-License-Identifier: MIT
// QtMainWindow: the main frame's window: the menu bar of menu 2 (with the recent files in the
// placeholder's place), the toolbar and the status bar as the frame creates them, the
// title, and the icon. Every menu item and button issues its command by number through the
// frame's hooks; whether an item is enabled or checked is asked of them when its menu opens.
// Closing the window asks `close` first.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/framework/FrameHooks.h"
#include "platform/framework/FrameWnd.h"
#include "platform/settings/RecentFileList.h"

class QtMainWindow : public QMainWindow, public FrameHost {
    Q_OBJECT
  public:
    explicit QtMainWindow(FrameHooks hooks);

    bool CreateToolBar(unsigned id, unsigned style) override;
    bool LoadToolBarBitmap(unsigned resource) override;
    bool SetToolBarButtons(const unsigned* commands, int count) override;
    bool CreateStatusBar(unsigned id, unsigned style) override;
    bool SetIndicators(const unsigned* ids, int count) override;
    void ShowBar(unsigned id, bool show) override;
    bool IsBarVisible(unsigned id) const override;
    void SetWindowText(const std::string& title) override;
    void DestroyWindow() override;

    // The menu bar's action for a command (the first, for the recent files), or nullptr.
    QAction* MenuAction(unsigned id) const;
    QToolBar* toolBar() const { return m_toolBar; }
    QLabel* indicator(unsigned id) const;
    // Brings the menus' enabled and checked states up to date.
    void UpdateCommandStates();
    // The lock-key indicators: shown while their lock is on.
    void SetLockState(unsigned indicator, bool on);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenu();
    void FillRecentFiles();

    FrameHooks m_hooks;
    class QStyle* m_menuStyle = nullptr;
    std::map<unsigned, QAction*> m_menuActions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
    QToolBar* m_toolBar = nullptr;
    QImage m_toolBarImages;
    std::map<unsigned, QLabel*> m_indicators;
    std::map<unsigned, bool> m_locks;
    bool m_statusBarMade = false;
    bool m_destroyed = false;
};
