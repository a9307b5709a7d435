// SPDX-License-Identifier: MIT
// RecordingCursorHost: a cursor host for tests. It keeps the current cursor and who holds
// the capture as a window system would, and writes down every call in order, so a test can
// see what a wait guard did and what it left behind.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/CursorHost.h"

class RecordingCursorHost : public CursorHost {
  public:
    static constexpr CursorHandle kArrow = 1;  // current before anything is set
    static constexpr CursorHandle kWait = 2;

    CursorHandle LoadCursor(SystemCursor which) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    void SetCapture() override;
    void ReleaseCapture() override;

    CursorHandle current() const { return m_current; }
    bool hasCapture() const { return m_capture; }
    // One line a call: "LoadCursor wait", "SetCursor 2 was 1", "SetCapture", "ReleaseCapture".
    const std::vector<std::string>& calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

  private:
    CursorHandle m_current = kArrow;
    bool m_capture = false;
    std::vector<std::string> m_calls;
};
