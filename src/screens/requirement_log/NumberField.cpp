/*
 * Keeps a line edit to whole numbers. The validator admits at most thirteen digits or commas. When
 * editing finishes, regroup strips the commas and leading zeros, then puts a comma after every
 * three digits, counted from the right.
 */
#include "NumberField.h"

#include <QRegularExpressionValidator>

NumberField::NumberField(QWidget* parent, const QString& objectName) : QLineEdit(parent)
{
    setObjectName(objectName);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]{0,13}")), this));
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::editingFinished, this, &NumberField::regroup);
}

void NumberField::regroup()
{
    QString digits = text();
    digits.remove(QLatin1Char(','));
    // Leading zeros carry nothing; a field emptied by the user stays empty.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    // Commas go in from the right end leftwards, so each insert leaves the earlier positions
    // valid. For example, "1234567" gets a comma at 4 and then at 1, giving "1,234,567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, QLatin1Char(','));
    }
    if (digits != text()) {
        setText(digits);
    }
}
