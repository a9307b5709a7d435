// SPDX-License-Identifier: MIT
#include "CursorHost.h"

namespace {

class NullCursorHost final : public CursorHost {
  public:
    CursorHandle LoadCursor(SystemCursor) override { return 0; }
    // With 0 as the previous cursor, a caller that restores it later just passes 0 back.
    CursorHandle SetCursor(CursorHandle) override { return 0; }
    void SetCapture() override {}
    void ReleaseCapture() override {}
};

}  // namespace

CursorHost& NoCursorHost() {
    static NullCursorHost host;
    return host;
}
