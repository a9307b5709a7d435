// QtPrintHost: printing on Qt: the print dialog and the printer, the preview window (showing
// the settings' preview page count side by side when it is not 0) and the page setup dialog.
// It calls the view's printing overridables as the framework's print loop does.
#pragma once

#include <QPrinter>
#include <QWidget>
#include <functional>

#include "platform/framework/FormView.h"
#include "platform/print/PrintInfo.h"

class QtPrintHost : public PrintHost {
  public:
    QtPrintHost(QWidget* parent, std::function<int()> previewPages);

    bool DoPreparePrinting(CPrintInfo& info, bool preview) override;
    void Print(CFormView& view, bool preview) override;
    void PrintSetup() override;

    // Lays out pages `from` to `to` of the view on `printer` (the loop's own part).
    static void RenderPages(CFormView& view, CPrintInfo& info, QPrinter& printer, unsigned from,
                            unsigned to);

    QPrinter& printer() { return m_printer; }

  private:
    QWidget* m_parent;
    std::function<int()> m_previewPages;
    QPrinter m_printer;
    unsigned m_fromPage = 0;
    unsigned m_toPage = 0;
};
