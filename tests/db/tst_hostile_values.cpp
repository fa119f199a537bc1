/*
 * Runs each statement builder with each hostile value and checks the results three ways. The
 * builders come from the board, roll save, shift list, correction, lot list, worker and
 * requirement modules. statementKeepsItsShape builds a statement once with a plain marker and once
 * with the value. It demands that the second equals the first with the marker swapped for the
 * value with its quotes doubled, then runs it on the fixture's session and rolls writes back.
 * bareNumbersRefuseText checks that fields written without quotes yield no statement for such
 * text. The remaining tests seed rows, run one write, and read back through bound queries that the
 * stored value is exact and only the intended row changed.
 */
#include "DbTestFixture.h"
#include "RollSeed.h"
#include "core/board/BoardStatements.h"
#include "core/requirement_log/RequirementStatements.h"
#include "core/rolls/LotList.h"
#include "core/rolls/RollCorrection.h"
#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftList.h"
#include "core/rolls/WritePlan.h"
#include "core/workers/WorkerList.h"

#include <QSqlQuery>
#include <QtTest>
#include <functional>

// Operator and database values that try to end a literal, comment out the rest, start a second
// statement or pass for a quote, through every statement builder: the statement keeps its shape,
// runs on the embedded engine, and a write stores exactly the value and touches no other row.
namespace {

// One data row: name becomes the QTest row tag and value is the text handed to the builders.
struct Hostile
{
    const char* name;
    QString value;
};

// Builds the list anew on each call; statementKeepsItsShape_data calls it once per builder and
// hostileData once per test function.
QList<Hostile> hostileValues()
{
    QString longText;
    // The seven-character piece is repeated until the text reaches at least 2000 characters: 285
    // pieces give 1995, so a 286th gives 2002.
    while (longText.size() < 2000)
        longText += QStringLiteral("ab'c--;");
    // Cutting 2002 back to 2000 drops the last piece's final two characters, so the text ends
    // mid-piece on an apostrophe followed by one dash.
    longText.truncate(2000);
    // The look-alike row uses quote-like characters that are not the ASCII apostrophe, so
    // doubled() leaves them alone and the statement must too. The nul row puts a zero character
    // before a real quote.
    return {
        {"quote", QStringLiteral("O'Brien' OR '1'='1")},
        {"dash comment", QStringLiteral("x' -- rest")},
        {"second statement", QStringLiteral("x'; DELETE FROM MK_DAYMAKE; --")},
        {"block comment", QStringLiteral("x' /* */ 'y")},
        {"look-alike quotes", QStringLiteral("\u2019a\u2018b\uFF07c")},
        {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b'")},
        {"2000 characters", longText},
        {"korean", QStringLiteral("홍길동 '샘플' 로트")},
    };
}

// The literal's text as a statement must carry it: quotes doubled, nothing else changed.
QString doubled(const QString& v)
{
    // Walks the value one character at a time and appends a second apostrophe after each
    // apostrophe. For example, O'Brien becomes O''Brien, while every other character, including a
    // zero character, passes through unchanged.
    QString out;
    for (const QChar c : v) {
        out += c;
        if (c == QLatin1Char('\''))
            out += c;
    }
    return out;
}

// Holds no quote, so building with it yields the statement's shape unchanged. The contains check
// in statementKeepsItsShape matters: a builder that dropped the value would give a shape without
// the marker, and the compare alone would then pass.
const QString kMark = QStringLiteral("HOSTILEMARK");

// Pairs a row label with a function that places one value into one field of one statement. The
// query flag picks whether the result is opened or executed inside a rolled-back transaction.
struct Builder
{
    QString name;
    bool query; // OpenQuery, else Execute
    std::function<QString(const QString&)> build;
};

// A full set of roll save inputs for machine M01 on 2024/03/05 that the tests alter a field at a
// time. rollCount and ordSerl must stay numeric, since bareNumbersRefuseText shows that text there
// yields no statement.
RollSave::Inputs saveInputs()
{
    RollSave::Inputs in;
    in.jobDate = QStringLiteral("2024/03/05");
    in.machCode = QStringLiteral("M01");
    in.styleNo = QStringLiteral("ST-100");
    in.comCode = QStringLiteral("C001");
    in.dayGubun = QStringLiteral("D");
    in.ordSerl = QStringLiteral("1");
    in.workerCode = QStringLiteral("E001");
    in.rollNo = QStringLiteral("K01-0305-001");
    in.lotNo = QStringLiteral("L-1");
    in.passCom = QStringLiteral("P1");
    in.rpm = QStringLiteral("24");
    in.rollCount = QStringLiteral("120");
    in.weightCaption = QStringLiteral("12.31kg");
    return in;
}

// Builds a ShiftRoll from a 30-cell row as ShiftList::rollOf reads it, with the listed cells
// filled and the rest empty. The lot cell takes the argument, so deletion can be aimed at a roll
// carrying a hostile lot.
ShiftRoll listedRoll(const QString& lot = QStringLiteral("L-1"))
{
    QStringList cells(30);
    cells[0] = QStringLiteral("K01-0305-001");
    cells[1] = QStringLiteral("D");
    cells[7] = QStringLiteral("M01");
    cells[10] = QStringLiteral("C001");
    cells[13] = QStringLiteral("2");
    cells[15] = QStringLiteral("E001");
    cells[17] = QStringLiteral("1");
    cells[19] = QStringLiteral("2024/03/05");
    cells[20] = lot;
    cells[25] = QStringLiteral("PO-1");
    cells[26] = QStringLiteral("1");
    cells[29] = QStringLiteral("P1");
    return ShiftList::rollOf(cells);
}

// The order of entries is part of the contract. statementKeepsItsShape_data stores only an index
// and the test calls builders() again to look it up, so every call must list the same builders in
// the same order.
QList<Builder> builders()
{
    using namespace BoardStatements;
    namespace R = RequirementStatements;
    QList<Builder> b;
    // Captures the list by reference; each call appends one builder in the order written below.
    auto add = [&](const QString& name, bool query, std::function<QString(const QString&)> f) {
        b.append({name, query, std::move(f)});
    };
    // Order board.
    add("board work orders: machine", true, [](const QString& v) {
        return workOrderQuery(
            {v, QStringLiteral("01"), QStringLiteral("2024/03/05"), QStringLiteral("(Day)")});
    });
    add("board work orders: job date", true, [](const QString& v) {
        return workOrderQuery({QStringLiteral("M01"), QStringLiteral("01"), v, QStringLiteral("(Day)")});
    });
    add("board next roll: machine", true,
        [](const QString& v) { return nextRollNoQuery(v, QStringLiteral("2024/03/05")); });
    add("board order close: machine", false, [](const QString& v) {
        // value_or turns a refused statement into an empty string, which then fails the marker
        // check instead of being dereferenced.
        return closeOrderStatement({v, "PO-1", "C001", "1", "2", "", ""}).value_or(QString());
    });
    add("board order close: po", false, [](const QString& v) {
        return closeOrderStatement({"M01", v, "C001", "1", "2", "", ""}).value_or(QString());
    });
    add("board order close: sample", false, [](const QString& v) {
        // The value goes into both the sample and body fields. QString::replace swaps every
        // occurrence of the marker, so the expected text covers both places.
        return closeOrderStatement({"M01", "PO-1", "C001", "1", "2", v, v}).value_or(QString());
    });
    add("board department: worksheet name", true,
        [](const QString& v) { return findDeptQuery(QStringLiteral("C001"), QStringLiteral("ST-100"), v); });
    // Roll save.
    const auto save = [](void (*set)(RollSave::Inputs&, const QString&)) {
        return [set](const QString& v) {
            RollSave::Inputs in = saveInputs();
            set(in, v);
            return RollSave::insertStatement(in).value_or(QString());
        };
    };
    add("roll save: lot", false, save([](RollSave::Inputs& in, const QString& v) { in.lotNo = v; }));
    add("roll save: pass", false, save([](RollSave::Inputs& in, const QString& v) { in.passCom = v; }));
    add("roll save: roll number", false, save([](RollSave::Inputs& in, const QString& v) { in.rollNo = v; }));
    add("roll save: worker", false, save([](RollSave::Inputs& in, const QString& v) { in.workerCode = v; }));
    add("roll save: machine", false, save([](RollSave::Inputs& in, const QString& v) { in.machCode = v; }));
    // Shift list.
    add("shift list: machine", true, [](const QString& v) {
        return ShiftList::statement(
            {QStringLiteral("2024/03/05"), QStringLiteral("D"), QStringLiteral("01"), v});
    });
    // Correction and deletion.
    const RollCorrection::Entry entry{QStringLiteral("L-2"), QStringLiteral("P2"), QStringLiteral("130"), 2};
    add("correction: lot", false, [entry](const QString& v) {
        RollCorrection::Entry e = entry;
        e.lotNo = v;
        return RollCorrection::rollStatement(listedRoll(), e).value_or(QString());
    });
    add("correction: pass", false, [entry](const QString& v) {
        RollCorrection::Entry e = entry;
        e.passCom = v;
        return RollCorrection::rollStatement(listedRoll(), e).value_or(QString());
    });
    add("correction order: lot", false, [entry](const QString& v) {
        RollCorrection::Entry e = entry;
        e.lotNo = v;
        return RollCorrection::orderStatement(listedRoll(), e).value_or(QString());
    });
    // Here the value is the listed roll's lot rather than an entered field; the lot is also what
    // tells apart the two rows in deletionRemovesOnlyItsRoll.
    add("deletion: listed lot", false,
        [](const QString& v) { return RollCorrection::deleteStatement(listedRoll(v)).value_or(QString()); });
    // Lot panel: the search text as typed, and the order's values.
    const LotList::QueryKey key{"C001", "ST-100", "2", "1", "PO-1", "", ""};
    add("lot search: text", true, [key](const QString& v) {
        // The value follows a fixed L, so the builder receives it inside a longer search text and
        // the marker is still found after the prefix.
        return LotList::statement(key, QStringLiteral("2024/03/05"), QStringLiteral("L") + v);
    });
    add("lot list: po", true, [key](const QString& v) {
        LotList::QueryKey k = key;
        k.poNo = v;
        return LotList::statement(k, QStringLiteral("2024/03/05"), QString());
    });
    // Workers.
    add("workers: team", true, [](const QString& v) { return WorkerList::statement(v); });
    // Requirement log.
    add("requirement query: customer", true, [](const QString& v) {
        // The customer field carries the value while the other fields stay valid, including the
        // final numeric field that bareNumbersRefuseText feeds text into.
        return R::requirementQuery({"2024/03/05", v, "01", 0, "PO-1", "B001", "0"}).value_or(QString());
    });
    add("requirement query: po", true, [](const QString& v) {
        return R::requirementQuery({"2024/03/05", "C001", "01", 0, v, "B001", "0"}).value_or(QString());
    });
    add("requirement code check: name", true, [](const QString& v) {
        // Builds the check by name, so the hostile text is what the customer name is compared
        // against.
        return R::codeCheckQuery(QStringLiteral("TSL15"), QStringLiteral("CODE"), QStringLiteral("SNAME"),
                                 R::CheckMode::ByName, v, R::customerCondition());
    });
    add("requirement finder: buyer name", true, [](const QString& v) {
        // The begins-with condition is built from the value first and then handed to finderQuery,
        // so the quoting under test happens in buyerNameBeginsWith.
        return R::finderQuery(QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"),
                              QStringLiteral("BUY_NAME"), R::buyerNameBeginsWith(v));
    });
    add("requirement finder: customer name", true, [](const QString& v) {
        return R::finderQuery(QStringLiteral("TSL15"), QStringLiteral("CODE"), QStringLiteral("SNAME"),
                              R::customerNameBeginsWith(v));
    });
    add("requirement memo: memo", false, [](const QString& v) {
        // The memo text carries the value; the trailing numeric fields stay valid so a statement
        // is produced.
        return R::memoSaveStatement({v, "PO-1", "C001", "1", "2"}).value_or(QString());
    });
    add("requirement memo: po", false, [](const QString& v) {
        return R::memoSaveStatement({"memo", v, "C001", "1", "2"}).value_or(QString());
    });
    return b;
}

// Runs a prepared statement with positional binds on the fixture's own connection and returns the
// first column of the first row. On failure or no row it returns an invalid QVariant, which reads
// as an empty string or 0, so a check fails instead of aborting.
QVariant readOne(DbTestFixture& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db.connection()->database());
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// Bound inserts place hostile values in rows without going through any builder, so the rows under
// test hold the exact text.
bool execBound(DbTestFixture& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(db.connection()->database());
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

// Each slot with a _data partner runs once per data row, and QTest calls init before and cleanup
// after every row, so each row starts on a freshly seeded database.
class TstHostileValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void statementKeepsItsShape_data();
    void statementKeepsItsShape();
    void bareNumbersRefuseText_data();
    void bareNumbersRefuseText();
    void savedRollKeepsTheValue_data();
    void savedRollKeepsTheValue();
    void correctionTouchesOnlyItsRoll_data();
    void correctionTouchesOnlyItsRoll();
    void deletionRemovesOnlyItsRoll_data();
    void deletionRemovesOnlyItsRoll();
    void memoKeepsTheValue_data();
    void memoKeepsTheValue();
    void orderCloseHidesOnlyItsOrder_data();
    void orderCloseHidesOnlyItsOrder();

private:
    void hostileData();
    std::unique_ptr<DbTestFixture> m_db;
};

// Seeds the base data and one roll order on each of M01 and M02 for the 2024/03/05 D shift.
// correctionTouchesOnlyItsRoll expects the M02 order's lot to remain L-OLD.
void TstHostileValues::init()
{
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RollSeed::base(*m_db));
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 1, QStringLiteral("2024/03/05"), QStringLiteral("D")));
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M02"), 1, QStringLiteral("2024/03/05"), QStringLiteral("D")));
}

