/*
 * Checks how the shift roll list turns a job date and shift caption into a query key, how it steps
 * back to the previous shift, and the exact SQL text of the list query and of the single-roll
 * read. It also checks how a 30-column query row becomes a `ShiftRoll` and back. `rollOf` splits a
 * row into named text fields plus six figures that keep both the text as read and an optional
 * number. `cellsOf` rebuilds the grid row from those fields, and `storedRollStatement` takes a
 * `ShiftRoll` and reuses the list statement's columns and joins. Count and weight formatting and
 * the grid's visible column layout are checked too.
 */
#include "core/rolls/ShiftList.h"
#include "core/rolls/ShiftListLayout.h"

#include <QtTest>

class TstShiftList : public QObject
{
    Q_OBJECT

private slots:
    // Captions map to codes as in `codeOfLabel`: any caption other than Day or Night, including an
    // empty one, becomes V.
    void currentShift_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::newRow("day") << "(Day)"
                             << "D";
        QTest::newRow("night") << "(Night)"
                               << "N";
        QTest::newRow("evening") << "(Evening)"
                                 << "V";
        QTest::newRow("anything else is evening") << ""
                                                  << "V";
    }
    void currentShift()
    {
        QFETCH(QString, caption);
        QFETCH(QString, code);
        // The date is given with surrounding blanks, and the key's job date is expected trimmed.
        const ShiftList::ShiftKey k = ShiftList::currentShift(QStringLiteral(" 2024/03/05 "), caption);
        QCOMPARE(k.jobDate, QStringLiteral("2024/03/05"));
        QCOMPARE(k.shiftCode, code);
    }

    // Within one job date the order is Day, then Night, then Evening. Stepping back from Evening
    // gives Night of the same date, and from Night gives Day of the same date. From Day it gives
    // Evening of the previous calendar day, so 2024/03/01 Day gives 2024/02/29 V.
    void previousShift_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prevDate");
        QTest::addColumn<QString>("prevCode");
        QTest::newRow("evening -> night, same date") << "2024/03/05"
                                                     << "(Evening)"
                                                     << "2024/03/05"
                                                     << "N";
        QTest::newRow("night -> day, same date") << "2024/03/05"
                                                 << "(Night)"
                                                 << "2024/03/05"
                                                 << "D";
        QTest::newRow("day -> evening of the day before") << "2024/03/05"
                                                          << "(Day)"
                                                          << "2024/03/04"
                                                          << "V";
        QTest::newRow("across a month") << "2024/04/01"
                                        << "(Day)"
                                        << "2024/03/31"
                                        << "V";
        QTest::newRow("29 February") << "2024/03/01"
                                     << "(Day)"
                                     << "2024/02/29"
                                     << "V";
        QTest::newRow("28 February") << "2023/03/01"
                                     << "(Day)"
                                     << "2023/02/28"
                                     << "V";
        QTest::newRow("across a year") << "2025/01/01"
                                       << "(Day)"
                                       << "2024/12/31"
                                       << "V";
        // The spaced form that `spacedDate` produces, "2024 / 03 / 01", is also read, so blanks
        // inside the date are dropped before parsing.
        QTest::newRow("placeholder with blanks") << "2024 / 03 / 01"
                                                 << "(Day)"
                                                 << "2024/02/29"
                                                 << "V";
        QTest::newRow("blanks around") << " 2024/03/05 "
                                       << "(Night)"
                                       << "2024/03/05"
                                       << "D";
    }
    void previousShift()
    {
        QFETCH(QString, date);
        QFETCH(QString, caption);
        QFETCH(QString, prevDate);
        QFETCH(QString, prevCode);
        const auto k = ShiftList::previousShift(date, caption);
        // `previousShift` returns an optional, which is empty when the date cannot be read.
        QVERIFY(k);
        QCOMPARE(k->jobDate, prevDate);
        QCOMPARE(k->shiftCode, prevCode);
    }

    // Empty text, words and 2023/02/29, which is not a real day, all give no key. This holds for
    // both the Evening and the Day caption, so even the same-date step needs a valid date.
    void previousShiftOfNoDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "today";
        QTest::newRow("no such day") << "2023/02/29";
    }
    void previousShiftOfNoDate()
    {
        QFETCH(QString, date);
        QVERIFY(!ShiftList::previousShift(date, QStringLiteral("(Evening)")));
        QVERIFY(!ShiftList::previousShift(date, QStringLiteral("(Day)")));
    }

    // The whole text is compared exactly, so any change in spacing breaks it, including the single
    // "\n" after SET NOCOUNT ON and the two CRLF breaks. Inputs are trimmed, and a single quote is
    // doubled inside the literal, so " M'01 " becomes 'M''01'.
    void statement()
    {
        const QString CRLF = QStringLiteral("\r\n");
        const QString expected =
            QStringLiteral(" SET NOCOUNT ON ") + QStringLiteral("\n") + QStringLiteral(" SELECT ") +
            QStringLiteral(" A.ROLL_NUM, ") + QStringLiteral(" A.DAY_GUBUN, ") +
            QStringLiteral(
                " CASE WHEN A.DAY_GUBUN = 'N' THEN '(Night)' WHEN A.DAY_GUBUN = 'V' THEN '(Evening)' ELSE "
                "'(Day)' END AS DNNAME, ") +
            QStringLiteral(
                " '[' + Z.STYLE_NO + '] ' + CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME ELSE Y.WS_NAME "
                "END + ' - ' +  ISNULL(C.GUBUN_NAME, '') AS SNAME, ") +
            QStringLiteral(" D.ORDER_KG, ") + CRLF + QStringLiteral(" X.WEIGHT, ") +
            QStringLiteral(" E.FT_CODE, A.MACH_CODE, ") +
            QStringLiteral(" E.MACH_NAME + ' 호기' AS MACH_NAME, ") +
            QStringLiteral(
                " Z.STYLE_NO, D.COM_CODE, F.SNAME, CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME ELSE "
                "Y.WS_NAME END AS WS_NAME, D.NAME_NO, C.GUBUN_NAME, ") +
            QStringLiteral(" A.INS_SCODE, B.EMP_KNAME , A.ORD_SERL, A.IPT_CODE, A.JOB_DATE, A.LOT_NO, ") +
            QStringLiteral(
                " A.RPM, A.THIS_COUNT, A.Weight, D.CHIM_SU, D.PO_NO, D.WS_SERL, D.SMP_NO, D.BODY_GUBUN, "
                "A.PASS_COM ") +
            QStringLiteral(" From MK_DAYMAKE A ") +
            QStringLiteral(" LEFT OUTER JOIN MK_DAY_ORDER  D ON A.MACH_CODE = D.MACH_CODE ") +
            QStringLiteral(" AND A.DAY_GUBUN = D.DAY_GUBUN  AND A.ORD_SERL = D.ORD_SERL AND A.JOB_DATE = "
                           "D.ORDER_DATE ") +
            QStringLiteral(" INNER JOIN MK_JSTYLE Z ON D.PO_NO = Z.PO_NO AND D.COM_CODE = Z.COM_CODE ") +
            QStringLiteral(
                " LEFT OUTER JOIN MK_WORKSHEET Y ON D.PO_NO = Y.PO_NO AND D.COM_CODE = Y.COM_CODE AND "
                "D.WS_SERL = Y.WS_SERL ") +
            QStringLiteral(
                " INNER JOIN MK_DAYMAKE_MAIN X ON A.JOB_DATE = X.JOB_DATE AND A.MACH_CODE = X.MACH_CODE ") +
            QStringLiteral(
                "   AND A.ORD_SERL = X.ORD_SERL AND A.DAY_GUBUN = X.DAY_GUBUN AND A.LOT_NO = X.LOT_NO") +
            QStringLiteral(
                " LEFT OUTER JOIN SMP_REQ G ON D.SMP_NO = G.SMP_NO AND D.BODY_GUBUN = G.BODY_GUBUN AND "
                "D.WS_SERL = G.SERL") +
            CRLF + QStringLiteral(" LEFT OUTER JOIN SMP_MAIN H ON G.SMP_NO = H.SMP_NO") +
            QStringLiteral(" LEFT OUTER JOIN TCFUSER B ON A.INS_SCODE = B.EMP_CODE ") +
            QStringLiteral(" LEFT OUTER JOIN MK_WS_PATTERN C ON D.PO_NO = C.PO_NO ") +
            QStringLiteral(
                " AND D.COM_CODE = C.COM_CODE AND D.WS_SERL = C.WS_SERL AND D.NAME_NO = C.NAME_NO ") +
            QStringLiteral(" LEFT OUTER JOIN MK_MACHINE E ON A.MACH_CODE = E.MACH_CODE ") +
            QStringLiteral(" LEFT OUTER JOIN TSL15 F ON D.COM_CODE = F.CODE ") +
            QStringLiteral(" WHERE A.JOB_DATE = '2024/02/29' AND A.DAY_GUBUN = 'V' ") +
            QStringLiteral(" AND E.FT_CODE = '01' ") + QStringLiteral(" AND A.MACH_CODE = 'M''01' ");
        // The arguments fill the WHERE clause in order: job date, DAY_GUBUN, FT_CODE and
        // MACH_CODE.
        QCOMPARE(ShiftList::statement({QStringLiteral(" 2024/02/29 "), QStringLiteral("V"),
                                       QStringLiteral("01"), QStringLiteral(" M'01 ")}),
                 expected);
    }

    // The count is grouped with commas. The weight is grouped, rounded to two decimals and
    // followed by two blanks and "(Kg)", so 1234567.891 gives "1,234,567.89  (Kg)". Zero still
    // prints as "0" and "0.00  (Kg)".
    void totals_data()
    {
        QTest::addColumn<int>("rolls");
        QTest::addColumn<double>("kg");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("total");
        QTest::newRow("twelve rolls") << 12 << 1234.5 << "12"
                                      << "1,234.50  (Kg)";
        QTest::newRow("empty list shows zero") << 0 << 0.0 << "0"
                                               << "0.00  (Kg)";
        QTest::newRow("grouped count") << 1234 << 1234567.891 << "1,234"
                                       << "1,234,567.89  (Kg)";
        QTest::newRow("below one") << 1 << 0.5 << "1"
                                   << "0.50  (Kg)";
    }
    void totals()
    {
        QFETCH(int, rolls);
        QFETCH(double, kg);
        QFETCH(QString, count);
        QFETCH(QString, total);
        QCOMPARE(ShiftList::countText(rolls), count);
        QCOMPARE(ShiftList::totalKgText(kg), total);
    }

    void visibleColumns()
    {
        QStringList got;
        for (const auto& c : ShiftListLayout::visibleColumns()) {
            // `.arg(c.korean, c.english)` fills %2 and %3 in one call, and the width then fills
            // %4. "n" marks a numeric column and "t" a text one.
            got << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(c.column)
                       .arg(c.korean, c.english)
                       .arg(c.width)
                       .arg(c.number ? QStringLiteral("n") : QStringLiteral("t"));
        }
        // Column numbers are 1-based positions in the list query's row. For example, 22 is RPM,
        // which `rollOfNamesEveryColumn` finds at index 21, and 21 is the lot at index 20.
        const QStringList expected{
            QStringLiteral("1|단번|(Roll No)|12.5|t"),
            QStringLiteral("15|콤보명|(Combo)|14|t"),
            QStringLiteral("17|작업자|(Worker)|10.5|t"),
            QStringLiteral("21||LOT NO|0|t"),
            QStringLiteral("22||RPM|5.75|n"),
            QStringLiteral("23||COUNT|6.5|n"),
            QStringLiteral("24|중량 (Kg)|(Weight    (Kg))|8.25|n"),
        };
        QCOMPARE(got, expected);
    }

    // The reprint's read of one roll: the list's columns and joins, and the key a correction names
    // (without the lot, which may have changed since the list was read).
    void storedRollStatement()
    {
        // Only the key cells are filled: 0 roll number, 1 shift code, 7 machine code, 17 ORD_SERL,
        // 19 job date and 20 lot. Blanks and the quote check trimming and quote doubling, so " R'1
        // " becomes 'R''1'.
        QStringList cells(30);
        cells[0] = QStringLiteral(" R'1 ");
        cells[1] = QStringLiteral("N");
        cells[7] = QStringLiteral("M01 ");
        cells[17] = QStringLiteral("3");
        cells[19] = QStringLiteral("2024/02/29");
        cells[20] = QStringLiteral("L-OLD");
        const QString list = ShiftList::statement(
            {QStringLiteral("2024/02/29"), QStringLiteral("N"), QStringLiteral("01"), QStringLiteral("M01")});
        const QString stored = ShiftList::storedRollStatement(ShiftList::rollOf(cells));
        const QString where =
            QStringLiteral(" WHERE A.ROLL_NUM = 'R''1' AND A.JOB_DATE = '2024/02/29' AND "
                           "A.MACH_CODE = 'M01' AND A.DAY_GUBUN = 'N' AND A.ORD_SERL = '3' ");
        // The expected text is the list statement cut just before " WHERE ", followed by the
        // roll's key, so both queries share the same columns and joins. "L-OLD" must not appear in
        // the key.
        QCOMPARE(stored, list.left(list.indexOf(QStringLiteral(" WHERE "))) + where);
    }

    // A row of the list query, every column told apart: each lands in its named field, and the
    // grid gets the row back in the query's order.
    void rollOfNamesEveryColumn()
    {
        // Every value is distinct, so a field read from the wrong column would show up as a
        // mismatch.
        const QStringList row{
            QStringLiteral("K-02-24030812"),
            QStringLiteral("N"),
            QStringLiteral("(Night)"),
            QStringLiteral("[샘플] Sample rib - Grey"),
            QStringLiteral("320.5"),
            QStringLiteral("61.25"),
            QStringLiteral("02"),
            QStringLiteral("M07"),
            QStringLiteral("K-02 호기"),
            QStringLiteral("샘플"),
            QStringLiteral("C014"),
            QStringLiteral("Beta"),
            QStringLiteral("Sample rib"),
            QStringLiteral("3"),
            QStringLiteral("Grey"),
            QStringLiteral("E017"),
            QStringLiteral("Park"),
            QStringLiteral("12"),
            QStringLiteral("03"),
            QStringLiteral("2024/03/08"),
            QStringLiteral("L-27"),
            QStringLiteral("28"),
            QStringLiteral("96"),
            QStringLiteral("30.65"),
            QStringLiteral("1800"),
            QStringLiteral("PO-88"),
            QStringLiteral("4"),
            QStringLiteral("S-31"),
            QStringLiteral("B2"),
            QStringLiteral("P5"),
        };
        const ShiftRoll roll = ShiftList::rollOf(row);
        // The named fields, in the order of the query's columns.
        const QStringList byName{
            roll.rollNo,         roll.dayGubun,   roll.shiftName,      roll.fabricName,  roll.orderKg.text,
            roll.lotWeight.text, roll.ftCode,     roll.machCode,       roll.machName,    roll.styleNo,
            roll.comCode,        roll.customer,   roll.wsName,         roll.nameNo,      roll.gubunName,
            roll.workerCode,     roll.workerName, roll.ordSerl,        roll.iptCode,     roll.jobDate,
            roll.lotNo,          roll.rpm.text,   roll.thisCount.text, roll.weight.text, roll.chimSu.text,
            roll.poNo,           roll.wsSerl,     roll.smpNo,          roll.bodyGubun,   roll.passCom};
        // `byName` follows the query's column order, so comparing it with the row checks each
        // column-to-field mapping at once.
        QCOMPARE(byName, row);
        const QList<std::optional<double>> numbers{roll.orderKg.number, roll.lotWeight.number,
                                                   roll.rpm.number,     roll.thisCount.number,
                                                   roll.weight.number,  roll.chimSu.number};
        // All six figures read as numbers here, each equal to its text.
        QCOMPARE(numbers, (QList<std::optional<double>>{320.5, 61.25, 28, 96, 30.65, 1800}));
        QCOMPARE(roll.listedLot, QStringLiteral("L-27"));
        // `cellsOf` on an unchanged roll gives back exactly the row `rollOf` read.
        QCOMPARE(ShiftList::cellsOf(roll), row);
    }

    // Rows as the list query may give them. Figures are given as "orderKg lotWeight rpm thisCount
    // weight chimSu", "-" where there is no number.
    void rollOf_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("figures");

        // The columns are 1-based, so they land at indices 4, 5, 21, 22, 23 and 24. The roll
        // number and lot are filled to give each row a key.
        const auto withFigures = [](const QStringList& six) {
            QStringList row(30);
            const int columns[] = {5, 6, 22, 23, 24, 25};
            for (int i = 0; i < 6; ++i)
                row[columns[i] - 1] = six.at(i);
            row[0] = QStringLiteral("R01");
            row[20] = QStringLiteral("L-1");
            return row;
        };
        const QStringList padded =
            withFigures({QStringLiteral(" 500.00"), QStringLiteral("18.30 "), QStringLiteral(" 24 "),
                         QStringLiteral("0100"), QStringLiteral(" 18.30 "), QStringLiteral("2400")});
        // The text keeps its blanks and leading zero as read, while the number is taken after
        // trimming: "0100" gives 100 and " 500.00" gives 500.
        QTest::newRow("blanks and zeros: the text as read, the number")
            << padded << padded << "500 18.3 24 100 18.3 2400";
        // The embedded engine and the server give NULL as an empty text.
        const QStringList nulls = withFigures({{}, {}, {}, {}, {}, {}});
        QTest::newRow("NULL figures have no number") << nulls << nulls << "- - - - - -";
        // None of these read as a number: "12,5" uses a comma decimal, while "24 rpm" and "1e2x"
        // have trailing text. Each text is still kept.
        const QStringList words =
            withFigures({QStringLiteral("n/a"), QStringLiteral("12,5"), QStringLiteral("24 rpm"),
                         QStringLiteral("1e2x"), QStringLiteral("abc"), QStringLiteral("-")});
        QTest::newRow("text that is not a number is kept, without a number")
            << words << words << "- - - - - -";

        QStringList longRow;
        for (int i = 1; i <= 32; ++i)
            longRow << QStringLiteral("v%1").arg(i);
        // Only the first 30 columns are kept. Their figure cells hold "v22" and similar, so no
        // figure has a number.
        QTest::newRow("past the 30th column dropped") << longRow << longRow.mid(0, 30) << "- - - - - -";

        QStringList shortRow(30);
        shortRow[0] = QStringLiteral("only");
        // A row shorter than 30 columns is padded with empty cells, so `cellsOf` always gives 30.
        QTest::newRow("a short row leaves the rest empty")
            << QStringList{QStringLiteral("only")} << shortRow << "- - - - - -";
        QTest::newRow("no columns at all") << QStringList() << QStringList(30) << "- - - - - -";
    }
    void rollOf()
    {
        QFETCH(QStringList, row);
        QFETCH(QStringList, cells);
        QFETCH(QString, figures);
        const ShiftRoll roll = ShiftList::rollOf(row);
        QCOMPARE(ShiftList::cellsOf(roll), cells);
        QStringList got;
        for (const ListedFigure* f :
             {&roll.orderKg, &roll.lotWeight, &roll.rpm, &roll.thisCount, &roll.weight, &roll.chimSu})
            got << (f->number ? QString::number(*f->number) : QStringLiteral("-"));
        QCOMPARE(got.join(u' '), figures);
        // `listedLot` matches cell 20 in every row, including when that cell is empty or missing.
        QCOMPARE(roll.listedLot, cells.at(20));
    }

    // A corrected lot goes into the grid; the lot as listed stays for the deletion.
    void correctedLotKeepsTheListedOne()
    {
        QStringList row(30);
        row[20] = QStringLiteral("L-1");
        ShiftRoll roll = ShiftList::rollOf(row);
        roll.lotNo = QStringLiteral("new lot");
        // `cellsOf` reads `lotNo`, so the edit shows at index 20, while `listedLot` still holds
        // what `rollOf` read.
        QCOMPARE(ShiftList::cellsOf(roll).at(20), QStringLiteral("new lot"));
        QCOMPARE(roll.listedLot, QStringLiteral("L-1"));
    }
};

// `QTEST_GUILESS_MAIN` creates a `QCoreApplication` without any GUI.
QTEST_GUILESS_MAIN(TstShiftList)
#include "tst_shift_list.moc"
