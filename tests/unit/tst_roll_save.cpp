/*
 * Checks RollSave, which validates a new roll's panel entries and turns them into one INSERT into
 * MK_DAYMAKE, plus the CurrentRoll record kept after saving. The weight travels as the scale
 * caption. weightOf reads a number from it, checkEntry bounds it, recordedWeight rounds it to the
 * recorded tenth and numberText prints it, while the caption's own value goes to REAL_KG.
 * insertStatement and savePlan return no value when a numeric field is not a number, and they
 * quote text fields with doubled quotes; the tests pin the exact statement text and these
 * refusals.
 */
#include "core/rolls/RollSave.h"

#include <QtTest>

using OptFloat = std::optional<float>;
// Registers std::optional<float> with Qt's meta-type system so QTest data columns and QFETCH can
// carry it; an empty optional marks a caption that does not read as a number.
Q_DECLARE_METATYPE(OptFloat)

namespace {
// Inputs as the panels give them: blanks around the date, machine, roll number and lot test
// trimming, and customer C001 takes the ordinary rounding.
RollSave::Inputs ordinaryRoll()
{
    RollSave::Inputs in;
    in.jobDate = QStringLiteral(" 2024/03/05 ");
    in.machCode = QStringLiteral("M01 ");
    in.styleNo = QStringLiteral("ST-100");
    in.comCode = QStringLiteral("C001");
    in.wsName = QStringLiteral("Jersey 30s");
    in.dayGubun = QStringLiteral("D");
    in.ordSerl = QStringLiteral("1");
    in.workerCode = QStringLiteral("E001");
    in.sname = QStringLiteral("Alpha");
    in.gubunName = QStringLiteral("Navy");
    in.rollNo = QStringLiteral(" K01-24030501 ");
    in.lotNo = QStringLiteral(" L-77 ");
    in.passCom = QStringLiteral("P1");
    in.rpm = QStringLiteral("24");
    in.rollCount = QStringLiteral("120");
    // Reads as 12.31 and is recorded as 12.4, so WEIGHT and REAL_KG differ in the expected INSERT.
    in.weightCaption = QStringLiteral("12.31kg");
    // Room 2, written as IPT_CODE '02'.
    in.iptIndex = 2;
    return in;
}
} // namespace

