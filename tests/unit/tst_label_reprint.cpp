// A listed roll's label printed again: the items as the first label had them, the mark, the
// record line, and the order of print and record (a failed print records nothing).

#include "core/devices/LabelComponent.h"
#include "core/rolls/LabelReprint.h"
#include "core/rolls/ReprintLog.h"
#include "core/rolls/ShiftList.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
// A listed row: roll K-01-24030701 of machine M01, day shift of 2024/03/07.
ShiftRoll listed(const QString& weight, const QString& passCom = QStringLiteral("P0"))
{
    // Thirty columns as ShiftList::rollOf reads them. Only those the reprint uses are filled; the
    // rest stay empty. The trailing space in the roll number is trimmed both on the label and in
    // the record.
    QStringList v(30);
    v[0] = QStringLiteral("K-01-24030701 ");
    v[1] = QStringLiteral("D");
    v[2] = QStringLiteral("(Day)");
    v[7] = QStringLiteral("M01");
    v[8] = QStringLiteral("K-01 호기");
    v[9] = QStringLiteral("ST-100");
    v[11] = QStringLiteral("Alpha");
    v[12] = QStringLiteral("Jersey 30s");
    v[14] = QStringLiteral("Navy");
    v[17] = QStringLiteral("2");
    v[19] = QStringLiteral("2024/03/07");
    v[20] = QStringLiteral("L-OLD");
    // The weight comes in as text; itemsAsTheFirstLabel checks how it is formatted.
    v[23] = weight;
    v[24] = QStringLiteral("2400");
    v[29] = passCom;
    return ShiftList::rollOf(v);
}

// Offset UTC+7. The record shows it as +07:00, and the mark shows 14:05 with no seconds.
const QDateTime kAt(QDate(2024, 3, 7), QTime(14, 5, 9), QTimeZone(7 * 3600));

// The label print component replaced: throws what it is told, or keeps the finished label.
class ScriptedLabel : public LabelComponent
{
public:
    // Chooses what print throws: one of the two LabelPrintError kinds, which lead to different
    // statuses, or an exception of another type.
    enum class Fail { None, NoPrinter, Failed, Other };
    Fail fail = Fail::None;
    // One entry per finish call, holding the items last set. It stays empty when print threw,
    // which shows finish is reached only after a good print.
    QList<LabelItems> finished;

    void setItems(const LabelItems& items) override { m_items = items; }
    void print() override
    {
        switch (fail) {
        case Fail::NoPrinter:
            throw LabelPrintError(LabelPrintError::NoPrinter, "No printer is installed.");
        case Fail::Failed:
            throw LabelPrintError(LabelPrintError::Failed, "The label folder cannot be made.");
        case Fail::Other:
            throw std::runtime_error("out of paper");
        case Fail::None:
            break;
        }
    }
    void finish() override { finished.append(m_items); }

private:
    LabelItems m_items;
};

// Standard error of this process while f runs.
template <typename F> QString capturedStderr(F f)
{
    // Flushed first so text buffered before the capture is not counted in it.
    std::fflush(stderr);
    QTemporaryFile sink;
    if (!sink.open()) {
        return QStringLiteral("<no capture>");
    }
    // The original standard error is kept on another descriptor and put back after f, so the
    // test's own output returns to it.
    const int saved = dup(2);
    dup2(sink.handle(), 2);
    f();
    // Flushed again so everything f wrote reaches the file before the descriptor is put back.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Writes through descriptor 2 moved the shared file offset, so reading starts again from the
    // beginning.
    sink.seek(0);
    return QString::fromLocal8Bit(sink.readAll());
}

