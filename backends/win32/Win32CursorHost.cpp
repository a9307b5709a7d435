// SPDX-License-Identifier: MIT
#include "Win32CursorHost.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

// Hands cursor and mouse capture requests to the system; LoadCursor answers every request with the
// wait cursor.
CursorHandle Win32CursorHost::LoadCursor(SystemCursor) {
    return reinterpret_cast<CursorHandle>(LoadCursorA(nullptr, IDC_WAIT));
}

// Returns the cursor that was set before, so the caller can put it back.
CursorHandle Win32CursorHost::SetCursor(CursorHandle cursor) {
    return reinterpret_cast<CursorHandle>(::SetCursor(reinterpret_cast<HCURSOR>(cursor)));
}

void Win32CursorHost::SetCapture() {
    ::SetCapture(m_window);
}

void Win32CursorHost::ReleaseCapture() {
    ::ReleaseCapture();
}
