// SPDX-License-Identifier: MIT
#include "FormView.h"

#include "engine/InstalledService.h"

PrintHost* PrintHost::Process() {
    return InstalledService<PrintHost>::Get();
}

PrintHost* PrintHost::Install(PrintHost* host) {
    // The host is held as a plain pointer, so it must live for as long as it is installed. The
    // caller can keep the returned one to put it back.
    return InstalledService<PrintHost>::Install(host);
}

bool CFormView::UpdateData(bool saveAndValidate) {
    if (m_pSite == nullptr) {
        return false;
    }
    CDataExchange dx(*m_pSite, saveAndValidate);
    DoDataExchange(&dx);
    return true;
}

bool CFormView::OnNotify(unsigned, unsigned) {
    return false;
}

bool CFormView::OnCmdMsg(unsigned) {
    return false;
}

bool CFormView::HandlesCommand(unsigned) const {
    return false;
}

bool CFormView::DoPreparePrinting(CPrintInfo* info) {
    PrintHost* host = PrintHost::Process();
    // The host learns from m_bPreviewing whether to show the dialog or take the default printer.
    return host != nullptr && info != nullptr && host->DoPreparePrinting(*info, m_bPreviewing);
}

void CFormView::OnFilePrint() {
    if (PrintHost* host = PrintHost::Process()) {
        m_bPreviewing = false;
        host->Print(*this, false);
    }
}

void CFormView::OnFilePrintPreview() {
    if (PrintHost* host = PrintHost::Process()) {
        // Set before Print because the host calls OnPreparePrinting from inside it, which by
        // default leads to DoPreparePrinting; cleared afterwards so the mark covers the preview
        // alone.
        m_bPreviewing = true;
        host->Print(*this, true);
        m_bPreviewing = false;
    }
}
