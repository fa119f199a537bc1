/*
 * Checks that a memo save plan reads its rows and values from a grid of cells, writes the memo of
 * every marked row in one transaction, and rolls all of it back when the database refuses a row or
 * when a row's step is not a number. Each test starts from a new DbTestFixture that holds the
 * lines PO-1, PO-2 and PO-3. Each line has two pattern rows whose memo is "old". init also
 * installs a SQLite function and a temporary trigger, so g_attempts logs each memo update that
 * reaches the database, and a memo of "refuse me" on PO-2 is aborted. memoOf reads a line's memos
 * back, and RecordingDialog captures what RequirementLog tells the user.
 */
#include "DbTestFixture.h"

#include "RequirementLogData.h"
#include "core/requirement_log/MemoSavePlan.h"
#include "core/requirement_log/RequirementLog.h"
#include "core/state/OperatorDialog.h"
#include "db/DbSession.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QtTest>
#include <sqlite3.h>

namespace {

// The PO numbers of the memo updates that reached the database, kept outside its transactions.
QStringList g_attempts;

// Callback behind kt_test_attempt, registered with exactly one argument, so values[0] is always
// the PO_NO the trigger passes. It returns NULL, so the trigger's SELECT has no effect on the row
// being updated.
void recordAttempt(sqlite3_context* context, int, sqlite3_value** values)
{
    g_attempts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[0])));
    sqlite3_result_null(context);
}

// A grid of cells by (column, row).
using Grid = QMap<QPair<int, int>, QString>;

// Joins the SOYO_MEMO of every MK_WS_STYLE row of one PO with '|', with NULL read as empty. A line
// with two pattern rows that both hold "old" therefore reads "old|old".
QString memoOf(DbTestFixture& db, const QString& po)
{
    QSqlQuery q(db.connection()->database());
    q.exec(
        QStringLiteral("SELECT GROUP_CONCAT(IFNULL(SOYO_MEMO, ''), '|') FROM MK_WS_STYLE WHERE PO_NO = '%1'")
            .arg(po));
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

// What the user is told, as "title|text|icon".
class RecordingDialog : public OperatorDialog
{
public:
    // One entry per tell call, in call order, so a test can check that exactly one message was
    // shown.
    QStringList told;
    void tell(const QString& text, const QString& title, Icon icon) override
    {
        // The icon is stored as its integer value, so the data rows build the expected text with
        // QString::number(int(Icon)).
        told << title + u'|' + text + u'|' + QString::number(int(icon));
    }
    // Every question is answered no, and the tests expect only tell calls.
    bool ask(const QString&, const QString&, Icon) override { return false; }
};

class TestRequirementMemo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void planReadsTheCellsThatHoldTheValues();
    void markedRowsAreWrittenInOneTransaction();
    void noMarkedRowsCommitAnEmptyTransaction();
    void aRefusedRowRollsBackAndStops_data();
    void aRefusedRowRollsBackAndStops();
    void theUserIsToldTheOutcome_data();
    void theUserIsToldTheOutcome();

private:
    MemoSavePlan planFor(const QStringList& pos, const QString& memo,
                         const QString& step = QStringLiteral("1"));

    // Created in init and deleted in cleanup, so no database state carries from one test to the
    // next.
    DbTestFixture* m_db = nullptr;
};

void TestRequirementMemo::init()
{
    m_db = new DbTestFixture();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    for (const char* po : {"PO-1", "PO-2", "PO-3"}) {
        RequirementLogData::Line l;
        l.po = QString::fromLatin1(po);
        l.memo = QStringLiteral("old");
        // Two pattern rows per line, which is why every memo read back has two '|'-joined parts.
        l.patterns = {{1, 10.0}, {2, 5.0}};
        QVERIFY(RequirementLogData::addLine(*m_db, l));
    }
    // The Qt SQLite driver hands out its sqlite3* inside a QVariant. The type-name check must pass
    // before the next line reads the pointer straight out of the variant's storage.
    const QVariant handle = m_db->connection()->database().driver()->handle();
    QVERIFY(qstrcmp(handle.typeName(), "sqlite3*") == 0);
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    // One UTF-8 argument, with no user data and no destructor. If registration failed, the trigger
    // would call an unknown function and every memo update would fail.
    QCOMPARE(sqlite3_create_function_v2(h, "kt_test_attempt", 1, SQLITE_UTF8, nullptr, recordAttempt, nullptr,
                                        nullptr, nullptr),
             SQLITE_OK);
    // The trigger runs before each SOYO_MEMO update. It first logs the row's PO, then aborts with
    // 'refused' for PO-2 with the memo "refuse me". Because the log comes first, a refused row
    // still shows up in g_attempts.
    QVERIFY(m_db->exec(
        QStringLiteral("CREATE TEMP TRIGGER memo_attempt BEFORE UPDATE OF SOYO_MEMO ON MK_WS_STYLE "
                       "BEGIN SELECT kt_test_attempt(NEW.PO_NO); "
                       "SELECT RAISE(ABORT, 'refused') WHERE NEW.PO_NO = 'PO-2' "
                       "AND NEW.SOYO_MEMO = 'refuse me'; END")));
    // Cleared at the end of setup so each test sees only the attempts its own run makes.
    g_attempts.clear();
}

