/*
 * Exercises how the requirement log's header fields turn typed text into codes: buyer, customer
 * and style fields resolve an exact name directly and open a finder dialog otherwise. Each slot
 * builds a fresh Screen and installs a FinderWatch whose callback decides what every finder does:
 * cancel it, choose a filtered row or click a cell. It then drives the fields with focus, typing,
 * Return, clicks, F9 or the lookup button. Checks read the code fields, the focus widget, the
 * finder requests and shown names kept in watch.seen, and MessageBox::records(). processEvents
 * calls let queued focus-out handling run before the test confirms that no extra finder appeared.
 */
#include "tst_fjfq0107_support.h"

#include "screens/requirement_log/DateField.h"

#include <QComboBox>
#include <QToolButton>

using namespace Fjfq0107Test;

namespace {

// Focus is set first so the field is the focus widget when Return arrives, and any lookup on
// leaving it belongs to this field; setText puts the whole text in at once instead of key by key.
void typeAndEnter(TextField* field, const QString& text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestFjfq0107Lookups : public QObject
{
    Q_OBJECT

private slots:
    void buyerFoundExactlyNeedsNoFinder();
    void partialBuyerNameWithoutAChoice();
    void partialBuyerNameChosenInTheFinder();
    void lookupButtonAndF9OpenTheFinder();
    void customerNameWithAQuote();
    void leavingTheCustomerFieldResolvesIt();
    void touchingTheFieldsClearsThem();
    void styleFollowsTheCustomer();
    void styleFinderUnderProgressAndDate();
};

// An exact buyer name fills B001 straight away and moves focus on to the style number field.
void TestFjfq0107Lookups::buyerFoundExactlyNeedsNoFinder()
{
    Screen s;
    QVERIFY(s.ok());
    FinderWatch watch(FinderWatch::cancel);
    typeAndEnter(s.bar()->TXTBUY_NAME(), QStringLiteral("BLUECOAST"));
    QCOMPARE(s.bar()->TXTBUY_CODE()->text(), QStringLiteral("B001"));
    QCOMPARE(QApplication::focusWidget(), s.bar()->TXTSTYLE_NO());
    // Lets a deferred focus-out lookup run, so the empty watch proves none opened a finder
    // afterwards.
    QCoreApplication::processEvents();
    QVERIFY(watch.seen.isEmpty());
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFjfq0107Lookups::partialBuyerNameWithoutAChoice()
{
    Screen s;
    QVERIFY(s.ok());
    FinderWatch watch(FinderWatch::cancel);
    // "BLUE" matches two buyers, so Return opens the finder once with both names in this order;
    // cancelling blanks name and code.
    typeAndEnter(s.bar()->TXTBUY_NAME(), QStringLiteral("BLUE"));
    QCOMPARE(watch.seen.size(), 1);
    // The title from the Return path ends with a space, unlike the one opened from the lookup
    // button.
    QCOMPARE(watch.seen[0].request.title, QStringLiteral("바이어 찾기 "));
    QCOMPARE(watch.seen[0].shownNames,
             QStringList({QStringLiteral("BLUE RIDGE"), QStringLiteral("BLUECOAST")}));
    QCOMPARE(s.bar()->TXTBUY_NAME()->text(), QString());
    QCOMPARE(s.bar()->TXTBUY_CODE()->text(), QString());
    // Polled because focus comes back to the name field only once the event loop has run.
    QTRY_COMPARE(QApplication::focusWidget(), s.bar()->TXTBUY_NAME());
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFjfq0107Lookups::partialBuyerNameChosenInTheFinder()
{
    Screen s;
    QVERIFY(s.ok());
    // The watch picks the row matching "ridge", so the expected result is BLUE RIDGE with code
    // B002.
    FinderWatch watch(FinderWatch::chooseFiltered(QStringLiteral("ridge")));
    typeAndEnter(s.bar()->TXTBUY_NAME(), QStringLiteral("BLUE"));
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(s.bar()->TXTBUY_CODE()->text(), QStringLiteral("B002"));
    QCOMPARE(s.bar()->TXTBUY_NAME()->text(), QStringLiteral("BLUE RIDGE"));
    QTRY_COMPARE(QApplication::focusWidget(), s.bar()->TXTSTYLE_NO());
    // Leaving the field looked the chosen name up again: exact now, no second finder.
    QCoreApplication::processEvents();
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(s.bar()->TXTBUY_CODE()->text(), QStringLiteral("B002"));
}

void TestFjfq0107Lookups::lookupButtonAndF9OpenTheFinder()
{
    Screen s;
    QVERIFY(s.ok());
    // Cancels the buyer finder, whose table is MK_BUYER; in any other finder it clicks and then
    // double-clicks the cell at row 1, column 1, the second row.
    FinderWatch watch([](CodeFinder* f) {
        auto* list = f->findChild<QTableWidget*>(QStringLiteral("list"));
        if (f->request().table == QStringLiteral("MK_BUYER")) {
            FinderWatch::cancel(f);
            return;
        }
        // A double touch on the second row chooses it.
        const QPoint cell = list->visualItemRect(list->item(1, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
    });
    s.bar()->TXTBUY_NAME()->setText(QStringLiteral("NORTH"));
    // The button opens the finder with NORTH still in the field and lists four names.
    QTest::mouseClick(s.bar()->TXTBUY_NAME()->lookupButton(), Qt::LeftButton);
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen[0].request.title, QStringLiteral("바이어 찾기"));
    QCOMPARE(watch.seen[0].shownNames.size(), 4);
    // No choice from the button leaves the field as it was.
    QCOMPARE(s.bar()->TXTBUY_NAME()->text(), QStringLiteral("NORTH"));

    s.bar()->txtCust_NAME()->setFocus(Qt::OtherFocusReason);
    // F9 on the customer name opens the customer finder; its second listed row is the one
    // double-clicked, giving code 0002.
    QTest::keyClick(s.bar()->txtCust_NAME(), Qt::Key_F9);
    QCOMPARE(watch.seen.size(), 2);
    QVERIFY(!watch.stuck);
    QCOMPARE(watch.seen[1].request.title, QStringLiteral("거래처 찾기 "));
    QCOMPARE(watch.seen[1].shownNames, QStringList({QStringLiteral("O'Neil Knit"), QStringLiteral("대원니트"),
                                                    QStringLiteral("한빛니트"), QStringLiteral("한빛섬유")}));
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0002"));
    QCOMPARE(s.bar()->txtCust_NAME()->text(), QStringLiteral("대원니트"));
    // After a choice focus stays on the customer name, unlike the Return path, which moves on.
    QTRY_COMPARE(QApplication::focusWidget(), s.bar()->txtCust_NAME());
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFjfq0107Lookups::customerNameWithAQuote()
{
    Screen s;
    QVERIFY(s.ok());
    // The default line and a PO-3 line for customer 0003 are stored; once the name resolves to
    // 0003 the customer filter keeps only PO-3, so the grid has one detail row.
    QVERIFY(s.addLine({}));
    QVERIFY(s.addLine([] {
        RequirementLogData::Line l;
        l.com = QStringLiteral("0003");
        l.po = QStringLiteral("PO-3");
        return l;
    }()));
    FinderWatch watch(FinderWatch::cancel);
    // The apostrophe in the name must still give an exact match, with no finder and no message
    // box.
    typeAndEnter(s.bar()->txtCust_NAME(), QStringLiteral("O'Neil Knit"));
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0003"));
    QCoreApplication::processEvents();
    QVERIFY(watch.seen.isEmpty());
    QVERIFY(MessageBox::records().isEmpty());
    s.bar()->NOWDate()->setText(QStringLiteral("2024/05/31"));
    s.log->Data_Query();
    QCOMPARE(s.shape(), QStringLiteral("D 계 소계 합계"));
    QCOMPARE(s.grid()->text(2, 1), QStringLiteral("O'Neil Knit"));
}

void TestFjfq0107Lookups::leavingTheCustomerFieldResolvesIt()
{
    Screen s;
    QVERIFY(s.ok());
    FinderWatch watch(FinderWatch::chooseFiltered(QString()));
    s.bar()->txtCust_NAME()->setFocus(Qt::OtherFocusReason);
    // insert types into the focused field; the mouse click on the buyer name then moves focus as a
    // user would, so the customer text is resolved on leaving.
    s.bar()->txtCust_NAME()->insert(QStringLiteral("한빛"));
    QTest::mouseClick(s.bar()->TXTBUY_NAME(), Qt::LeftButton);
    QTRY_COMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen[0].request.table, QStringLiteral("tsl15"));
    // The prefix typed becomes a LIKE pattern with a trailing %, added to the customer table's
    // fixed conditions.
    QCOMPARE(watch.seen[0].request.condition,
             QStringLiteral("SELL_COM = 'Y' AND TRANS_GUBUN = 'Y' AND SNAME LIKE '한빛%'"));
    QCOMPARE(watch.seen[0].shownNames, QStringList({QStringLiteral("한빛니트"), QStringLiteral("한빛섬유")}));
    // The watch's choice lands on the first listed name, 한빛니트, code 0004.
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0004"));
    QCOMPARE(s.bar()->txtCust_NAME()->text(), QStringLiteral("한빛니트"));
}

void TestFjfq0107Lookups::touchingTheFieldsClearsThem()
{
    Screen s;
    QVERIFY(s.ok());
    FinderWatch watch(FinderWatch::cancel);
    s.bar()->txtCust_NAME()->setText(QStringLiteral("한빛섬유"));
    s.bar()->TxtCust_CODE()->setText(QStringLiteral("0001"));
    s.bar()->TXTSTYLE_NO()->setText(QStringLiteral("ST-1"));
    s.bar()->TXTPO_NO()->setText(QStringLiteral("PO-1"));
    // The program moving the focus is no touch.
    s.bar()->txtCust_NAME()->setFocus(Qt::OtherFocusReason);
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0001"));
    // A mouse click into the style number clears both style and PO.
    QTest::mouseClick(s.bar()->TXTSTYLE_NO(), Qt::LeftButton);
    QCOMPARE(s.bar()->TXTSTYLE_NO()->text(), QString());
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QString());
    // Clicking the date leaves the customer code alone.
    QTest::mouseClick(s.bar()->NOWDate(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0001"));
    s.bar()->TXTSTYLE_NO()->setText(QStringLiteral("ST-1"));
    s.bar()->TXTPO_NO()->setText(QStringLiteral("PO-1"));
    // Passing through the customer field without typing clears it, then the style on leaving.
    QTest::mouseClick(s.bar()->txtCust_NAME(), Qt::LeftButton);
    QCOMPARE(s.bar()->txtCust_NAME()->text(), QString());
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QString());
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QStringLiteral("PO-1"));
    QTest::keyClick(s.bar()->txtCust_NAME(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(s.bar()->TXTSTYLE_NO()->text(), QString());
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QString());
    QVERIFY(watch.seen.isEmpty());
}

void TestFjfq0107Lookups::styleFollowsTheCustomer()
{
    Screen s;
    QVERIFY(s.ok());
    using RequirementLogData::addStyle;
    // Customers 0001 and 0002 both have ST-1 with different POs, while 0004 has only ST-4; 한빛섬유 is
    // customer 0001.
    QVERIFY(addStyle(s.fx, QStringLiteral("0001"), QStringLiteral("PO-1"), QStringLiteral("ST-1")));
    QVERIFY(addStyle(s.fx, QStringLiteral("0002"), QStringLiteral("PO-9"), QStringLiteral("ST-1")));
    QVERIFY(addStyle(s.fx, QStringLiteral("0004"), QStringLiteral("PO-4"), QStringLiteral("ST-4")));
    FinderWatch watch(FinderWatch::cancel);
    typeAndEnter(s.bar()->txtCust_NAME(), QStringLiteral("한빛섬유"));
    typeAndEnter(s.bar()->TXTSTYLE_NO(), QStringLiteral("ST-1"));
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QStringLiteral("PO-1"));

    // The new customer has the style: kept, with the new customer's PO.
    typeAndEnter(s.bar()->txtCust_NAME(), QStringLiteral("대원니트"));
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0002"));
    QCOMPARE(s.bar()->TXTSTYLE_NO()->text(), QStringLiteral("ST-1"));
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QStringLiteral("PO-9"));

    // It has not: both cleared, and the style field is where to choose again.
    typeAndEnter(s.bar()->txtCust_NAME(), QStringLiteral("한빛니트"));
    QCOMPARE(s.bar()->TxtCust_CODE()->text(), QStringLiteral("0004"));
    QCOMPARE(s.bar()->TXTSTYLE_NO()->text(), QString());
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), s.bar()->TXTSTYLE_NO());
    QCoreApplication::processEvents();
    QVERIFY(watch.seen.isEmpty());
}

void TestFjfq0107Lookups::styleFinderUnderProgressAndDate()
{
    Screen s;
    QVERIFY(s.ok());
    using RequirementLogData::addStyle;
    // ST-A is made and dated on the query date, ST-B is made a day later, and ST-C is not made;
    // with combo index 1 the finder must list only ST-A.
    QVERIFY(addStyle(s.fx, QStringLiteral("0001"), QStringLiteral("PO-A"), QStringLiteral("ST-A"),
                     QStringLiteral("Y"), QStringLiteral("2024/05/31")));
    QVERIFY(addStyle(s.fx, QStringLiteral("0001"), QStringLiteral("PO-B"), QStringLiteral("ST-B"),
                     QStringLiteral("Y"), QStringLiteral("2024/06/01")));
    QVERIFY(addStyle(s.fx, QStringLiteral("0001"), QStringLiteral("PO-C"), QStringLiteral("ST-C"),
                     QStringLiteral("N")));
    FinderWatch watch(FinderWatch::chooseFiltered(QString()));
    s.bar()->TxtCust_CODE()->setText(QStringLiteral("0001"));
    s.bar()->txtCust_NAME()->setText(QStringLiteral("한빛섬유"));
    s.bar()->NOWDate()->setText(QStringLiteral("2024/05/31"));
    s.bar()->CBOGUBUN()->setCurrentIndex(1);
    QTest::mouseClick(s.bar()->TXTSTYLE_NO()->lookupButton(), Qt::LeftButton);
    QCOMPARE(watch.seen.size(), 1);
    const FinderRequest& r = watch.seen[0].request;
    QCOMPARE(r.title, QStringLiteral("STYLE 코드 찾기"));
    // The date condition compares against the query date text and admits rows with no make date;
    // the statement ends with CRLF.
    QVERIFY2(r.condition.endsWith(QStringLiteral(
                 " AND IS_MAKE = 'Y' AND (MAKE_DATE <= '2024/05/31' OR MAKE_DATE IS NULL) \r\n")),
             qPrintable(r.condition));
    QCOMPARE(watch.seen[0].shownNames, QStringList{QStringLiteral("ST-A")});
    QCOMPARE(s.bar()->TXTPO_NO()->text(), QStringLiteral("PO-A"));
    // Choosing ST-A in the finder also fills its PO, PO-A.
    QCOMPARE(s.bar()->TXTSTYLE_NO()->text(), QStringLiteral("ST-A"));
    // The PO column is there but hidden.
    QVERIFY(r.codeWidth == 0);
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_MAIN(TestFjfq0107Lookups)
#include "tst_fjfq0107_lookups.moc"
