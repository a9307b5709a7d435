// SPDX-License-Identifier: MIT
#include "PrintHostBase.h"

#include <algorithm>

#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PreviewPager.h"
#include "platform/framework/PrintJob.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/PrintTarget.h"

// Carries one print or preview run from choosing the printer to releasing it. Print names the job
// and lets the view prepare; DoPreparePrinting fills the page range that Print then hands to
// CPrintJob::Run. A preview leaves that range alone and lays out whatever pages its window asks
// for.
CPrintHostBase::CPrintHostBase(PreviewPages previewPages)
    : m_previewPages(std::move(previewPages)) {}

bool CPrintHostBase::DoPreparePrinting(CPrintInfo& info, bool preview) {
    m_fromPage = info.GetMinPage();
    m_toPage = info.GetMaxPage();
    unsigned from = m_fromPage;
    unsigned to = m_toPage;
    if (!ChoosePrinter(info, preview, m_jobName, from, to)) {
        return false;
    }
    if (!preview) {
        // The dialog's range is only raised here, never cut at the top: with pages from 1, an
        // answer of 0 to 0 becomes 1 to 1. CPrintJob::Run applies the upper limit.
        m_fromPage = std::max(from, info.GetMinPage());
        m_toPage = std::max(to, m_fromPage);
    }
    return true;
}

void CPrintHostBase::Print(CFormView& view, bool preview) {
    CPrintInfo info;
    m_jobName = CPrintJob::Name(view);  // before the print dialog, which may show it
    if (!view.OnPreparePrinting(&info)) {
        ReleasePrinter();
        return;  // cancelled, or no printer
    }
    if (!preview) {
        const std::unique_ptr<PrintTarget> target = OpenPrinter();
        const bool started =
            target != nullptr && CPrintJob::Run(view, info, *target, m_fromPage, m_toPage);
        // Released whether or not the job started, and before the message box holds things up.
        ReleasePrinter();
        if (!started) {
            AfxMessageBox(CPrintJob::kStartFailed);
        }
        return;
    }
    CPreviewPager pager(info.GetMinPage(), info.GetMaxPage(),
                        m_previewPages.get ? m_previewPages.get() : 0);
    RunPreview(pager, [&view, &info](PrintTarget& target, unsigned from, unsigned to) {
        // Run writes the current page into the info and the view may change it too, so each
        // rendering starts from a fresh copy.
        CPrintInfo shown = info;
        CPrintJob::Run(view, shown, target, from, to);
    });
    ReleasePrinter();
    // The framework keeps the preview's last choice of one or two pages.
    if (m_previewPages.set) {
        m_previewPages.set(pager.PagesSetting());
    }
    if (pager.PrintRequested()) {
        // The preview's Print ends the preview and issues the Print command.
        CCommandQueue::Process().Post(ID_FILE_PRINT);
    }
}
