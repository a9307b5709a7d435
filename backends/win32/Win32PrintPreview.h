// SPDX-License-Identifier: MIT
// Win32PrintPreview: the print preview window on the system's windows: a row of buttons for
// the pager's commands (reached by Tab, pressed by Return or their mnemonics; PgDn, PgUp and
// Esc act wherever the focus is), the page number, and the pages the pager shows, each laid
// out afresh through `render` into an enhanced metafile whose reference is the printer (so
// the metrics and positions are the printer's) and drawn scaled to the window at the pager's
// zoom, with scroll bars where a zoomed page is larger than the window. What shows, what is
// enabled and what each button says are the pager's (CPreviewPager). It runs modally.
#pragma once

#include <cstdint>

#include "backends/win32/Win32Handles.h"
#include "platform/framework/PreviewPager.h"
#include "platform/framework/PrintHostBase.h"

class Win32PrintPreview {
  public:
    // The buttons' ids, in the pager's order from kFirstButton; they keep clear of IDOK and
    // IDCANCEL, which the dialog keys send.
    static constexpr int kFirstButton = 101;
    static constexpr int kPageNumber = 110;

    Win32PrintPreview(HWND owner, CPreviewPager& pager, HDC printer,
                      CPrintHostBase::RenderPages render);

    // Shows the preview until it is closed.
    void Run();

    // The window procedure's work.
    std::intptr_t OnMessage(HWND hwnd, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);

  private:
    void Paint(HDC dc);
    void Close();
    void Do(CPreviewPager::Command command);
    void UpdateButtons();
    void UpdateScrollBars();
    void Scroll(int bar, unsigned request);

    HWND m_owner;
    CPreviewPager& m_pager;
    HDC m_printer;
    CPrintHostBase::RenderPages m_render;
    HWND m_hwnd = nullptr;
    int m_scrollX = 0;  // the view's offset into the zoomed pages, in window pixels
    int m_scrollY = 0;
};
