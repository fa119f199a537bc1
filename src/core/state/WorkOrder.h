#pragma once

#include <QString>

// One of the machine's work orders, as the work-order query gives it: texts as read (untrimmed),
// the three figures the board decides by as numbers (a text that is not a number reads as 0).
// BoardStatements::workOrderOf maps the query's columns to these fields; the columns the terminal
// never reads are not kept.
struct WorkOrder
{
    QString name;        // SNAME: "[style] worksheet - pattern"
    double orderKg = 0;  // ORDER_KG: the target
    QString lotNo;       // LOT_NO
    double madeKg = 0;   // weight made so far
    QString machCode;    // MACH_CODE
    QString styleNo;     // STYLE_NO
    QString comCode;     // COM_CODE
    QString wsName;      // WS_NAME
    QString nameNo;      // NAME_NO
    QString dayGubun;    // DAY_GUBUN of the day order
    QString serl;        // SERL: the order's serial, saved as ORD_SERL
    QString chimSu;      // CHIM_SU
    QString rpm;         // RPM
    QString unitCount;   // UNITCOUNT: shown as the roll counter
    QString orderDate;   // ORDER_DATE
    QString workerCode;  // WORK_ID
    QString workerName;  // EMP_KNAME
    QString machName;    // MACH_NAME: the roll number's prefix
    QString companyName; // F.SNAME
    QString gubunName;   // GUBUN_NAME
    double balance = 0;  // Title: what is left to make, from MAKE_JAN
    QString balanceText; // SNAME1: the balance as the order button shows it
    QString poNo;        // PO_NO
    QString wsSerl;      // WS_SERL
    QString smpNo;       // SMP_NO
    QString bodyGubun;   // BODY_GUBUN
    QString passCom;     // PASS_COM
};