void TstHostileValues::cleanup()
{
    // Dropping the fixture after every row keeps one row's writes from reaching the next.
    m_db.reset();
}

// Shared data table for the single-value tests: one string column named value and one row per
// hostile value.
void TstHostileValues::hostileData()
{
    QTest::addColumn<QString>("value");
    for (const Hostile& h : hostileValues())
        QTest::newRow(h.name) << h.value;
}

void TstHostileValues::statementKeepsItsShape_data()
{
    QTest::addColumn<int>("builder");
    QTest::addColumn<QString>("value");
    const QList<Builder> all = builders();
    // Rows are the cross product of builders and values: 27 builders times 8 values gives 216
    // rows, tagged like "roll save: lot / quote". The builder travels as its index into
    // builders().
    for (int i = 0; i < all.size(); ++i) {
        for (const Hostile& h : hostileValues())
            QTest::newRow(qPrintable(all[i].name + QStringLiteral(" / ") + QLatin1String(h.name)))
                << i << h.value;
    }
}

void TstHostileValues::statementKeepsItsShape()
{
    QFETCH(int, builder);
    QFETCH(QString, value);
    const Builder b = builders().at(builder);
    const QString shape = b.build(kMark);
    QVERIFY2(shape.contains(kMark), qPrintable(shape));
    QString expected = shape;
    // For the quote row the expected text has O''Brien'' OR ''1''=''1 where the marker stood. Any
    // other change to the statement, such as stripped or differently escaped characters, fails the
    // compare.
    expected.replace(kMark, doubled(value));
    const QString sql = b.build(value);
    QCOMPARE(sql, expected);

    auto s = m_db->session();
    // Queries only have to open on the seeded data; they change nothing.
    if (b.query) {
        QVERIFY2(s->OpenQuery(sql), qPrintable(s->LastError()));
        return;
    }
    // Writes run inside a transaction that is always rolled back, so the engine must accept the
    // statement while the seeded rows stay untouched.
    QVERIFY(s->BeginTrans());
    const bool ran = s->Execute(sql);
    // The error is taken before the rollback, so it reports the Execute and not the rollback.
    const QString error = s->LastError();
    QVERIFY(s->RollbackTrans());
    QVERIFY2(ran, qPrintable(error));
}

