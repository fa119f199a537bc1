/*
 * Turns one column value into the text that DbSession::FieldText hands out. fromValue picks the
 * form from the QVariant's type and sends doubles through doubleText. Only text that no type case
 * caught is checked for the embedded engine's millisecond stamp.
 */
#include "FieldText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace FieldText {

namespace {

QString doubleText(double d)
{
    // NaN and the infinities have no fixed-point form, so they keep QString::number's default
    // text.
    if (!std::isfinite(d))
        return QString::number(d);
    QString text = QString::number(d, 'f', QLocale::FloatingPointShortest);
    // A negative zero prints with its sign; it is changed to "0" so that it reads the same as a
    // positive zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace

QString fromValue(const QVariant& value, bool embeddedDates)
{
    // An invalid QVariant and a typed null both give the empty string, so a NULL of any column
    // type reads as "".
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        // A byte array is read as UTF-8 text.
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    const QString text = value.toString();
    // Only a text of the stamp's 23 characters can be one: the pattern is not run on every cell.
    if (embeddedDates && text.size() == 23) {
        static const QRegularExpression stamp(
            QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}$"));
        // A matching text such as "YYYY-MM-DD hh:mm:ss.123" keeps its first 19 characters, which
        // drops the dot and the milliseconds.
        if (stamp.match(text).hasMatch())
            return text.left(19);
    }
    return text;
}

} // namespace FieldText
