/*
 * Tests that the requirement log opens from the main screen's job date label as one non-modal
 * window, and is closed and released again. A RequirementLogLauncher is attached to a MainScreen
 * fixture. The first label click creates an FJFQ0107 window through the launcher, and later clicks
 * bring back that same window. Closing the window, using the exit code, or calling endProgram
 * hides the log and drops its session. The shared connection's use count shows that nothing keeps
 * a reference afterwards. A separate case checks that the report viewer's control fills the
 * viewer.
 */
#include "MainScreenFixture.h"

#include "screens/report_view/FrmRptView.h"
#include "screens/requirement_log/CommandButton.h"
#include "screens/requirement_log/FJFQ0107.h"
#include "screens/requirement_log/RequirementFilterBar.h"
#include "screens/requirement_log/RequirementGrid.h"
#include "screens/requirement_log/RequirementLogLauncher.h"
#include "screens/requirement_log/TextField.h"

#include <QApplication>
#include <QTextBrowser>

using namespace MainScreenTest;

namespace {

// The main screen with the requirement log behind its job date, as the program wires it.
RequirementLogLauncher* attachLog(MainScreen& t)
{
    // The launcher is a child of the main screen, so the raw pointer captured by the opener lambda
    // stays valid while the main screen can call it.
    auto* launcher = new RequirementLogLauncher(RequirementLog::opener(t.fx.connection()), t.frm.get());
    t.frm->setRequirementLogOpener([launcher] { launcher->open(); });
    return launcher;
}

// Counts only visible top-level log windows, so a hidden window that has not yet been deleted is
// not counted.
int openLogs()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        n += qobject_cast<FJFQ0107*>(w) && w->isVisible() ? 1 : 0;
    }
    return n;
}

// Windows scheduled for deletion are destroyed only when the DeferredDelete event is delivered.
// Sending it here lets a QPointer to a closed log become null without running the event loop.
void unloadClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestRequirementLogOpen : public QObject
{
    Q_OBJECT

private slots:
    void dateLabelOpensTheLogAndBringsItForward();
    void aClosedLogOpensAfresh();
    void mainScreenExitUnloadsTheOtherWindows();
    void programEndClosesTheLog();
    void reportViewerFillsItsClientArea();
};

void TestRequirementLogOpen::dateLabelOpensTheLogAndBringsItForward()
{
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    RequirementLogLauncher* launcher = attachLog(t);
    QVERIFY(!launcher->window());
    // No log window exists until this click; the launcher creates it here.
    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    FJFQ0107* log = launcher->window();
    QVERIFY(log);
    QVERIFY(QTest::qWaitForWindowActive(log));
    // The log is non-modal and no modal widget is active, so the main screen stays usable beside
    // it.
    QCOMPARE(log->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(log->log().session());
    QCOMPARE(log->findChild<RequirementGrid*>(QStringLiteral("SS"))->rowCount(), 1);
    // The typed text marks this window. Finding it again after the second click proves the old
    // window was raised rather than a new one built.
    log->filterBar()->TXTBUY_NAME()->setText(QStringLiteral("typed"));

    // Back on the main screen, the next touch brings the same log to the front.
    t.frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));
    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    QCOMPARE(launcher->window(), log);
    QVERIFY(QTest::qWaitForWindowActive(log));
    QCOMPARE(openLogs(), 1);
    QCOMPARE(log->filterBar()->TXTBUY_NAME()->text(), QStringLiteral("typed"));
    QVERIFY(MessageBox::records().isEmpty());
}

void TestRequirementLogOpen::aClosedLogOpensAfresh()
{
    MainScreen t;
    QVERIFY(t.ok());
    RequirementLogLauncher* launcher = attachLog(t);
    auto connection = t.fx.connection();
    // Taken after the local copy. The open log's session adds to the count, so getting back to
    // base shows the closed window released it.
    const long base = connection.use_count();
    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    QPointer<FJFQ0107> log = launcher->window();
    QVERIFY(log);
    log->filterBar()->TXTBUY_NAME()->setText(QStringLiteral("typed"));
    QTest::mouseClick(log->BTNEXIT(), Qt::LeftButton);
    unloadClosedWindows();
    QVERIFY(!log);
    QVERIFY(!launcher->window());
    QCOMPARE(connection.use_count(), base);
    // The main screen is the active window again.
    QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));

    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    QVERIFY(launcher->window());
    // An empty filter shows that the window from this click is new and not the one closed before.
    QCOMPARE(launcher->window()->filterBar()->TXTBUY_NAME()->text(), QString());
    QCOMPARE(openLogs(), 1);
}

void TestRequirementLogOpen::mainScreenExitUnloadsTheOtherWindows()
{
    MainScreen t;
    QVERIFY(t.ok());
    RequirementLogLauncher* launcher = attachLog(t);
    auto connection = t.fx.connection();
    const long base = connection.use_count();
    FrmRptView viewer;
    viewer.show();
    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    QPointer<FJFQ0107> log = launcher->window();
    QVERIFY(log);
    t.frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));

    // A double touch followed by the code 7481 is entered before pressing exit, and quit status 0
    // is expected.
    t.doubleTouchLbl();
    t.typeKeys(QStringLiteral("7481"));
    QTest::mouseClick(t.cmdEXIT(), Qt::LeftButton);
    QCOMPARE(t.quits, QList<int>{0});
    // The exit also hides the unrelated report viewer, not just the log.
    QVERIFY(!viewer.isVisible());
    QVERIFY(log && !log->isVisible());
    // The session is dropped while the window still exists, before its deferred deletion.
    QVERIFY(!log->log().session());
    unloadClosedWindows();
    QVERIFY(!log);
    // Nothing of the log holds the connection any more; the main screen released its own session.
    QCOMPARE(connection.use_count(), base - 1);
    QVERIFY(!t.frm->terminal().hasSession());
}

void TestRequirementLogOpen::programEndClosesTheLog()
{
    MainScreen t;
    QVERIFY(t.ok());
    RequirementLogLauncher* launcher = attachLog(t);
    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    QPointer<FJFQ0107> log = launcher->window();
    QVERIFY(log);
    // An end of the program other than the exit code (a failed clock read, for one).
    t.frm->endProgram(2);
    QCOMPARE(t.quits, QList<int>{2});
    QVERIFY(log && !log->isVisible());
    QVERIFY(!log->log().session());
    unloadClosedWindows();
    QVERIFY(!log);
}

void TestRequirementLogOpen::reportViewerFillsItsClientArea()
{
    FrmRptView viewer;
    viewer.resize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.CRViewer1()->objectName(), QStringLiteral("CRViewer1"));
    // The viewer control covers the whole client area, and it follows a resize straight away
    // without waiting for events.
    QCOMPARE(viewer.CRViewer1()->geometry(), QRect(0, 0, 640, 480));
    viewer.resize(800, 300);
    QCOMPARE(viewer.CRViewer1()->geometry(), QRect(0, 0, 800, 300));
}

QTEST_MAIN(TestRequirementLogOpen)
#include "tst_requirement_log_open.moc"
