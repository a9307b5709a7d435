// SPDX-License-Identifier: MIT
// Win32PrintHost: printing on the system's printers: the print dialog with its page range
// (or the default printer for a preview), Print Setup (whose choice later jobs use), the
// printer's device context as the print job's target, and the preview window. The print
// job, the page range and the preview's state are the framework's (CPrintHostBase).
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/framework/PrintHostBase.h"

class Win32PrintHost : public CPrintHostBase {
  public:
    Win32PrintHost(HWND owner, PreviewPages previewPages);
    ~Win32PrintHost() override;
    Win32PrintHost(const Win32PrintHost&) = delete;
    Win32PrintHost& operator=(const Win32PrintHost&) = delete;

    void PrintSetup() override;

  protected:
    bool ChoosePrinter(CPrintInfo& info, bool preview, const std::string& jobName, unsigned& from,
                       unsigned& to) override;
    std::unique_ptr<PrintTarget> OpenPrinter() override;
    void RunPreview(CPreviewPager& pager, const RenderPages& render) override;
    void ReleasePrinter() override;

  private:
    HWND m_owner;
    void* m_devMode = nullptr;   // HGLOBAL of the chosen printer's DEVMODE
    void* m_devNames = nullptr;  // HGLOBAL of its DEVNAMES
    HDC m_dc = nullptr;          // the printer readied by ChoosePrinter
};
