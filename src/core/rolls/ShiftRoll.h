#pragma once

#include <QString>
#include <optional>

// A figure of a listed roll: its number, and its text as read, which the grid, the entry panel
// and the label show (a number could not give back "18.30" or a NULL).
struct ListedFigure
{
    QString text;
    // nullopt when the column is NULL or holds text that is not a number.
    std::optional<double> number;
};

// One listed roll of the shift production list, as ShiftList::rollOf reads a row of the list
// query: texts as read (untrimmed), the figures with their numbers. A correction sets lotNo,
// passCom and workerCode; the lot as listed is kept apart, since a deletion names the row by it.
struct ShiftRoll
{
    QString rollNo;         // ROLL_NUM
    QString dayGubun;       // DAY_GUBUN: D, N or V
    QString shiftName;      // DNNAME: "(Day)", "(Night)" or "(Evening)"
    QString fabricName;     // SNAME: "[style] worksheet - pattern"
    ListedFigure orderKg;   // ORDER_KG
    ListedFigure lotWeight; // X.WEIGHT: the lot's weight on the shift
    QString ftCode;         // FT_CODE
    QString machCode;       // MACH_CODE
    QString machName;       // MACH_NAME: "101 호기"
    QString styleNo;        // STYLE_NO
    QString comCode;        // COM_CODE
    QString customer;       // F.SNAME
    QString wsName;         // WS_NAME
    QString nameNo;         // NAME_NO: a key, sent back as read
    QString gubunName;      // GUBUN_NAME
    QString workerCode;     // INS_SCODE
    QString workerName;     // EMP_KNAME
    QString ordSerl;        // ORD_SERL: a key, sent back as read
    QString iptCode;        // IPT_CODE
    QString jobDate;        // JOB_DATE
    QString lotNo;          // LOT_NO
    ListedFigure rpm;       // RPM
    ListedFigure thisCount; // THIS_COUNT: the roll counter
    ListedFigure weight;    // WEIGHT
    ListedFigure chimSu;    // CHIM_SU
    QString poNo;           // PO_NO
    QString wsSerl;         // WS_SERL: a key, sent back as read
    QString smpNo;          // SMP_NO
    QString bodyGubun;      // BODY_GUBUN
    QString passCom;        // PASS_COM
    // LOT_NO as the list query gave it.
    QString listedLot;
};
