// SPDX-License-Identifier: MIT
#include "QtComboBox.h"

#include <QSignalBlocker>

#include "backends/qt/QtText.h"

// Keeps a QComboBox in step with an in-memory model: an entry or selection changes in the model
// first, and the model's answer then sets the widget. The widget's signals are blocked meanwhile,
// so the connected lambda does not write the change back.
QtComboBox::QtComboBox(QComboBox* widget, bool sorted) : m_widget(widget), m_model(sorted) {
    m_widget->setEditable(false);
    // The user's choice becomes the model's selection too.
    QObject::connect(m_widget, &QComboBox::currentIndexChanged,
                     [this](int index) { m_model.SetCurSel(index); });
}

void QtComboBox::ResetContent() {
    const QSignalBlocker quiet(m_widget);
    m_model.ResetContent();
    m_widget->clear();
}

int QtComboBox::AddString(std::string_view text) {
    const QSignalBlocker quiet(m_widget);
    const int at = m_model.AddString(text);
    m_widget->insertItem(at, ToQt(text));
    // QComboBox makes the first entry put into an empty box current by itself, which the model
    // does not.
    if (m_model.GetCurSel() == kError) {
        m_widget->setCurrentIndex(-1);  // adding an entry selects nothing
    }
    return at;
}

int QtComboBox::DeleteString(int index) {
    const QSignalBlocker quiet(m_widget);
    const int left = m_model.DeleteString(index);
    if (left != kError) {
        m_widget->removeItem(index);
        // Removing an entry can move the widget's own selection, so the model's is set again.
        m_widget->setCurrentIndex(m_model.GetCurSel());
    }
    return left;
}

int QtComboBox::SetCurSel(int index) {
    const QSignalBlocker quiet(m_widget);
    const int selected = m_model.SetCurSel(index);
    m_widget->setCurrentIndex(selected);
    return selected;
}