void TestRequirementMemo::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Builds one grid row per PO, in order. Each row is marked with "1" in column 21, with company
// "0001" in column 1, the given step in column 6, the memo in column 15, the PO in column 19 and
// "1" in column 20. Only PO-2 takes the caller's memo; every other PO gets a fixed memo ending in
// its own PO. Given "refuse me", only PO-2's update trips the trigger.
MemoSavePlan TestRequirementMemo::planFor(const QStringList& pos, const QString& memo, const QString& step)
{
    Grid g;
    for (int i = 0; i < pos.size(); ++i) {
        const int row = i + 1;
        g[{21, row}] = QStringLiteral("1");
        g[{1, row}] = QStringLiteral("0001");
        g[{6, row}] = step;
        g[{15, row}] = pos[i] == QStringLiteral("PO-2") ? memo : QStringLiteral("새 메모 ") + pos[i];
        g[{19, row}] = pos[i];
        g[{20, row}] = QStringLiteral("1");
    }
    // The cell reader is called with (column, row); a cell that was never set reads as an empty
    // string.
    return MemoSavePlan::fromGrid(int(pos.size()), [&g](int c, int r) { return g.value({c, r}); });
}

// Rows 1 to 5 are filled and row 6 is left empty. The markers "1" and " 1 " count, while empty,
// "11" and "0" do not, which leaves PO-1 and PO-3. The first row's values stay untrimmed and come
// from columns 15, 19, 1, 20 and 6, not from the neighbouring columns 14 and 5.
void TestRequirementMemo::planReadsTheCellsThatHoldTheValues()
{
    Grid g;
    auto row = [&g](int r, const QString& marker) {
        g[{21, r}] = marker;
        g[{1, r}] = QStringLiteral(" 0001 ");
        g[{5, r}] = QStringLiteral("싱글 30수"); // fabric: not the step
        g[{6, r}] = QStringLiteral(" 2 ");
        g[{14, r}] = QStringLiteral("본사"); // ship-to: not the memo
        g[{15, r}] = QStringLiteral("메모 %1").arg(r);
        g[{19, r}] = QStringLiteral("PO-%1").arg(r);
        g[{20, r}] = QStringLiteral("3");
    };
    row(1, QStringLiteral("1"));
    row(2, QString());
    row(3, QStringLiteral(" 1 "));
    row(4, QStringLiteral("11"));
    row(5, QStringLiteral("0"));
    const MemoSavePlan plan = MemoSavePlan::fromGrid(6, [&g](int c, int r) { return g.value({c, r}); });
    QCOMPARE(plan.rows().size(), 2);
    const auto& first = plan.rows()[0];
    QCOMPARE((QStringList{first.memo, first.poNo, first.comCode, first.wsSerl, first.step}),
             (QStringList{QStringLiteral("메모 1"), QStringLiteral("PO-1"), QStringLiteral(" 0001 "),
                          QStringLiteral("3"), QStringLiteral(" 2 ")}));
    QCOMPARE(plan.rows()[1].poNo, QStringLiteral("PO-3"));
}

void TestRequirementMemo::markedRowsAreWrittenInOneTransaction()
{
    auto s = m_db->session();
    // Only PO-1 and PO-3 are in the plan, so the empty memo for PO-2 is never used and PO-2 keeps
    // "old|old".
    const MemoSavePlan::Result r =
        planFor({QStringLiteral("PO-1"), QStringLiteral("PO-3")}, QString()).run(*s);
    QCOMPARE(r.outcome, MemoSavePlan::Outcome::Saved);
    // The memo belongs to the line and step: every pattern row takes it.
    QCOMPARE(memoOf(*m_db, QStringLiteral("PO-1")), QStringLiteral("새 메모 PO-1|새 메모 PO-1"));
    QCOMPARE(memoOf(*m_db, QStringLiteral("PO-2")), QStringLiteral("old|old"));
    QCOMPARE(memoOf(*m_db, QStringLiteral("PO-3")), QStringLiteral("새 메모 PO-3|새 메모 PO-3"));

    // A quote in a memo is stored as typed.
    QVERIFY(planFor({QStringLiteral("PO-2")}, QStringLiteral("it's urgent")).run(*s).outcome ==
            MemoSavePlan::Outcome::Saved);
    QCOMPARE(memoOf(*m_db, QStringLiteral("PO-2")), QStringLiteral("it's urgent|it's urgent"));
}

