/*
 * Converts between byte strings and QString. Text that is not valid UTF-8 is decoded whole as
 * Latin-1; the way back gives UTF-8.
 */
#include "QtText.h"

#include <QStringDecoder>

QString ToQt(std::string_view text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) {
        return decoded;
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}
