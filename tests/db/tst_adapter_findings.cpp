// Cases the fuzzing of the embedded engine's T-SQL adapter turned up, kept as regressions: a
// refused statement leaves no text behind, and a NUL character can neither cut a statement short
// nor be lost from a value.

#include "DbTestFixture.h"
#include "db/embedded/TsqlAdapter.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
// Procedure lookup handed to the adapter: KT_BROKEN's body uses @Z, which is not among its
// parameters, KT_ECHO returns its single argument as column A, and every other name is unknown.
std::optional<TsqlProcedure> lookup(const QString& name)
{
    if (name == QLatin1String("KT_BROKEN"))
        return TsqlProcedure{{QStringLiteral("@A")}, QStringLiteral("SELECT @A, @Z")};
    if (name == QLatin1String("KT_ECHO"))
        return TsqlProcedure{{QStringLiteral("@A")}, QStringLiteral("SELECT @A AS A")};
    return std::nullopt;
}
} // namespace

class TstAdapterFindings : public QObject
{
    Q_OBJECT

private slots:
    // Every row here must be refused by both rewrite entry points.
    void refusedStatementLeavesNoText_data()
    {
        QTest::addColumn<QString>("tsql");
        // Refused because the stored body names @Z, which the call cannot supply.
        QTest::newRow("procedure naming a missing parameter") << QStringLiteral("EXEC KT_BROKEN 'x'");
        // A NUL between two conditions must not end the statement after the first, so the whole
        // text is refused.
        QTest::newRow("nul outside a literal")
            << QStringLiteral("DELETE FROM T WHERE A = 1") + QChar(0) + QStringLiteral(" AND B = 2");
        // Deep enough to overflow the stack of the tree passes before the limit.
        QTest::newRow("deep parentheses") << QStringLiteral("SELECT ") + QString(200000, QLatin1Char('(')) +
                                                 QStringLiteral("1") + QString(200000, QLatin1Char(')'));
        // 50000 nested CASE expressions, a second deep shape besides the parentheses, built in a
        // loop because a literal would be far too long.
        QString deepCase = QStringLiteral("SELECT ");
        for (int i = 0; i < 50000; ++i)
            deepCase += QStringLiteral("CASE WHEN 1 THEN ");
        deepCase += QStringLiteral("1");
        for (int i = 0; i < 50000; ++i)
            deepCase += QStringLiteral(" END");
        QTest::newRow("deep CASE") << deepCase;
        // Refused even though the NUL sits in a line comment that the rewrite would otherwise
        // drop.
        QTest::newRow("nul in a comment")
            << QStringLiteral("SELECT 1 -- ") + QChar(0) + QStringLiteral("\n, 2");
    }
    void refusedStatementLeavesNoText()
    {
        QFETCH(QString, tsql);
        // Checks rewriteFresh and rewrite with the same input, so both paths keep the same rules.
        for (const bool fresh : {true, false}) {
            // Preset so the test sees whether a refused rewrite wrote anything; the caller's
            // string must come back exactly as given.
            QString out = QStringLiteral("before");
            QString error;
            const bool ok = fresh ? TsqlAdapter::rewriteFresh(tsql, lookup, &out, &error)
                                  : TsqlAdapter::rewrite(tsql, lookup, &out, &error);
            QVERIFY(!ok);
            QVERIFY(!error.isEmpty());
            QCOMPARE(out, QStringLiteral("before"));
        }
    }

    // 150 levels are well inside the depth limit: nesting comes out unchanged while the + between
    // two string literals becomes ||.
    void ordinaryNestingIsKept()
    {
        const QString tsql = QStringLiteral("SELECT ") + QString(150, QLatin1Char('(')) +
                             QStringLiteral("'a' + 'b'") + QString(150, QLatin1Char(')'));
        QString out;
        QString error;
        QVERIFY2(TsqlAdapter::rewriteFresh(tsql, lookup, &out, &error), qPrintable(error));
        QCOMPARE(out, QStringLiteral("SELECT ") + QString(150, QLatin1Char('(')) +
                          QStringLiteral("'a' || 'b'") + QString(150, QLatin1Char(')')));
    }

    void nulInsideALiteralIsSpelledOut_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("sqlite");
        const QChar nul(0);
        // The NUL splits the literal into two halves joined by char(0), the whole wrapped in
        // parentheses; the doubled quote of the second half stays doubled.
        QTest::newRow("select") << QStringLiteral("SELECT 'a") + nul + QStringLiteral("b''c' AS X")
                                << QStringLiteral("SELECT ('a' || char(0) || 'b''c') AS X");
        // The EXEC becomes the procedure body with @A replaced by the spelled-out literal; halves
        // that are empty stay as ''.
        QTest::newRow("procedure argument") << QStringLiteral("EXEC KT_ECHO '") + nul + QStringLiteral("'")
                                            << QStringLiteral("SELECT ('' || char(0) || '') AS A");
    }
    void nulInsideALiteralIsSpelledOut()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, sqlite);
        QString out;
        QString error;
        QVERIFY2(TsqlAdapter::rewriteFresh(tsql, lookup, &out, &error), qPrintable(error));
        QCOMPARE(out, sqlite);
    }

    // End to end through a session: the NUL written inside a literal reaches the table, and the
    // doubled quote is read back as one quote.
    void nulValueIsStoredWhole()
    {
        DbTestFixture db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString value = QStringLiteral("L") + QChar(0) + QStringLiteral("'1");
        auto s = db.session();
        QVERIFY(s->BeginTrans());
        QVERIFY2(s->Execute(QStringLiteral("INSERT INTO TSL15 (CODE, SNAME) VALUES ('N1', 'L") + QChar(0) +
                            QStringLiteral("''1')")),
                 qPrintable(s->LastError()));
        QVERIFY(s->CommitTrans());
        QSqlQuery q(db.connection()->database());
        QVERIFY(q.exec(QStringLiteral("SELECT SNAME FROM TSL15 WHERE CODE = 'N1'")) && q.next());
        QCOMPARE(q.value(0).toString(), value);
    }
};

QTEST_GUILESS_MAIN(TstAdapterFindings)
#include "tst_adapter_findings.moc"
