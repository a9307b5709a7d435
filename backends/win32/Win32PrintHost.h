// SPDX-License-Identifier: MIT
// Win32PrintHost: printing on the system's printers: the print dialog with its page range
// (or the default printer for a preview), the print job page by page through a GDI device
// context, Print Setup (whose choice later jobs use), and a print preview window of the
// program's own, which shows the settings' preview page count side by side. It calls the
// view's printing overridables as the framework's print loop does.
#pragma once

#include <functional>

#include "backends/win32/Win32Handles.h"
#include "platform/framework/FormView.h"
#include "platform/print/PrintInfo.h"

class Win32PrintHost : public PrintHost {
  public:
    Win32PrintHost(HWND owner, std::function<int()> previewPages);
    ~Win32PrintHost() override;
    Win32PrintHost(const Win32PrintHost&) = delete;
    Win32PrintHost& operator=(const Win32PrintHost&) = delete;

    bool DoPreparePrinting(CPrintInfo& info, bool preview) override;
    void Print(CFormView& view, bool preview) override;
    void PrintSetup() override;

    // Lays out pages `from` to `to` of the view on the printer device context `dc` as one
    // print job: StartDoc, a StartPage and EndPage around each page, EndDoc. False when the
    // job could not start.
    static bool PrintPages(CFormView& view, CPrintInfo& info, HDC dc, unsigned from, unsigned to);

  private:
    void ReleaseDC();

    HWND m_owner;
    std::function<int()> m_previewPages;
    void* m_devMode = nullptr;   // HGLOBAL of the chosen printer's DEVMODE
    void* m_devNames = nullptr;  // HGLOBAL of its DEVNAMES
    HDC m_dc = nullptr;          // the printer readied by DoPreparePrinting
    unsigned m_fromPage = 1;
    unsigned m_toPage = 1;
};
