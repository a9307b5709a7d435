// SPDX-License-Identifier: MIT
#include "PrintJob.h"

#include <algorithm>

#include "platform/framework/Document.h"
#include "platform/framework/FormView.h"
#include "platform/framework/MessageBox.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/PrintTarget.h"

// Runs a view's pages through a print target as one named job. Name supplies the title that Run
// gives to StartDoc; once that succeeds, OnEndPrinting and EndDoc follow even when a page fails,
// and Run still returns true.
std::string CPrintJob::Name(const CFormView& view) {
    if (const CDocument* document = view.GetDocument()) {
        return document->GetTitle();
    }
    return AfxGetAppTitle();
}

bool CPrintJob::Run(CFormView& view, CPrintInfo& info, PrintTarget& target, unsigned from,
                    unsigned to) {
    if (!target.StartDoc(Name(view))) {
        return false;
    }
    CDC& dc = target.Device();
    view.OnBeginPrinting(&dc, &info);
    // Limited only after OnBeginPrinting, where the view can still set its page count. Pages 0 to
    // 9 of a three-page view become 1 to 3; an empty range prints no page.
    from = std::max(from, info.GetMinPage());
    to = std::min(to, info.GetMaxPage());
    for (unsigned page = from; page <= to; ++page) {
        if (!target.StartPage()) {
            break;
        }
        info.m_nCurPage = page;
        view.OnPrint(&dc, &info);
        if (!target.EndPage()) {
            break;
        }
    }
    view.OnEndPrinting(&dc, &info);
    target.EndDoc();
    return true;
}
