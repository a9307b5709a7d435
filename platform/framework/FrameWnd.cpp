// SPDX-License-Identifier: MIT
#include "FrameWnd.h"

#include "engine/Edition.h"
#include "platform/commands/CommandIds.h"

bool CToolBar::Create(CFrameWnd* parent, unsigned style, unsigned id) {
    // The host is copied from the frame at this moment: SetHost must come before Create, and a
    // later SetHost does not reach the bar. Without a host, the bar's other calls return false.
    m_pHost = parent != nullptr ? parent->GetHost() : nullptr;
    return m_pHost != nullptr && m_pHost->CreateToolBar(id, style);
}

bool CToolBar::LoadBitmap(unsigned resource) {
    return m_pHost != nullptr && m_pHost->LoadToolBarBitmap(resource);
}

bool CToolBar::SetButtons(const unsigned* commands, int count) {
    return m_pHost != nullptr && m_pHost->SetToolBarButtons(commands, count);
}

bool CStatusBar::Create(CFrameWnd* parent, unsigned style, unsigned id) {
    m_pHost = parent != nullptr ? parent->GetHost() : nullptr;
    return m_pHost != nullptr && m_pHost->CreateStatusBar(id, style);
}

bool CStatusBar::SetIndicators(const unsigned* ids, int count) {
    return m_pHost != nullptr && m_pHost->SetIndicators(ids, count);
}

int CFrameWnd::OnCreate() {
    return m_pHost != nullptr ? 0 : -1;
}

std::string CFrameWnd::ComposeTitle(const std::string& appTitle, const std::string& docTitle) {
    if constexpr (edition::kAppTitleFirst) {
        // Gives "Kelmora - plan.dat" in this edition, "plan.dat - Kelmora" otherwise.
        return appTitle + " - " + docTitle;
    }
    return docTitle + " - " + appTitle;
}

void CFrameWnd::UpdateFrameTitle(const std::string& appTitle, const std::string& docTitle) {
    // Stored even without a window, so GetTitle has it; a host set afterwards shows it only at the
    // next update.
    m_strTitle = ComposeTitle(appTitle, docTitle);
    if (m_pHost != nullptr) {
        m_pHost->SetWindowText(m_strTitle);
    }
}

bool CFrameWnd::OnCmdMsg(unsigned id) {
    if (id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR) {
        // The bars' window ids are the commands' numbers.
        if (m_pHost != nullptr) {
            m_pHost->ShowBar(id, !m_pHost->IsBarVisible(id));
        }
        // The command is the frame's own, so it counts as handled even when there is no window to
        // change.
        return true;
    }
    // A single pane: there is no next or previous one to go to.
    return id == ID_NEXT_PANE || id == ID_PREV_PANE;
}

bool CFrameWnd::IsCommandEnabled(unsigned id) const {
    // True also for numbers the frame does not handle, so this alone does not show that a command
    // has a handler.
    return id != ID_NEXT_PANE && id != ID_PREV_PANE;
}

bool CFrameWnd::IsCommandChecked(unsigned id) const {
    return (id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR) && m_pHost != nullptr &&
           m_pHost->IsBarVisible(id);
}
