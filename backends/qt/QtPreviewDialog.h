// SPDX-License-Identifier: MIT
// QtPreviewDialog: the print preview window on Qt: a row of push buttons for the pager's
// commands (each takes the focus, answers its mnemonic, is pressed by Return; PgDn, PgUp and
// Escape act anywhere), the page number, and the pages the pager shows, laid out through
// `render` alone, one or two side by side at the pager's zoom. What shows, what is enabled
// and what each button says are the pager's (CPreviewPager).
#pragma once

#include <QDialog>
#include <map>

#include "platform/framework/PreviewPager.h"
#include "platform/framework/PrintHostBase.h"

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

class QtPreviewDialog : public QDialog {
    Q_OBJECT
  public:
    QtPreviewDialog(QPrinter& printer, CPreviewPager& pager, CPrintHostBase::RenderPages render,
                    QWidget* parent = nullptr);

    const CPreviewPager& pager() const { return m_pager; }
    // One or two: what the settings keep at exit.
    int pagesShown() const { return m_pager.PagesSetting(); }
    unsigned firstPage() const { return m_pager.FirstPage(); }
    // True when the preview was ended by its Print button.
    bool printRequested() const { return m_pager.PrintRequested(); }

    QPrintPreviewWidget* preview() const { return m_preview; }
    QLabel* pageNumber() const { return m_pageNumber; }
    QAction* action(CPreviewPager::Command command) const { return m_actions.at(command); }
    QPushButton* button(CPreviewPager::Command command) const { return m_buttons.at(command); }
    QAction* printAction() const { return action(CPreviewPager::Command::print); }
    QAction* nextAction() const { return action(CPreviewPager::Command::next); }
    QAction* prevAction() const { return action(CPreviewPager::Command::prev); }
    QAction* pagesAction() const { return action(CPreviewPager::Command::pages); }

  private:
    void Do(CPreviewPager::Command command);
    void ShowPages();

    CPreviewPager& m_pager;
    CPrintHostBase::RenderPages m_render;
    QPrintPreviewWidget* m_preview;
    QLabel* m_pageNumber;
    std::map<CPreviewPager::Command, QAction*> m_actions;
    std::map<CPreviewPager::Command, QPushButton*> m_buttons;
};
