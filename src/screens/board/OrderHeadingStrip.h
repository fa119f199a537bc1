#pragma once

#include <QWidget>

// IMGORD: the heading strip of an order panel's lower half. Each heading sits in the gap left of
// the value it names, Korean over English.
class OrderHeadingStrip : public QWidget
{
    Q_OBJECT

public:
    explicit OrderHeadingStrip(QWidget* parent = nullptr, const QString& objectName = QString());

    // The four headings in drawing order.
    static QStringList headings();

protected:
    void paintEvent(QPaintEvent* event) override;
};
