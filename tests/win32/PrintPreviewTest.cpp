// SPDX-License-Identifier: MIT
// The print preview window: it lays out the pages it shows through the view's OnPrint, as
// many side by side as the settings say, turns them with Next Page (and PgDn), and tells
// whether it ended through its Print button.

#include <gtest/gtest.h>

#include <vector>

#include "backends/win32/Win32PrintPreview.h"
#include "platform/framework/FormView.h"
#include "platform/print/DeviceContext.h"
#include "platform/print/PrintInfo.h"

// After every header of the project.
#include "backends/win32/Win32Api.h"

namespace {

class PageRecorder : public CFormView {
  public:
    PageRecorder() : CFormView(101) {}
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        m_pages.push_back(info->m_nCurPage);
        TEXTMETRIC metrics;
        m_metrics = dc->GetTextMetrics(&metrics);
        dc->TabbedTextOut(20, 3, "Total", 5, 0, nullptr, 0);
    }
    std::vector<unsigned> m_pages;
    bool m_metrics = false;
};

// What the timer does to the preview, one step a tick.
struct Script {
    std::vector<int> steps;  // a button's id, or 0 for "paint now"
    std::size_t next = 0;
    PageRecorder* view = nullptr;
    std::vector<std::vector<unsigned>> painted;  // the pages laid out by each paint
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

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND preview = FindPreview();
    if (preview == nullptr || g_script->next >= g_script->steps.size()) {
        return;
    }
    const int step = g_script->steps[g_script->next++];
    if (step == 0) {
        g_script->view->m_pages.clear();
        InvalidateRect(preview, nullptr, TRUE);
        UpdateWindow(preview);
        g_script->painted.push_back(g_script->view->m_pages);
    } else if (step == VK_NEXT) {
        SendMessageA(preview, WM_KEYDOWN, VK_NEXT, 0);
    } else if (step == VK_ESCAPE) {
        // Typed: to the control with the focus, through the preview's loop.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
        SendMessageA(preview, WM_COMMAND, static_cast<WPARAM>(step), 0);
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
        m_info.SetMaxPage(3);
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
    // Runs the preview of `pages` side by side through the steps; whether it asked to print.
    bool Run(int pages, std::vector<int> steps) {
        m_script.steps = std::move(steps);
        m_script.view = &m_view;
        g_script = &m_script;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        Win32PrintPreview preview(m_owner, m_view, m_info, m_printer, pages);
        const bool print = preview.Run();
        KillTimer(nullptr, timer);
        return print;
    }

    HWND m_owner = nullptr;
    HDC m_printer = nullptr;
    PageRecorder m_view;
    CPrintInfo m_info;
    Script m_script;
};

constexpr int kPaint = 0;
constexpr int kPrintButton = 101;
constexpr int kCloseButton = 104;

TEST_F(PrintPreviewTest, ShowsThePreviewPageCountSideBySideAndTurns) {
    EXPECT_FALSE(Run(2, {kPaint, VK_NEXT, kPaint, VK_NEXT, kPaint, kCloseButton}));
    ASSERT_EQ(m_script.painted.size(), 3u);
    EXPECT_EQ(m_script.painted[0], (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(m_script.painted[1], (std::vector<unsigned>{2, 3}));
    EXPECT_EQ(m_script.painted[2], (std::vector<unsigned>{3}));  // no page past the last
    EXPECT_TRUE(m_view.m_metrics);
}

TEST_F(PrintPreviewTest, NoPreviewPageCountShowsOnePage) {
    EXPECT_FALSE(Run(0, {kPaint, kCloseButton}));
    ASSERT_EQ(m_script.painted.size(), 1u);
    EXPECT_EQ(m_script.painted[0], (std::vector<unsigned>{1}));
}

TEST_F(PrintPreviewTest, EscapeTypedOnAButtonClosesThePreview) {
    EXPECT_FALSE(Run(1, {kPaint, VK_ESCAPE}));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(PrintPreviewTest, PrintButtonEndsThePreviewAndAsksToPrint) {
    EXPECT_TRUE(Run(1, {kPaint, kPrintButton}));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

}  // namespace
