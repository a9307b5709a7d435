// SPDX-License-Identifier: MIT
// Win32PrintPreview: the print preview window: the view's pages as they would print on the
// readied printer, each laid out afresh into an enhanced metafile whose reference is the
// printer (so the metrics and positions are the printer's) and drawn scaled to the window,
// `pages` side by side. Buttons (reached by Tab, pressed by Return or their mnemonics) and
// PgUp, PgDn and Esc turn the pages, print, or close it. It runs modally over its owner.
#pragma once

#include <cstdint>

#include "backends/win32/Win32Handles.h"
#include "platform/print/PrintInfo.h"

class CFormView;

class Win32PrintPreview {
  public:
    Win32PrintPreview(HWND owner, CFormView& view, CPrintInfo& info, HDC printer, int pages);

    // Shows the preview until it is closed; true when the user asked to print.
    bool Run();

    // The window procedure's work.
    std::intptr_t OnMessage(HWND hwnd, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);

  private:
    void Paint(HDC dc);
    void Close();
    void Turn(int by);
    void UpdateButtons();

    HWND m_owner;
    CFormView& m_view;
    CPrintInfo& m_info;
    HDC m_printer;
    int m_pages;
    unsigned m_first;  // the first page shown
    HWND m_hwnd = nullptr;
    bool m_print = false;
};
