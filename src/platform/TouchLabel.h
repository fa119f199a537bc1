#pragma once

#include "platform/TouchClick.h"

#include <QLabel>

// A label that reports touches: the value labels of the entry fields and the exit toggle are
// touched, not typed into.
class TouchLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TouchLabel(QWidget* parent = nullptr, const QString& objectName = QString(),
                        const QString& text = QString());

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TouchClick m_touch;
};
