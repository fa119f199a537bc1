// Scans routed to the terminal's actions on the real embedded database: what each panel takes,
// a roll saved after scans, and every scan that is not taken, which changes nothing.

#include "DbTestFixture.h"
#include "ExpectedTexts.h"
#include "RollSeed.h"
#include "core/devices/LabelComponent.h"
#include "core/scan/DialogWatch.h"
#include "core/scan/ScanDesk.h"
#include "core/terminal/Terminal.h"

#include <QtTest>
#include <functional>

namespace {
// Message texts the desk must show under the title "Scan". Each holds the Korean text, a blank
// line and the English text, with %1 replaced by the scanned text as it is displayed.
const QString kScanTitle = QStringLiteral("Scan");
const QString kNotHere = QStringLiteral("스캔 %1: 이 화면에서는 바코드를 받지 않습니다.\r\n\r\n"
                                        "Scanned %1: this screen takes no scan.");
const QString kUnreadable =
    QStringLiteral("스캔 %1: 이 단말기가 읽는 코드가 아닙니다 (길이 또는 문자).\r\n\r\n"
                   "Scanned %1: not a code this terminal reads (length or characters).");
const QString kNoMachine = QStringLiteral("스캔 %1: 사용 중인 기계에 이 코드가 없습니다.\r\n\r\n"
                                          "Scanned %1: no machine in use has this code.");
// Workers seeded in init for team 3012 must be refused with this message.
const QString kNoLotOrWorker =
    QStringLiteral("스캔 %1: 이 오더의 LOT도 3011 팀의 작업자도 아닙니다.\r\n\r\n"
                   "Scanned %1: neither a lot of this order nor a worker of team 3011.");
const QString kNotListed = QStringLiteral("스캔 %1: 이 생산 목록에 없는 롤 번호입니다.\r\n\r\n"
                                          "Scanned %1: no roll of this list has this number.");

// Records what the terminal tells and asks (every question answered yes); while a message is
// shown it runs what the test put there, as a scan arriving meanwhile would.
// The scan desk prints nothing.
class NoLabels : public LabelComponent
{
public:
    // All three label calls do nothing, so saves run without printing.
    void setItems(const LabelItems&) override {}
    void print() override {}
    void finish() override {}
};

class TableDialog : public OperatorDialog
{
public:
    QStringList told;
    // Set by a test to run once, inside the next tell or ask.
    std::function<void()> whileShown;

    void tell(const QString& text, const QString& title, Icon) override { shown(title + u'|' + text); }
    bool ask(const QString& text, const QString& title, Icon) override
    {
        shown(title + u'|' + text);
        return true;
    }

private:
    void shown(const QString& line)
    {
        told << line;
        // std::exchange empties whileShown before running it. A message told from inside run, such
        // as the refusal of a scan made there, is then recorded without running the same action
        // again.
        if (auto run = std::exchange(whileShown, nullptr)) {
            run();
        }
    }
};

using Outcome = ScanDesk::Outcome;
} // namespace

class TstScanDesk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void machineFromHomeOrBoard_data();
    void machineFromHomeOrBoard();
    void lotAndWorkerOfANewRoll();
    void lotAndWorkerOfACorrection();
    void listedRoll();
    void rollSavedAfterScans();
    void refusals_data();
    void refusals();
    void whileAMessageIsOpen();
    void duringASave();
    void framing();

private:
    // Where values go through int in the data tables and come back as Where(...).
    enum class Where { Home, Board, Entry, Correction, List, LotPanel, WorkerPanel, Exit };
    void goTo(Where where);
    void takeOrder();
    void weighAndCount();
    // What a scan must not change: panels, choices, the roll in entry and the rows behind it.
    QString snapshot() const;
    // The query's rows are joined by '/', and the columns of a row come back joined by '|', as the
    // expectations show; one row of two columns reads "L03|P3".
    QString value(const QString& sql) { return RollSeed::rows(*m_db, sql).join(u'/'); }

    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<TableDialog> m_dialog;
    std::unique_ptr<DialogWatch> m_watch;
    NoLabels m_labels;
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<ScanDesk> m_desk;
};

