#pragma once

#include <QColor>

// Colours the board paints and, for the order button and the machine buttons, reads back as
// the record of a state.
namespace BoardColours {

inline QColor normalButton()
{
    return QColor(0xD9, 0xD9, 0xE6);
}
inline QColor alert()
{
    return QColor(0xFF, 0x80, 0x80);
} // over-produced order, target reached
inline QColor zeroValue()
{
    return QColor(0x80, 0x80, 0x80);
}
inline QColor shortfall()
{
    return QColor(0xC0, 0x00, 0x00);
}
inline QColor noShortfall()
{
    return QColor(0xFF, 0x80, 0x00);
}
inline QColor machineChosen()
{
    return QColor(0xC0, 0xC0, 0xC0);
}
inline QColor machineNormal()
{
    return QColor(0xEC, 0xEB, 0xD2);
}

} // namespace BoardColours
