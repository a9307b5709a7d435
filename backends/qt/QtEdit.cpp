// SPDX-License-Identifier: MIT
#include "QtEdit.h"

#include <QScrollBar>
#include <QTextCursor>

#include "backends/qt/QtText.h"

QtEdit::QtEdit(QPlainTextEdit* widget, Clipboard* clipboard)
    : QObject(widget), m_widget(widget), m_model(clipboard) {}

void QtEdit::Changed() {
    if (!m_pending) {
        m_pending = true;
        QMetaObject::invokeMethod(this, &QtEdit::Sync, Qt::QueuedConnection);
    }
}

void QtEdit::SetWindowText(std::string_view text) {
    m_model.SetWindowText(text);
    Changed();
}

void QtEdit::SetSel(int start, int end, bool noScroll) {
    m_model.SetSel(start, end, noScroll);
    if (start == -1 && !m_pending) {
        // No selection left on screen either; the view does not move.
        QScrollBar* h = m_widget->horizontalScrollBar();
        QScrollBar* v = m_widget->verticalScrollBar();
        const int x = h->value();
        const int y = v->value();
        QTextCursor cursor = m_widget->textCursor();
        cursor.clearSelection();
        m_widget->setTextCursor(cursor);
        h->setValue(x);
        v->setValue(y);
    }
}

void QtEdit::ScrollCaret() {
    m_model.ScrollCaret();
    m_scrollToCaret = true;
}

void QtEdit::ReplaceSel(std::string_view text, bool canUndo) {
    m_model.ReplaceSel(text, canUndo);
    Changed();
}

void QtEdit::Sync() {
    if (!m_pending) {
        return;
    }
    m_pending = false;
    QString shown = ToQt(m_model.text());
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_widget->setPlainText(shown);
    if (m_scrollToCaret) {
        m_scrollToCaret = false;
        m_widget->moveCursor(QTextCursor::End);
        m_widget->ensureCursorVisible();
    }
}