void TstScanDesk::init()
{
    // Each test function gets a fresh database, so one test's saves and corrections never reach
    // the next.
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // The pinned clock fixes which day and shift are current. The day-shift roll seeded below is
    // then listed, and the night-shift roll of the day before is not.
    QVERIFY(m_db->pinClock(QDateTime(QDate(2024, 3, 7), QTime(10, 0))));
    QVERIFY(RollSeed::savableOrder(*m_db, 3));
    // A listed roll of the day shift, one of the night shift, a lot of another order and the
    // workers of another team.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/07"), QStringLiteral("D"), 1,
                           QStringLiteral("K-01-24030700"), QStringLiteral("L01"), 20));
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/06"), QStringLiteral("N"), 1,
                           QStringLiteral("K-01-24030699"), QStringLiteral("L01"), 18));
    // LX9 belongs to another order, PO-X, so the "lot of another order" refusals find a real row.
    QVERIFY(m_db->exec(
        QStringLiteral("INSERT INTO KT_LOT_PASS (COM_CODE, PO_NO, WS_SERL, NAME_NO, LOT_NO, PASS_COM, "
                       "PASS_DATE) VALUES ('C001', 'PO-X', 1, 2, 'LX9', 'P9', '2024/01/01')")));
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 2));
    m_dialog = std::make_unique<TableDialog>();
    m_watch = std::make_unique<DialogWatch>(*m_dialog);
    DeploymentSettings settings;
    // A device path that does not exist keeps the terminal from reading a scale; weights are
    // handed in through scaleReading instead.
    settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
    // The terminal reports through the watch rather than the dialog itself, so the watch knows
    // while a message is open. The desk is given the same watch, and the tests show it ignoring
    // scans then.
    m_terminal = std::make_unique<Terminal>(TerminalParts{m_db->connection(), settings, *m_watch, m_labels});
    m_terminal->activate();
    m_desk = std::make_unique<ScanDesk>(*m_terminal, *m_watch);
}

void TstScanDesk::cleanup()
{
    // The desk holds the terminal and the watch, and the terminal holds the connection, the watch
    // and m_labels, so they are reset from the desk down.
    m_desk.reset();
    m_terminal.reset();
    m_watch.reset();
    m_db.reset();
}

void TstScanDesk::takeOrder()
{
    Terminal& t = *m_terminal;
    // Department 1, machine 1 and order row 1 are the seeded savable order; taking it opens the
    // roll entry.
    t.orders().chooseDepartment(1);
    t.orders().chooseMachine(1);
    t.takeOrder(1);
    QVERIFY(t.panels().isShown(Panel::RollEntry));
}

// Brings the terminal to one screen and asserts it is shown. It then clears the recorded messages,
// so a test sees only what its own scan causes.
void TstScanDesk::goTo(Where where)
{
    Terminal& t = *m_terminal;
    switch (where) {
    case Where::Home:
        break;
    case Where::Board:
        t.orders().chooseDepartment(1);
        t.orders().chooseMachine(1);
        QVERIFY(t.panels().isShown(Panel::Board));
        break;
    case Where::Entry:
        takeOrder();
        break;
    case Where::Correction:
    case Where::List:
        t.orders().chooseDepartment(1);
        t.orders().chooseMachine(1);
        // Listing the shift finds exactly one roll, the day-shift one; choosing it puts the entry
        // into correction.
        t.rolls().listShift();
        QCOMPARE(t.rolls().listed().rolls().size(), 1);
        if (where == Where::Correction) {
            t.rolls().chooseListedRoll(1);
            QVERIFY(t.rolls().correcting());
        }
        break;
    case Where::LotPanel:
        takeOrder();
        t.rolls().openLots();
        QVERIFY(t.panels().isShown(Panel::Lots));
        break;
    case Where::WorkerPanel:
        takeOrder();
        t.rolls().openWorkers();
        QVERIFY(t.panels().isShown(Panel::Workers));
        break;
    case Where::Exit:
        t.toggleExitPanel();
        QVERIFY(t.panels().isShown(Panel::Exit));
        break;
    }
    m_dialog->told.clear();
}

