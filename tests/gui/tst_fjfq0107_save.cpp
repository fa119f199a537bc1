/*
 * Drives the requirement log screen on a seeded database to check how edits to the message column
 * are marked, saved and rolled back. Each test builds a fresh Screen and loads three styles
 * through threeLines. It then edits message cells through the grid or its line editor and starts
 * the save with F4 or Data_Save. Finally it compares the recorded message boxes with the SOYO_MEMO
 * values that memosOf reads back from MK_WS_STYLE. The Screen constructor clears the recorded
 * boxes, so the counts seen here come only from the test's own steps.
 */
#include "tst_fjfq0107_support.h"

#include "RequirementGridTouch.h"

#include "screens/requirement_log/DateField.h"

#include <QAbstractItemView>
#include <QSqlQuery>

using namespace Fjfq0107Test;
using RequirementGridTouch::editMessage;
using RequirementLogData::Line;

namespace {

// Returns the stored memos of one PO in NAME_NO order, joined with '|', with NULL read as empty;
// PO-1's three pattern rows read like "old|old|old", and an empty string comes back when the query
// yields no row.
QString memosOf(Screen& s, const QString& po)
{
    QSqlQuery q(s.fx.connection()->database());
    q.exec(QStringLiteral(
               "SELECT GROUP_CONCAT(IFNULL(SOYO_MEMO, ''), '|') FROM (SELECT SOYO_MEMO FROM MK_WS_STYLE "
               "WHERE PO_NO = '%1' ORDER BY NAME_NO)")
               .arg(po));
    return q.next() ? q.value(0).toString() : QString();
}

// Three styles of one customer, one line each: PO-1 with three patterns, PO-2 and PO-3 with one.
bool threeLines(Screen& s)
{
    // Every line starts with the memo "old", so any saved change shows up against it.
    for (const char* po : {"PO-1", "PO-2", "PO-3"}) {
        Line l;
        l.po = QString::fromLatin1(po);
        l.styleNo = QStringLiteral("ST-") + l.po;
        l.memo = QStringLiteral("old");
        if (l.po == QStringLiteral("PO-1")) {
            // Only PO-1 gets three patterns; the expected shape below shows them as three detail
            // rows in one group, while PO-2 and PO-3 get one detail row each.
            l.patterns = {{1, 1.0}, {2, 2.0}, {3, 3.0}};
        }
        if (!s.addLine(l)) {
            return false;
        }
    }
    // The query date is set before Data_Query. The check then needs twelve rows: PO-1 on rows 1 to
    // 3, PO-2 on row 6 and PO-3 on row 9, each group followed by its 계 and 소계 rows, with 합계 last.
    s.bar()->NOWDate()->setText(QStringLiteral("2024/05/31"));
    s.log->Data_Query();
    return s.shape() == QStringLiteral("D D D 계 소계 D 계 소계 D 계 소계 합계");
}

} // namespace

// Each slot builds its own Screen, so no database or grid state carries over between tests.
class TestFjfq0107Save : public QObject
{
    Q_OBJECT

private slots:
    void editedMessageMarksItsLineAndIsSaved();
    void withoutEditsTheSaveCommitsNothing();
    void secondOfThreeFailingKeepsNothing();
    void aMessageStillInItsEditorIsSaved();
    void totalRowsCannotBeEdited();
};

void TestFjfq0107Save::editedMessageMarksItsLineAndIsSaved()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(threeLines(s));
    // Editing row 1, the first of PO-1's three detail rows, is expected to copy the text to rows 1
    // to 3 and set column 21 to "1" on each, while rows 4 onward, PO-2 and PO-3 included, stay
    // unmarked.
    editMessage(s.grid(), 1, QStringLiteral("급히 출고, it's late"));
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(s.grid()->text(15, r), QStringLiteral("급히 출고, it's late"));
        QCOMPARE(s.grid()->text(21, r), QStringLiteral("1"));
    }
    for (int r = 4; r <= s.grid()->rowCount(); ++r) {
        QCOMPARE(s.grid()->text(21, r), QString());
    }
    // Neither the ship-to nor the fabric name is touched by the edit or the save.
    QCOMPARE(s.grid()->text(14, 1), QStringLiteral("본사"));

    // F4 sent to the focused widget starts the save. Exactly one box with the save-complete text
    // and title and no icon is expected, and only PO-1's three rows change in the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(MessageBox::records().size(), 1);
    const MessageBox::Record m = MessageBox::records()[0];
    QCOMPARE(m.text, QStringLiteral("자료를 저장하였습니다."));
    QCOMPARE(m.title, QStringLiteral("저장완료"));
    QCOMPARE(m.icon, MessageBox::NoIcon);
    QCOMPARE(memosOf(s, QStringLiteral("PO-1")),
             QStringLiteral("급히 출고, it's late|급히 출고, it's late|급히 출고, it's late"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-2")), QStringLiteral("old"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-3")), QStringLiteral("old"));
    // The next query shows the saved message.
    s.log->Data_Query();
    QCOMPARE(s.grid()->text(15, 1), QStringLiteral("급히 출고, it's late"));
}

