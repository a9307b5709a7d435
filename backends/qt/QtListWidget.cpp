// SPDX-License-Identifier: MIT
#include "QtListWidget.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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
    if (!currentIndex().isValid() && count() > 0) {
        // A list filled anew has its caret on the first entry: End goes to the last entry
        // from there, Home and Up choose the first.
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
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

void QtListWidget::keyboardSearch(const QString& search) {
    if (search.isEmpty() || count() == 0) {
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_typedAt > QApplication::keyboardInputInterval()) {
        m_typed.clear();
    }
    m_typedAt = now;
    // The same letter again goes on to the next entry that starts with it.
    const bool repeated = m_typed.size() == 1 && search.compare(m_typed, Qt::CaseInsensitive) == 0;
    if (!repeated) {
        m_typed += search;
    }
    // An entry matches by its text, or a folder's "[name]" by its name.
    const auto matches = [this](int row) {
        const QString text = item(row)->text();
        return text.startsWith(m_typed, Qt::CaseInsensitive) ||
               (text.startsWith(QLatin1Char('[')) &&
                text.mid(1).startsWith(m_typed, Qt::CaseInsensitive));
    };
    // A first letter looks from the entry after the caret on (from the first entry in a list
    // filled anew), more letters from the caret.
    const bool hasCaret = currentIndex().isValid();
    const int caret = hasCaret ? currentIndex().row() : 0;
    const int start = hasCaret && (repeated || m_typed.size() == 1) ? caret + 1 : caret;
    for (int i = 0; i < count(); ++i) {
        const int row = (start + i) % count();
        if (matches(row)) {
            const QModelIndex found = model()->index(row, 0);
            selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
            m_anchor = found;
            scrollTo(found);
            return;
        }
    }
}

void QtListWidget::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus() || count() == 0) {
        return;
    }
    // The caret's entry (the first while there is none) shows that the list has the focus,
    // whatever the style draws.
    const QModelIndex caret = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
    QRect frame = visualRect(caret).adjusted(0, 0, -1, -1);
    frame.setLeft(0);
    frame.setRight(viewport()->width() - 1);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}