void TstScanDesk::weighAndCount()
{
    // A 15.00 reading and a roll count of 120 typed on the numeric pad give a roll the save
    // accepts. Without the weight, the save refuses with the bad-weight message, as
    // whileAMessageIsOpen shows.
    m_terminal->rolls().scaleReading(QStringLiteral("15.00"));
    m_terminal->rolls().touchRollCounter();
    for (int digit : {1, 2, 0}) {
        m_terminal->keyPress(KeypadRules::Pad::Numeric, digit);
    }
    QCOMPARE(m_terminal->rolls().entry().rollCount, QStringLiteral("120"));
}

QString TstScanDesk::snapshot() const
{
    const Terminal& t = *m_terminal;
    QStringList s;
    // One 0 or 1 per panel in kAllPanels order, followed by both desks' choices and the entry's
    // lot, pass code and worker.
    for (Panel p : kAllPanels) {
        s << QString::number(int(t.panels().isShown(p)));
    }
    const OrderDesk& orders = t.orders();
    const RollDesk& rolls = t.rolls();
    s << orders.departmentCode() << QString::number(orders.chosenDepartment())
      << QString::number(orders.machineIndex()) << QString::number(orders.takenRow())
      << QString::number(rolls.editRow()) << QString::number(int(rolls.correcting())) << rolls.entry().lotNo
      << rolls.entry().passCom << rolls.entry().worker;
    // takenOrder is read only when takenRow falls within 1..rowCount, so screens without a taken
    // order still give a snapshot.
    if (orders.takenRow() >= 1 && orders.takenRow() <= orders.orders().rowCount()) {
        s << orders.takenOrder().lotNo << orders.takenOrder().workerCode;
    }
    // Every listed roll's cells are included, so a change to any listed row shows in the text.
    for (const ShiftRoll& r : t.rolls().listed().rolls()) {
        s << ShiftList::cellsOf(r).join(u',');
    }
    return s.join(u'|');
}

void TstScanDesk::machineFromHomeOrBoard_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("department");
    QTest::addColumn<int>("machine");
    // M02 is the second machine of department 1, and M03 the first machine of department 2. From
    // the board a scan can also switch department, and departmentCode is the number padded to two
    // digits.
    QTest::newRow("home, department 1") << int(Where::Home) << "M02" << 1 << 2;
    QTest::newRow("home, department 2") << int(Where::Home) << "M03" << 2 << 1;
    QTest::newRow("board of the same department") << int(Where::Board) << "M02" << 1 << 2;
    QTest::newRow("board of another department") << int(Where::Board) << "M03" << 2 << 1;
    // The blanks around the code are trimmed before lookup.
    QTest::newRow("blanks around the code") << int(Where::Home) << " M01 " << 1 << 1;
}

void TstScanDesk::machineFromHomeOrBoard()
{
    QFETCH(int, from);
    QFETCH(QString, code);
    QFETCH(int, department);
    QFETCH(int, machine);
    goTo(Where(from));
    Terminal& t = *m_terminal;
    QCOMPARE(m_desk->scan(code), Outcome::Taken);
    QCOMPARE(t.orders().chosenDepartment(), department);
    QCOMPARE(t.orders().departmentCode(), QStringLiteral("0%1").arg(department));
    QCOMPARE(t.orders().machineIndex(), machine);
    // The scan lights and chooses the machine as its button does, and opens the board.
    QCOMPARE(t.orders().litMachine(), machine);
    QVERIFY(t.panels().isShown(Panel::Board));
    QCOMPARE(t.orders().machines().at(machine - 1).code, code.trimmed());
    // The machine's orders are loaded as its button loads them: M01 has the day's order.
    if (code.trimmed() == QStringLiteral("M01")) {
        QCOMPARE(t.orders().orders().rowCount(), 1);
        QCOMPARE(t.orders().orders().at(1).machCode, QStringLiteral("M01"));
    }
}