void TstHostileValues::bareNumbersRefuseText_data()
{
    hostileData();
}

void TstHostileValues::bareNumbersRefuseText()
{
    // Values that go into a statement without quotes: text there is refused before any SQL.
    QFETCH(QString, value);
    RollSave::Inputs in = saveInputs();
    in.rollCount = value;
    // An empty optional means the text was refused before any SQL was built; each call below tries
    // one unquoted field.
    QVERIFY(!RollSave::insertStatement(in));
    in = saveInputs();
    in.ordSerl = value;
    QVERIFY(!RollSave::insertStatement(in));
    QVERIFY(!BoardStatements::closeOrderStatement({"M01", "PO-1", "C001", value, "2", "", ""}));
    QVERIFY(!RequirementStatements::memoSaveStatement({"m", "PO-1", "C001", "1", value}));
    QVERIFY(!RequirementStatements::requirementQuery({"2024/03/05", "", "", 0, "", "", value}));
    // The third field of the correction entry is the one placed unquoted, so the whole modify plan
    // must be refused.
    RollCorrection::Entry e{QStringLiteral("L"), QStringLiteral("P"), value, 1};
    QVERIFY(!RollCorrection::modifyPlan(listedRoll(), e));
}

void TstHostileValues::savedRollKeepsTheValue_data()
{
    hostileData();
}

