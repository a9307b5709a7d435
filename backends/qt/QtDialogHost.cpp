// SPDX-License-Identifier: MIT
#include "QtDialogHost.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "backends/qt/QtResources.h"
#include "backends/qt/QtText.h"
#include "platform/framework/MessageBox.h"
#include "resources/DialogTemplate.h"
#include "resources/DialogUnits.h"

// Turns a dialog template into a QDialog and runs it modally. Build measures the template's font
// first, because the dialog and its controls are scaled from dialog units by it. Each push button
// ends the dialog with its own id, which RunModal returns as the answer.
QDialog* QtDialogHost::Build(const DialogTemplate& t, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(ToQt(t.caption));
    dialog->setModal(true);
    QFont font(QStringLiteral("Sans Serif"), t.pointSize);
    font.setStyleHint(QFont::SansSerif);
    dialog->setFont(font);
    const QFontMetrics metrics(font);
    const DialogBaseUnits base{
        AverageCharWidthFromAlphabet(metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))),
        metrics.height()};
    // Mapped from the origin, so right and bottom are the width and height.
    const DialogRect size = MapDialogControl(0, 0, t.cx, t.cy, base);
    dialog->setFixedSize(size.right, size.bottom);
    for (const DialogControl& c : t.controls) {
        const DialogRect r = MapDialogControl(c.x, c.y, c.cx, c.cy, base);
        if (c.kind == ControlKind::PushButton) {
            auto* button = new QPushButton(ToQt(c.text), dialog);
            button->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
            const bool isDefault = c.Has(style::BsDefPushButton);
            button->setDefault(isDefault);
            // Buttons in a QDialog are auto-default unless told otherwise; a focused one would
            // then take Return from the template's default button.
            button->setAutoDefault(isDefault);
            const int id = c.id;
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [dialog, id] { dialog->done(id); });
        } else if (c.kind == ControlKind::Icon) {
            auto* icon = new QLabel(dialog);
            icon->setPixmap(QPixmap::fromImage(ApplicationIconImage()));
            icon->move(r.left, r.top);
            // The icon keeps 32 by 32 pixels whatever the font; only its position is mapped.
            icon->resize(32, 32);
        } else {
            auto* label = new QLabel(ToQt(c.text), dialog);
            label->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    return dialog;
}

int QtDialogHost::RunModal(unsigned templateId) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (t == nullptr) {
        // An unknown template answers as Cancel and shows nothing.
        return IDCANCEL;
    }
    QDialog* dialog = Build(*t, m_parent);
    const int result = dialog->exec();
    // Deleted here, as the dialog would otherwise live on as a child of m_parent.
    delete dialog;
    // Esc or closing the box answers as Cancel.
    return result == QDialog::Rejected ? IDCANCEL : result;
}
