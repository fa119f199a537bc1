/*
 * Tests the label form FRMPRT against a recording label component and against the real
 * LabelPrinter. They check the elapsed-time arithmetic of the wait, the call order setItems,
 * print, finish, the three-second wait after which the form closes itself, and the single message
 * shown for each kind of print failure. init puts MessageBox in test mode, clears its records and
 * refills the shared roll g_roll before every test, so records and roll edits cannot leak between
 * tests. setWaitClock injects the time source, which lets a test start the wait just before
 * midnight or make time advance one second per read.
 */
#include "ExpectedTexts.h"
#include "core/devices/LabelWait.h"
#include "core/state/CurrentRoll.h"
#include "platform/MessageBox.h"
#include "screens/label/FRMPRT.h"
#include "screens/label/LabelPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

// Records what the label form asks of the print component; can fail at print or finish.
class RecordingLabel : public LabelComponent
{
public:
    // Chooses which call throws; Never leaves every call quiet.
    enum FailAt { Never, AtPrint, AtFinish };

    FailAt failAt = Never;
    // Run at the chosen step and set by tests to throw; it must be set whenever failAt is not
    // Never, because calling an empty std::function throws std::bad_function_call.
    std::function<void()> failure;
    // Call names in arrival order; tests compare the whole list to prove the order and that
    // nothing ran after a failing step.
    QStringList calls;
    LabelItems items;

    void setItems(const LabelItems& i) override
    {
        calls << "setItems";
        items = i;
    }
    void print() override
    {
        // The name is recorded before the failure runs, so a throwing step is still the last entry
        // of calls.
        calls << "print";
        if (failAt == AtPrint) {
            failure();
        }
    }
    void finish() override
    {
        calls << "finish";
        if (failAt == AtFinish) {
            failure();
        }
    }
};

// Roll the forms read the label items from; refilled by init before each test.
CurrentRoll g_roll;

void fillRoll()
{
    CurrentRoll& r = g_roll;
    r.ORDER_DATE = QStringLiteral("2024/03/07");
    r.ROLL_NUM = QStringLiteral("K05-24030708");
    r.STYLE_NO = QStringLiteral("ST-2291A");
    r.SNAME = QStringLiteral("한일섬유");
    // Left empty on purpose: the expected lot item is then "() L2403-07", so the parentheses
    // appear even without a pass company.
    r.PASS_COM = QString();
    r.LOT_NO = QStringLiteral("L2403-07");
    r.WS_NAME = QStringLiteral("면 싱글저지");
    r.GUBUN_NAME = QStringLiteral("무지");
    r.WEIGHT = QStringLiteral("20");
    r.CHIM_SU = QStringLiteral("2640");
}

// 23:59:59 as milliseconds since midnight: (82800 + 3540 + 59) * 1000 = 86,399,000, one second
// before the day wraps.
constexpr qint64 kMs2359_59 = (23 * 3600 + 59 * 60 + 59) * 1000LL;

} // namespace

