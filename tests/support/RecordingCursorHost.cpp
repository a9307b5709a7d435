// SPDX-License-Identifier: MIT
#include "RecordingCursorHost.h"

CursorHandle RecordingCursorHost::LoadCursor(SystemCursor which) {
    m_calls.emplace_back("LoadCursor wait");
    return which == SystemCursor::Wait ? kWait : 0;
}

// The old cursor is read before it is replaced, so the log line and the result agree: a first
// SetCursor(2) records "SetCursor 2 was 1" and returns 1, which the caller can pass back to
// restore it.
CursorHandle RecordingCursorHost::SetCursor(CursorHandle cursor) {
    const CursorHandle previous = m_current;
    m_calls.push_back("SetCursor " + std::to_string(cursor) + " was " + std::to_string(previous));
    m_current = cursor;
    return previous;
}

void RecordingCursorHost::SetCapture() {
    m_calls.emplace_back("SetCapture");
    m_capture = true;
}

void RecordingCursorHost::ReleaseCapture() {
    m_calls.emplace_back("ReleaseCapture");
    m_capture = false;
}
