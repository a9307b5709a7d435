// SPDX-License-Identifier: MIT
// CursorHost: the mouse cursor and the mouse capture of one window, as a view's wait guard
// uses them: load the system's wait cursor, make a cursor current (learning the one it
// replaces), take the capture for the window and release it. The desktop program's host
// belongs to its window; NoCursorHost() does nothing, for a view that no window shows.
#pragma once

#include <cstdint>

using CursorHandle = std::uintptr_t;  // 0: no cursor

enum class SystemCursor { Wait };  // IDC_WAIT

class CursorHost {
  public:
    virtual ~CursorHost() = default;
    // LoadCursor without an instance: the handle of one of the system's cursors.
    virtual CursorHandle LoadCursor(SystemCursor which) = 0;
    // SetCursor: makes `cursor` current and returns the cursor that was current before.
    virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
    // SetCapture: the mouse capture goes to the host's window.
    virtual void SetCapture() = 0;
    // ReleaseCapture: whichever window holds the capture loses it.
    virtual void ReleaseCapture() = 0;
};

// A host that does nothing: no cursor changes, no capture. It lives as long as the process.
CursorHost& NoCursorHost();
