// SPDX-License-Identifier: MIT
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "backends/qt/QtText.h"

// Carries plain text between the program's strings and the application-wide Qt clipboard,
// converting with ToQt and FromQt.
void QtClipboard::SetText(std::string_view text) {
    QGuiApplication::clipboard()->setText(ToQt(text));
}

std::string QtClipboard::GetText() const {
    return FromQt(QGuiApplication::clipboard()->text());
}
