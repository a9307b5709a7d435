// SPDX-License-Identifier: MIT
// QtPrinterTarget: a print job's target on a QPrinter (a printer, a PDF file, or a preview's
// pages): the job's name, a painter over the printer and a QtPrinterDC on it, a new page
// before every page but the first.
#pragma once

#include <QPainter>
#include <memory>

#include "backends/qt/QtPrinterDC.h"
#include "platform/print/PrintTarget.h"

class QPrinter;

class QtPrinterTarget : public PrintTarget {
  public:
    explicit QtPrinterTarget(QPrinter& printer);
    ~QtPrinterTarget() override;
    QtPrinterTarget(const QtPrinterTarget&) = delete;
    QtPrinterTarget& operator=(const QtPrinterTarget&) = delete;

    bool StartDoc(const std::string& name) override;
    bool StartPage() override;
    bool EndPage() override { return true; }
    void EndDoc() override;
    CDC& Device() override { return *m_dc; }

  private:
    QPrinter& m_printer;
    QPainter m_painter;
    std::unique_ptr<QtPrinterDC> m_dc;
    bool m_firstPage = true;
};
