#pragma once

#include <QString>
#include <QStringList>

// Columns of the shift production list SS1: column n holds the n-th value of the list query.
namespace ShiftRollColumn {
constexpr int ROLL_NUM = 1;
constexpr int DAY_GUBUN = 2;
constexpr int DNNAME = 3;
constexpr int SNAME = 4;
constexpr int ORDER_KG = 5;
constexpr int LOT_WEIGHT = 6;
constexpr int FT_CODE = 7;
constexpr int MACH_CODE = 8;
constexpr int MACH_NAME = 9;
constexpr int STYLE_NO = 10;
constexpr int COM_CODE = 11;
constexpr int CUSTOMER = 12;
constexpr int WS_NAME = 13;
constexpr int NAME_NO = 14;
constexpr int GUBUN_NAME = 15;
constexpr int INS_SCODE = 16;
constexpr int EMP_KNAME = 17;
constexpr int ORD_SERL = 18;
constexpr int IPT_CODE = 19;
constexpr int JOB_DATE = 20;
constexpr int LOT_NO = 21;
constexpr int RPM = 22;
constexpr int THIS_COUNT = 23;
constexpr int WEIGHT = 24;
constexpr int CHIM_SU = 25;
constexpr int PO_NO = 26;
constexpr int WS_SERL = 27;
constexpr int SMP_NO = 28;
constexpr int BODY_GUBUN = 29;
constexpr int PASS_COM = 30;
constexpr int kCount = 30;
} // namespace ShiftRollColumn

// One listed roll: a row of SS1. The lot and worker panels write the corrected lot, PASS_COM and
// worker into it; the lot as listed is kept apart, since a deletion names the row by it.
class ShiftRoll
{
public:
    ShiftRoll() : m_cells(ShiftRollColumn::kCount) {}
    // The query's values in order; missing ones are empty, extra ones dropped.
    explicit ShiftRoll(const QStringList& values);

    // 1-based; empty outside 1..30.
    QString cell(int column) const;
    // Writes outside 1..30 are ignored.
    void setCell(int column, const QString& value);
    const QStringList& cells() const { return m_cells; }
    // Column LOT_NO as the list query gave it.
    QString listedLot() const { return m_listedLot; }

private:
    QStringList m_cells;
    QString m_listedLot;
};