void TstHostileValues::savedRollKeepsTheValue()
{
    QFETCH(QString, value);
    // A roll on the other machine with another roll number, which the save must leave alone; its
    // lot and pass should read L-9/P1 afterwards.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M02"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("OTHER"), QStringLiteral("L-9"), 5.0));
    RollSave::Inputs in = saveInputs();
    in.lotNo = value;
    in.passCom = value;
    in.workerCode = value;
    // savePlan yields a write plan that runWritePlan carries out on the session; out.reason says
    // why when done is false.
    const auto plan = RollSave::savePlan(in);
    QVERIFY(plan);
    auto s = m_db->session();
    const WriteOutcome out = runWritePlan(*s, *plan);
    QVERIFY2(out.done, qPrintable(out.reason));

    // Exactly two rolls, the seeded OTHER and the saved one. A DELETE carried in by the
    // second-statement value would leave fewer.
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE")).toInt(), 2);
    QSqlQuery q(m_db->connection()->database());
    // Binding the roll number keeps the hostile text out of the checking query's own SQL.
    q.prepare(QStringLiteral("SELECT LOT_NO, PASS_COM, MANAGER FROM MK_DAYMAKE WHERE ROLL_NUM = ?"));
    q.addBindValue(QStringLiteral("K01-0305-001"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), value);
    QCOMPARE(q.value(1).toString(), value);
    QCOMPARE(q.value(2).toString(), value);
    QCOMPARE(
        readOne(*m_db, QStringLiteral("SELECT LOT_NO || '/' || PASS_COM FROM MK_DAYMAKE WHERE ROLL_NUM = "
                                      "'OTHER'"))
            .toString(),
        QStringLiteral("L-9/P1"));
}

