#pragma once

// Rows of the requirement log's tables for tests: customers, buyers, textile groups, styles,
// worksheet lines with their patterns and requirement rows, and shipments, written straight into
// a DbTestFixture's embedded database.

#include "DbTestFixture.h"

#include <QList>
#include <QPair>
#include <QString>

namespace RequirementLogData {

inline QString lit(const QString& text)
{
    return QStringLiteral("'") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QStringLiteral("'");
}

// Customers 0001 한빛섬유, 0002 대원니트, 0003 O'Neil Knit, 0004 한빛니트 and the inactive 0009 동양텍스;
// buyers B001 BLUECOAST, B002 BLUE RIDGE, B003 NORTHFIELD, B004 URBAN BLUE; textile groups 01..03.
inline bool seedMasters(DbTestFixture& db)
{
    return db.exec(
               QStringLiteral("INSERT INTO TSL15 (CODE, SNAME, FNAME, SELL_COM, TRANS_GUBUN) VALUES "
                              "('0001', '한빛섬유', '', 'Y', 'Y'), ('0002', '대원니트', '', 'Y', 'Y'), "
                              "('0003', 'O''Neil Knit', '', 'Y', 'Y'), ('0004', '한빛니트', '', 'Y', 'Y'), "
                              "('0009', '동양텍스', '', 'N', 'N')")) &&
           db.exec(
               QStringLiteral("INSERT INTO MK_BUYER (BUY_CODE, BUY_NAME) VALUES ('B001', 'BLUECOAST'), "
                              "('B002', 'BLUE RIDGE'), ('B003', 'NORTHFIELD'), ('B004', 'URBAN BLUE')")) &&
           db.exec(QStringLiteral("INSERT INTO MK_TEXTILE_GROUP (TG_CODE, TG_NAME, SORT_SEQ) VALUES "
                                  "('02', '인터록', '02'), ('01', '싱글저지', '01'), ('03', '립', '03')"));
}

// A style (purchase order) of a customer: 'Y' in work from makeDate (empty: no date), 'N' not
// started, 'H' on hold.
inline bool addStyle(DbTestFixture& db, const QString& com, const QString& po, const QString& styleNo,
                     const QString& isMake = QStringLiteral("Y"), const QString& makeDate = QString())
{
    return db.exec(
        QStringLiteral("INSERT OR IGNORE INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO, IS_MAKE, MAKE_DATE) "
                       "VALUES (%1, %2, %3, %4, %5)")
            .arg(lit(com), lit(po), lit(styleNo), lit(isMake),
                 makeDate.isEmpty() ? QStringLiteral("NULL") : lit(makeDate)));
}

// One requirement line (a worksheet line and step) with its patterns' ordered kg.
struct Line
{
    QString com = QStringLiteral("0001");
    QString po = QStringLiteral("PO-1");
    QString styleNo = QStringLiteral("ST-1");
    int serl = 1;
    QString fabric = QStringLiteral("싱글 30수");
    int step = 1;
    QString delivery = QStringLiteral("2024/06/10");
    QString buyer = QStringLiteral("B001");
    QString textileGroup = QStringLiteral("01");
    int needles = 30;
    QString requested = QStringLiteral("2024/05/01");
    QString memo;
    QList<QPair<int, double>> patterns{{1, 10.0}};
};

inline bool addLine(DbTestFixture& db, const Line& l)
{
    if (!addStyle(db, l.com, l.po, l.styleNo) ||
        !db.exec(
            QStringLiteral("INSERT OR IGNORE INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, STYLE_NO, "
                           "BUY_CODE, TG_CODE, CHIM_SU) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                .arg(lit(l.com), lit(l.po), QString::number(l.serl), lit(l.fabric), lit(l.styleNo),
                     lit(l.buyer), lit(l.textileGroup), QString::number(l.needles)))) {
        return false;
    }
    for (const auto& [nameNo, kg] : l.patterns) {
        const QString key = QStringLiteral("%1, %2, %3").arg(lit(l.com), lit(l.po), QString::number(l.serl));
        if (!db.exec(QStringLiteral("INSERT OR IGNORE INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, "
                                    "GUBUN_NAME, ORDER_KG) VALUES (%1, %2, '색상 %2', 0)")
                         .arg(key, QString::number(nameNo))) ||
            !db.exec(QStringLiteral(
                         "INSERT INTO MK_WS_STYLE (COM_CODE, PO_NO, WS_SERL, STEP, NAME_NO, REQ_DATE, "
                         "DELI_DATE, ORDER_KG, OUT_NAME, SUB_COM, OUT_COM, SOYO_MEMO) VALUES (%1, %2, %3, "
                         "%4, %5, %6, '본사', 'S1', 'O1', %7)")
                         .arg(key, QString::number(l.step), QString::number(nameNo), lit(l.requested),
                              lit(l.delivery), QString::number(kg, 'g', 15), lit(l.memo)))) {
            return false;
        }
    }
    return true;
}

inline bool ship(DbTestFixture& db, const Line& l, int nameNo, const QString& date, double kg)
{
    return db.exec(
        QStringLiteral("INSERT INTO KT_SHIPMENT (COM_CODE, PO_NO, WS_SERL, STEP, NAME_NO, OUT_DATE, "
                       "OUT_KG) VALUES (%1, %2, %3, %4, %5, %6, %7)")
            .arg(lit(l.com), lit(l.po), QString::number(l.serl), QString::number(l.step),
                 QString::number(nameNo), lit(date), QString::number(kg, 'g', 15)));
}

} // namespace RequirementLogData