QString fileText(const QString& path)
{
    QFile f(path);
    // Returns an empty string when the file cannot be opened, as when it was never made.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// Registered so the enums can serve as data columns read with QFETCH.
Q_DECLARE_METATYPE(ScriptedLabel::Fail)
Q_DECLARE_METATYPE(LabelReprint::Outcome::Status)

class TstLabelReprint : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the weight text and the expected label text. 12.399999618530273 rounds to
    // 12.4, 20.0 loses its ".0", and an empty pass company leaves empty brackets in the lot.
    void itemsAsTheFirstLabel_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("passCom");
        QTest::addColumn<QString>("expectedWeight");
        QTest::addColumn<QString>("expectedLot");
        QTest::newRow("as stored") << "12.4"
                                   << "P0"
                                   << "12.4"
                                   << "(P0) L-OLD";
        // A REAL column read back in double shows the single-precision value's tail.
        QTest::newRow("single precision read back") << "12.399999618530273"
                                                    << "P0"
                                                    << "12.4"
                                                    << "(P0) L-OLD";
        QTest::newRow("whole number") << "20.0"
                                      << "P0"
                                      << "20"
                                      << "(P0) L-OLD";
        QTest::newRow("no pass company") << "7.25"
                                         << ""
                                         << "7.25"
                                         << "() L-OLD";
    }
    void itemsAsTheFirstLabel()
    {
        QFETCH(QString, weight);
        QFETCH(QString, passCom);
        QFETCH(QString, expectedWeight);
        QFETCH(QString, expectedLot);
        const LabelItems items = LabelReprint::itemsOf(listed(weight, passCom), kAt);
        // Nine items in label order: job date, trimmed roll number, v[9], v[11], the lot as "(pass
        // company) lot", v[12], v[14], the weight and v[24].
        QCOMPARE(items.inOrder(), (QStringList{"2024/03/07", "K-01-24030701", "ST-100", "Alpha", expectedLot,
                                               "Jersey 30s", "Navy", expectedWeight, "2400"}));
        // The mark adds the reprint time to the minute, in kAt's own offset.
        QCOMPARE(items.mark, QStringLiteral("재발행 REPRINT 2024/03/07 14:05"));
    }

    // The row is read from the database for the reprint: its lot and supplier go together.
    void lotAndSupplierOfTheSameRow()
    {
        ShiftRoll roll = listed(QStringLiteral("12.4"), QStringLiteral("P9"));
        // The lot is changed after rollOf, so the label lot must come from this roll's lotNo,
        // paired with its own pass company P9.
        roll.lotNo = QStringLiteral("L-NEW");
        QCOMPARE(LabelReprint::itemsOf(roll, kAt).lot, QStringLiteral("(P9) L-NEW"));
    }

    void recordKeepsOneReprintOnOneLine()
    {
        ShiftRoll roll = listed(QStringLiteral("12.4"));
        // A tab or newline inside a field would split the record, so each becomes a space and the
        // record stays one tab-separated line.
        roll.rollNo = QStringLiteral("K-01\t2403\n0701");
        const auto r =
            LabelReprint::recordOf(roll, kAt, QStringLiteral("10.20.30.165"), QStringLiteral("floor-7"));
        QCOMPARE(
            LabelReprint::recordLine(r),
            QStringLiteral("2024-03-07T14:05:09+07:00\t10.20.30.165\tfloor-7\tK-01 2403 0701\tM01\t2024/03/"
                           "07\tD\t2\tL-OLD"));
        // Header and line have the same number of tabs, so they have the same number of columns.
        QCOMPARE(LabelReprint::recordHeader().count(u'\t'), LabelReprint::recordLine(r).count(u'\t'));
    }

    // Each row gives how print fails, whether the record file can be written, the expected status
    // and whether a record line is written.
    void printThenRecord_data()
    {
        QTest::addColumn<ScriptedLabel::Fail>("fail");
        QTest::addColumn<bool>("logWritable");
        QTest::addColumn<LabelReprint::Outcome::Status>("status");
        QTest::addColumn<bool>("recorded");
        using S = LabelReprint::Outcome::Status;
        QTest::newRow("printed and recorded") << ScriptedLabel::Fail::None << true << S::Printed << true;
        QTest::newRow("no printer: nothing recorded")
            << ScriptedLabel::Fail::NoPrinter << true << S::NoPrinter << false;
        QTest::newRow("label failed: nothing recorded")
            << ScriptedLabel::Fail::Failed << true << S::NotPrinted << false;
        QTest::newRow("other error: nothing recorded")
            << ScriptedLabel::Fail::Other << true << S::NotPrinted << false;
        // The only row where printing succeeds and recording fails.
        QTest::newRow("printed, record file not writable")
            << ScriptedLabel::Fail::None << false << S::NotRecorded << false;
    }
    void printThenRecord()
    {
        QFETCH(ScriptedLabel::Fail, fail);
        QFETCH(bool, logWritable);
        QFETCH(LabelReprint::Outcome::Status, status);
        QFETCH(bool, recorded);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder that cannot be made: its parent is a file.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The state folder does not exist yet, so the writable row also checks that the log makes
        // its folder.
        const QString path = logWritable ? dir.filePath(QStringLiteral("state/reprints.log"))
                                         : dir.filePath(QStringLiteral("blocker/reprints.log"));
        ReprintLog log(path);
        ScriptedLabel label;
        label.fail = fail;
        const ShiftRoll roll = listed(QStringLiteral("12.4"));
        const auto record =
            LabelReprint::recordOf(roll, kAt, QStringLiteral("10.20.30.165"), QStringLiteral("t7"));
        LabelReprint::Outcome outcome;
        // Run under capture so the journal line written to standard error can be checked.
        const QString err = capturedStderr(
            [&] { outcome = LabelReprint::run(label, LabelReprint::itemsOf(roll, kAt), record, log); });

        QCOMPARE(outcome.status, status);
        // finish runs once after a good print and never after a print that threw.
        QCOMPARE(label.finished.size(), fail == ScriptedLabel::Fail::None ? 1 : 0);
        const QString journal = QStringLiteral(
            "knitterm: label reprinted: roll K-01-24030701, machine M01, job date 2024/03/07, shift D, "
            "order line 2, lot L-OLD, terminal 10.20.30.165 (t7), at 2024-03-07T14:05:09+07:00");
        // The journal line follows a good print even when writing the record file then fails.
        QCOMPARE(err.contains(journal), fail == ScriptedLabel::Fail::None);
        if (recorded) {
            // A new record file gets the header first, then the one line, each ending in a
            // newline.
            QCOMPARE(fileText(path),
                     QStringLiteral("time\tterminal_address\thost\troll\tmachine\tjob_date\tshift\t"
                                    "order_line\tlot\n"
                                    "2024-03-07T14:05:09+07:00\t10.20.30.165\tt7\tK-01-24030701\tM01\t"
                                    "2024/03/07\tD\t2\tL-OLD\n"));
        } else {
            // A failed print writes nothing, not even the header.
            QVERIFY(!QFileInfo::exists(path));
        }
        if (status == LabelReprint::Outcome::Status::NotRecorded) {
            // The error names the record file first, and standard error says the record was not
            // written.
            QVERIFY2(outcome.error.startsWith(path), qPrintable(outcome.error));
            QVERIFY(err.contains(QStringLiteral("the reprint record was not written")));
        }
    }

    // An existing file keeps its own header and lines. Append adds only the new lines, and the
    // header passed in is not written into a file that already exists.
    void recordFileOnlyGrows()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("reprints.log"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("time\tterminal_address\thost\troll\tmachine\tjob_date\tshift\nearlier line\n");
        earlier.close();
        ReprintLog log(path);
        QString error;
        // Two appends in a row each add exactly one line.
        QVERIFY2(log.append(QStringLiteral("HEADER"), QStringLiteral("second"), &error), qPrintable(error));
        QVERIFY2(log.append(QStringLiteral("HEADER"), QStringLiteral("third"), &error), qPrintable(error));
        QCOMPARE(fileText(path),
                 QStringLiteral("time\tterminal_address\thost\troll\tmachine\tjob_date\tshift\n"
                                "earlier line\nsecond\nthird\n"));
    }
};

QTEST_GUILESS_MAIN(TstLabelReprint)
#include "tst_label_reprint.moc"
