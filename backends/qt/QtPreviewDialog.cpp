// SPDX-License-Identifier: MIT
#include "QtPreviewDialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include "backends/qt/QtPrinterTarget.h"
#include "backends/qt/QtText.h"

using Command = CPreviewPager::Command;

// Shows a print preview whose state lives in the pager. A button triggers its QAction, which runs
// Do(); that hands the command to the pager and then either closes the dialog or calls ShowPages()
// to copy captions, enabled states, page number, view mode and zoom back to the widgets. The
// preview widget asks for its pages through paintRequested, which is answered by m_render with the
// pager's first and last page. Printer and pager are not owned, so both must outlive the dialog.
QtPreviewDialog::QtPreviewDialog(QPrinter& printer, CPreviewPager& pager,
                                 CPrintHostBase::RenderPages render, QWidget* parent)
    : QDialog(parent),
      m_pager(pager),
      m_render(std::move(render)),
      m_preview(new QPrintPreviewWidget(&printer, this)),
      m_pageNumber(new QLabel(this)) {
    setWindowTitle(tr("Print Preview"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    for (const Command command : CPreviewPager::kCommands) {
        auto* action = new QAction(this);
        addAction(action);  // its shortcut works anywhere in the window
        auto* button = new QPushButton(this);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::triggered, this, [this, command] { Do(command); });
        bar->addWidget(button);
        m_actions[command] = action;
        m_buttons[command] = button;
    }
    bar->addSpacing(12);
    bar->addWidget(m_pageNumber);
    bar->addStretch(1);
    action(Command::next)->setShortcut(QKeySequence::MoveToNextPage);
    action(Command::prev)->setShortcut(QKeySequence::MoveToPreviousPage);
    // Connected before ShowPages() runs below, because updatePreview() emits this signal and the
    // first pages would otherwise stay blank. A new target is built for each request, so its
    // first-page state starts afresh.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        QtPrinterTarget pages(*target);
        m_render(pages, m_pager.FirstPage(), m_pager.LastPage());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    resize(900, 700);
    ShowPages();
}

void QtPreviewDialog::Do(Command command) {
    // When the pager returns false, the widgets are left as they are and the preview is not laid
    // out again.
    if (!m_pager.Do(command)) {
        return;
    }
    if (m_pager.HasEnded()) {
        if (m_pager.PrintRequested()) {
            accept();
        } else {
            reject();
        }
        return;
    }
    ShowPages();
}

void QtPreviewDialog::ShowPages() {
    for (const Command command : CPreviewPager::kCommands) {
        const QString caption = ToQt(m_pager.Caption(command));
        m_actions[command]->setText(caption);
        m_actions[command]->setEnabled(m_pager.IsEnabled(command));
        m_buttons[command]->setText(caption);
        m_buttons[command]->setEnabled(m_pager.IsEnabled(command));
    }
    m_pageNumber->setText(ToQt(m_pager.PageNumber()));
    // Two pages stand side by side in one row; one page stands alone.
    m_preview->setViewMode(m_pager.PagesOnScreen() == 2 ? QPrintPreviewWidget::AllPagesView
                                                        : QPrintPreviewWidget::SinglePageView);
    m_preview->updatePreview();
    // Fitting first resets the zoom, so the scale below applies to the fitted size and does not
    // pile up. With a fitted factor of 0.5 and a scale of 2, repeated calls give 1.0 every time.
    m_preview->fitInView();
    if (m_pager.ZoomStep() > 0) {
        m_preview->setZoomFactor(m_preview->zoomFactor() * m_pager.ZoomScale());
    }
}
