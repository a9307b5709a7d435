// SPDX-License-Identifier: MIT
#include "Win32PrinterTarget.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

Win32PrinterTarget::Win32PrinterTarget(HDC dc, int printableHeight, bool printer)
    : m_dc(dc), m_printableHeight(printableHeight), m_printer(printer) {}

bool Win32PrinterTarget::StartDoc(const std::string& name) {
    if (m_dc == nullptr) {
        return false;
    }
    if (m_printer) {
        DOCINFOA doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = name.c_str();
        if (StartDocA(m_dc, &doc) <= 0) {
            return false;
        }
    }
    m_device = std::make_unique<Win32GdiDC>(m_dc, m_printableHeight);
    return true;
}

bool Win32PrinterTarget::StartPage() {
    return !m_printer || ::StartPage(m_dc) > 0;
}

bool Win32PrinterTarget::EndPage() {
    return !m_printer || ::EndPage(m_dc) > 0;
}

void Win32PrinterTarget::EndDoc() {
    m_device.reset();  // the device's own font back before the document ends
    if (m_printer) {
        ::EndDoc(m_dc);
    }
}
