// SPDX-License-Identifier: MIT
// The main frame's window around the form, on the system's windows: where the window is
// smaller than the form, scroll bars reach all of it; where it is larger, no scroll bar
// shows and the client area around the form takes the form's grey.

#include <gtest/gtest.h>

#include <memory>

#include "backends/win32/Win32DialogColors.h"
#include "backends/win32/Win32FormView.h"
#include "backends/win32/Win32MainWindow.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

// After every header of the project.
#include "backends/win32/Win32Api.h"

namespace {

constexpr unsigned kFormGrey = RGB(160, 160, 164);

class FrameLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_colors.Set(kFormGrey, RGB(0, 0, 0));
        const DialogTemplate* form = FindDialogTemplate(IDD_KELMORA_FORM);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(m_frame.hwnd(), nullptr) << "no window could be made (no display?)";
        m_form = std::make_unique<Win32FormView>(*form, m_frame.hwnd(), m_colors,
                                                 [](unsigned, unsigned) {});
        ASSERT_NE(m_form->hwnd(), nullptr);
        m_frame.SetForm(m_form.get(), &m_colors);
        m_frame.Show();
    }
    void TearDown() override {
        m_frame.SetForm(nullptr);
        m_form.reset();
        m_frame.DestroyWindow();
    }
    // Sizes the window so that its client area is `width` by `height`.
    void SizeClient(int width, int height) {
        RECT r{0, 0, width, height};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
        SetWindowPos(m_frame.hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    // The form's place in the frame's client area.
    RECT FormPlace() const {
        RECT r{};
        GetWindowRect(m_form->hwnd(), &r);
        MapWindowPoints(nullptr, m_frame.hwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool HasBar(DWORD style) const {
        return (GetWindowLongA(m_frame.hwnd(), GWL_STYLE) & style) != 0;
    }

    Win32DialogColors m_colors;
    Win32MainWindow m_frame{FrameHooks{}, [] {}};
    std::unique_ptr<Win32FormView> m_form;
};

TEST_F(FrameLayoutTest, ScrollBarsReachTheWholeFormOfASmallWindow) {
    SizeClient(m_form->width() / 2, m_form->height() / 2);
    ASSERT_TRUE(HasBar(WS_VSCROLL));
    ASSERT_TRUE(HasBar(WS_HSCROLL));
    const struct {
        unsigned message;
        unsigned request;
    } kMoves[] = {{WM_VSCROLL, SB_BOTTOM}, {WM_HSCROLL, SB_BOTTOM}};
    for (const auto& move : kMoves) {
        SendMessageA(m_frame.hwnd(), move.message, MAKEWPARAM(move.request, 0), 0);
    }
    RECT client{};
    GetClientRect(m_frame.hwnd(), &client);
    const RECT form = FormPlace();
    EXPECT_EQ(form.bottom, client.bottom);  // the last row of the form shows at the bottom
    EXPECT_EQ(form.right, client.right);
    SendMessageA(m_frame.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    SendMessageA(m_frame.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(FormPlace().left, 0);
    EXPECT_EQ(FormPlace().top, 0);  // no toolbar in this frame
}

TEST_F(FrameLayoutTest, ALargeWindowShowsNoScrollBarAndTheFormsGreyAround) {
    SizeClient(m_form->width() + 100, m_form->height() + 80);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    EXPECT_EQ(FormPlace().left, 0);
    EXPECT_EQ(FormPlace().top, 0);

    RECT client{};
    GetClientRect(m_frame.hwnd(), &client);
    HDC screen = GetDC(m_frame.hwnd());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(m_frame.hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, client.right - 10, client.bottom - 10), kFormGrey);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(m_frame.hwnd(), screen);
}

}  // namespace