void TstHostileValues::correctionTouchesOnlyItsRoll_data()
{
    hostileData();
}

void TstHostileValues::correctionTouchesOnlyItsRoll()
{
    QFETCH(QString, value);
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("K01-0305-001"), QStringLiteral("L-1"), 10.0));
    // Two rolls on the same M01 order and day, differing only in roll number and weight, so a
    // correction that matched too widely would change both.
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("D"), 1,
                           QStringLiteral("K01-0305-002"), QStringLiteral("L-1"), 11.0));
    // The hostile text serves as both lot and pass, with the same numeric fields as the shared
    // entry.
    const RollCorrection::Entry e{value, value, QStringLiteral("130"), 2};
    const auto plan = RollCorrection::modifyPlan(listedRoll(), e);
    QVERIFY(plan);
    auto s = m_db->session();
    const WriteOutcome out = runWritePlan(*s, *plan);
    QVERIFY2(out.done, qPrintable(out.reason));

    const QString lotOf = QStringLiteral("SELECT LOT_NO FROM MK_DAYMAKE WHERE ROLL_NUM = ?");
    QCOMPARE(readOne(*m_db, lotOf, {QStringLiteral("K01-0305-001")}).toString(), value);
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT PASS_COM FROM MK_DAYMAKE WHERE ROLL_NUM = ?"),
                     {QStringLiteral("K01-0305-001")})
                 .toString(),
             value);
    // The neighbour 002 keeps L-1, while the listed roll 001 above has taken the new lot and pass.
    QCOMPARE(readOne(*m_db, lotOf, {QStringLiteral("K01-0305-002")}).toString(), QStringLiteral("L-1"));
    // The M01 roll order's lot follows the correction, whereas the M02 order below keeps L-OLD as
    // seeded.
    QCOMPARE(
        readOne(*m_db, QStringLiteral("SELECT LOT_NO FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M01'")).toString(),
        value);
    QCOMPARE(
        readOne(*m_db, QStringLiteral("SELECT LOT_NO FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M02'")).toString(),
        QStringLiteral("L-OLD"));
}

void TstHostileValues::deletionRemovesOnlyItsRoll_data()
{
    hostileData();
}

