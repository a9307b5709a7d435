// SPDX-License-Identifier: MIT
// Win32CursorHost: the system's cursor and mouse capture for one window, as the wait guard
// uses them (LoadCursor with no instance, SetCursor, SetCapture, ReleaseCapture).
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/controls/CursorHost.h"

class Win32CursorHost : public CursorHost {
  public:
    explicit Win32CursorHost(HWND window) : m_window(window) {}

    CursorHandle LoadCursor(SystemCursor which) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    void SetCapture() override;
    void ReleaseCapture() override;

  private:
    HWND m_window;
};
