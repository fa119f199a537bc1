#pragma once

#include <QDateEdit>

// A date field with a calendar drop-down; its text is yyyy/mm/dd.
class DateField : public QDateEdit
{
    Q_OBJECT

public:
    DateField(QWidget* parent, const QString& objectName);

    // Sets the date from yyyy/mm/dd text; other text leaves the date as it is.
    void setText(const QString& text);
};
