/*
 * Exercises the worker panel as driven by a WorkerChoice on a freshly seeded embedded database for
 * each test, with message boxes recorded instead of shown. init builds the fixture, session,
 * panel, dialog and WorkerChoice, then attaches the choice to the panel, and cleanup takes them
 * down in reverse. Each test opens the choice with a department code and the current worker's
 * text. It then checks the team buttons, the worker grid and its paging, the panel's signals, and
 * the recorded messages. In the grid, text(column, row) has codes in odd columns and names in even
 * ones, filled down each column of 10 rows.
 */
#include "DbTestFixture.h"
#include "RollSeed.h"
#include "core/terminal/WorkerChoice.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/Twips.h"
#include "screens/dialog/MessageBoxDialog.h"
#include "screens/workers/WorkerPanel.h"
#include "tst_rolls_panels_support.h"

#include <QLabel>
#include <QSignalSpy>

// The worker panel drawing the terminal's worker choice on the embedded database, offscreen.
class TstWorkerPanel : public QObject
{
    Q_OBJECT

private slots:
    // In test mode, message boxes are recorded and read back with takeRecords, so no dialog blocks
    // the test.
    void initTestCase() { MessageBox::setTestMode(true); }
    void init();
    void cleanup();
    void openingShowsTheDepartmentsTeam();
    void fortyWorkersOnePage();
    void fortyOneWorkersTwoPages();
    void currentWorkerOnPageTwoOpensPageTwo();
    void teamButtonSwitchesTeam();
    void chooseAWorker();
    void emptyCellClosesWithoutAChange();
    void tooManyWorkers();
    void teamWithoutWorkers();
    void refusedQueryKeepsTheGrid();

private:
    TouchGrid* grid() const { return m_panel->findChild<TouchGrid*>(QStringLiteral("SS2")); }
    ThreeDButton* button(const QString& name) const { return m_panel->findChild<ThreeDButton*>(name); }
    QLabel* pageLabel() const { return m_panel->findChild<QLabel*>(QStringLiteral("lblEMP_PAGE")); }

    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<DbSession> m_session;
    std::unique_ptr<WorkerPanel> m_panel;
    std::unique_ptr<MessageBoxDialog> m_dialog;
    std::unique_ptr<WorkerChoice> m_workers;
};

// Runs before every test, so each starts with an empty message record and its own freshly seeded
// database.
void TstWorkerPanel::init()
{
    MessageBox::clear();
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RollSeed::base(*m_db));
    m_session = m_db->session();
    m_panel = std::make_unique<WorkerPanel>();
    m_dialog = std::make_unique<MessageBoxDialog>(m_panel.get());
    m_workers = std::make_unique<WorkerChoice>(*m_dialog);
    m_workers->setSession(m_session.get());
    m_panel->attach(*m_workers);
    Twips::place(m_panel.get(), 0, 0, 8940, 7035);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

// Frees objects in reverse order of creation: the WorkerChoice before the dialog it was built
// from, and the session before its fixture.
void TstWorkerPanel::cleanup()
{
    m_workers.reset();
    m_dialog.reset();
    m_panel.reset();
    m_session.reset();
    m_db.reset();
}

void TstWorkerPanel::openingShowsTheDepartmentsTeam()
{
    m_workers->open(QStringLiteral("01"), QStringLiteral("Lee\r\n(E002)"));
    for (int i = 1; i <= 7; ++i) {
        ThreeDButton* team = button(QStringLiteral("cmdWORKER_TEAM_%1").arg(i));
        QVERIFY(team);
        // The open department's own team button is hidden, and the other six stay visible.
        QCOMPARE(team->isVisible(), i != 1);
    }
    QCOMPARE(grid()->columnCount(), 16);
    QCOMPARE(grid()->rowCount(), 10);
    QCOMPARE(grid()->text(1, 1), QStringLiteral("E001"));
    QCOMPARE(grid()->text(2, 1), QStringLiteral("Kim\r\n(E001)"));
    QCOMPARE(grid()->text(2, 2), QStringLiteral("Lee\r\n(E002)"));
    QCOMPARE(grid()->activeColumn(), 2);
    QCOMPARE(grid()->activeRow(), 2);
    // Codes hide; the names of page 1 show, the last column wider.
    QCOMPARE(shownColumns(grid()), (QList<int>{2, 4, 6, 8}));
    QCOMPARE(grid()->columnUnits(2), 18.0);
    QCOMPARE(grid()->columnUnits(16), 22.0);
}

void TstWorkerPanel::fortyWorkersOnePage()
{
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 40));
    m_workers->open(QStringLiteral("02"), QString());
    QVERIFY(!button(QStringLiteral("cmdMOVE_0"))->isVisible());
    QVERIFY(!button(QStringLiteral("cmdMOVE_1"))->isVisible());
    QCOMPARE(pageLabel()->text(), QString());
    // The 40th worker fills the last cell of page 1 (column 8, row 10), so no paging buttons
    // appear and the page label stays empty.
    QCOMPARE(grid()->text(8, 10), QStringLiteral("W40\r\n(T040)"));
    QCOMPARE(grid()->text(10, 1), QString());
}