void TstScanDesk::lotAndWorkerOfANewRoll()
{
    goTo(Where::Entry);
    Terminal& t = *m_terminal;
    // A lot scan sets the lot and its pass code both on the entry and on order row 1.
    QCOMPARE(m_desk->scan(QStringLiteral("L02")), Outcome::Taken);
    QCOMPARE(t.rolls().entry().lotNo, QStringLiteral("L02"));
    QCOMPARE(t.rolls().entry().passCom, QStringLiteral("P2"));
    QCOMPARE(t.orders().orders().at(1).lotNo, QStringLiteral("L02"));
    QCOMPARE(t.orders().orders().at(1).passCom, QStringLiteral("P2"));
    QCOMPARE(m_desk->scan(QStringLiteral("E002")), Outcome::Taken);
    // The worker shows as name, CR LF and the code in parentheses; only the code is stored on the
    // order.
    QCOMPARE(t.rolls().entry().worker, QStringLiteral("Lee\r\n(E002)"));
    QCOMPARE(t.orders().orders().at(1).workerCode, QStringLiteral("E002"));
    // Still on the entry, nothing told, the keypads' target left alone.
    QVERIFY(t.panels().isShown(Panel::RollEntry));
    QVERIFY(!t.panels().isShown(Panel::Lots) && !t.panels().isShown(Panel::Workers));
    QCOMPARE(m_dialog->told, QStringList());
}

void TstScanDesk::lotAndWorkerOfACorrection()
{
    goTo(Where::Correction);
    Terminal& t = *m_terminal;
    QCOMPARE(m_desk->scan(QStringLiteral("L03")), Outcome::Taken);
    QCOMPARE(m_desk->scan(QStringLiteral("E002")), Outcome::Taken);
    QCOMPARE(t.rolls().entry().lotNo, QStringLiteral("L03"));
    // In correction the scans change listed roll 1, and the database changes only when correct()
    // runs.
    QCOMPARE(t.rolls().listed().roll(1).lotNo, QStringLiteral("L03"));
    QCOMPARE(t.rolls().listed().roll(1).passCom, QStringLiteral("P3"));
    QCOMPARE(t.rolls().listed().roll(1).workerCode, QStringLiteral("E002"));
    t.rolls().correct();
    QCOMPARE(value("SELECT LOT_NO, PASS_COM FROM MK_DAYMAKE WHERE ROLL_NUM = 'K-01-24030700'"),
             QStringLiteral("L03|P3"));
}

void TstScanDesk::listedRoll()
{
    goTo(Where::List);
    Terminal& t = *m_terminal;
    // Scanning a listed roll's number opens that roll for correction on the entry, the same as
    // choosing row 1.
    QCOMPARE(m_desk->scan(QStringLiteral("K-01-24030700")), Outcome::Taken);
    QVERIFY(t.rolls().correcting());
    QCOMPARE(t.rolls().editRow(), 1);
    QVERIFY(t.panels().isShown(Panel::RollEntry));
    QCOMPARE(t.rolls().entry().rollNo, QStringLiteral("K-01-24030700"));
}

void TstScanDesk::rollSavedAfterScans()
{
    Terminal& t = *m_terminal;
    // Starting from home, the machine scan loads the machine's orders, so order row 1 can be taken
    // right away.
    QCOMPARE(m_desk->scan(QStringLiteral("M01")), Outcome::Taken);
    t.takeOrder(1);
    QCOMPARE(m_desk->scan(QStringLiteral("L03")), Outcome::Taken);
    QCOMPARE(m_desk->scan(QStringLiteral("E002")), Outcome::Taken);
    weighAndCount();
    t.rolls().save();
    // The saved roll is numbered one after the seeded K-01-24030700, and it carries the scanned
    // lot, its pass code and the worker code.
    QCOMPARE(value("SELECT LOT_NO, PASS_COM, INS_SCODE FROM MK_DAYMAKE WHERE ROLL_NUM = 'K-01-24030701'"),
             QStringLiteral("L03|P3|E002"));
    // The label is printed from the roll record.
    QCOMPARE(t.rolls().record().LOT_NO, QStringLiteral("L03"));
    QCOMPARE(t.rolls().record().PASS_COM, QStringLiteral("P3"));
}

