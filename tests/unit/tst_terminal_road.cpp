// The terminal without a screen on the real embedded database: the whole road of a roll from the
// department to the order close, its messages answered from a table.

#include "DbTestFixture.h"
#include "ExpectedTexts.h"
#include "RollSeed.h"
#include "core/devices/LabelComponent.h"
#include "core/rolls/LotList.h"
#include "core/state/OperatorDialog.h"
#include "core/terminal/Terminal.h"
#include "core/workers/WorkerList.h"
#include "db/DbSession.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {
// Two CRLF pairs separate the Korean and English halves of each two-language message.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
// The refusal of a save without a lot; the trailing blanks are part of the text, since QCOMPARE
// checks it exactly.
const QString kNoLot =
    QStringLiteral("LOT NO를 입력하여 주십시오.     ") + kCrLf2 + QStringLiteral("Enter the LOT NO.     ");
const QString kReprintQuestion = QStringLiteral("이 롤의 라벨을 다시 인쇄하시겠습니까?     ") + kCrLf2 +
                                 QStringLiteral("Do you want to print this roll's label again?     ");
// Only the start of the missing-printer message, matched with startsWith.
const QString kNoPrinterStart = QStringLiteral("설치된 프린터가 없습니다.");
// An address that may close orders.
const QString kBoardAddress = QStringLiteral("192.168.0.21");
// The terminal's own clock when it prints a label again.
const QDateTime kReprintTime(QDate(2024, 3, 7), QTime(10, 30), QTimeZone(7 * 3600));

// Records what the terminal tells and asks; a question is answered from the table (yes when it
// is not in it).
class TableDialog : public OperatorDialog
{
public:
    // Keyed by the full question text; a question not listed is answered yes.
    QMap<QString, bool> answers;
    // Every message as "title|text", in order, so tests read the latest one with last().
    QStringList told;

    void tell(const QString& text, const QString& title, Icon) override { told << title + u'|' + text; }
    bool ask(const QString& text, const QString& title, Icon) override
    {
        told << title + u'|' + text;
        return answers.value(text, true);
    }
};

// Keeps the items of every finished label, or fails as a missing printer does.
class KeptLabel : public LabelComponent
{
public:
    bool printerMissing = false;
    QList<LabelItems> finished;

    void setItems(const LabelItems& items) override { m_items = items; }
    // Throws the no-printer error when asked to; otherwise it prints nothing, and only finish
    // records the items.
    void print() override
    {
        if (printerMissing) {
            throw LabelPrintError(LabelPrintError::NoPrinter, "no printer");
        }
    }
    // Stores the items set last; with printerMissing, the reprint test expects no entry here.
    void finish() override { finished.append(m_items); }

private:
    LabelItems m_items;
};

// The same "title|text" form that TableDialog records, for comparing with told.
QString line(const QString& title, const QString& text)
{
    return title + u'|' + text;
}
} // namespace

class TstTerminalRoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wholeRoad();
    void saveRefusals_data();
    void saveRefusals();
    void refusedListShowsTheServerMessage();
    void reprintOfAListedRoll_data();
    void reprintOfAListedRoll();
    void reportOfTheListedShift();

private:
    // Rows are joined by '/', and each row's columns appear joined by '|' in the expected strings.
    QString value(const QString& sql) { return RollSeed::rows(*m_db, sql).join(u'/'); }
    // Department 1, machine 1, its order taken (its question answered yes) with the roll number.
    void takeOrder(const QString& rollNo = QStringLiteral("K-01-24030701"));
    // The lot panel's first lot of the order, as it would list it.
    void chooseFirstLot(int index);
    // The shift's list, the roll numbered rollNo chosen for correction.
    void chooseListed(const QString& rollNo);
    void typeCounter(const QString& digits);

    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<TableDialog> m_dialog;
    std::unique_ptr<KeptLabel> m_label;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Terminal> m_terminal;
};

