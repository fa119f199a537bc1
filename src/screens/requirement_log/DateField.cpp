/*
 * A QDateEdit shown as yyyy/MM/dd with a calendar pop-up; setText reads that same format and
 * ignores text that does not parse as a valid date.
 */
#include "DateField.h"

namespace {
const QString kFormat = QStringLiteral("yyyy/MM/dd");
}

DateField::DateField(QWidget* parent, const QString& objectName) : QDateEdit(parent)
{
    setObjectName(objectName);
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
}

void DateField::setText(const QString& text)
{
    const QDate day = QDate::fromString(text.trimmed(), kFormat);
    if (day.isValid()) {
        setDate(day);
    }
}
