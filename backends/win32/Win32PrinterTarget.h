// SPDX-License-Identifier: MIT
// Win32PrinterTarget: a print job's target on a GDI device context: StartDoc, StartPage,
// EndPage and EndDoc on a printer's (or none of them on an enhanced metafile's, which records
// one page of a preview), and a Win32GdiDC in the report's font for the printable height.
#pragma once

#include <memory>

#include "backends/win32/Win32GdiDC.h"
#include "backends/win32/Win32Handles.h"
#include "platform/print/PrintTarget.h"

class Win32PrinterTarget : public PrintTarget {
  public:
    // `printer` false: a metafile, which takes no document calls. `printableHeight` in the
    // device's units.
    Win32PrinterTarget(HDC dc, int printableHeight, bool printer = true);

    bool StartDoc(const std::string& name) override;
    bool StartPage() override;
    bool EndPage() override;
    void EndDoc() override;
    CDC& Device() override { return *m_device; }

  private:
    HDC m_dc;
    int m_printableHeight;
    bool m_printer;
    std::unique_ptr<Win32GdiDC> m_device;
};