class TstRollSave : public QObject
{
    Q_OBJECT

private slots:
    void weightOfCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<OptFloat>("weight");
        // Every lower-case kg is removed and the rest trimmed before parsing, so 1kg2.5kg reads as
        // 12.5 and a caption with nothing left reads as zero.
        QTest::newRow("scale text") << "12.31kg" << OptFloat(12.31f);
        QTest::newRow("reset value") << "0.0" << OptFloat(0.0f);
        QTest::newRow("empty reads as zero") << "" << OptFloat(0.0f);
        QTest::newRow("only the unit reads as zero") << " kg " << OptFloat(0.0f);
        QTest::newRow("every kg removed") << "1kg2.5kg" << OptFloat(12.5f);
        QTest::newRow("blanks around") << "  40.0 kg" << OptFloat(40.0f);
        // Only a plain dot decimal is read: an upper-case unit, a comma, an exponent or inf gives
        // an empty optional rather than a number.
        QTest::newRow("upper-case unit is not a number") << "12.31KG" << OptFloat();
        QTest::newRow("error text") << "ERR kg" << OptFloat();
        QTest::newRow("comma decimal") << "12,5kg" << OptFloat();
        QTest::newRow("exponent") << "1e1kg" << OptFloat();
        QTest::newRow("infinity") << "inf" << OptFloat();
    }
    void weightOfCaption()
    {
        QFETCH(QString, caption);
        QFETCH(OptFloat, weight);
        QCOMPARE(RollSave::weightOf(caption), weight);
    }

    // The lot is checked first; the weight range includes both ends.
    void entryCheck_data()
    {
        QTest::addColumn<QString>("rollNo");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("check");
        // The enum values are compared as int so they fit a QTest column without registering the
        // enum type.
        const int ok = int(RollSave::EntryCheck::Ok);
        const int noRollNo = int(RollSave::EntryCheck::NoRollNo);
        const int noLot = int(RollSave::EntryCheck::NoLot);
        const int bad = int(RollSave::EntryCheck::BadWeight);
        const QString roll = QStringLiteral("K05-24030701");
        // 1.0 and 40.0 pass while 0.9 and 40.01 fail, so the accepted weight is 1.0 to 40.0 with
        // both ends in; a caption that reads as no number is also BadWeight.
        QTest::newRow("12.31kg") << roll << "L1"
                                 << "12.31kg" << ok;
        QTest::newRow("1.0 accepted") << roll << "L1"
                                      << "1.0" << ok;
        QTest::newRow("40.0 accepted") << roll << "L1"
                                       << "40.0kg" << ok;
        QTest::newRow("0.0 refused") << roll << "L1"
                                     << "0.0" << bad;
        QTest::newRow("0.9 refused") << roll << "L1"
                                     << "0.9" << bad;
        QTest::newRow("40.01 refused") << roll << "L1"
                                       << "40.01kg" << bad;
        QTest::newRow("not a number refused") << roll << "L1"
                                              << "--kg" << bad;
        // A lot of only blanks counts as missing, so the lot is trimmed before the check.
        QTest::newRow("blank lot") << roll << "   "
                                   << "12.0" << noLot;
        QTest::newRow("lot and weight missing: only the lot") << roll << ""
                                                              << "0.0" << noLot;
        // A missing roll number is reported ahead of a missing lot, and a missing lot ahead of a
        // bad weight: only the first failure comes back.
        QTest::newRow("no roll number") << ""
                                        << "L1"
                                        << "12.31kg" << noRollNo;
        QTest::newRow("blank roll number, all missing: only the number") << "  "
                                                                         << ""
                                                                         << "0.0" << noRollNo;
    }
    void entryCheck()
    {
        QFETCH(QString, rollNo);
        QFETCH(QString, lot);
        QFETCH(QString, weight);
        QFETCH(int, check);
        QCOMPARE(int(RollSave::checkEntry(rollNo, lot, weight)), check);
    }

    // Single precision at every step: the figures the mill has always recorded.
    void calcWeight_data()
    {
        QTest::addColumn<float>("weight");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("recorded");
        // For customers other than 0002 the weight is rounded up to the next tenth, 12.31 to 12.4,
        // after anything below a hundredth is dropped, so 12.305 stays 12.3; 0002 ends one tenth
        // above that, 20.0 to 20.1 and 39.99 to 40.1.
        QTest::newRow("12.3 ordinary") << 12.3f << "C001"
                                       << "12.3";
        QTest::newRow("20.0 ordinary") << 20.0f << "C001"
                                       << "20";
        QTest::newRow("20.0 for 0002") << 20.0f << "0002"
                                       << "20.1";
        QTest::newRow("12.3 for 0002") << 12.3f << "0002"
                                       << "12.4";
        QTest::newRow("39.99 ordinary") << 39.99f << "C001"
                                        << "40";
        QTest::newRow("39.99 for 0002") << 39.99f << "0002"
                                        << "40.1";
        QTest::newRow("12.31 rounds up") << 12.31f << "C001"
                                         << "12.4";
        QTest::newRow("excess below 0.01 dropped") << 12.305f << "C001"
                                                   << "12.3";
        // Where double precision would give another tenth.
        QTest::newRow("1.31 single") << 1.31f << "C001"
                                     << "1.3";
        QTest::newRow("2.01 single") << 2.01f << "C001"
                                     << "2.1";
        QTest::newRow("16.21 single") << 16.21f << "C001"
                                      << "16.2";
        // A trailing blank keeps 0002 from matching, so the customer code is not trimmed before
        // the comparison.
        QTest::newRow("customer code compared exactly") << 20.0f << "0002 "
                                                        << "20";
    }
    void calcWeight()
    {
        QFETCH(float, weight);
        QFETCH(QString, customer);
        QFETCH(QString, recorded);
        // Results go through numberText, so a whole figure such as 20.0 is expected as 20.
        QCOMPARE(RollSave::numberText(RollSave::recordedWeight(weight, customer)), recorded);
    }

    void numberText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // Up to seven significant digits, with trailing zeros and a bare decimal point dropped and
        // no thousands separator: 12.345678 becomes 12.34568 and 12345.5 stays 12345.5.
        QTest::newRow("whole") << 20.0f << "20";
        QTest::newRow("two decimals") << 12.31f << "12.31";
        QTest::newRow("below one") << 0.9f << "0.9";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("seven digits") << 1234.567f << "1234.567";
        QTest::newRow("cut to seven significant") << 12.345678f << "12.34568";
        QTest::newRow("no grouping") << 12345.5f << "12345.5";
    }
    void numberText()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(RollSave::numberText(value), text);
    }

    void insertStatement_data()
    {
        QTest::addColumn<int>("ipt");
        QTest::addColumn<QString>("iptPiece");
        QTest::newRow("room 1") << 1 << " '01', '";
        QTest::newRow("room 2") << 2 << " '02', '";
        QTest::newRow("room 3") << 3 << " '03', '";
        QTest::newRow("room 4") << 4 << " '04', '";
        // An index outside 1 to 4, here -1, writes room 04.
        QTest::newRow("none chosen") << -1 << " '04', '";
    }
    void insertStatement()
    {
        QFETCH(int, ipt);
        QFETCH(QString, iptPiece);
        RollSave::Inputs in = ordinaryRoll();
        in.iptIndex = ipt;
        // Date, machine and roll number trimmed; ORD_SERL, RPM, THIS_COUNT, WEIGHT and REAL_KG
        // unquoted; WEIGHT is the recorded 12.4 and REAL_KG the caption's 12.31; the worker code
        // appears as both MANAGER and INS_SCODE, INS_DATE comes from GETDATE(), and one CRLF
        // separates the column list from VALUES.
        const QString expected =
            QStringLiteral("INSERT INTO MK_DAYMAKE ") +
            QStringLiteral(
                " (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, RPM, THIS_COUNT, WEIGHT, "
                "REAL_KG, IPT_CODE, ") +
            QStringLiteral(" MANAGER, PASS_COM, INS_DATE, INS_SCODE) ") + QStringLiteral("\r\n") +
            QStringLiteral(" VALUES ( '2024/03/05', 'M01', 1") + QStringLiteral(", 'D', '") +
            QStringLiteral("K01-24030501', 'L-77', ") + QStringLiteral("24, 120, 12.4, 12.31, ") + iptPiece +
            QStringLiteral("E001', 'P1', GETDATE(), 'E001')");
        QCOMPARE(RollSave::insertStatement(in).value_or(QString()), expected);
        const auto plan = RollSave::savePlan(in);
        QVERIFY(plan);
        QCOMPARE(plan->writes.size(), 1);
        QCOMPARE(plan->writes[0].sql, expected);
        // The save plan is a single insert that must touch exactly one row.
        QCOMPARE(plan->writes[0].minRows, 1);
        QCOMPARE(plan->writes[0].maxRows, 1);
    }

    // Quoted values cannot end their literal; numbers that are not numbers fail before any SQL.
    void outsideTextNeverBecomesStatement_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("built");
        // built says whether the statement and the plan exist; the two must agree for every row.
        QTest::newRow("empty counter") << "count"
                                       << "" << false;
        QTest::newRow("counter with a comma") << "count"
                                              << "1, 2" << false;
        QTest::newRow("counter with statement text") << "count"
                                                     << "1); DELETE FROM MK_DAYMAKE; --" << false;
        // 12. is accepted as a count, while a comma, an empty count or statement text is refused.
        QTest::newRow("counter with a dot") << "count"
                                            << "12." << true;
        QTest::newRow("rpm not a number") << "rpm"
                                          << "2x4" << false;
        QTest::newRow("empty rpm") << "rpm"
                                   << "" << false;
        QTest::newRow("order serial not a number") << "serl"
                                                   << "1 OR 1=1" << false;
        // A doubled dot makes the caption unreadable, so the weight alone refuses the insert even
        // though checkEntry is not called.
        QTest::newRow("weight not a number") << "weight"
                                             << "12..3kg" << false;
    }
    void outsideTextNeverBecomesStatement()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, built);
        RollSave::Inputs in = ordinaryRoll();
        // The field column picks which Inputs member gets the bad value; every other member keeps
        // ordinaryRoll's value, so any refusal comes from that field alone.
        if (field == QLatin1String("count"))
            in.rollCount = value;
        else if (field == QLatin1String("rpm"))
            in.rpm = value;
        else if (field == QLatin1String("serl"))
            in.ordSerl = value;
        else
            in.weightCaption = value;
        QCOMPARE(RollSave::insertStatement(in).has_value(), built);
        QCOMPARE(RollSave::savePlan(in).has_value(), built);
    }

    void quotesAreDoubled()
    {
        RollSave::Inputs in = ordinaryRoll();
        in.lotNo = QStringLiteral("L'7");
        in.passCom = QStringLiteral("O'Hara");
        in.workerCode = QStringLiteral("E'1");
        const QString sql = RollSave::insertStatement(in).value_or(QString());
        // The lot, PASS_COM and worker each have every single quote doubled, so a quoted value
        // cannot end its literal early.
        QVERIFY2(sql.contains(QStringLiteral("'L''7', 24, 120")), qPrintable(sql));
        QVERIFY2(sql.endsWith(QStringLiteral("'E''1', 'O''Hara', GETDATE(), 'E''1')")), qPrintable(sql));
    }

    void savedRollValues()
    {
        RollSave::Inputs in = ordinaryRoll();
        // Customer 0002 with a 20.0 caption gives a recorded WEIGHT of 20.1 and a REAL_KG of 20.
        in.comCode = QStringLiteral("0002");
        in.weightCaption = QStringLiteral("20.0kg");
        const CurrentRoll r = RollSave::savedRoll(in);
        QCOMPARE(r.JOB_DATE, QStringLiteral("2024/03/05"));
        // ORDER_DATE is filled from the same trimmed job date.
        QCOMPARE(r.ORDER_DATE, QStringLiteral("2024/03/05"));
        QCOMPARE(r.MACH_CODE, QStringLiteral("M01"));
        QCOMPARE(r.ORD_SERL, QStringLiteral("1"));
        QCOMPARE(r.DAY_GUBUN, QStringLiteral("D"));
        QCOMPARE(r.LOT_NO, QStringLiteral("L-77"));
        QCOMPARE(r.PASS_COM, QStringLiteral("P1"));
        QCOMPARE(r.WEIGHT, QStringLiteral("20.1"));
        QCOMPARE(r.REAL_KG, QStringLiteral("20"));
        QCOMPARE(r.WS_NAME, QStringLiteral("Jersey 30s"));
        QCOMPARE(r.ROLL_NUM, QStringLiteral("K01-24030501"));
        QCOMPARE(r.STYLE_NO, QStringLiteral("ST-100"));
        QCOMPARE(r.SNAME, QStringLiteral("Alpha"));
        QCOMPARE(r.GUBUN_NAME, QStringLiteral("Navy"));
    }
};

QTEST_GUILESS_MAIN(TstRollSave)
#include "tst_roll_save.moc"
