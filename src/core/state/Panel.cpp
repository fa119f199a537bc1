/*
 * Gives each panel the objectName its control carries; the empty string after the switch is
 * reached only for a value outside the enumerators.
 */
#include "core/state/Panel.h"

QString panelObjectName(Panel panel)
{
    switch (panel) {
    case Panel::Home:
        return QStringLiteral("SP1");
    case Panel::Exit:
        return QStringLiteral("SP2");
    case Panel::Board:
        return QStringLiteral("SP3");
    case Panel::RollEntry:
        return QStringLiteral("SP4");
    case Panel::Printing:
        return QStringLiteral("SP5");
    case Panel::ShiftList:
        return QStringLiteral("SP6");
    case Panel::Workers:
        return QStringLiteral("SP7");
    case Panel::Lots:
        return QStringLiteral("sspLot");
    }
    return QString();
}