void TstScanDesk::refusals_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("message");

    // On the board a lot code is looked up as a machine and refused as one.
    QTest::newRow("unknown machine") << int(Where::Home) << "M99" << kNoMachine.arg("M99");
    QTest::newRow("a lot on the board") << int(Where::Board) << "L01" << kNoMachine.arg("L01");
    QTest::newRow("unknown code on the entry") << int(Where::Entry) << "ZZZ" << kNoLotOrWorker.arg("ZZZ");
    QTest::newRow("a lot of another order") << int(Where::Entry) << "LX9" << kNoLotOrWorker.arg("LX9");
    QTest::newRow("a worker of another team") << int(Where::Entry) << "T001" << kNoLotOrWorker.arg("T001");
    QTest::newRow("a machine on the entry") << int(Where::Entry) << "M01" << kNoLotOrWorker.arg("M01");
    QTest::newRow("a lot of another order, correction")
        << int(Where::Correction) << "LX9" << kNoLotOrWorker.arg("LX9");
    QTest::newRow("a roll of another shift")
        << int(Where::List) << "K-01-24030699" << kNotListed.arg("K-01-24030699");
    QTest::newRow("unknown roll") << int(Where::List) << "K-01-24030799" << kNotListed.arg("K-01-24030799");
    QTest::newRow("the lot panel is open") << int(Where::LotPanel) << "L02" << kNotHere.arg("L02");
    QTest::newRow("the worker panel is open") << int(Where::WorkerPanel) << "E002" << kNotHere.arg("E002");
    QTest::newRow("the exit panel") << int(Where::Exit) << "M01" << kNotHere.arg("M01");
    // A long text shows as its first 30 characters, "... " and its full length in parentheses.
    QTest::newRow("very long") << int(Where::Entry) << QString(5000, u'L')
                               << kUnreadable.arg(QString(30, u'L') + "... (5000)");
    // Control characters are shown as '?', one per character.
    QTest::newRow("control characters")
        << int(Where::Home) << QStringLiteral("M0\x01\x1b") << kUnreadable.arg("M0??");
    QTest::newRow("blanks only") << int(Where::Entry) << "   " << kUnreadable.arg("   ");
    // Quoted text is handled as a plain code: it is refused and shown unchanged, and the tables
    // checked in refusals stay the same.
    QTest::newRow("quotes") << int(Where::Entry) << "L01' OR '1'='1" << kNoLotOrWorker.arg("L01' OR '1'='1");
    QTest::newRow("quotes, machine") << int(Where::Home) << "M01'; DELETE FROM MK_MACHINE"
                                     << kNoMachine.arg("M01'; DELETE FROM MK_MACHINE");
    // Angle brackets are shown as '?', so the message carries no markup.
    QTest::newRow("markup") << int(Where::List) << "<b>K</b>" << kNotListed.arg("?b?K?/b?");
    // arg replaces only the template's %1, so "%2%1" appears in the message literally.
    QTest::newRow("place markers") << int(Where::Entry) << "%2%1" << kNoLotOrWorker.arg("%2%1");
}

void TstScanDesk::refusals()
{
    QFETCH(int, where);
    QFETCH(QString, read);
    QFETCH(QString, message);
    goTo(Where(where));
    // The snapshot, the machine count and every saved roll's number, lot and worker are taken
    // before the scan and must match after it.
    const QString before = snapshot();
    const QString tables = value("SELECT COUNT(*) FROM MK_MACHINE") + u'/' +
                           value("SELECT group_concat(ROLL_NUM || LOT_NO || INS_SCODE) FROM MK_DAYMAKE");
    QCOMPARE(m_desk->scan(read), Outcome::Refused);
    // Exactly one message is told, under the "Scan" title.
    QCOMPARE(m_dialog->told, QStringList{kScanTitle + u'|' + message});
    QCOMPARE(snapshot(), before);
    QCOMPARE(value("SELECT COUNT(*) FROM MK_MACHINE") + u'/' +
                 value("SELECT group_concat(ROLL_NUM || LOT_NO || INS_SCODE) FROM MK_DAYMAKE"),
             tables);
    // The next scan works.
    if (where == int(Where::Entry)) {
        // A refusal leaves the desk ready: a valid lot scanned right after on the entry is taken.
        QCOMPARE(m_desk->scan(QStringLiteral("L01")), Outcome::Taken);
        QCOMPARE(m_terminal->rolls().entry().lotNo, QStringLiteral("L01"));
    }
}