class TstLabelForm : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Test mode makes MessageBox keep records that records() and takeRecords() read back.
        MessageBox::setTestMode(true);
        MessageBox::clear();
        fillRoll();
    }

    void waitArithmetic_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("over");
        // Across midnight the elapsed time is 1,000 ms to midnight plus the time after it: 1,000 +
        // 1,999 = 2,999, still under three seconds, while 1,000 + 2,000 = 3,000 is over.
        QTest::newRow("23:59:59 to 00:00:01.999") << kMs2359_59 << qint64(1999) << qint64(2999) << false;
        QTest::newRow("23:59:59 to 00:00:02") << kMs2359_59 << qint64(2000) << qint64(3000) << true;
        QTest::newRow("23:59:59 to 23:59:59.5") << kMs2359_59 << kMs2359_59 + 500 << qint64(500) << false;
        QTest::newRow("10:00:00 to 10:00:02.999")
            << qint64(36000000) << qint64(36002999) << qint64(2999) << false;
        QTest::newRow("10:00:00 to 10:00:03") << qint64(36000000) << qint64(36003000) << qint64(3000) << true;
        // Values past a day of milliseconds are plain differences: 90,000,003,000 − 90,000,000,000
        // = 3,000.
        QTest::newRow("monotonic past a day of uptime")
            << qint64(90000000000) << qint64(90000003000) << qint64(3000) << true;
    }

    void waitArithmetic()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, now);
        QFETCH(qint64, elapsed);
        QFETCH(bool, over);
        QCOMPARE(LabelWait::elapsedMs(start, now), elapsed);
        // The limit is three seconds and is reached exactly at 3,000 ms, so the boundary counts as
        // over.
        QCOMPARE(LabelWait::isOver(start, now, 3), over);
    }

    // A save at 23:59:59: the form prints, lets events run for three seconds across midnight and
    // closes itself.
    void printsWaitsAcrossMidnightAndCloses()
    {
        RecordingLabel label;
        FRMPRT form(g_roll, label);
        QElapsedTimer real;
        real.start();
        // Real elapsed time shifted to start at 23:59:59 and wrapped by kDayMs, so after one real
        // second the form's clock reads 0 and the wait must span the wrap.
        form.setWaitClock([&real] { return (kMs2359_59 + real.elapsed()) % LabelWait::kDayMs; });

        int ticks = 0;
        QTimer tick;
        // A 500 ms timer; at least five ticks over three seconds shows the event loop kept running
        // during the wait.
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(500);

        const int result = form.exec();
        const qint64 took = real.elapsed();
        QCOMPARE(result, int(QDialog::Accepted));
        // A wait that ended early or kept going past the wrap would fall outside 3,000 to 4,500
        // ms.
        QVERIFY2(took >= 3000 && took < 4500, qPrintable(QString::number(took)));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(!form.isVisible());

        QCOMPARE(label.calls, (QStringList{"setItems", "print", "finish"}));
        QCOMPARE(label.items.inOrder(), (QStringList{"2024/03/07", "K05-24030708", "ST-2291A", "한일섬유",
                                                     "() L2403-07", "면 싱글저지", "무지", "20", "2640"}));
        QVERIFY(MessageBox::records().isEmpty());
    }

    void printFailuresAreShownOnceAndTheFormStillCloses_data()
    {
        QTest::addColumn<int>("failAt");
        // Column read by the failure lambda.
        QTest::addColumn<int>("kind"); // -1: not a LabelPrintError
        QTest::addColumn<bool>("noPrinter");
        QTest::newRow("no printer at print")
            << int(RecordingLabel::AtPrint) << int(LabelPrintError::NoPrinter) << true;
        QTest::newRow("job fails at finish")
            << int(RecordingLabel::AtFinish) << int(LabelPrintError::Failed) << false;
        QTest::newRow("other error at print") << int(RecordingLabel::AtPrint) << -1 << false;
    }

    void printFailuresAreShownOnceAndTheFormStillCloses()
    {
        QFETCH(int, failAt);
        QFETCH(int, kind);
        QFETCH(bool, noPrinter);

        RecordingLabel label;
        label.failAt = RecordingLabel::FailAt(failAt);
        // Throws a LabelPrintError of the row's kind, or a plain std::runtime_error when kind is
        // -1; both carry "paper jam".
        label.failure = [kind] {
            if (kind < 0) {
                throw std::runtime_error("paper jam");
            }
            throw LabelPrintError(LabelPrintError::Kind(kind), "paper jam");
        };
        FRMPRT form(g_roll, label);
        QElapsedTimer real;
        real.start();
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        // Even after a failure the form waits the full three seconds and still returns Accepted.
        QVERIFY2(real.elapsed() >= 3000, qPrintable(QString::number(real.elapsed())));

        const auto records = MessageBox::takeRecords();
        QCOMPARE(records.size(), 1);
        // No printer gives a fixed text without the error text, the default title and no icon;
        // every other failure gets the exclamation icon and ends with the error's own text.
        if (noPrinter) {
            QCOMPARE(records[0].text,
                     QStringLiteral("설치된 프린터가 없습니다.\r\n프린터를 설치한 후 시도해주십시오.\r\n\r\n"
                                    "롤은 저장되었습니다.\r\n\r\nThe roll is saved."));
            QCOMPARE(records[0].title, Expected::kDefaultTitle);
            QCOMPARE(records[0].icon, MessageBox::NoIcon);
        } else {
            QVERIFY(records[0].text.startsWith(
                QStringLiteral("라벨을 인쇄하지 못했습니다. 롤은 저장되었습니다.\r\n\r\n"
                               "The label was not printed. The roll is saved.")));
            QVERIFY(records[0].text.endsWith(QStringLiteral("paper jam")));
            QCOMPARE(records[0].icon, MessageBox::Exclamation);
        }
        QCOMPARE(records[0].buttons, MessageBox::Ok);
        // Nothing after the failing step is called.
        QCOMPARE(label.calls.last(),
                 failAt == RecordingLabel::AtPrint ? QStringLiteral("print") : QStringLiteral("finish"));
    }

    // A form kept for the next roll prints, waits and closes again on every showing.
    void keptFormPrintsEveryTime()
    {
        RecordingLabel label;
        FRMPRT form(g_roll, label);
        // A clock that runs a second per look keeps the two waits short.
        qint64 now = 0;
        // Each read adds 1,000 ms, so a few reads pass the three-second limit without real
        // waiting.
        form.setWaitClock([&now] { return now += 1000; });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        // The second exec repeats all three calls, so the items are loaded and printed again on
        // every showing.
        QCOMPARE(label.calls, (QStringList{"setItems", "print", "finish", "setItems", "print", "finish"}));
    }

    // The real component with a printer that is not there: the operator is told once per label.
    void realPrinterMissingIsToldOncePerLabel()
    {
        // Printer name, PDF folder, and label width and height in millimetres, as in the
        // LabelPrinter tests.
        LabelPrinter printer({QStringLiteral("knitterm-no-such-printer"), QString(), 100.0, 70.0});
        // Two forms in a row each give exactly one message, so a missing printer is reported again
        // for the next label.
        for (int i = 0; i < 2; ++i) {
            FRMPRT form(g_roll, printer);
            QCOMPARE(form.exec(), int(QDialog::Accepted));
            const auto records = MessageBox::takeRecords();
            QCOMPARE(records.size(), 1);
            QCOMPARE(records[0].text,
                     QStringLiteral("설치된 프린터가 없습니다.\r\n프린터를 설치한 후 시도해주십시오.\r\n\r\n"
                                    "롤은 저장되었습니다.\r\n\r\nThe roll is saved."));
        }
    }
};

QTEST_MAIN(TstLabelForm)
#include "tst_labelform.moc"
