/*
 * Copies a CurrentRoll's fields into the label texts and lists the nine of them in print order.
 */
#include "core/devices/LabelItems.h"

#include "core/state/CurrentRoll.h"

LabelItems LabelItems::fromRoll(const CurrentRoll& roll)
{
    LabelItems items;
    items.orderDate = roll.ORDER_DATE;
    items.rollNumber = roll.ROLL_NUM;
    items.styleNumber = roll.STYLE_NO;
    items.customer = roll.SNAME;
    // PASS_COM "A1" and LOT_NO "L55" give "(A1) L55"; an empty PASS_COM still leaves "() ".
    items.lot = QStringLiteral("(") + roll.PASS_COM + QStringLiteral(") ") + roll.LOT_NO;
    items.fabricName = roll.WS_NAME;
    items.patternKind = roll.GUBUN_NAME;
    items.weight = roll.WEIGHT;
    items.needleCount = roll.CHIM_SU;
    return items;
}

QStringList LabelItems::inOrder() const
{
    // mark is left out, so the list always has exactly nine entries.
    return {orderDate, rollNumber, styleNumber, customer, lot, fabricName, patternKind, weight, needleCount};
}
