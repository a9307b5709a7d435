// SPDX-License-Identifier: MIT
// CPrintHostBase: the framework's half of printing, the same on every system: the page
// range the print dialog gives, the print job (CPrintJob) with the failure report when it
// cannot start, and the preview: its pager starts from the settings' page count, gets it
// back when the preview ends, and the preview's Print ends it and posts the Print command
// (so the print dialog's range holds). The dialogs, the printer, the target a page is laid
// out on and the preview's window are the system's (the pure virtual members).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/framework/FormView.h"

class CPreviewPager;
class CPrintInfo;
class PrintTarget;

class CPrintHostBase : public PrintHost {
  public:
    // The settings' preview page count: read when a preview opens, written when it ends.
    struct PreviewPages {
        std::function<int()> get;
        std::function<void(int)> set;
    };
    // Lays out pages `from` to `to` on a target (a preview's pages, as they would print).
    using RenderPages = std::function<void(PrintTarget& target, unsigned from, unsigned to)>;

    explicit CPrintHostBase(PreviewPages previewPages);

    bool DoPreparePrinting(CPrintInfo& info, bool preview) final;
    void Print(CFormView& view, bool preview) final;

  protected:
    // Readies a printer: the print dialog for printing, offering pages `info` gives and
    // showing `jobName`, with the user's range into `from` and `to`; for a preview the
    // default (or the set-up) printer without a dialog. False when cancelled or no printer.
    virtual bool ChoosePrinter(CPrintInfo& info, bool preview, const std::string& jobName,
                               unsigned& from, unsigned& to) = 0;
    // A target on the readied printer; nullptr when none can be made.
    virtual std::unique_ptr<PrintTarget> OpenPrinter() = 0;
    // Shows the preview window over `pager` until the pager has ended (or the window is
    // closed); `render` lays out the pages it shows.
    virtual void RunPreview(CPreviewPager& pager, const RenderPages& render) = 0;
    // The readied printer is no longer needed.
    virtual void ReleasePrinter() {}

  private:
    PreviewPages m_previewPages;
    std::string m_jobName;
    unsigned m_fromPage = 1;
    unsigned m_toPage = 1;
};