void TstTerminalRoad::init()
{
    // QtTest calls init before every test function, so each one gets a fresh database, dialog,
    // label, data directory and terminal.
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // The clock is pinned to the seeded rolls' day, 2024/03/07.
    QVERIFY(m_db->pinClock(QDateTime(QDate(2024, 3, 7), QTime(10, 0))));
    QVERIFY(RollSeed::savableOrder(*m_db, 3));
    // A roll of another number on the same machine and shift: a write that reaches it is wrong.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/07"), QStringLiteral("D"), 1,
                           QStringLiteral("K-01-24030700"), QStringLiteral("L09"), 20));
    m_dialog = std::make_unique<TableDialog>();
    DeploymentSettings settings;
    // A path that does not exist, so no scale answers; tests feed readings through scaleReading.
    settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
    settings.localAddress = kBoardAddress;
    m_label = std::make_unique<KeptLabel>();
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    // The lambda is the terminal's own clock; reprints are logged in the temporary directory, so
    // each test starts with no log.
    m_terminal = std::make_unique<Terminal>(TerminalParts{m_db->connection(), settings, *m_dialog, *m_label,
                                                          [] { return kReprintTime; },
                                                          m_data->filePath(QStringLiteral("reprints.log"))});
    m_terminal->activate();
}

void TstTerminalRoad::cleanup()
{
    // The terminal goes before the fixture whose connection it was built on.
    m_terminal.reset();
    m_db.reset();
}

void TstTerminalRoad::takeOrder(const QString& rollNo)
{
    Terminal& t = *m_terminal;
    t.orders().chooseDepartment(1);
    QCOMPARE(t.orders().departmentCode(), QStringLiteral("01"));
    // chooseDepartment and chooseMachine count from 1, while machines() is a list indexed from 0.
    QCOMPARE(t.orders().machinesInUse(), 2);
    QCOMPARE(t.orders().machines().at(0).name, QStringLiteral("K-01"));
    t.orders().chooseMachine(1);
    QVERIFY(t.panels().isShown(Panel::Board));
    QCOMPARE(t.orders().orders().rowCount(), 1);
    // Taking the order opens roll entry with the roll number the caller expects.
    t.takeOrder(1);
    QVERIFY(t.panels().isShown(Panel::RollEntry));
    QCOMPARE(t.rolls().entry().rollNo, rollNo);
}

void TstTerminalRoad::chooseFirstLot(int index)
{
    Terminal& t = *m_terminal;
    // listed must fire exactly once when the panel opens.
    QSignalSpy listed(&t.rolls().lots(), &LotChoice::listed);
    t.rolls().openLots();
    QVERIFY(t.panels().isShown(Panel::Lots));
    QVERIFY(!t.panels().isShown(Panel::RollEntry));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(t.keypads().target(), KeypadTarget::LotSearch);
    // index counts from 0 in the listing; chooseLot takes the lot number and its pass code.
    const LotList::Lot lot = t.rolls().lots().listing().lots.at(index);
    t.rolls().chooseLot(lot.lotNo, lot.passCom);
    t.rolls().closeLots();
    QVERIFY(t.panels().isShown(Panel::RollEntry));
}

void TstTerminalRoad::typeCounter(const QString& digits)
{
    // Touching the counter clears it, so the typed digits replace any earlier count.
    m_terminal->rolls().touchRollCounter();
    QCOMPARE(m_terminal->rolls().entry().rollCount, QString());
    for (const QChar c : digits) {
        // digitValue turns each character into the numeric pad's key, 0 to 9.
        m_terminal->keyPress(KeypadRules::Pad::Numeric, c.digitValue());
    }
    QCOMPARE(m_terminal->rolls().entry().rollCount, digits);
}

