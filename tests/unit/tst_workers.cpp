/*
 * Checks how workers are listed for a department. WorkerTeams maps a department code to its team
 * code and to the team button to hide. WorkerList builds the worker query for that team, the
 * button text from name and code, and the placement of up to 80 workers in a grid of code and name
 * columns, ten rows high, across two pages of 40. The test's workers are E001, E002 and so on,
 * named W1, W2, each shown as name, CRLF, then the code in parentheses.
 */
#include "core/workers/WorkerList.h"
#include "core/workers/WorkerTeams.h"

#include <QtTest>

namespace {
QVector<WorkerList::Worker> workers(int n)
{
    QVector<WorkerList::Worker> out;
    for (int i = 1; i <= n; ++i) {
        // Codes are padded to three digits, starting at E001.
        const QString code = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
        out.append({code, WorkerList::displayText(QStringLiteral("W%1").arg(i), code)});
    }
    return out;
}
} // namespace

class TstWorkers : public QObject
{
    Q_OBJECT

private slots:
    void deptTeam_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("team");
        QTest::addColumn<int>("hidden");
        // Departments 01 to 07 each have a team code and hide the button numbered as the
        // department; no department, or an unknown one, gives no team and hides none.
        QTest::newRow("01") << "01"
                            << "3011" << 1;
        QTest::newRow("02") << "02"
                            << "3012" << 2;
        QTest::newRow("03") << "03"
                            << "3013" << 3;
        QTest::newRow("04") << "04"
                            << "3021" << 4;
        QTest::newRow("05") << "05"
                            << "3022" << 5;
        QTest::newRow("06") << "06"
                            << "3023" << 6;
        QTest::newRow("07") << "07"
                            << "3031" << 7;
        QTest::newRow("none chosen") << ""
                                     << "" << 0;
        QTest::newRow("unknown") << "08"
                                 << "" << 0;
    }
    void deptTeam()
    {
        QFETCH(QString, dept);
        QFETCH(QString, team);
        QFETCH(int, hidden);
        const WorkerTeams::DeptTeam t = WorkerTeams::fnDeptTeamCode(dept);
        QCOMPARE(t.teamCode, team);
        QCOMPARE(t.hiddenButton, hidden);
    }

    void statement()
    {
        // Exact text, CRLFs and blanks included; a quote in the team code is doubled.
        QCOMPARE(WorkerList::statement(QStringLiteral("3011")),
                 QStringLiteral(
                     " SELECT TEAM_CODE, EMP_CODE, EMP_KNAME \r\n FROM TCFUSER A \r\n WHERE USE_OX = '0' "
                     "AND TEAM_CODE = '3011' \r\n ORDER BY TEAM_CODE, EMP_KNAME "));
        QVERIFY(
            WorkerList::statement(QStringLiteral("30'11")).contains(QStringLiteral("TEAM_CODE = '30''11' ")));
    }

    void displayText()
    {
        // Name and code are trimmed, then joined by CRLF with the code in parentheses.
        QCOMPARE(WorkerList::displayText(QStringLiteral(" Kim "), QStringLiteral("E001 ")),
                 QStringLiteral("Kim\r\n(E001)"));
    }

    void cells_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        // Each group of ten workers takes a code column and a name column: column = 2 × (index /
        // 10) + 1 and row = index % 10 + 1, so index 39 gives column 7, row 10.
        QTest::newRow("1st") << 0 << 1 << 1;
        QTest::newRow("10th") << 9 << 1 << 10;
        QTest::newRow("11th") << 10 << 3 << 1;
        QTest::newRow("40th") << 39 << 7 << 10;
        QTest::newRow("41st") << 40 << 9 << 1;
        QTest::newRow("80th") << 79 << 15 << 10;
    }
    void cells()
    {
        QFETCH(int, index);
        QFETCH(int, column);
        QFETCH(int, row);
        const WorkerList::Cell c = WorkerList::codeCell(index);
        QCOMPARE(c.column, column);
        QCOMPARE(c.row, row);
    }

    void placement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("placed");
        QTest::addColumn<bool>("tooMany");
        QTest::addColumn<bool>("paged");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("activeColumn");
        QTest::addColumn<int>("activeRow");
        const QString w41 = QStringLiteral("W41\r\n(E041)");
        // W12 is index 11, in code column 3, row 2; active names the name column beside it, 4.
        QTest::newRow("40: one page") << 40 << "W12\r\n(E012)" << 40 << false << false << 1 << 4 << 2;
        // Worker 41 opens page 2, which begins at column 9, so its name column is 10.
        QTest::newRow("41: two pages, 41st in column 10 row 1")
            << 41 << w41 << 41 << false << true << 2 << 10 << 1;
        QTest::newRow("current on page 1") << 60 << "W40\r\n(E040)" << 60 << false << true << 1 << 8 << 10;
        // A current worker not in the list leaves no active cell, and page 1 is shown.
        QTest::newRow("current not listed") << 60 << "Lee\r\n(X1)" << 60 << false << true << 1 << 0 << 0;
        QTest::newRow("current text trimmed")
            << 41 << " W41\r\n(E041) " << 41 << false << true << 2 << 10 << 1;
        QTest::newRow("80 placed") << 80 << "W80\r\n(E080)" << 80 << false << true << 2 << 16 << 10;
        // Over 80, only the first 80 are placed and tooMany is set.
        QTest::newRow("81: first 80 and the message") << 81 << "" << 80 << true << true << 1 << 0 << 0;
        QTest::newRow("none") << 0 << "W1\r\n(E001)" << 0 << false << false << 1 << 0 << 0;
    }
    void placement()
    {
        QFETCH(int, count);
        QFETCH(QString, current);
        QFETCH(int, placed);
        QFETCH(bool, tooMany);
        QFETCH(bool, paged);
        QFETCH(int, page);
        QFETCH(int, activeColumn);
        QFETCH(int, activeRow);
        const WorkerList::Listing l = WorkerList::place(workers(count), count, current);
        QCOMPARE(l.workers.size(), placed);
        QCOMPARE(l.tooMany, tooMany);
        QCOMPARE(l.paged, paged);
        QCOMPARE(l.firstPage, page);
        QCOMPARE(l.active.column, activeColumn);
        QCOMPARE(l.active.row, activeRow);
    }

    void cellTexts()
    {
        const WorkerList::Listing l = WorkerList::place(workers(41), 41, QString());
        // The code lives in column 9 and the text in column 10 of row 1; row 2 there is empty with
        // only 41 workers, and column 0 lies outside the grid.
        QCOMPARE(l.codeAt(9, 1), QStringLiteral("E041"));
        QCOMPARE(l.textAt(10, 1), QStringLiteral("W41\r\n(E041)"));
        QCOMPARE(l.codeAt(1, 1), QStringLiteral("E001"));
        QCOMPARE(l.codeAt(9, 2), QString());
        QCOMPARE(l.codeAt(2, 1), QString()); // a name column holds no code
        QCOMPARE(l.codeAt(0, 1), QString());
        QCOMPARE(l.textAt(1, 1), QString());
    }
};

QTEST_GUILESS_MAIN(TstWorkers)
#include "tst_workers.moc"
