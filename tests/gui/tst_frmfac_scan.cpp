// A keyboard-wedge scanner on the real main screen: a burst of keys ending with Enter chooses
// what the panel takes and never reaches a field; the same keys typed slowly are typing.

#include "MainScreenFixture.h"
#include "RollSeed.h"
#include "screens/scan/ScannerHookup.h"
#include "screens/scan/WedgeFilter.h"

#include <QApplication>
#include <QKeyEvent>

using namespace MainScreenTest;

namespace {
const QString kNotHere = QStringLiteral("스캔 %1: 이 화면에서는 바코드를 받지 않습니다.\r\n\r\n"
                                        "Scanned %1: this screen takes no scan.");
} // namespace

class TstFrmfacScan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanChoosesMachineLotAndWorker();
    void slowTypingIsTyping();
    void scanNeverReachesAField();
    void withoutAScannerNothingIsWatched();

private:
    // Keys as a wedge scanner or a person sends them: each character pressed and released, stepMs
    // apart by the events' own time, then the end key unless end is false.
    void type(const QString& text, int stepMs, bool end = true);
    void key(QEvent::Type type, int k, const QString& text);
    Terminal& t() { return m_frm->terminal(); }

    std::unique_ptr<DbTestFixture> m_db;
    ProgramScreen m_frm;
    ulong m_ms = 1000;
};

// Each test gets a fresh database with the clock pinned to the day shift and an order seeded with
// 3. It gets a main screen set up with a wedge scanner and no scale. The test waits until the
// window is active so that key events have a focus widget to reach.
void TstFrmfacScan::init()
{
    MessageBox::setTestMode(true);
    MessageBox::clear();
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY(m_db->ok());
    QVERIFY(m_db->pinClock(dayShift()));
    QVERIFY(RollSeed::savableOrder(*m_db, 3));
    DeploymentSettings settings;
    settings.fullScreen = false;
    settings.scaleDevice = kNoScale;
    settings.localAddress = kTerminalAddress;
    settings.scanner.kind = ScannerSettings::Kind::Wedge;
    m_frm = drivenMainScreen(m_db->connection(), settings);
    m_frm->show();
    m_frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
}

// The screen is released before the database whose connection it was built on.
void TstFrmfacScan::cleanup()
{
    m_frm.reset();
    m_db.reset();
}

// Events go to the focused widget, or to the main screen when nothing has focus. Each event is
// stamped with m_ms, so key spacing is measured by the events' own time and not the wall clock.
void TstFrmfacScan::key(QEvent::Type type, int k, const QString& text)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_frm.get();
    QKeyEvent e(type, k, Qt::NoModifier, text);
    e.setTimestamp(m_ms);
    QApplication::sendEvent(target, &e);
}

// Letters map onto the Qt key codes by offset, for example 'M' gives Qt::Key_A + 12, which is
// Qt::Key_M. Digits map from Qt::Key_0. Pending events are processed before returning.
void TstFrmfacScan::type(const QString& text, int stepMs, bool end)
{
    for (const QChar c : text) {
        m_ms += ulong(stepMs);
        const int k = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A');
        key(QEvent::KeyPress, k, QString(c));
        key(QEvent::KeyRelease, k, QString(c));
    }
    if (end) {
        m_ms += ulong(stepMs);
        key(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
        key(QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
    }
    QCoreApplication::processEvents();
}

// A burst with 3 ms steps selects machine 1 of department 01 while the board shows. After order 1
// is taken, the next bursts set the roll's lot and then that order's worker, and the worker label
// shows the code.
void TstFrmfacScan::scanChoosesMachineLotAndWorker()
{
    type(QStringLiteral("M01"), 3);
    QTRY_COMPARE(t().orders().machineIndex(), 1);
    QCOMPARE(t().orders().departmentCode(), QStringLiteral("01"));
    QVERIFY(t().panels().isShown(Panel::Board));
    t().takeOrder(1);
    QVERIFY(t().panels().isShown(Panel::RollEntry));
    type(QStringLiteral("L02"), 3);
    QTRY_COMPARE(t().rolls().entry().lotNo, QStringLiteral("L02"));
    type(QStringLiteral("E002"), 3);
    QTRY_COMPARE(t().orders().orders().at(1).workerCode, QStringLiteral("E002"));
    auto* worker = m_frm->findChild<QLabel*>(QStringLiteral("LBLWORKER"));
    QVERIFY(worker);
    QVERIFY2(worker->text().contains(QStringLiteral("E002")), qPrintable(worker->text()));
}

// Keys 150 ms apart count as typing. They land in the focused box, choose no machine and raise no
// message.
void TstFrmfacScan::slowTypingIsTyping()
{
    // The exit panel's code box has the keyboard: typed keys reach it, one by one.
    t().toggleExitPanel();
    auto* pw = m_frm->findChild<QLineEdit*>(QStringLiteral("TXTPW"));
    QVERIFY(pw);
    pw->setFocus();
    QTRY_VERIFY(pw->hasFocus());
    type(QStringLiteral("M01"), 150, false);
    QTRY_COMPARE(pw->text(), QStringLiteral("M01"));
    QCOMPARE(t().orders().machineIndex(), 0);
    QVERIFY(MessageBox::records().isEmpty());
}

// A 3 ms burst into the focused exit code box raises exactly one message with the scanned code. It
// leaves the box empty and the exit panel shown. Slow keys straight afterwards reach the box
// again.
void TstFrmfacScan::scanNeverReachesAField()
{
    t().toggleExitPanel();
    auto* pw = m_frm->findChild<QLineEdit*>(QStringLiteral("TXTPW"));
    pw->setFocus();
    QTRY_VERIFY(pw->hasFocus());
    type(QStringLiteral("M01"), 3);
    QTRY_COMPARE(MessageBox::records().size(), 1);
    QCOMPARE(MessageBox::records().at(0).text, kNotHere.arg(QStringLiteral("M01")));
    QCOMPARE(pw->text(), QString());
    QVERIFY(t().panels().isShown(Panel::Exit));
    // Typing right after a scan is typing again.
    type(QStringLiteral("12"), 150, false);
    QTRY_COMPARE(pw->text(), QStringLiteral("12"));
}

// A wedge-configured screen gets a hookup with wedge and desk but no link. A screen whose settings
// name no scanner gets a hookup with none of the three and no WedgeFilter child.
void TstFrmfacScan::withoutAScannerNothingIsWatched()
{
    auto* hookup = m_frm->findChild<ScannerHookup*>(QStringLiteral("ScannerHookup"));
    QVERIFY(hookup && hookup->wedge() && hookup->desk() && !hookup->link());
    DeploymentSettings settings;
    settings.fullScreen = false;
    settings.scaleDevice = kNoScale;
    auto plain = drivenMainScreen(m_db->connection(), settings);
    auto* none = plain->findChild<ScannerHookup*>(QStringLiteral("ScannerHookup"));
    QVERIFY(none && !none->wedge() && !none->desk() && !none->link());
    QVERIFY(plain->findChildren<WedgeFilter*>().isEmpty());
}

// Each slot runs with init before it and cleanup after it.
QTEST_MAIN(TstFrmfacScan)
#include "tst_frmfac_scan.moc"
