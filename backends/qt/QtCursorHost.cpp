// SPDX-License-Identifier: MIT
#include "QtCursorHost.h"

#include <QApplication>

// Shows the wait cursor and grabs the mouse for one widget, with a flag for each so that repeated
// calls neither stack nor release twice.
CursorHandle QtCursorHost::LoadCursor(SystemCursor) {
    return kWait;
}

CursorHandle QtCursorHost::SetCursor(CursorHandle cursor) {
    const CursorHandle previous = m_current;
    m_current = cursor;
    const bool wait = cursor == kWait;
    m_waitShown = m_waitShown || wait;
    // Qt stacks override cursors: a second push would outlast the single restore below.
    if (wait && !m_overridden) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_overridden = true;
    } else if (!wait && m_overridden) {
        QApplication::restoreOverrideCursor();
        m_overridden = false;
    }
    return previous;
}

void QtCursorHost::SetCapture() {
    // Qt lets only a visible widget grab the mouse.
    if (m_widget->isVisible() && !m_captured) {
        m_widget->grabMouse();
        m_captured = true;
    }
}

void QtCursorHost::ReleaseCapture() {
    if (m_captured) {
        m_widget->releaseMouse();
        m_captured = false;
    }
}