void TstTerminalRoad::chooseListed(const QString& rollNo)
{
    Terminal& t = *m_terminal;
    t.orders().chooseMachine(1);
    t.rolls().listShift();
    QVERIFY(t.panels().isShown(Panel::ShiftList));
    int row = 0;
    // Rows count from 1; the last row with the roll number wins, and 0 means none was found.
    for (int r = 1; r <= t.rolls().listed().rolls().size(); ++r) {
        if (t.rolls().listed().roll(r).rollNo == rollNo) {
            row = r;
        }
    }
    QVERIFY2(row > 0, qPrintable(rollNo));
    // Choosing a listed roll puts roll entry into correction mode.
    t.rolls().chooseListedRoll(row);
    QVERIFY(t.rolls().correcting());
    QVERIFY(t.panels().isShown(Panel::RollEntry));
}

void TstTerminalRoad::wholeRoad()
{
    Terminal& t = *m_terminal;
    QSignalSpy labels(&t.rolls(), &RollDesk::labelDue);
    takeOrder();
    chooseFirstLot(0);
    QCOMPARE(t.rolls().entry().lotNo, QStringLiteral("L01"));
    // The order row takes the chosen lot as well as the entry.
    QCOMPARE(t.orders().orders().at(1).lotNo, QStringLiteral("L01"));

    QSignalSpy workersListed(&t.rolls().workers(), &WorkerChoice::listed);
    t.rolls().openWorkers();
    QVERIFY(t.panels().isShown(Panel::Workers));
    QCOMPARE(workersListed.size(), 1);
    // Department 01 lists its own team, whose button hides.
    QCOMPARE(t.rolls().workers().hiddenTeam(), 1);
    // The second listed worker; its code shows up as INS_SCODE E002 in the saved row.
    const WorkerList::Worker lee = t.rolls().workers().listing().workers.at(1);
    t.rolls().chooseWorker(lee.code.trimmed(), lee.display);
    t.rolls().closeWorkers();
    QVERIFY(!t.panels().isShown(Panel::Workers));

    t.rolls().scaleReading(QStringLiteral("12.31"));
    // The reading text is parsed to a float weight.
    QCOMPARE(t.rolls().entry().weight, std::optional<float>(12.31f));
    typeCounter(QStringLiteral("130"));
    t.rolls().save();
    QCOMPARE(labels.size(), 1);
    QVERIFY(t.panels().isShown(Panel::Home));
    // Recorded up to the next tenth; the scale's own figure kept beside it.
    QCOMPARE(value("SELECT LOT_NO, PASS_COM, THIS_COUNT, WEIGHT, REAL_KG, INS_SCODE, RPM FROM MK_DAYMAKE "
                   "WHERE ROLL_NUM = 'K-01-24030701'"),
             QStringLiteral("L01|P1|130|12.4|12.31|E002|25"));
    QCOMPARE(t.rolls().record().WEIGHT, QStringLiteral("12.4"));
    QCOMPARE(t.rolls().record().CHIM_SU, QStringLiteral("2400"));
    // After a save the entry's weight text resets to 0.0, so the next roll needs a new reading.
    QCOMPARE(t.rolls().entry().weightText, QStringLiteral("0.0"));

    // The next roll of the order cannot take the saved roll's weight.
    takeOrder(QStringLiteral("K-01-24030702"));
    t.rolls().save();
    QCOMPARE(m_dialog->told.last(), line(QStringLiteral("Save"), Expected::kBadWeight));
    // Two rows: the seeded roll and the one just saved.
    QCOMPARE(value("SELECT COUNT(*) FROM MK_DAYMAKE"), QStringLiteral("2"));
    t.rolls().cancelEntry();

    // Correction: the listed roll alone changes.
    chooseListed(QStringLiteral("K-01-24030701"));
    // Correction loads the saved weight into the entry.
    QCOMPARE(t.rolls().entry().weightText, QStringLiteral("12.4"));
    // Index 1 picks the order's second lot, L02.
    chooseFirstLot(1);
    typeCounter(QStringLiteral("140"));
    t.rolls().correct();
    QCOMPARE(m_dialog->told.last(), line(QStringLiteral("Update"), Expected::kUpdateDone));
    // The seeded roll keeps its lot L09, its count and its weight; only the corrected roll has L02
    // and 140.
    QCOMPARE(value("SELECT ROLL_NUM, LOT_NO, THIS_COUNT, WEIGHT FROM MK_DAYMAKE ORDER BY ROLL_NUM"),
             QStringLiteral("K-01-24030700|L09|100|20/K-01-24030701|L02|140|12.4"));
    QCOMPARE(t.rolls().record().MACH_CODE, QStringLiteral("M01"));
    QVERIFY(t.panels().isShown(Panel::Home));

    // Deletion: the listed roll alone goes.
    chooseListed(QStringLiteral("K-01-24030701"));
    t.rolls().remove();
    QCOMPARE(m_dialog->told.last(), line(QStringLiteral("Delete"), Expected::kDeleteDone));
    QCOMPARE(value("SELECT ROLL_NUM FROM MK_DAYMAKE"), QStringLiteral("K-01-24030700"));

    // The order closed: the machine has nothing left for the shift.
    t.orders().chooseMachine(1);
    // With no answer in the table, the close question is answered yes, and then the terminal tells
    // that nothing is scheduled.
    t.orders().closeOrder(1);
    QCOMPARE(value("SELECT HIDE_YN FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M01'"), QStringLiteral("Y"));
    QVERIFY(m_dialog->told.at(m_dialog->told.size() - 2).endsWith(Expected::kCloseQuestion));
    QVERIFY(m_dialog->told.last().endsWith(Expected::kNoSchedule));
}

