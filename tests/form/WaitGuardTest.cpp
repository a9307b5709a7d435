// SPDX-License-Identifier: MIT
#include "form/WaitGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "form/FileView.h"
#include "tests/support/RecordingCursorHost.h"

namespace {

using Calls = std::vector<std::string>;

// The fixture puts a recording host under a view, so a test can read both the state a CWaitGuard
// leaves (current cursor, capture) and the exact order of the host calls it made.
class WaitGuard : public testing::Test {
  protected:
    WaitGuard() { view.SetCursorHost(&host); }
    // Declared before the view that is given its address, so it is destroyed after that view.
    RecordingCursorHost host;
    CFileView view;
};

TEST_F(WaitGuard, ShowsTheWaitCursorAndHoldsTheCaptureWhileItLives) {
    {
        CWaitGuard wait(view);
        EXPECT_EQ(host.current(), RecordingCursorHost::kWait);
        EXPECT_TRUE(host.hasCapture());
    }
    EXPECT_EQ(host.current(), RecordingCursorHost::kArrow);
    EXPECT_FALSE(host.hasCapture());
    // A SetCursor entry names the new cursor and then the one it replaced. The guard's end sets 1
    // again, which is what its first SetCursor replaced, and releases the capture only after that.
    EXPECT_EQ(host.calls(), (Calls{"LoadCursor wait", "SetCursor 2 was 1", "SetCapture",
                                   "SetCursor 1 was 2", "ReleaseCapture"}));
}

TEST_F(WaitGuard, InnerGuardPutsBackTheOuterWaitCursor) {
    {
        CWaitGuard outer(view);
        { CWaitGuard inner(view); }
        // The inner guard replaced a wait cursor with a wait cursor, so putting back what it found
        // keeps 2. Only the outer guard found the arrow.
        EXPECT_EQ(host.current(), RecordingCursorHost::kWait);
    }
    EXPECT_EQ(host.current(), RecordingCursorHost::kArrow);
    EXPECT_FALSE(host.hasCapture());
    EXPECT_EQ(host.calls(), (Calls{"LoadCursor wait", "SetCursor 2 was 1", "SetCapture",  // outer
                                   "LoadCursor wait", "SetCursor 2 was 2", "SetCapture",  // inner
                                   "SetCursor 2 was 2", "ReleaseCapture",     // inner ends
                                   "SetCursor 1 was 2", "ReleaseCapture"}));  // outer ends
}

TEST_F(WaitGuard, RestoresWhenTheScopeEndsThroughAnException) {
    try {
        CWaitGuard wait(view);
        // Unwinding destroys the guard before the handler is entered, so the checks after the
        // block see its work undone.
        throw std::runtime_error("read error");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(host.current(), RecordingCursorHost::kArrow);
    EXPECT_FALSE(host.hasCapture());
}

// A view that no window shows has the host that does nothing: a guard on it changes no
// cursor, and leaves nothing behind that a host given later would see.
TEST(WaitGuardWithoutHost, DoesNothing) {
    CFileView view;
    ASSERT_EQ(&view.GetCursorHost(), &NoCursorHost());
    {
        CWaitGuard wait(view);
        // The host that does nothing reports 0 as the replaced cursor even inside a guard, so
        // there is no real cursor to put back.
        EXPECT_EQ(view.GetCursorHost().SetCursor(RecordingCursorHost::kWait), CursorHandle{0});
    }
    RecordingCursorHost host;
    view.SetCursorHost(&host);
    EXPECT_EQ(host.calls(), Calls{});
    { CWaitGuard wait(view); }
    EXPECT_EQ(host.current(), RecordingCursorHost::kArrow);
    EXPECT_FALSE(host.hasCapture());
    // The log starts with the second guard and its first SetCursor replaces the arrow, so the
    // first guard passed nothing on to the new host.
    EXPECT_EQ(host.calls(), (Calls{"LoadCursor wait", "SetCursor 2 was 1", "SetCapture",
                                   "SetCursor 1 was 2", "ReleaseCapture"}));
}

}  // namespace
