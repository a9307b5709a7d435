// SPDX-License-Identifier: MIT
// The print preview window: it lays out the pages it shows through the print loop, as many
// side by side as the pager says, and carries out the pager's commands from its buttons and
// keys. The preview's features (tests/support/PreviewCases.h) run here as on Qt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/win32/Win32PrintPreview.h"
#include "platform/framework/PrintJob.h"
#include "platform/print/PrintInfo.h"
#include "tests/support/PageRecorder.h"
#include "tests/support/PreviewCases.h"

// After every header of the project.
#include "backends/win32/Win32Api.h"

namespace {

using Command = CPreviewPager::Command;

int ButtonId(Command command) {
    return Win32PrintPreview::kFirstButton + static_cast<int>(command);
}

// What the window shows, read from its controls.
struct Shown {
    std::vector<std::string> captions;
    std::vector<bool> enabled;
    std::string pageNumber;
    bool scrolls = false;  // a zoomed page larger than the window
    bool icon = false;     // the title bar shows an icon
};

// What the timer does to the preview, one step a tick.
struct Step {
    enum Kind { paint, click, key, read } kind;
    int value = 0;  // a button's id, or a virtual key
};
struct Script {
    std::vector<Step> steps;
    std::size_t next = 0;
    PageRecorder* view = nullptr;
    std::vector<std::vector<unsigned>> painted;  // the pages laid out by each paint
    Shown shown;
};
Script* g_script = nullptr;

BOOL CALLBACK TakePreview(HWND hwnd, LPARAM data) {
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (lstrcmpA(name, "KelmoraPreview") != 0) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(data) = hwnd;
    return FALSE;
}

// The preview window of this thread (other tests may run beside this one).
HWND FindPreview() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakePreview, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string TextOf(HWND hwnd) {
    char text[64] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND preview = FindPreview();
    if (preview == nullptr || g_script->next >= g_script->steps.size()) {
        return;
    }
    const Step step = g_script->steps[g_script->next++];
    switch (step.kind) {
        case Step::paint:
            g_script->view->Clear();
            InvalidateRect(preview, nullptr, TRUE);
            UpdateWindow(preview);
            g_script->painted.push_back(g_script->view->pages);
            break;
        case Step::click:
            // The button itself, as a click on it.
            SendMessageA(GetDlgItem(preview, step.value), BM_CLICK, 0, 0);
            break;
        case Step::key:
            // Typed: to the control with the focus, through the preview's loop.
            PostMessageA(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(step.value), 0);
            break;
        case Step::read: {
            Shown& shown = g_script->shown;
            for (const Command command : CPreviewPager::kCommands) {
                HWND button = GetDlgItem(preview, ButtonId(command));
                shown.captions.push_back(TextOf(button));
                shown.enabled.push_back(IsWindowEnabled(button) != FALSE);
            }
            shown.pageNumber = TextOf(GetDlgItem(preview, Win32PrintPreview::kPageNumber));
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            shown.scrolls = GetScrollInfo(preview, SB_VERT, &info) &&
                            info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
            shown.icon = GetClassLongPtrA(preview, GCLP_HICON) != 0 ||
                         SendMessageA(preview, WM_GETICON, ICON_BIG, 0) != 0;
            break;
        }
    }
}

class PrintPreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_owner = CreateWindowExA(0, "STATIC", "Kelmor - Kelmora", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                  480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_owner, nullptr) << "no window could be made (no display?)";
        m_printer = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(m_printer, nullptr);
    }
    void TearDown() override {
        if (m_printer != nullptr) {
            DeleteDC(m_printer);
        }
        if (m_owner != nullptr) {
            DestroyWindow(m_owner);
        }
        g_script = nullptr;
    }
    // Runs the preview of `pageCount` pages through the steps; the pager as it ended.
    CPreviewPager Run(unsigned pageCount, int pages, std::vector<Step> steps) {
        m_script.steps = std::move(steps);
        m_script.view = &m_view;
        g_script = &m_script;
        CPrintInfo info;
        info.SetMaxPage(pageCount);
        CPreviewPager pager(1, pageCount, pages);
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        Win32PrintPreview preview(m_owner, pager, m_printer,
                                  [&](PrintTarget& target, unsigned from, unsigned to) {
                                      CPrintInfo shown = info;
                                      CPrintJob::Run(m_view, shown, target, from, to);
                                  });
        preview.Run();
        KillTimer(nullptr, timer);
        return pager;
    }

    HWND m_owner = nullptr;
    HDC m_printer = nullptr;
    PageRecorder m_view;
    Script m_script;
};