void TstTerminalRoad::saveRefusals_data()
{
    QTest::addColumn<bool>("withLot");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("message");
    // Without a lot, the lot message comes even though 12.0 kg is a weight in range.
    QTest::newRow("no lot") << false << "12.0" << kNoLot;
    // 0.9 and 40.1 lie just outside the accepted 1 to 40 kg; 1e1 is refused even though it reads
    // as 10.
    QTest::newRow("below 1 kg") << true << "0.9" << Expected::kBadWeight;
    QTest::newRow("above 40 kg") << true << "40.1" << Expected::kBadWeight;
    QTest::newRow("not a number") << true << "1e1" << Expected::kBadWeight;
}

void TstTerminalRoad::saveRefusals()
{
    QFETCH(bool, withLot);
    QFETCH(QString, reading);
    QFETCH(QString, message);
    Terminal& t = *m_terminal;
    takeOrder();
    if (!withLot) {
        // Empty lot number and pass code clear whatever lot the entry holds after taking the
        // order.
        t.rolls().chooseLot(QString(), QString());
    }
    t.rolls().scaleReading(reading);
    t.rolls().save();
    QCOMPARE(m_dialog->told.last(), line(QStringLiteral("Save"), message));
    QVERIFY(t.panels().isShown(Panel::RollEntry));
    // A refused save stays on roll entry and writes nothing: only the seeded row remains.
    QCOMPARE(value("SELECT COUNT(*) FROM MK_DAYMAKE"), QStringLiteral("1"));
}

void TstTerminalRoad::refusedListShowsTheServerMessage()
{
    Terminal& t = *m_terminal;
    t.orders().chooseDepartment(1);
    t.orders().chooseMachine(1);
    QSignalSpy listed(&t.rolls(), &RollDesk::shiftListed);
    // Dropping TSL15 makes the listing's query fail on the server.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE TSL15")));
    t.rolls().listShift();
    QCOMPARE(listed.size(), 1);
    // The signal carries the result with its status Refused.
    QCOMPARE(listed[0][0].value<ShiftList::Result>().status, ShiftList::Result::Status::Refused);
    QCOMPARE(m_dialog->told.last(), line(QStringLiteral("Server Error"), Expected::kServerError));
    QVERIFY(t.rolls().listed().rolls().isEmpty());
}

