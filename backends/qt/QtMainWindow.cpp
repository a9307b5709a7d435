// SPDX-License-Identifier: MIT
#include "QtMainWindow.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>

#include "backends/qt/QtResources.h"
#include "backends/qt/QtText.h"
#include "platform/commands/CommandIds.h"
#include "resources/FrameBars.h"
#include "resources/Menu.h"
#include "resources/StringTable.h"

namespace {

// Menus highlight grayed items too, as the system's menus do, so that a grayed item (the
// "Recent File" placeholder) shows its prompt while it is highlighted.
class GrayedItemsHighlight : public QProxyStyle {
  public:
    // Only this one hint is answered here; every other goes to the base style, so the menus
    // otherwise look as before.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

QtMainWindow::QtMainWindow(FrameHooks hooks) : m_hooks(std::move(hooks)) {
    setWindowIcon(QIcon(QPixmap::fromImage(ApplicationIconImage())));
    BuildMenu();
}

void QtMainWindow::BuildMenu() {
    m_menuStyle = new GrayedItemsHighlight;
    // QMenu::setStyle takes no ownership, so the window is made the parent of the one style that
    // all the menus share.
    m_menuStyle->setParent(this);
    for (const MenuPopup& popup : GetMainMenu()) {
        QMenu* menu = menuBar()->addMenu(ToQt(popup.text));
        menu->setStyle(m_menuStyle);
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(ToQt(item.text));
            action->setStatusTip(ToQt(LoadResourceString(item.command)));
            if (item.command == ID_VIEW_TOOLBAR || item.command == ID_VIEW_STATUS_BAR) {
                action->setCheckable(true);
            }
            // The placeholder gets no command connection and stays out of m_menuActions, so
            // UpdateCommandStates never changes its enabled state. It also marks its menu as the
            // one that FillRecentFiles works on.
            if (item.command == ID_FILE_MRU_FILE1) {
                m_recentPlaceholder = action;
                action->setEnabled(!item.grayed);
                m_fileMenu = menu;
                continue;
            }
            const unsigned id = item.command;
            // The number is captured by value, since the action outlives the loop's variables.
            connect(action, &QAction::triggered, this, [this, id] { m_hooks.command(id); });
            m_menuActions[id] = action;
        }
        // The states are asked for each time a menu opens, so a change made while it was closed
        // needs no notice. The recent entries are rebuilt at the same moment, before the menu is
        // laid out.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            if (menu == m_fileMenu) {
                FillRecentFiles();
            }
            UpdateCommandStates();
        });
    }
}

void QtMainWindow::FillRecentFiles() {
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        // removeAction only takes the entry out of the menu. The deletion waits for the event
        // loop, so an action that is still delivering its signal is not destroyed under it.
        action->deleteLater();
    }
    m_recentActions.clear();
    const std::vector<CRecentFileList::MenuEntry> entries =
        m_hooks.recentFiles ? m_hooks.recentFiles() : std::vector<CRecentFileList::MenuEntry>();
    // While the list is empty its one entry is the grayed placeholder, which the menu has.
    const bool empty = entries.empty() || !entries.front().enabled;
    m_recentPlaceholder->setVisible(empty);
    if (empty) {
        return;
    }
    for (const CRecentFileList::MenuEntry& entry : entries) {
        auto* action = new QAction(ToQt(entry.text), m_fileMenu);
        const unsigned id = entry.command;
        action->setStatusTip(ToQt(LoadResourceString(id)));
        connect(action, &QAction::triggered, this, [this, id] { m_hooks.command(id); });
        // Each entry goes directly before the hidden placeholder, so they keep the order of the
        // list: A, then B, then the placeholder.
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_recentActions.push_back(action);
    }
}

// The recent files' actions are those of the last fill, so a pointer to one is good only until the
// File menu opens again. With two entries, ID_FILE_MRU_FILE1 + 1 gives the second and + 2 gives
// nullptr; with none, the first number gives the placeholder.
QAction* QtMainWindow::MenuAction(unsigned id) const {
    if (id == ID_FILE_MRU_FILE1 && m_recentActions.empty()) {
        return m_recentPlaceholder;
    }
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
        const std::size_t i = id - ID_FILE_MRU_FILE1;
        return i < m_recentActions.size() ? m_recentActions[i] : nullptr;
    }
    const auto it = m_menuActions.find(id);
    return it != m_menuActions.end() ? it->second : nullptr;
}

// The enabled and checked hooks are called without a test for being set, so the frame must supply
// both. setChecked emits toggled, not triggered, so updating a check mark issues no command.
void QtMainWindow::UpdateCommandStates() {
    for (auto& [id, action] : m_menuActions) {
        action->setEnabled(m_hooks.enabled(id));
        if (action->isCheckable()) {
            action->setChecked(m_hooks.checked(id));
        }
    }
}

