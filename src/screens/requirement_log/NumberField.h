#pragma once

#include <QLineEdit>

// A whole-number field: digits only, shown with thousands separators once edited; "0" at first.
class NumberField : public QLineEdit
{
    Q_OBJECT

public:
    NumberField(QWidget* parent, const QString& objectName);

private:
    void regroup();
};
