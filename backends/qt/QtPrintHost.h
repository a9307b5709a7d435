// SPDX-License-Identifier: MIT
// QtPrintHost: printing on Qt: the print dialog and the printer, the preview window and the
// page setup dialog. The print job, the page range and the preview's state are the
// framework's (CPrintHostBase); this keeps the dialogs and the QPrinter.
#pragma once

#include <QPrinter>
#include <QWidget>
#include <functional>

#include "platform/framework/PrintHostBase.h"

class QtPrintHost : public CPrintHostBase {
  public:
    // Asks for the printer and the page range (the print dialog, unless a test says otherwise);
    // false when cancelled.
    using PrintDialog = std::function<bool(QPrinter& printer, unsigned minPage, unsigned maxPage)>;

    QtPrintHost(QWidget* parent, PreviewPages previewPages);

    void PrintSetup() override;

    QPrinter& printer() { return m_printer; }
    void SetPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

  protected:
    bool ChoosePrinter(CPrintInfo& info, bool preview, const std::string& jobName, unsigned& from,
                       unsigned& to) override;
    std::unique_ptr<PrintTarget> OpenPrinter() override;
    void RunPreview(CPreviewPager& pager, const RenderPages& render) override;

  private:
    QWidget* m_parent;
    PrintDialog m_printDialog;
    QPrinter m_printer;
};