void TstScanDesk::whileAMessageIsOpen()
{
    goTo(Where::Entry);
    Terminal& t = *m_terminal;
    // The save's refusal (no weight yet) is on screen when a lot and then a worker are scanned.
    QList<Outcome> meanwhile;
    QString during;
    // These three scans run while the save's refusal is on screen. All must be Ignored and leave
    // the snapshot as it was when the message opened.
    m_dialog->whileShown = [&] {
        during = snapshot();
        meanwhile << m_desk->scan(QStringLiteral("L02")) << m_desk->scan(QStringLiteral("E002"))
                  << m_desk->scan(QStringLiteral("nothing"));
    };
    t.rolls().save();
    QCOMPARE(m_dialog->told, QStringList{QStringLiteral("Save|") + Expected::kBadWeight});
    QCOMPARE(meanwhile, (QList<Outcome>{Outcome::Ignored, Outcome::Ignored, Outcome::Ignored}));
    QCOMPARE(snapshot(), during);
    // The lot is still "L-OLD", so the ignored L02 scan was not applied later either.
    QCOMPARE(t.rolls().entry().lotNo, QStringLiteral("L-OLD"));
    // A refusal's own message holds the next scans off as well.
    m_dialog->told.clear();
    m_dialog->whileShown = [&] { meanwhile << m_desk->scan(QStringLiteral("L02")); };
    // The L02 scan made while the ZZZ refusal is shown is ignored and tells nothing, so only the
    // refusal's message is recorded.
    QCOMPARE(m_desk->scan(QStringLiteral("ZZZ")), Outcome::Refused);
    QCOMPARE(meanwhile.last(), Outcome::Ignored);
    QCOMPARE(m_dialog->told.size(), 1);
    // Once it is closed the next scan works.
    QCOMPARE(m_desk->scan(QStringLiteral("L02")), Outcome::Taken);
    QCOMPARE(t.rolls().entry().lotNo, QStringLiteral("L02"));
}

void TstScanDesk::duringASave()
{
    goTo(Where::Entry);
    Terminal& t = *m_terminal;
    QCOMPARE(m_desk->scan(QStringLiteral("L01")), Outcome::Taken);
    weighAndCount();
    // The label is due while the save is still under way: scans then change nothing.
    QList<Outcome> meanwhile;
    // labelDue comes while the save is under way. The three scans made there must be Ignored and
    // tell nothing.
    connect(&t.rolls(), &RollDesk::labelDue, this, [&] {
        meanwhile << m_desk->scan(QStringLiteral("L03")) << m_desk->scan(QStringLiteral("E002"))
                  << m_desk->scan(QStringLiteral("M02"));
    });
    t.rolls().save();
    QCOMPARE(meanwhile, (QList<Outcome>{Outcome::Ignored, Outcome::Ignored, Outcome::Ignored}));
    QCOMPARE(m_dialog->told, QStringList());
    // The saved row keeps L01 and E001, untouched by the L03 and E002 scans.
    QCOMPARE(value("SELECT LOT_NO, INS_SCODE FROM MK_DAYMAKE WHERE ROLL_NUM = 'K-01-24030701'"),
             QStringLiteral("L01|E001"));
    QCOMPARE(t.rolls().record().LOT_NO, QStringLiteral("L01"));
    // After the save the terminal is home with no machine chosen, so M02 is then taken as a
    // machine scan.
    QVERIFY(t.panels().isShown(Panel::Home));
    QCOMPARE(t.orders().machineIndex(), 0);
    // Home again: the next scan chooses a machine.
    QCOMPARE(m_desk->scan(QStringLiteral("M02")), Outcome::Taken);
    QCOMPARE(t.orders().machineIndex(), 2);
}

void TstScanDesk::framing()
{
    // With framing set, only text that starts with "]C0" and ends with "#" is read. The bare code
    // is refused as unreadable, and the message shows it as received.
    m_desk->setFraming(QStringLiteral("]C0"), QStringLiteral("#"));
    QCOMPARE(m_desk->scan(QStringLiteral("M02")), Outcome::Refused);
    QCOMPARE(m_dialog->told, QStringList{kScanTitle + u'|' + kUnreadable.arg("M02")});
    QCOMPARE(m_terminal->orders().machineIndex(), 0);
    // The frame is stripped before lookup, so "]C0M02#" chooses machine 2.
    QCOMPARE(m_desk->scan(QStringLiteral("]C0M02#")), Outcome::Taken);
    QCOMPARE(m_terminal->orders().machineIndex(), 2);
}

// The tests run without a GUI application.
QTEST_GUILESS_MAIN(TstScanDesk)
#include "tst_scan_desk.moc"