void TstWorkerPanel::fortyOneWorkersTwoPages()
{
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 41));
    m_workers->open(QStringLiteral("02"), QString());
    ThreeDButton* next = button(QStringLiteral("cmdMOVE_0"));
    ThreeDButton* previous = button(QStringLiteral("cmdMOVE_1"));
    QVERIFY(next->isVisible() && previous->isVisible());
    QCOMPARE(pageLabel()->text(), QStringLiteral("1/2"));
    QVERIFY(next->isEnabled());
    QVERIFY(!previous->isEnabled());
    // The 41st worker opens page 2 at column pair 9/10, row 1. With no current worker given, the
    // active cell is 0,0.
    QCOMPARE(grid()->text(9, 1), QStringLiteral("T041"));
    QCOMPARE(grid()->text(10, 1), QStringLiteral("W41\r\n(T041)"));
    QCOMPARE(grid()->activeColumn(), 0);
    QCOMPARE(grid()->activeRow(), 0);

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(pageLabel()->text(), QStringLiteral("2/2"));
    QCOMPARE(shownColumns(grid()), (QList<int>{10, 12, 14, 16}));
    QVERIFY(!next->isEnabled());
    QVERIFY(previous->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(pageLabel()->text(), QStringLiteral("1/2"));
    QCOMPARE(shownColumns(grid()), (QList<int>{2, 4, 6, 8}));
}

void TstWorkerPanel::currentWorkerOnPageTwoOpensPageTwo()
{
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 41));
    // The padded text still matches worker W41, so the panel opens on page 2 with that worker's
    // cell active.
    m_workers->open(QStringLiteral("02"), QStringLiteral(" W41\r\n(T041) "));
    QCOMPARE(pageLabel()->text(), QStringLiteral("2/2"));
    QCOMPARE(shownColumns(grid()), (QList<int>{10, 12, 14, 16}));
    QCOMPARE(grid()->activeColumn(), 10);
    QCOMPARE(grid()->activeRow(), 1);
}

void TstWorkerPanel::teamButtonSwitchesTeam()
{
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3013"), 3));
    m_workers->open(QStringLiteral("01"), QString());
    QTest::mouseClick(button(QStringLiteral("cmdWORKER_TEAM_3")), Qt::LeftButton);
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(button(QStringLiteral("cmdWORKER_TEAM_%1").arg(i))->isVisible(), i != 3);
    QCOMPARE(grid()->text(2, 1), QStringLiteral("W01\r\n(T001)"));
    QCOMPARE(grid()->text(2, 3), QStringLiteral("W03\r\n(T003)"));
    QCOMPARE(grid()->text(2, 4), QString());
}

void TstWorkerPanel::chooseAWorker()
{
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 41));
    m_workers->open(QStringLiteral("02"), QString());
    QSignalSpy chosen(m_panel.get(), &WorkerPanel::workerChosen);
    QSignalSpy closed(m_panel.get(), &WorkerPanel::closeRequested);
    QTest::mouseClick(button(QStringLiteral("cmdMOVE_0")), Qt::LeftButton);
    // Touching a name cell emits workerChosen with the code, then the name, and also asks the
    // panel to close.
    QVERIFY(touchCell(grid(), 10, 1));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toString(), QStringLiteral("T041"));
    QCOMPARE(chosen[0][1].toString(), QStringLiteral("W41\r\n(T041)"));
    QCOMPARE(closed.size(), 1);
}

void TstWorkerPanel::emptyCellClosesWithoutAChange()
{
    m_workers->open(QStringLiteral("01"), QString());
    QSignalSpy chosen(m_panel.get(), &WorkerPanel::workerChosen);
    QSignalSpy closed(m_panel.get(), &WorkerPanel::closeRequested);
    // An empty cell only closes the panel, as does BTNCLOSE, and neither reports a choice.
    QVERIFY(touchCell(grid(), 4, 5));
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(closed.size(), 1);
    QTest::mouseClick(button(QStringLiteral("BTNCLOSE")), Qt::LeftButton);
    QCOMPARE(closed.size(), 2);
    QCOMPARE(chosen.size(), 0);
}

void TstWorkerPanel::tooManyWorkers()
{
    QVERIFY(RollSeed::workers(*m_db, QStringLiteral("3012"), 81));
    m_workers->open(QStringLiteral("02"), QString());
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text,
             QStringLiteral("등록된 작업자가 너무 많습니다.  관리자에게 문의 하십시오.     \r\n\r\n"
                            "Too many registered workers, please contact the administrator     "));
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));
    QCOMPARE(records[0].icon, MessageBox::Critical);
    // Of the 81 workers seeded, 80 are kept, which fills all 16 columns by 10 rows. A critical
    // "Server Error" message reports the overflow.
    QCOMPARE(m_workers->listing().workers.size(), 80);
    QCOMPARE(grid()->text(16, 10), QStringLiteral("W80\r\n(T080)"));
}

void TstWorkerPanel::teamWithoutWorkers()
{
    m_workers->open(QStringLiteral("01"), QStringLiteral("Kim\r\n(E001)"));
    QTest::mouseClick(button(QStringLiteral("cmdWORKER_TEAM_7")), Qt::LeftButton);
    // A team with no workers clears the cells but keeps 10 rows and resets the active cell, and no
    // message is shown.
    QCOMPARE(grid()->rowCount(), 10);
    QCOMPARE(grid()->text(2, 1), QString());
    QCOMPARE(grid()->activeColumn(), 0);
    QCOMPARE(grid()->activeRow(), 0);
    QVERIFY(MessageBox::records().isEmpty());
}

void TstWorkerPanel::refusedQueryKeepsTheGrid()
{
    m_workers->open(QStringLiteral("01"), QString());
    // Dropping TCFUSER makes the next team query fail. That failure must be reported as a critical
    // message while the previous team's rows stay in the grid.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE TCFUSER")));
    QTest::mouseClick(button(QStringLiteral("cmdWORKER_TEAM_2")), Qt::LeftButton);
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));
    QCOMPARE(records[0].icon, MessageBox::Critical);
    QCOMPARE(grid()->text(2, 1), QStringLiteral("Kim\r\n(E001)"));
}

QTEST_MAIN(TstWorkerPanel)
#include "tst_worker_panel.moc"
