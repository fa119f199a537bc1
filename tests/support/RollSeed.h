#pragma once

#include "DbTestFixture.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Small fixtures for roll recording on a fresh embedded database (no demo data): two machines of
// department 01 and one of 02, an ordinary and a sample order line, workers, lots, rolls.
namespace RollSeed {

inline bool base(DbTestFixture& db)
{
    // A test database need not wait for the disk after every seeded row.
    return db.exec(QStringLiteral("PRAGMA synchronous = OFF")) &&
           db.exec(QStringLiteral("INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES "
                                  "('M01', 'K-01', 'Y', '01'), ('M02', 'K-02', 'Y', '01'), "
                                  "('M03', 'K-03', 'Y', '02')")) &&
           db.exec(QStringLiteral(
               "INSERT INTO TSL15 (CODE, SNAME) VALUES ('C001', 'Alpha'), ('0002', 'Beta')")) &&
           db.exec(QStringLiteral("INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO, IS_MAKE) VALUES "
                                  "('C001', 'PO-1', 'ST-100', 'Y'), ('C001', 'PO-S', '샘플', 'Y')")) &&
           db.exec(
               QStringLiteral("INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, STYLE_NO) VALUES "
                              "('C001', 'PO-1', 1, 'Jersey 30s', 'ST-100')")) &&
           db.exec(QStringLiteral("INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME, "
                                  "ORDER_KG) VALUES ('C001', 'PO-1', 1, 2, 'Navy', 500)")) &&
           db.exec(QStringLiteral("INSERT INTO SMP_REQ (SMP_NO, BODY_GUBUN, SERL, WS_NAME, ORDER_KG) VALUES "
                                  "('S-9', 'B1', 1, 'Sample rib', 50)")) &&
           db.exec(QStringLiteral("INSERT INTO TCFUSER (EMP_CODE, EMP_KNAME, TEAM_CODE, USE_OX) VALUES "
                                  "('E001', 'Kim', '3011', '0'), ('E002', 'Lee', '3011', '0')"));
}

// A roll order of the ordinary line (serial 1) or the sample line (serial 2) on a machine, with
// its day order for a date and shift.
inline bool order(DbTestFixture& db, const QString& machine, int serl, const QString& date,
                  const QString& shift)
{
    const bool sample = serl == 2;
    const QString po = sample ? QStringLiteral("PO-S") : QStringLiteral("PO-1");
    const QString smp = sample ? QStringLiteral("S-9") : QString();
    const QString body = sample ? QStringLiteral("B1") : QString();
    return db.exec(QStringLiteral(
                       "INSERT OR IGNORE INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, "
                       "NAME_NO, SMP_NO, BODY_GUBUN, LOT_NO, PASS_COM, IPT_CODE, WORK_ID, CHIM_SU, "
                       "INS_DATE) VALUES ('%1', %2, 'C001', '%3', 1, 2, '%4', '%5', 'L-OLD', 'P0', '01', "
                       "'E001', 2400, '2024-01-01 08:00:00.000')")
                       .arg(machine)
                       .arg(serl)
                       .arg(po, smp, body)) &&
           db.exec(QStringLiteral(
                       "INSERT OR IGNORE INTO MK_DAY_ORDER (MACH_CODE, ORDER_DATE, DAY_GUBUN, ORD_SERL, "
                       "COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, BODY_GUBUN, ORDER_KG, WORK_ID, "
                       "CHIM_SU) VALUES ('%1', '%2', '%3', %4, 'C001', '%5', 1, 2, '%6', '%7', 500, "
                       "'E001', 2400)")
                       .arg(machine, date, shift)
                       .arg(serl)
                       .arg(po, smp, body));
}

// One produced roll (the triggers add its lot summary row).
inline bool roll(DbTestFixture& db, const QString& machine, const QString& date, const QString& shift,
                 int serl, const QString& rollNum, const QString& lot, double weight,
                 const QString& ipt = QStringLiteral("01"))
{
    return db.exec(
        QStringLiteral("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, "
                       "LOT_NO, RPM, THIS_COUNT, WEIGHT, REAL_KG, IPT_CODE, MANAGER, PASS_COM, INS_DATE, "
                       "INS_SCODE) VALUES ('%1', '%2', %3, '%4', '%5', '%6', 24, 100, %7, %7, '%8', "
                       "'E001', 'P1', '2024-01-01 08:00:00.000', 'E001')")
            .arg(date, machine)
            .arg(serl)
            .arg(shift, rollNum, lot)
            .arg(weight)
            .arg(ipt));
}

// n lots passed for the ordinary line (sample: the sample line), one a day from 2024/01/01, so
// the lot procedures return them in number order: L01, L02, ...
inline bool lots(DbTestFixture& db, int n, bool sample = false)
{
    QStringList values;
    for (int i = 1; i <= n; ++i) {
        values << QStringLiteral("('C001', '%1', 1, 2, '%2', '%3', 'L%4', 'P%5', '%6')")
                      .arg(sample ? QStringLiteral("PO-S") : QStringLiteral("PO-1"),
                           sample ? QStringLiteral("S-9") : QString(),
                           sample ? QStringLiteral("B1") : QString())
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(i)
                      .arg(QDate(2024, 1, 1).addDays(i - 1).toString(QStringLiteral("yyyy/MM/dd")));
    }
    return n <= 0 ||
           db.exec(QStringLiteral("INSERT INTO KT_LOT_PASS (COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, "
                                  "BODY_GUBUN, LOT_NO, PASS_COM, PASS_DATE) VALUES ") +
                   values.join(QStringLiteral(", ")));
}

// What a roll save of machine M01 needs: the base fixtures, the ordinary line's order with its day
// order for the date and shift at 25 rpm, and n passed lots.
inline bool savableOrder(DbTestFixture& db, int lotCount, const QString& date = QStringLiteral("2024/03/07"),
                         const QString& shift = QStringLiteral("D"))
{
    return base(db) && order(db, QStringLiteral("M01"), 1, date, shift) &&
           db.exec(QStringLiteral("UPDATE MK_DAY_ORDER SET RPM = 25")) && lots(db, lotCount);
}

// n active workers of a team, named so that they sort in number order (W01, W02, ...).
inline bool workers(DbTestFixture& db, const QString& team, int n,
                    const QString& prefix = QStringLiteral("T"))
{
    QStringList values;
    for (int i = 1; i <= n; ++i) {
        values << QStringLiteral("('%1%2', 'W%3', '%4', '0')")
                      .arg(prefix)
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(team);
    }
    return n <= 0 ||
           db.exec(QStringLiteral("INSERT INTO TCFUSER (EMP_CODE, EMP_KNAME, TEAM_CODE, USE_OX) VALUES ") +
                   values.join(QStringLiteral(", ")));
}

// Rows of a plain SQLite query, each as its columns' texts joined by "|".
inline QStringList rows(DbTestFixture& db, const QString& sql)
{
    QSqlQuery q(db.connection()->database());
    QStringList out;
    if (!q.exec(sql)) {
        qWarning("refused: %s", qPrintable(sql));
        return out;
    }
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace RollSeed
