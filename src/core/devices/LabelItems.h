#pragma once

#include <QString>
#include <QStringList>

struct CurrentRoll;

// The nine texts of a roll label, in the order the print component takes them.
struct LabelItems
{
    QString orderDate;
    QString rollNumber;
    QString styleNumber;
    QString customer;
    QString lot;
    QString fabricName;
    QString patternKind;
    QString weight;
    QString needleCount;
    // Not one of the nine: empty on a roll's first label; a reprint carries its mark and time.
    QString mark;

    // Taken as the record holds them; only the lot is composed: "(" + PASS_COM + ") " + LOT_NO.
    static LabelItems fromRoll(const CurrentRoll& roll);
    QStringList inOrder() const;
};