void TestFjfq0107Save::withoutEditsTheSaveCommitsNothing()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(threeLines(s));
    // A save with nothing marked still reports success and leaves every memo at "old".
    s.log->Data_Save();
    QCOMPARE(MessageBox::records().size(), 1);
    QCOMPARE(MessageBox::records()[0].text, QStringLiteral("자료를 저장하였습니다."));
    for (const char* po : {"PO-2", "PO-3"}) {
        QCOMPARE(memosOf(s, QString::fromLatin1(po)), QStringLiteral("old"));
    }
    // Opening and rolling back a new transaction is expected to succeed, which checks that the
    // save left no transaction open on the session.
    QVERIFY(s.log->log().session()->BeginTrans());
    QVERIFY(s.log->log().session()->RollbackTrans());
}

void TestFjfq0107Save::secondOfThreeFailingKeepsNothing()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(threeLines(s));
    // The temporary trigger aborts any SOYO_MEMO update on PO-2, so the second of the three edited
    // groups fails partway through the save.
    QVERIFY(
        s.fx.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_po2 BEFORE UPDATE OF SOYO_MEMO ON MK_WS_STYLE "
                                 "WHEN NEW.PO_NO = 'PO-2' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Rows 1, 6 and 9 are the first detail rows of PO-1, PO-2 and PO-3, so the save plan holds 5
    // rows: PO-1's three plus one each for the others.
    editMessage(s.grid(), 1, QStringLiteral("첫째"));
    editMessage(s.grid(), 6, QStringLiteral("둘째"));
    editMessage(s.grid(), 9, QStringLiteral("셋째"));
    QCOMPARE(s.grid()->memoSavePlan().rows().size(), 5);
    s.log->Data_Save();
    QCOMPARE(MessageBox::records().size(), 1);
    const MessageBox::Record m = MessageBox::records()[0];
    // The failure title, together with PO-1 still reading "old|old|old", shows that the PO-1
    // update made before PO-2 failed was not kept.
    QCOMPARE(m.text, QStringLiteral("저장중 에러가 발생하여저장하지 못했습니다. 다시 저장하여 주십시오."));
    QCOMPARE(m.title, QStringLiteral("저장실패"));
    QCOMPARE(m.icon, MessageBox::NoIcon);
    QCOMPARE(memosOf(s, QStringLiteral("PO-1")), QStringLiteral("old|old|old"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-2")), QStringLiteral("old"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-3")), QStringLiteral("old"));
    // The marks stay, so the user can save again once the cause is gone.
    QVERIFY(s.fx.exec(QStringLiteral("DROP TRIGGER refuse_po2")));
    MessageBox::clear();
    // The second save succeeds using only the marks left from the failed attempt; nothing is
    // edited again.
    s.log->Data_Save();
    QCOMPARE(MessageBox::records()[0].title, QStringLiteral("저장완료"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-2")), QStringLiteral("둘째"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-3")), QStringLiteral("셋째"));
}

void TestFjfq0107Save::aMessageStillInItsEditorIsSaved()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(threeLines(s));
    RequirementGrid* g = s.grid();
    // The model index is zero-based, so (5, 14) is grid row 6, column 15 in the 1-based text()
    // calls: PO-2's message cell.
    const QPoint cell = g->visualRect(g->model()->index(5, 14)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    // The click selects the cell and the double click opens its line editor, which must then hold
    // focus inside the grid.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isAncestorOf(editor));
    editor->selectAll();
    editor->insert(QStringLiteral("아직 편집 중"));
    // F4 reaches the editor while its text is not yet committed to the cell. The save is expected
    // to take that text for PO-2 and mark row 6.
    QTest::keyClick(editor, Qt::Key_F4);
    QCOMPARE(MessageBox::records().size(), 1);
    QCOMPARE(MessageBox::records()[0].title, QStringLiteral("저장완료"));
    QCOMPARE(memosOf(s, QStringLiteral("PO-2")), QStringLiteral("아직 편집 중"));
    QCOMPARE(g->text(21, 6), QStringLiteral("1"));
}

void TestFjfq0107Save::totalRowsCannotBeEdited()
{
    Screen s;
    QVERIFY(s.ok());
    QVERIFY(threeLines(s));
    for (int r = 1; r <= s.grid()->rowCount(); ++r) {
        // A row with a background colour in column 20 is taken as a total row. Only detail rows
        // may edit message column 15, and columns 14 and 5 stay read-only on every row.
        const bool detail = !s.grid()->backColour(20, r).isValid();
        QCOMPARE(s.grid()->isCellEditable(15, r), detail);
        QVERIFY(!s.grid()->isCellEditable(14, r));
        QVERIFY(!s.grid()->isCellEditable(5, r));
    }
}

QTEST_MAIN(TestFjfq0107Save)
#include "tst_fjfq0107_save.moc"