constexpr Step kPaint{Step::paint};
constexpr Step kRead{Step::read};
constexpr Step Click(Command command) {
    return {Step::click, Win32PrintPreview::kFirstButton + static_cast<int>(command)};
}
constexpr Step Key(int key) {
    return {Step::key, key};
}

TEST_F(PrintPreviewTest, PgDnTurnsUntilTheLastPageShows) {
    const CPreviewPager pager =
        Run(3, 2, {kPaint, Key(VK_NEXT), kPaint, Key(VK_NEXT), kPaint, Click(Command::close)});
    EXPECT_FALSE(pager.PrintRequested());
    ASSERT_EQ(m_script.painted.size(), 3u);
    EXPECT_EQ(m_script.painted[0], (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(m_script.painted[1], (std::vector<unsigned>{2, 3}));
    EXPECT_EQ(m_script.painted[2], (std::vector<unsigned>{2, 3}));  // no page past the last
    EXPECT_TRUE(m_view.metricsRead);
}

TEST_F(PrintPreviewTest, EscapeTypedOnAButtonClosesThePreview) {
    EXPECT_FALSE(Run(3, 1, {kPaint, Key(VK_ESCAPE)}).PrintRequested());
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(PrintPreviewTest, ThePreviewHasTheProgramsIcon) {
    Run(3, 1, {kPaint, kRead, Click(Command::close)});
    EXPECT_TRUE(m_script.shown.icon);
}

TEST_F(PrintPreviewTest, PrintButtonEndsThePreviewAndAsksToPrint) {
    EXPECT_TRUE(Run(3, 1, {kPaint, Click(Command::print)}).PrintRequested());
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

class Win32PreviewTable : public PrintPreviewTest,
                          public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(Win32PreviewTable, ShowsWhatThePagerSays) {
    const PreviewCase& row = GetParam();
    std::vector<Step> steps;
    for (const Command press : row.presses) {
        steps.push_back(Click(press));
    }
    steps.push_back(kPaint);
    steps.push_back(kRead);
    steps.push_back(Click(Command::close));
    const CPreviewPager pager = Run(row.pageCount, row.pagesSetting, steps);
    ASSERT_EQ(m_script.painted.size(), 1u);
    EXPECT_EQ(m_script.painted[0], row.pagesLaidOut);
    const Shown& shown = m_script.shown;
    EXPECT_EQ(shown.captions, PreviewCaptions(pager.PagesSetting() == 2));
    ASSERT_EQ(shown.enabled.size(), CPreviewPager::kCommands.size());
    EXPECT_EQ(shown.captions[static_cast<int>(Command::pages)], row.pagesCaption);
    EXPECT_EQ(shown.enabled[static_cast<int>(Command::next)], row.nextEnabled);
    EXPECT_EQ(shown.enabled[static_cast<int>(Command::prev)], row.prevEnabled);
    EXPECT_EQ(shown.enabled[static_cast<int>(Command::pages)], row.pagesEnabled);
    EXPECT_EQ(shown.enabled[static_cast<int>(Command::zoomOut)], row.zoomOutEnabled);
    EXPECT_EQ(shown.pageNumber, row.pageNumber);
    EXPECT_EQ(shown.scrolls, row.zoomed);
    EXPECT_EQ(pager.PagesSetting(), row.pagesSettingAfter);
}

INSTANTIATE_TEST_SUITE_P(Preview, Win32PreviewTable, ::testing::ValuesIn(PreviewCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
