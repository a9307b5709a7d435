// SPDX-License-Identifier: MIT
#include "ReportPdf.h"

#include <algorithm>

#include "platform/controls/Edit.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/print/PdfDevice.h"
#include "platform/print/PrintInfo.h"
#include "printing/PageLayout.h"
#include "printing/ReportPrinter.h"

namespace {

// The font: Courier at the largest size at which all 54 slots of a page fit the printable
// height, but not above 10 points, a listing's usual size, so that long paths keep as much
// of the line as they can.
constexpr int kLargestFontSize = 10 * CPdfDevice::kUnitsPerPoint;

int ReportFontSize() {
    const int lineHeight = page_layout::ChooseFontHeight(CPdfDevice::kPrintableHeight);
    return std::min(CPdfDevice::FontSizeForHeight(lineHeight), kLargestFontSize);
}

}  // namespace

bool WriteReportPdf(const std::string& path, std::string_view reportText, std::string_view title,
                    CFileException* error) {
    MemoryEdit box;
    box.SetWindowText(reportText);
    CEdit results;
    results.Attach(&box);

    CPdfDevice pdf(ReportFontSize());
    pdf.SetTitle(title);

    // The print loop, as the platform's runs it: the page range once, then every page.
    CPrintInfo info;
    PrepareReportPrinting(info, results);
    for (unsigned page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
        info.m_nCurPage = page;
        pdf.StartPage();
        PrintReportPage(pdf, info, results, title);
        pdf.EndPage();
    }
    return pdf.Save(path, error);
}
