// SPDX-License-Identifier: MIT
#include "QtEdit.h"

QtEdit::QtEdit(QtResultsView* widget, Clipboard* clipboard)
    : QObject(widget), m_widget(widget), m_model(clipboard) {
    m_widget->SetModel(&m_model);
}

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
    if (!m_pending) {
        // The selection shows at once; the view does not move.
        m_widget->SelectionChanged();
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
    // The view lays out only the lines it shows: nothing here grows with the text.
    m_widget->ModelChanged(m_scrollToCaret);
    m_scrollToCaret = false;
}
