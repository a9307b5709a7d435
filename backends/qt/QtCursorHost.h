// SPDX-License-Identifier: MIT
// QtCursorHost: the wait cursor and the mouse capture of one widget, for the view's wait
// guard. The wait cursor is the application's override cursor while it is current.
#pragma once

#include <QWidget>

#include "platform/controls/CursorHost.h"

class QtCursorHost : public CursorHost {
  public:
    explicit QtCursorHost(QWidget* widget) : m_widget(widget) {}

    CursorHandle LoadCursor(SystemCursor which) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    void SetCapture() override;
    void ReleaseCapture() override;

  private:
    QWidget* m_widget;
    CursorHandle m_current = kArrow;
    bool m_overridden = false;
    bool m_captured = false;
    static constexpr CursorHandle kArrow = 1;
    static constexpr CursorHandle kWait = 2;
};