void TestRequirementMemo::noMarkedRowsCommitAnEmptyTransaction()
{
    auto s = m_db->session();
    // Every cell is empty, so no row is marked.
    const MemoSavePlan plan = MemoSavePlan::fromGrid(3, [](int, int) { return QString(); });
    QVERIFY(plan.rows().isEmpty());
    QCOMPARE(plan.run(*s).outcome, MemoSavePlan::Outcome::Saved);
    // No UPDATE was sent, since the trigger logs each one.
    QVERIFY(g_attempts.isEmpty());
    // The transaction is closed: the session can begin the next one.
    QVERIFY(s->BeginTrans());
    QVERIFY(s->RollbackTrans());
}

void TestRequirementMemo::aRefusedRowRollsBackAndStops_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("attempts");
    // The database refuses the second row.
    QTest::newRow("refused by the database")
        << QStringLiteral("refuse me") << QStringLiteral("1") << QStringList{"PO-1", "PO-1", "PO-2"};
    // A step that is no number is never sent.
    QTest::newRow("step not a number") << QStringLiteral("x") << QStringLiteral("1 OR 1=1") << QStringList();
}

void TestRequirementMemo::aRefusedRowRollsBackAndStops()
{
    QFETCH(QString, memo);
    QFETCH(QString, step);
    QFETCH(QStringList, attempts);
    auto s = m_db->session();
    MemoSavePlan plan =
        planFor({QStringLiteral("PO-1"), QStringLiteral("PO-2"), QStringLiteral("PO-3")}, memo, step);
    const MemoSavePlan::Result r = plan.run(*s);
    QCOMPARE(r.outcome, MemoSavePlan::Outcome::Failed);
    // failedRow counts from zero, so the refused PO-2, the second row, is 1.
    QCOMPARE(r.failedRow, step == QStringLiteral("1") ? 1 : 0);
    // The first row's memo is not kept, the third row never reached the database.
    QCOMPARE(g_attempts, attempts);
    for (const char* po : {"PO-1", "PO-2", "PO-3"}) {
        QCOMPARE(memoOf(*m_db, QString::fromLatin1(po)), QStringLiteral("old|old"));
    }
    // The session can begin again, so the failure path closed its transaction with the rollback.
    QVERIFY(s->BeginTrans());
    QVERIFY(s->RollbackTrans());
}

void TestRequirementMemo::theUserIsToldTheOutcome_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("sessionClosed");
    QTest::addColumn<QString>("told");
    const QString none = QString::number(int(OperatorDialog::Icon::None));
    QTest::newRow("saved") << QStringLiteral("new") << false
                           << QStringLiteral("저장완료|자료를 저장하였습니다.|") + none;
    QTest::newRow("refused by the database")
        << QStringLiteral("refuse me") << false
        << QStringLiteral("저장실패|저장중 에러가 발생하여저장하지 못했습니다. 다시 저장하여 주십시오.|") +
               none;
    // With no connection the failure text is the connection's own message under the Exclamation
    // icon, not the refusal message.
    QTest::newRow("no connection") << QStringLiteral("new") << true
                                   << QStringLiteral("자료 관리|The database connection is not open.|") +
                                          QString::number(int(OperatorDialog::Icon::Exclamation));
}

// The memo save's outcome decides the message: saved, refused (nothing kept) or the run-time
// failure's own text.
void TestRequirementMemo::theUserIsToldTheOutcome()
{
    QFETCH(QString, memo);
    QFETCH(bool, sessionClosed);
    QFETCH(QString, told);
    RecordingDialog dialog;
    RequirementLog log(m_db->connection(), dialog);
    if (sessionClosed) {
        // Detaching the log's session makes the save fail at run time before any update reaches
        // the trigger.
        log.session()->SetConnection(nullptr);
    }
    const bool saved = log.saveMemos(planFor({QStringLiteral("PO-2")}, memo, QStringLiteral("1")));
    QCOMPARE(dialog.told, QStringList{told});
    // saveMemos returns true only for the outcome whose message title is the saved one.
    QCOMPARE(saved, told.startsWith(QStringLiteral("저장완료")));
    // The memo is on both pattern rows only when saved; a refused or unconnected save leaves
    // "old|old".
    QCOMPARE(memoOf(*m_db, QStringLiteral("PO-2")),
             saved ? memo + QStringLiteral("|") + memo : QStringLiteral("old|old"));
}

QTEST_GUILESS_MAIN(TestRequirementMemo)
#include "tst_requirement_memo.moc"