// The toolbar must be made first: LoadToolBarBitmap and SetToolBarButtons return false without it.
// A style without WS_VISIBLE creates it hidden, for ShowBar to show later.
bool QtMainWindow::CreateToolBar(unsigned id, unsigned style) {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolbar-%1").arg(id));
    // Fixed at the top: no docking elsewhere, no floating, no tool tips, no fly-by prompts.
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // With this policy a right click is not passed on to the main window, whose own menu would
    // offer to hide the bar.
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->toggleViewAction()->setEnabled(false);
    m_toolBar->installEventFilter(this);
    addToolBar((style & barstyle::CBRS_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea,
               m_toolBar);
    m_toolBar->setVisible((style & barstyle::WS_VISIBLE) != 0);
    return true;
}

// The picture must be loaded before SetToolBarButtons, which cuts the buttons' icons from it.
bool QtMainWindow::LoadToolBarBitmap(unsigned resource) {
    m_toolBarImages = ToolBarBitmapImage(resource);
    return m_toolBar != nullptr && !m_toolBarImages.isNull();
}

bool QtMainWindow::SetToolBarButtons(const unsigned* commands, int count) {
    if (m_toolBar == nullptr) {
        return false;
    }
    // Separators take no picture, so images are counted apart from commands: for a button, a
    // separator and a button, the buttons get images 0 and 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned id = commands[i];
        if (id == ID_SEPARATOR) {
            m_toolBar->addSeparator();
            continue;
        }
        const QIcon icon(QPixmap::fromImage(ToolBarButtonImage(m_toolBarImages, image++)));
        // The buttons are not entered in m_menuActions, so UpdateCommandStates leaves them as they
        // are.
        QAction* action = m_toolBar->addAction(icon, QString());
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { m_hooks.command(id); });
    }
    return true;
}

bool QtMainWindow::CreateStatusBar(unsigned, unsigned style) {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    bar->setVisible((style & barstyle::WS_VISIBLE) != 0);
    // statusBar() creates a bar when there is none, so the other methods test this flag before
    // they call it.
    m_statusBarMade = true;
    return true;
}

bool QtMainWindow::SetIndicators(const unsigned* ids, int count) {
    if (!m_statusBarMade) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (ids[i] == ID_SEPARATOR) {
            // The message pane: the idle message, hidden under a command's prompt.
            statusBar()->addWidget(new QLabel(ToQt(LoadResourceString(AFX_IDS_IDLEMESSAGE))), 1);
            continue;
        }
        auto* label = new QLabel(ToQt(LoadResourceString(ids[i])));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The label is measured while it holds its text and keeps that width when emptied, so the
        // bar does not shift as locks go on and off.
        label->setMinimumWidth(label->sizeHint().width());
        label->setText(QString());  // shown only while the lock is on
        // Permanent widgets stay in view while a temporary message covers the message pane.
        statusBar()->addPermanentWidget(label);
        m_indicators[ids[i]] = label;
    }
    return true;
}

QLabel* QtMainWindow::indicator(unsigned id) const {
    const auto it = m_indicators.find(id);
    return it != m_indicators.end() ? it->second : nullptr;
}

// An id without an indicator changes no label, so this may be called before the status bar has its
// panes.
void QtMainWindow::SetLockState(unsigned id, bool on) {
    m_locks[id] = on;
    if (QLabel* label = indicator(id)) {
        label->setText(on ? ToQt(LoadResourceString(id)) : QString());
    }
}

void QtMainWindow::ShowBar(unsigned id, bool show) {
    if (id == AFX_IDW_TOOLBAR && m_toolBar != nullptr) {
        m_toolBar->setVisible(show);
    } else if (id == AFX_IDW_STATUS_BAR && m_statusBarMade) {
        statusBar()->setVisible(show);
    }
}

bool QtMainWindow::IsBarVisible(unsigned id) const {
    if (id == AFX_IDW_TOOLBAR) {
        // isHidden tells whether the bar itself was hidden. isVisible would also be false while
        // the main window is not yet shown.
        return m_toolBar != nullptr && !m_toolBar->isHidden();
    }
    if (id == AFX_IDW_STATUS_BAR) {
        return m_statusBarMade && !statusBar()->isHidden();
    }
    return false;
}

void QtMainWindow::SetWindowText(const std::string& title) {
    setWindowTitle(ToQt(title));
}

void QtMainWindow::DestroyWindow() {
    // Set before close(), so that closeEvent accepts without asking the close hook.
    m_destroyed = true;
    close();
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // The hook is asked only when the window is not already being destroyed, and a missing hook
    // counts as consent. Once accepted, the flag keeps a later close from asking again.
    if (m_destroyed || !m_hooks.close || m_hooks.close()) {
        m_destroyed = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// The filter is installed on the toolbar alone, so the menu items' prompts still reach the status
// bar.
bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The toolbar shows no tool tips and no prompts.
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
