#pragma once

// Rows a mill's server answers for the road of one roll, as the terminal's queries return them:
// machine M05 (K05) with two work orders of the day shift of 2024/03/07, one listed roll, and
// requirement lines of customer 0001. Text columns; null stands for NULL on the wire.

#include "TdsPeer.h"

#include <QJsonArray>
#include <QStringList>

namespace TdsMillRows {

inline QJsonArray textColumns(int n)
{
    QJsonArray columns;
    for (int j = 1; j <= n; ++j) {
        columns.append(TdsPeer::column(QStringLiteral("C%1").arg(j)));
    }
    return columns;
}

inline QJsonArray cells(const QStringList& values)
{
    return QJsonArray::fromStringList(values);
}

// A work order with a shortfall, as the work-order query returns it (38 columns).
inline QJsonArray workOrderRow(int serl)
{
    QStringList row;
    for (int j = 1; j <= 38; ++j) {
        row << QString();
    }
    const auto set = [&row](int column, const QString& value) { row[column - 1] = value; };
    set(1, QString::number(serl));
    set(2, QStringLiteral("[ST-1] 면 스판 - 블랙"));
    set(3, QStringLiteral("100"));
    set(4, QStringLiteral("L-1"));
    set(5, QStringLiteral("10"));
    set(7, QStringLiteral("M05"));
    set(8, QStringLiteral("ST-1"));
    set(9, QStringLiteral("0001"));
    set(10, QStringLiteral("면 스판"));
    set(11, QString::number(serl));
    set(12, QStringLiteral("D"));
    set(13, QString::number(serl));
    set(15, QStringLiteral("2400"));
    set(17, QStringLiteral("25"));
    set(24, QStringLiteral("2024/03/07"));
    set(26, QStringLiteral("E001"));
    set(28, QStringLiteral("Kim"));
    set(29, QStringLiteral("K05"));
    set(30, QStringLiteral("Alpha"));
    set(31, QStringLiteral("블랙"));
    set(32, QStringLiteral("0"));
    set(34, QStringLiteral("PO-1"));
    set(35, QStringLiteral("1"));
    set(38, QStringLiteral("P1"));
    return cells(row);
}

// A listed roll of that order (30 columns of the production list); SMP_NO and BODY_GUBUN (28, 29)
// as given, null for NULL.
inline QJsonArray listedRollRow(const QJsonValue& smpNo = QString(), const QJsonValue& bodyGubun = QString())
{
    QJsonArray row = cells({"K05-24030701",
                            "D",
                            "(Day)",
                            "[ST-1] 면 스판 - 블랙",
                            "100",
                            "15.5",
                            "01",
                            "M05",
                            "K05 호기",
                            "ST-1",
                            "0001",
                            "Alpha",
                            "면 스판",
                            "1",
                            "블랙",
                            "E001",
                            "Kim",
                            "1",
                            "01",
                            "2024/03/07",
                            "L-1",
                            "25",
                            "100",
                            "15.5",
                            "2400",
                            "PO-1",
                            "1",
                            "",
                            "",
                            "P1"});
    row[27] = smpNo;
    row[28] = bodyGubun;
    return row;
}

// A requirement line of customer 0001 (20 columns of the requirement procedure).
inline QJsonArray requirementRow(const QString& po)
{
    return cells({"0001", "한빛섬유", "BLUECOAST", "ST-" + po, "싱글 30수", "1",  "2024/06/10",
                  "1",    "색상 1",   "10",        "0",        "0",         "10", "본사",
                  "old",  "S1",       "O1",        "30",       po,          "1"});
}

// Pieces that tell the road's writes apart on the wire.
inline const QString kInsertRoll = QStringLiteral("INSERT INTO MK_DAYMAKE ");
inline const QString kUpdateRoll = QStringLiteral(" UPDATE MK_DAYMAKE SET ");
inline const QString kUpdateOrder = QStringLiteral(" UPDATE MK_ROLL_ORDER SET ");
inline const QString kDeleteRoll = QStringLiteral(" DELETE FROM MK_DAYMAKE ");
inline const QString kUpdateMemo = QStringLiteral(" UPDATE MK_WS_STYLE SET ");

// The server's answers for the road: its clock at 10:00 on 2024-03-07, the rows above (the listed
// roll's BODY_GUBUN as given) and one row changed by each write. False when the peer refused one.
inline bool answerTheRoad(TdsPeer& peer, const QJsonValue& bodyGubun = QString())
{
    if (!peer.rows(QStringLiteral("GETDATE"), {TdsPeer::column(QString(), QStringLiteral("datetime"))},
                   {QJsonArray{QStringLiteral("2024-03-07 10:00:00")}}) ||
        !peer.rows(QStringLiteral("From MK_MACHINE"), textColumns(2),
                   {QJsonArray{QStringLiteral("M05"), QStringLiteral("K05")}}) ||
        !peer.rows(QStringLiteral(" SELECT A.NAME_NO, "), textColumns(38),
                   {workOrderRow(1), workOrderRow(2)}) ||
        !peer.rows(QStringLiteral(" A.ROLL_NUM, "), textColumns(30), {listedRollRow(QString(), bodyGubun)}) ||
        !peer.rows(QStringLiteral("FJFQ0107_4"), textColumns(20),
                   {requirementRow("PO-1"), requirementRow("PO-2"), requirementRow("PO-3")})) {
        return false;
    }
    for (const QString& write : {kInsertRoll, kUpdateRoll, kUpdateOrder, kDeleteRoll, kUpdateMemo}) {
        if (!peer.rule({{"contains", write}, {"rowcount", 1}})) {
            return false;
        }
    }
    return true;
}

} // namespace TdsMillRows
