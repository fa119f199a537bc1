/*
 * Checks the two SQL literal helpers. quoted doubles every single quote and leaves all other
 * characters as they are, blanks included. number returns a trimmed copy only for a plain decimal,
 * meaning an optional sign, digits and at most one point, and returns no value for anything else.
 */
#include "db/SqlLiteral.h"

#include <QtTest>

class TstSqlLiteral : public QObject
{
    Q_OBJECT

private slots:
    void quoted_data();
    void quoted();
    void number_data();
    void number();
};

void TstSqlLiteral::quoted_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "C001"
                           << "C001";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one quote") << "O'Brien"
                               << "O''Brien";
    QTest::newRow("quotes at the ends") << "'x'"
                                        << "''x''";
    // Doubling the quote keeps the whole text, semicolon and comment marks included, inside one
    // string literal.
    QTest::newRow("attempt to end the literal") << "'; DELETE FROM MK_DAYMAKE --"
                                                << "''; DELETE FROM MK_DAYMAKE --";
    QTest::newRow("Korean and blanks kept") << " 샘플 '원단' "
                                            << " 샘플 ''원단'' ";
}

void TstSqlLiteral::quoted()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(SqlLiteral::quoted(value), expected);
}

void TstSqlLiteral::number_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << "42" << true << "42";
    // Blanks around the value are trimmed from the result, while a blank inside it refuses the
    // value.
    QTest::newRow("blanks around") << "  7 " << true << "7";
    QTest::newRow("decimal") << "12.50" << true << "12.50";
    QTest::newRow("signs") << "-3" << true << "-3";
    QTest::newRow("plus sign") << "+0.5" << true << "+0.5";
    // A lone sign or point is refused, but either may stand beside digits: +0.5, .5 and 5. come
    // back unchanged.
    QTest::newRow("leading point") << ".5" << true << ".5";
    QTest::newRow("trailing point") << "5." << true << "5.";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank only") << "   " << false << "";
    QTest::newRow("sign only") << "-" << false << "";
    QTest::newRow("point only") << "." << false << "";
    QTest::newRow("two points") << "1.2.3" << false << "";
    QTest::newRow("inner blank") << "1 2" << false << "";
    // An exponent, a grouping comma and anything after the number make the value refused, not cut
    // off.
    QTest::newRow("exponent") << "1e5" << false << "";
    QTest::newRow("grouping") << "1,000" << false << "";
    QTest::newRow("statement tail") << "3 OR 1=1" << false << "";
    QTest::newRow("comment") << "3--" << false << "";
    // The two rows built from raw UTF-8 bytes must also be refused.
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x93") << false << "";
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\xd9\xa3") << false << "";
}

void TstSqlLiteral::number()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, expected);
    const std::optional<QString> n = SqlLiteral::number(value);
    QCOMPARE(n.has_value(), accepted);
    // The value is read only when accepted, since a refused one holds nothing.
    if (accepted)
        QCOMPARE(*n, expected);
}

QTEST_APPLESS_MAIN(TstSqlLiteral)
#include "tst_sqlliteral.moc"
