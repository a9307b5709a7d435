// SPDX-License-Identifier: MIT
// CPrintJob: the print loop, written once for every system: the job named after the view's
// document, OnBeginPrinting once, OnPrint for each page of the range (within the view's
// pages), OnEndPrinting, around the target's document and pages. What the target is (a
// printer, a file, a preview's page) is the backend's.
#pragma once

#include <string>
#include <string_view>

class CFormView;
class CPrintInfo;
class PrintTarget;

class CPrintJob {
  public:
    // What the framework says when a job cannot start.
    static constexpr std::string_view kStartFailed = "Failed to start print job.";

    // The job's name: the title of the view's document, or the application's title where
    // the view has no document.
    static std::string Name(const CFormView& view);

    // Lays out pages `from` to `to` of the view on `target` as one job. False when the job
    // could not start (nothing is laid out then).
    static bool Run(CFormView& view, CPrintInfo& info, PrintTarget& target, unsigned from,
                    unsigned to);
};
