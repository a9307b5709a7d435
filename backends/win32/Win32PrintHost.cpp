// SPDX-License-Identifier: MIT
#include "Win32PrintHost.h"

#include <algorithm>
#include <string>

#include "backends/win32/Win32PrintPreview.h"
#include "backends/win32/Win32PrinterTarget.h"
#include "platform/print/PrintInfo.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// A device context for the printer that DEVNAMES and DEVMODE name.
HDC CreatePrinterDC(HGLOBAL devNames, HGLOBAL devMode) {
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    if (names == nullptr) {
        return nullptr;
    }
    // The name fields of DEVNAMES are offsets, in characters, from the block's own start, so the
    // strings can be read only while it is locked; both unlocks wait until CreateDCA has used
    // them.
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

Win32PrintHost::Win32PrintHost(HWND owner, PreviewPages previewPages)
    : CPrintHostBase(std::move(previewPages)), m_owner(owner) {}

// The host owns the two global blocks that the dialogs last handed back and frees them here.
Win32PrintHost::~Win32PrintHost() {
    ReleasePrinter();
    if (m_devMode != nullptr) {
        GlobalFree(m_devMode);
    }
    if (m_devNames != nullptr) {
        GlobalFree(m_devNames);
    }
}

// Clearing the handle lets this run again with nothing to delete, as both ChoosePrinter and the
// destructor call it.
void Win32PrintHost::ReleasePrinter() {
    if (m_dc != nullptr) {
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
}

// Readies m_dc by the first way that works: for a preview the stored printer, then the system
// default; for a print job, or when both of those fail, the print dialog. On false, m_dc is null.
bool Win32PrintHost::ChoosePrinter(CPrintInfo& info, bool preview, const std::string&,
                                   unsigned& from, unsigned& to) {
    ReleasePrinter();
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
            // The default printer's blocks are freed, not kept, so a later preview asks for the
            // default afresh instead of finding this one in m_devNames.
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
    // The dialog's page fields are 16 bits wide: a last page of 70000 goes in as 65535 instead of
    // wrapping to 4464.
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
    // The caller's from and to stay as they were unless the user picked a page range.
    if (!preview && (pd.Flags & PD_PAGENUMS) != 0) {
        from = pd.nFromPage;
        to = pd.nToPage;
    }
    return true;
}

std::unique_ptr<PrintTarget> Win32PrintHost::OpenPrinter() {
    if (m_dc == nullptr) {
        return nullptr;
    }
    return std::make_unique<Win32PrinterTarget>(m_dc, GetDeviceCaps(m_dc, VERTRES));
}

void Win32PrintHost::RunPreview(CPreviewPager& pager, const RenderPages& render) {
    Win32PrintPreview window(m_owner, pager, m_dc, render);
    window.Run();
}

void Win32PrintHost::PrintSetup() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_owner;
    pd.hDevMode = m_devMode;
    pd.hDevNames = m_devNames;
    // Without PD_RETURNDC no device context comes back; the choice reaches later jobs through the
    // two handles stored below.
    pd.Flags = PD_PRINTSETUP;
    PrintDlgA(&pd);
    m_devMode = pd.hDevMode;
    m_devNames = pd.hDevNames;
}
