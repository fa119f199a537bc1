#pragma once

#include <QString>

// What the code finder is handed: the table to search, its code and name columns, the extra
// condition, the title and the two columns' captions and widths (a width of 0 hides the column).
// The three letters and the number are carried as the callers give them; the finder of this
// program has no use for them.
struct FinderRequest
{
    QString title;
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString condition;
    QString codeCaption;
    int codeWidth = 0;
    QString nameCaption;
    int nameWidth = 0;
    QString letter1;
    QString letter2;
    QString letter3;
    int number = 1;
};

// The uses of the finder on the requirement log, each with its own settings.
enum class FinderUse { BuyerButton, BuyerEnter, CustomerButton, CustomerEnter, Style };

// The settings of a use with the given condition.
FinderRequest finderRequest(FinderUse use, const QString& condition);
