// SPDX-License-Identifier: MIT
// PageRecorder: a form view whose pages are laid out through the print loop and the preview:
// it records the pages asked for since the last Clear and draws a line on each, so that a
// test sees which pages a window showed. Running the loop is left to the test.
#pragma once

#include <vector>

#include "platform/framework/FormView.h"
#include "platform/print/DeviceContext.h"
#include "platform/print/PrintInfo.h"

class PageRecorder : public CFormView {
  public:
    PageRecorder() : CFormView(101) {}

    void OnPrint(CDC* dc, CPrintInfo* info) override {
        pages.push_back(info->m_nCurPage);
        TEXTMETRIC metrics{};
        metricsRead = dc->GetTextMetrics(&metrics) || metricsRead;
        dc->TabbedTextOut(20, 3, "Total", 5, 0, nullptr, 0);
    }
    void Clear() { pages.clear(); }

    std::vector<unsigned> pages;
    bool metricsRead = false;
};
