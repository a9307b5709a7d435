// SPDX-License-Identifier: MIT
// QtPrintHost: printing on Qt: the print dialog and the printer, the preview window (one
// page, or two side by side as the settings say; the preview's choice goes back to them)
// and the page setup dialog. It calls the view's printing overridables as the framework's
// print loop does. The preview's Print ends the preview and posts the Print command.
#pragma once

#include <QPrinter>
#include <QWidget>
#include <functional>

#include "platform/framework/FormView.h"
#include "platform/print/PrintInfo.h"

class QtPrintHost : public PrintHost {
  public:
    // The settings' preview page count, read when a preview opens and written when it ends.
    struct PreviewPages {
        std::function<int()> get;
        std::function<void(int)> set;
    };
    // Asks for the printer and the page range (the print dialog, unless a test says otherwise);
    // false when cancelled.
    using PrintDialog = std::function<bool(QPrinter& printer, unsigned minPage, unsigned maxPage)>;

    QtPrintHost(QWidget* parent, PreviewPages previewPages);

    bool DoPreparePrinting(CPrintInfo& info, bool preview) override;
    void Print(CFormView& view, bool preview) override;
    void PrintSetup() override;

    // Lays out pages `from` to `to` of the view on `printer` (the loop's own part).
    static void RenderPages(CFormView& view, CPrintInfo& info, QPrinter& printer, unsigned from,
                            unsigned to);

    QPrinter& printer() { return m_printer; }
    void SetPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

  private:
    // Names the print job after the view's document.
    static void NameJob(CFormView& view, QPrinter& printer);

    QWidget* m_parent;
    PreviewPages m_previewPages;
    PrintDialog m_printDialog;
    QPrinter m_printer;
    unsigned m_fromPage = 0;
    unsigned m_toPage = 0;
};
