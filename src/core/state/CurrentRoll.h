#pragma once

#include <QString>

// The roll being saved and labelled. The main screen owns one for the whole run: taking an order
// sets CHIM_SU, the save fills the rest, correction reuses the four key fields, the label prints
// from it.
struct CurrentRoll
{
    QString JOB_DATE;
    QString MACH_CODE;
    QString ORD_SERL;
    QString DAY_GUBUN;
    QString LOT_NO;
    QString PASS_COM;
    QString WEIGHT;
    QString REAL_KG;
    QString WS_NAME;
    QString ORDER_DATE;
    QString ROLL_NUM;
    QString STYLE_NO;
    QString SNAME;
    QString GUBUN_NAME;
    QString CHIM_SU;
};
