// SPDX-License-Identifier: MIT
// QtCursorHost: the wait cursor and the mouse capture of one widget, for the view's wait
// guard. The wait cursor is the application's override cursor while it is current; the host
// remembers that it was shown, so that the framework can drop the input that came meanwhile.
#pragma once

#include <QWidget>
#include <utility>

#include "platform/controls/CursorHost.h"

class QtCursorHost : public CursorHost {
  public:
    explicit QtCursorHost(QWidget* widget) : m_widget(widget) {}

    CursorHandle LoadCursor(SystemCursor which) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    void SetCapture() override;
    void ReleaseCapture() override;

    // True when the wait cursor was shown since the last call.
    bool TakeWaitShown() { return std::exchange(m_waitShown, false); }

  private:
    QWidget* m_widget;
    CursorHandle m_current = kArrow;
    bool m_overridden = false;
    bool m_captured = false;
    bool m_waitShown = false;
    static constexpr CursorHandle kArrow = 1;
    static constexpr CursorHandle kWait = 2;
};
