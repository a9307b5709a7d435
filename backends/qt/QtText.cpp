// SPDX-License-Identifier: MIT
#include "QtText.h"

#include <QStringDecoder>

#include "platform/text/AnsiText.h"

// Decodes the whole text as UTF-8 first; a single invalid sequence drops that result, and every
// byte is then mapped on its own, so one string never mixes the two readings.
QString ToQt(std::string_view text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) {
        return decoded;
    }
    QString ansi;
    ansi.reserve(static_cast<qsizetype>(text.size()));
    for (const char c : text) {
        ansi +=
            QChar(static_cast<char16_t>(ansi_text::AnsiToUnicode(static_cast<unsigned char>(c))));
    }
    return ansi;
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}
