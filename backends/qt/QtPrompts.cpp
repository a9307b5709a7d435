// SPDX-License-Identifier: MIT
#include "QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "backends/qt/QtText.h"
#include "platform/framework/MessageBox.h"

// Asks the user questions through modal Qt dialogs and translates between the framework's values
// and Qt's. MessageBox() splits the style bits into an icon and a list of button pairs, then uses
// that list both to build the box and to turn the pressed button back into an ID. PromptFileName()
// runs a file dialog and hands the chosen name back through its argument.
int QtPrompts::MessageBox(std::string_view text, std::string_view caption, unsigned type) {
    QMessageBox box(m_parent);
    box.setWindowTitle(ToQt(caption));
    box.setText(ToQt(text));
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int id;
    };
    // Order matters here: the first entry becomes the default button, so a Yes/No box starts on
    // Yes. QMessageBox itself arranges the buttons on screen by platform.
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES},
                       {QMessageBox::No, IDNO},
                       {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default:
            buttons = {{QMessageBox::Ok, IDOK}};
            break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons) {
        set |= b.qt;
    }
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Button& b : buttons) {
        if (b.qt == pressed) {
            return b.id;
        }
    }
    // Closed without a button: the cancelling answer, where there is one.
    for (const Button& b : buttons) {
        if (b.id == IDCANCEL) {
            return IDCANCEL;
        }
    }
    // With no Cancel to fall back on, a Yes/No box counts as answered No, and a box with a lone OK
    // as OK.
    return buttons.size() == 2 && buttons[1].id == IDNO ? IDNO : IDOK;
}

// On entry fileName is the suggested name, if not empty; it is replaced only when the user
// accepts, so after a false return it still holds what the caller passed.
bool QtPrompts::PromptFileName(std::string& fileName, bool open, std::string_view filterName,
                               std::string_view defaultExtension) {
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(ToQt(filterName));
    QString extension = ToQt(defaultExtension);
    // The extension may come with or without its dot: ".txt" and "txt" both give the suffix "txt".
    if (extension.startsWith(QLatin1Char('.'))) {
        extension.remove(0, 1);
    }
    dialog.setDefaultSuffix(extension);
    if (!fileName.empty()) {
        dialog.selectFile(ToQt(fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    // encodeName() gives the name in the byte encoding Qt uses for local files, as needed by code
    // that opens files by a byte string.
    fileName = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return true;
}
