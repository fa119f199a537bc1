#pragma once

#include "core/rolls/KeypadRules.h"

#include <QVector>
#include <QWidget>

class ThreeDButton;

// The strip of on-screen keys along the bottom of the main screen: the letter keypad BTN_STR and
// the numeric keypad BTN_NUM. Keys never take the focus, so the entry being typed keeps it.
class Keypad : public QWidget
{
    Q_OBJECT

public:
    explicit Keypad(QWidget* parent = nullptr);

    ThreeDButton* BTN_NUM(int index) const { return m_num.value(index); }
    ThreeDButton* BTN_STR(int index) const { return m_str.value(index); }

signals:
    void keyPressed(KeypadRules::Pad pad, int index);

private:
    ThreeDButton* makeKey(KeypadRules::Pad pad, int index, int left, int top, int width, int height);

    QVector<ThreeDButton*> m_num;
    QVector<ThreeDButton*> m_str;
};
