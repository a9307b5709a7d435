// SPDX-License-Identifier: MIT
#include "Win32PrintHost.h"

#include <algorithm>
#include <string>

#include "backends/win32/Win32GdiDC.h"
#include "backends/win32/Win32PrintPreview.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/framework/MessageBox.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// A device context for the printer that DEVNAMES and DEVMODE name.
HDC CreatePrinterDC(HGLOBAL devNames, HGLOBAL devMode) {
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    if (names == nullptr) {
        return nullptr;
    }
    const char* base = reinterpret_cast<const char*>(names);
    const auto* mode =
        devMode != nullptr ? static_cast<const DEVMODEA*>(GlobalLock(devMode)) : nullptr;
    HDC dc = CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset,
                       base + names->wOutputOffset, mode);
    if (mode != nullptr) {
        GlobalUnlock(devMode);
    }
    GlobalUnlock(devNames);
    return dc;
}

}  // namespace

Win32PrintHost::Win32PrintHost(HWND owner, std::function<int()> previewPages)
    : m_owner(owner), m_previewPages(std::move(previewPages)) {}

Win32PrintHost::~Win32PrintHost() {
    ReleaseDC();
    if (m_devMode != nullptr) {
        GlobalFree(m_devMode);
    }
    if (m_devNames != nullptr) {
        GlobalFree(m_devNames);
    }
}

void Win32PrintHost::ReleaseDC() {
    if (m_dc != nullptr) {
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
}

bool Win32PrintHost::DoPreparePrinting(CPrintInfo& info, bool preview) {
    ReleaseDC();
    m_fromPage = info.GetMinPage();
    m_toPage = info.GetMaxPage();
    if (preview && m_devNames != nullptr) {
        m_dc = CreatePrinterDC(m_devNames, m_devMode);  // the printer of Print Setup
        if (m_dc != nullptr) {
            return true;
        }
    }
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_owner;
    if (preview) {
        // The default printer, without a dialog.
        pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        if (PrintDlgA(&pd) && pd.hDC != nullptr) {
            m_dc = pd.hDC;
            if (pd.hDevMode != nullptr) {
                GlobalFree(pd.hDevMode);
            }
            if (pd.hDevNames != nullptr) {
                GlobalFree(pd.hDevNames);
            }
            return true;
        }
        // No default printer: the print dialog tells the user (or lets them pick one).
        pd = PRINTDLGA{};
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = m_owner;
    }
    pd.hDevMode = m_devMode;
    pd.hDevNames = m_devNames;
    pd.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION;
    pd.nMinPage = static_cast<WORD>(std::min(info.GetMinPage(), 0xFFFFu));
    pd.nMaxPage = static_cast<WORD>(std::min(info.GetMaxPage(), 0xFFFFu));
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    const BOOL chosen = PrintDlgA(&pd);
    m_devMode = pd.hDevMode;  // the dialog may have replaced them
    m_devNames = pd.hDevNames;
    if (!chosen || pd.hDC == nullptr) {
        return false;
    }
    m_dc = pd.hDC;
    if (!preview && (pd.Flags & PD_PAGENUMS) != 0) {
        m_fromPage = std::max<unsigned>(pd.nFromPage, info.GetMinPage());
        m_toPage = std::max<unsigned>(pd.nToPage, m_fromPage);
    }
    return true;
}

bool Win32PrintHost::PrintPages(CFormView& view, CPrintInfo& info, HDC dc, unsigned from,
                                unsigned to) {
    char title[256] = "Kelmora";
    if (HWND frame = GetActiveWindow()) {
        GetWindowTextA(frame, title, sizeof title);
    }
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title;
    if (StartDocA(dc, &doc) <= 0) {
        return false;
    }
    Win32GdiDC device(dc, GetDeviceCaps(dc, VERTRES));
    view.OnBeginPrinting(&device, &info);
    from = std::max(from, info.GetMinPage());
    to = std::min(to, info.GetMaxPage());
    for (unsigned page = from; page <= to; ++page) {
        if (StartPage(dc) <= 0) {
            break;
        }
        info.m_nCurPage = page;
        view.OnPrint(&device, &info);
        if (EndPage(dc) <= 0) {
            break;
        }
    }
    view.OnEndPrinting(&device, &info);
    EndDoc(dc);
    return true;
}

void Win32PrintHost::Print(CFormView& view, bool preview) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(&info)) {
        ReleaseDC();
        return;  // cancelled, or no printer
    }
    if (!preview) {
        if (!PrintPages(view, info, m_dc, m_fromPage, m_toPage)) {
            AfxMessageBox("Failed to start print job.");
        }
        ReleaseDC();
        return;
    }
    const int pages = m_previewPages ? m_previewPages() : 0;
    Win32PrintPreview window(m_owner, view, info, m_dc, pages);
    const bool print = window.Run();
    ReleaseDC();
    if (print) {
        // The preview's Print button ends the preview and issues the Print command.
        CCommandQueue::Process().Post(ID_FILE_PRINT);
    }
}

void Win32PrintHost::PrintSetup() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_owner;
    pd.hDevMode = m_devMode;
    pd.hDevNames = m_devNames;
    pd.Flags = PD_PRINTSETUP;
    PrintDlgA(&pd);
    m_devMode = pd.hDevMode;
    m_devNames = pd.hDevNames;
}
