// SPDX-License-Identifier: MIT
// QtPreviewDialog: the print preview window: one page, or two pages side by side in one
// row, with Print..., Next Page, Prev Page, One Page / Two Page, Zoom In, Zoom Out and
// Close. Only the pages shown are laid out (by `render`). Print ends the preview and leaves
// printing to the caller, so that it goes through the print command, page range included.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QPrinter;
class QPrintPreviewWidget;

class QtPreviewDialog : public QDialog {
    Q_OBJECT
  public:
    // Lays out pages `from` to `to` (from 1) on the preview's printer.
    using Render = std::function<void(QPrinter* printer, unsigned from, unsigned to)>;

    // `pagesShown` is the setting: 2 shows two pages side by side, anything else one.
    QtPreviewDialog(QPrinter& printer, unsigned pageCount, int pagesShown, Render render,
                    QWidget* parent = nullptr);

    // One or two: what the settings keep at exit.
    int pagesShown() const { return m_shown; }
    unsigned firstPage() const { return m_first; }
    // True when the preview was ended by its Print button.
    bool printRequested() const { return m_printRequested; }

    QPrintPreviewWidget* preview() const { return m_preview; }
    QAction* printAction() const { return m_print; }
    QAction* nextAction() const { return m_next; }
    QAction* prevAction() const { return m_prev; }
    QAction* pagesAction() const { return m_pages; }

  private:
    // The last page shown.
    unsigned LastShown() const;
    void ShowPages();

    QPrintPreviewWidget* m_preview;
    Render m_render;
    unsigned m_pageCount;
    unsigned m_first = 1;
    int m_shown;
    bool m_printRequested = false;
    QAction* m_print = nullptr;
    QAction* m_next = nullptr;
    QAction* m_prev = nullptr;
    QAction* m_pages = nullptr;
};