void TstTerminalRoad::reprintOfAListedRoll_data()
{
    QTest::addColumn<bool>("printerMissing");
    QTest::newRow("printed and recorded") << false;
    QTest::newRow("no printer: nothing recorded") << true;
}

void TstTerminalRoad::reprintOfAListedRoll()
{
    QFETCH(bool, printerMissing);
    const QString logPath = m_data->filePath(QStringLiteral("reprints.log"));
    // A snapshot of the whole table; a reprint must leave every row as it was.
    const QString rowsBefore = value("SELECT * FROM MK_DAYMAKE");

    Terminal& t = *m_terminal;
    t.orders().chooseDepartment(1);
    // The seeded roll, weighing 20.
    chooseListed(QStringLiteral("K-01-24030700"));
    KeptLabel& label = *m_label;
    label.printerMissing = printerMissing;
    // The reprint question is answered yes by default.
    t.rolls().reprint();

    // Checked with contains, not last, since other messages may follow the question.
    QVERIFY(m_dialog->told.contains(line(QStringLiteral("Reprint"), kReprintQuestion)));
    // The mill's rows are not touched by a reprint.
    QCOMPARE(value("SELECT * FROM MK_DAYMAKE"), rowsBefore);
    if (printerMissing) {
        // The no-printer message has an empty title, hence the leading '|'.
        QVERIFY(m_dialog->told.last().startsWith(u'|' + kNoPrinterStart));
        QVERIFY(label.finished.isEmpty());
        // A failed print writes no log line and leaves roll entry open.
        QVERIFY(!QFile::exists(logPath));
        QVERIFY(t.panels().isShown(Panel::RollEntry));
    } else {
        QCOMPARE(label.finished.size(), 1);
        QCOMPARE(label.finished[0].rollNumber, QStringLiteral("K-01-24030700"));
        QCOMPARE(label.finished[0].weight, QStringLiteral("20"));
        QVERIFY(label.finished[0].mark.startsWith(QStringLiteral("재발행 REPRINT")));
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Two non-empty lines; the second holds the reprint, with the roll number and machine code
        // among its tab-separated fields.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].contains(QStringLiteral("\tK-01-24030700\tM01\t")));
        // The time is the terminal's own clock's.
        QVERIFY(lines[1].startsWith(QStringLiteral("2024-03-07T10:30:00+07:00\t")));
        QVERIFY(t.panels().isShown(Panel::Home));
        // A successful reprint returns home and resets the weight text, as a save does.
        QCOMPARE(t.rolls().entry().weightText, QStringLiteral("0.0"));
    }
}

void TstTerminalRoad::reportOfTheListedShift()
{
    Terminal& t = *m_terminal;
    t.orders().chooseDepartment(1);
    t.orders().chooseMachine(1);
    t.rolls().listShift();
    QCOMPARE(t.rolls().listed().rolls().size(), 1);
    // Building the report must show no message, so the message count is kept to compare
    // afterwards.
    const int toldBefore = int(m_dialog->told.size());
    // The report covers the listed shift: the seeded roll alone, 20 kg, on machine M01.
    const auto report = t.rolls().shiftReport();
    QVERIFY(report.has_value());
    QCOMPARE(report->jobDate, QStringLiteral("2024/03/07"));
    QCOMPARE(report->shiftCode, QStringLiteral("D"));
    QCOMPARE(report->deptCode, QStringLiteral("01"));
    QCOMPARE(report->machines.size(), 1);
    QCOMPARE(report->machines[0].machineCode, QStringLiteral("M01"));
    QCOMPARE(report->totalRolls, 1);
    QCOMPARE(report->totalKg, 20.0);
    QCOMPARE(int(m_dialog->told.size()), toldBefore);
}

QTEST_GUILESS_MAIN(TstTerminalRoad)
#include "tst_terminal_road.moc"
