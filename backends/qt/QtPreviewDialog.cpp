// SPDX-License-Identifier: MIT
#include "QtPreviewDialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <algorithm>

QtPreviewDialog::QtPreviewDialog(QPrinter& printer, unsigned pageCount, int pagesShown,
                                 Render render, QWidget* parent)
    : QDialog(parent),
      m_preview(new QPrintPreviewWidget(&printer, this)),
      m_render(std::move(render)),
      m_pageCount(std::max(pageCount, 1u)),
      m_shown(pagesShown == 2 ? 2 : 1) {
    setWindowTitle(tr("Print Preview"));
    // A row of push buttons, one for each command: each takes the focus, answers its
    // mnemonic and is pressed by Return when it has the focus; Escape closes the window.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    const auto addButton = [this, bar](const QString& text) {
        auto* action = new QAction(text, this);
        addAction(action);  // its shortcut works anywhere in the window
        auto* button = new QPushButton(text, this);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [action, button] {
            button->setText(action->text());
            button->setEnabled(action->isEnabled());
        });
        bar->addWidget(button);
        return action;
    };
    m_print = addButton(tr("&Print..."));
    m_next = addButton(tr("&Next Page"));
    m_prev = addButton(tr("Pre&v Page"));
    m_pages = addButton(QString());
    QAction* zoomIn = addButton(tr("Zoom &In"));
    QAction* zoomOut = addButton(tr("Zoom &Out"));
    QAction* close = addButton(tr("&Close"));
    bar->addStretch(1);
    m_next->setShortcut(QKeySequence::MoveToNextPage);
    m_prev->setShortcut(QKeySequence::MoveToPreviousPage);
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    zoomOut->setShortcut(QKeySequence::ZoomOut);

    connect(m_print, &QAction::triggered, this, [this] {
        m_printRequested = true;
        accept();
    });
    connect(m_next, &QAction::triggered, this, [this] {
        ++m_first;
        ShowPages();
    });
    connect(m_prev, &QAction::triggered, this, [this] {
        --m_first;
        ShowPages();
    });
    connect(m_pages, &QAction::triggered, this, [this] {
        m_shown = m_shown == 1 ? 2 : 1;
        ShowPages();
    });
    connect(zoomIn, &QAction::triggered, m_preview, [this] { m_preview->zoomIn(); });
    connect(zoomOut, &QAction::triggered, m_preview, [this] { m_preview->zoomOut(); });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { m_render(target, m_first, LastShown()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    resize(900, 700);
    ShowPages();
}

unsigned QtPreviewDialog::LastShown() const {
    return std::min(m_pageCount, m_first + static_cast<unsigned>(m_shown) - 1);
}

void QtPreviewDialog::ShowPages() {
    // Two pages stand side by side in one row; one page stands alone.
    m_first = std::clamp(m_first, 1u, m_pageCount);
    m_preview->setViewMode(m_shown == 2 ? QPrintPreviewWidget::AllPagesView
                                        : QPrintPreviewWidget::SinglePageView);
    m_pages->setText(m_shown == 2 ? tr("&One Page") : tr("&Two Page"));
    m_prev->setEnabled(m_first > 1);
    m_next->setEnabled(LastShown() < m_pageCount);
    m_preview->updatePreview();
    m_preview->fitInView();
}
