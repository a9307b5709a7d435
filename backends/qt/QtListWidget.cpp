// SPDX-License-Identifier: MIT
#include "QtListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool IsCaretKey(int key) {
    switch (key) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

QtListWidget::QtListWidget(QWidget* parent) : QListWidget(parent) {
    setTextElideMode(Qt::ElideNone);
}

void QtListWidget::keyPressEvent(QKeyEvent* event) {
    const bool extended = selectionMode() == QAbstractItemView::ExtendedSelection;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool single = selectionMode() == QAbstractItemView::SingleSelection;
    if (!(extended || single) || control || !IsCaretKey(event->key())) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const QModelIndex before = currentIndex();
    QListWidget::keyPressEvent(event);
    const QModelIndex caret = currentIndex();
    if (caret.isValid() && caret == before) {
        // The view changes no selection when the caret stays; the Windows list selects the
        // caret's entry all the same.
        QItemSelectionModel* selection = selectionModel();
        if (extended && shift && m_anchor.isValid()) {
            selection->select(QItemSelection(model()->index(m_anchor.row(), 0), caret),
                              QItemSelectionModel::ClearAndSelect);
        } else {
            selection->select(caret, QItemSelectionModel::ClearAndSelect);
        }
    }
    if (!shift || !m_anchor.isValid()) {
        m_anchor = caret;
    }
}

void QtListWidget::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    if ((event->modifiers() & Qt::ShiftModifier) == 0 || !m_anchor.isValid()) {
        m_anchor = currentIndex();
    }
}
