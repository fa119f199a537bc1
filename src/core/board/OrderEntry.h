#pragma once

#include <QString>

struct WorkOrder;

// What taking an order shows in the roll entry and asks the operator, made from the order's row.
struct OrderEntry
{
    // LBLSNAME: fabric name with the production-balance text, and its font size.
    QString fabricName;
    int fabricNamePoints = 11;
    // The order is for the own company (SSPanel23's colour).
    bool ownCompany = false;
    QString makeDate; // LBLMAKEDATE
    QString worker;   // LBLWORKER: name and code on two lines, or empty
    QString rpm;
    QString lotNo;
    // A lot number longer than 22 characters is shown in 8 points.
    bool smallLotFont = false;
    QString passCom;
    QString rollCount;
    QString chimSu;
    // Target minus output.
    double shortfall = 0;
    // The confirmation asked when nothing is missing or the shift has changed.
    QString question;

    // jobDate: the job date as statements use it (YYYY/MM/DD); jobDateShown: as LBLDATE1 shows it.
    static OrderEntry fromOrder(const WorkOrder& order, const QString& jobDate, const QString& jobDateShown,
                                const QString& shiftLabel);
};