void TstHostileValues::deletionRemovesOnlyItsRoll()
{
    QFETCH(QString, value);
    // Two rolls identical but for LOT_NO, so a delete plan built from a listed roll carrying the
    // hostile lot must match on that lot to remove just one.
    const QString insert = QStringLiteral(
        "INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, WEIGHT) "
        "VALUES ('2024/03/05', 'M01', 1, 'D', 'K01-0305-001', ?, 10)");
    QVERIFY(execBound(*m_db, insert, {value}));
    QVERIFY(execBound(*m_db, insert, {QStringLiteral("L-1")}));
    const auto plan = RollCorrection::deletePlan(listedRoll(value));
    QVERIFY(plan);
    auto s = m_db->session();
    const WriteOutcome out = runWritePlan(*s, *plan);
    QVERIFY2(out.done, qPrintable(out.reason));
    // One roll left, and it is the L-1 one, so the hostile lot's roll was the one removed.
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE")).toInt(), 1);
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT LOT_NO FROM MK_DAYMAKE")).toString(),
             QStringLiteral("L-1"));
}

void TstHostileValues::memoKeepsTheValue_data()
{
    hostileData();
}

void TstHostileValues::memoKeepsTheValue()
{
    QFETCH(QString, value);
    // Two memo rows identical but for STEP, so the save for step 2 must not reach step 3.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO MK_WS_STYLE (COM_CODE, PO_NO, WS_SERL, STEP, NAME_NO, REQ_DATE, SOYO_MEMO) VALUES "
        "('C001', 'PO-1', 1, 2, 1, '2024/03/01', 'old'), ('C001', 'PO-1', 1, 3, 1, '2024/03/01', 'keep')")));
    const auto sql = RequirementStatements::memoSaveStatement({value, "PO-1", "C001", "1", "2"});
    QVERIFY(sql);
    auto s = m_db->session();
    QVERIFY(s->BeginTrans());
    QVERIFY2(s->Execute(*sql), qPrintable(s->LastError()));
    // One affected row shows the statement matched only its own line.
    QCOMPARE(s->RowsAffected(), 1);
    QVERIFY(s->CommitTrans());
    // The memo is stored trimmed of blanks, as typed otherwise.
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT SOYO_MEMO FROM MK_WS_STYLE WHERE STEP = 2")).toString(),
             value.trimmed());
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT SOYO_MEMO FROM MK_WS_STYLE WHERE STEP = 3")).toString(),
             QStringLiteral("keep"));
}

void TstHostileValues::orderCloseHidesOnlyItsOrder_data()
{
    hostileData();
}

void TstHostileValues::orderCloseHidesOnlyItsOrder()
{
    // An order whose PO number is the hostile text (as a mill's data might hold it) is closed, and
    // the other machine's order of the same line is not.
    QFETCH(QString, value);
    // An M03 order whose PO number is the hostile text, inserted bound so it holds the exact
    // string.
    QVERIFY(
        execBound(*m_db,
                  QStringLiteral("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, "
                                 "NAME_NO, SMP_NO, BODY_GUBUN) VALUES ('M03', 1, 'C001', ?, 1, 2, '', '')"),
                  {value}));
    const auto sql = BoardStatements::closeOrderStatement({"M03", value, "C001", "1", "2", "", ""});
    QVERIFY(sql);
    auto s = m_db->session();
    QVERIFY(s->BeginTrans());
    QVERIFY2(s->Execute(*sql), qPrintable(s->LastError()));
    // The close statement must match exactly the one M03 order, found through the hostile PO
    // value.
    QCOMPARE(s->RowsAffected(), 1);
    QVERIFY(s->CommitTrans());
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT HIDE_YN FROM MK_ROLL_ORDER WHERE MACH_CODE = 'M03'"))
                 .toString(),
             QStringLiteral("Y"));
    // One hidden order overall, so the seeded M01 and M02 orders stay visible.
    QCOMPARE(readOne(*m_db, QStringLiteral("SELECT COUNT(*) FROM MK_ROLL_ORDER WHERE HIDE_YN = 'Y'")).toInt(),
             1);
}

// Runs the tests without a GUI application object; the moc include below supplies the slots'
// meta-object.
QTEST_GUILESS_MAIN(TstHostileValues)
#include "tst_hostile_values.moc"
