// The main screen while another process holds the embedded database file: a clock tick and a touch
// each end within their own time limit (set short through the settings' limits), with the
// operator's message where there is one, and touches made during the wait change nothing after it.

#include "DbTestFixture.h"
#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RollSeed.h"
#include "TouchTiming.h"
#include "config/DeploymentSettings.h"
#include "db/DbConnector.h"
#include "db/embedded/EmbeddedDatabase.h"
#include "db/embedded/ServerClock.h"
#include "platform/MessageBox.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSaveFailed = QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     \r\n\r\n"
                                           "Could not be saved. Please try again.     ");
constexpr int kStatementLimitS = 1;
constexpr int kClockLimitS = 1;

// Another process holds a write transaction (BEGIN EXCLUSIVE) on the same file, as a second
// program would. With a rollback journal that keeps readers out too; in write-ahead-log mode only
// writers wait.
const char* const kHolder = R"(
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0)
c.execute('BEGIN EXCLUSIVE')
print('locked', flush=True)
time.sleep(float(sys.argv[2]))
c.execute('ROLLBACK')
)";

class LockHolder
{
public:
    LockHolder(const QString& file, double seconds)
    {
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-c"), QString::fromLatin1(kHolder), file, QString::number(seconds)});
        m_locked = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "locked";
    }
    ~LockHolder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool locked() const { return m_locked; }

private:
    QProcess m_process;
    bool m_locked = false;
};

class RecordingLabel : public LabelComponent
{
public:
    QStringList rollNumbers;
    void setItems(const LabelItems& items) override { m_items = items; }
    void print() override {}
    void finish() override { rollNumbers.append(m_items.rollNumber); }

private:
    LabelItems m_items;
};

// A terminal on its own connection to the fixture's file, with the short limits of its settings.
class TerminalScreen
{
public:
    TerminalScreen()
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!fx.ok() || !fx.pinClock(QDateTime(QDate(2024, 3, 7), QTime(10, 0))) ||
            !RollSeed::savableOrder(fx, 1)) {
            return;
        }
        DbEngineOptions options;
        options.engine = QStringLiteral("sqlite");
        options.baseDir = QFileInfo(fx.databasePath()).absolutePath();
        options.statementTimeoutSeconds = kStatementLimitS;
        options.clockTimeoutSeconds = kClockLimitS;
        connector = std::make_unique<DbConnector>(options);
        connector->SetDatabase(QFileInfo(fx.databasePath()).fileName());
        try {
            connector->Connect();
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
            return;
        }
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = QStringLiteral("10.20.30.165");
        settings.scaleDevice = pty.path();
        frm = MainScreenTest::drivenMainScreen(connector->Connection(), settings, &labels);
        frm->setQuitHandler([this](int status) { quits.append(status); });
        frm->show();
        frm->activateWindow();
        active = QTest::qWaitForWindowActive(frm.get());
    }
    ~TerminalScreen() { MessageBox::clear(); }

    bool ok() const { return frm && active && pty.ok(); }
    template <typename T = QAbstractButton> T* find(const QString& name) const
    {
        return frm->findChild<T*>(name);
    }
    void click(const QString& name)
    {
        auto* b = find(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    RollEntryPanel* entry() const { return find<RollEntryPanel>(QStringLiteral("SP4_IN")); }
    // Machine K-01, its order, counter 1 and a weight from the scale.
    bool takeOrder()
    {
        click(QStringLiteral("BTN_S_1"));
        click(QStringLiteral("BTN_HO_1"));
        click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(entry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
        click(QStringLiteral("BTN_NUM_1"));
        pty.send("  12.31kg\r\n");
        return QTest::qWaitFor([&] {
                   return entry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text() ==
                          QStringLiteral("12.31kg");
               }) &&
               find<QWidget>(QStringLiteral("SP4"))->isVisible();
    }
    // The panels of the stack that show, and the machine buttons, as the operator sees them.
    QString screen() const
    {
        QStringList shown;
        for (Panel p : kAllPanels) {
            if (find<QWidget>(panelObjectName(p))->isVisible()) {
                shown << panelObjectName(p);
            }
        }
        for (const char* name : {"BTN_S_1", "BTN_S_2", "BTN_HO_1", "BTN_HO_2"}) {
            shown << QStringLiteral("%1=%2")
                         .arg(QLatin1String(name))
                         .arg(find(QLatin1String(name))->isVisible());
        }
        return shown.join(QLatin1Char(' '));
    }
    int savedRolls() { return RollSeed::rows(fx, QStringLiteral("SELECT ROLL_NUM FROM MK_DAYMAKE")).size(); }

    DbTestFixture fx;
    Pty pty;
    RecordingLabel labels;
    std::unique_ptr<DbConnector> connector;
    MainScreenTest::ProgramScreen frm;
    QList<int> quits;
    bool active = false;
};

} // namespace

class TstLockWaits : public QObject
{
    Q_OBJECT

private slots:
    void waitEndsWithinItsLimit_data();
    void waitEndsWithinItsLimit();
    void clockReadOfALockedFileFails();
    void touchesQueuedDuringAWaitChangeNothing();
};

void TstLockWaits::waitEndsWithinItsLimit_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("limitS");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("clock tick") << "tick" << kClockLimitS << "";
    QTest::newRow("department touch") << "department" << kStatementLimitS << "";
    QTest::newRow("roll save") << "save" << kStatementLimitS << kSaveFailed;
}

// Reads go on while the other process writes; the save, which must write, fails at its limit with
// the save's message.
void TstLockWaits::waitEndsWithinItsLimit()
{
    QFETCH(QString, action);
    QFETCH(int, limitS);
    QFETCH(QString, message);
    TerminalScreen t;
    QVERIFY(t.ok());
    if (action == "save") {
        QVERIFY(t.takeOrder());
    }
    // The tick that follows performs the idle return and shows the server's job date.
    t.frm->terminal().clock().activate();
    QVERIFY(MessageBox::takeRecords().isEmpty());

    LockHolder holder(t.fx.databasePath(), kStatementLimitS + 3);
    QVERIFY(holder.locked());
    const qint64 elapsed = TouchTiming::whileTouching([&t, &action] {
        if (action == "tick") {
            t.frm->Timer1_Timer();
        } else if (action == "department") {
            t.click(QStringLiteral("BTN_S_2"));
        } else {
            t.click(QStringLiteral("BTNSAVE"));
        }
    });
    QVERIFY2(TouchTiming::withinLimit(elapsed, limitS), qPrintable(QString::number(elapsed)));

    const auto records = MessageBox::takeRecords();
    if (message.isEmpty()) {
        QVERIFY2(records.isEmpty(), qPrintable(records.value(0).text));
        // Never the PC's own clock: the job date is the server's.
        QCOMPARE(t.find<QLabel>(QStringLiteral("LBLDATE"))->text(), QStringLiteral("2024/03/07"));
    } else {
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].text, message);
        QCOMPARE(records[0].title, QStringLiteral("Save"));
        QCOMPARE(records[0].icon, MessageBox::Exclamation);
    }
    QVERIFY(t.quits.isEmpty());
    QCOMPARE(t.savedRolls(), 0);
    QVERIFY(t.labels.rollNumbers.isEmpty());
}

// A file kept in rollback-journal mode (none of the terminal's connections switched it) and locked
// by another process keeps the clock's own read out: the clock read fails within its limit with
// the lock as its reason, where it used to answer with the PC's clock.
void TstLockWaits::clockReadOfALockedFileFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("journal.db"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journal"));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kClockLimitS * 1000));
    QVERIFY(db.open());
    QString error;
    const QVariant handle = db.driver()->handle();
    QVERIFY2(EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(handle.constData()), &error),
             qPrintable(error));
    QVERIFY2(EmbeddedDatabase::createSchema(db, &error), qPrintable(error));
    QVERIFY(ServerClock::pin(db, QDateTime(QDate(2024, 3, 7), QTime(10, 0))));
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT GETDATE()")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2024-03-07 10:00:00.000"));
    }
    {
        LockHolder holder(file, kClockLimitS + 2);
        QVERIFY(holder.locked());
        QSqlQuery q(db);
        bool answered = false;
        const qint64 elapsed = TouchTiming::whileTouching(
            [&q, &answered] { answered = q.exec(QStringLiteral("SELECT GETDATE()")) && q.next(); });
        const QString answer = answered ? q.value(0).toString() : QString();
        QVERIFY2(!answered, qPrintable(answer));
        QVERIFY2(TouchTiming::withinLimit(elapsed, kClockLimitS), qPrintable(QString::number(elapsed)));
        QVERIFY2(q.lastError().text().contains(
                     QStringLiteral("The server clock cannot be read: database is locked")),
                 qPrintable(q.lastError().text()));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("journal"));
}

// The operator touches the machine button and the save again while the save waits for the lock:
// once the save has failed the screen stays where the failure left it, and no second roll is
// written when the lock goes. A touch after that is answered as usual.
void TstLockWaits::touchesQueuedDuringAWaitChangeNothing()
{
    TerminalScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.takeOrder());
    QWidget* machine = t.find(QStringLiteral("BTN_HO_1"));
    QWidget* save = t.find(QStringLiteral("BTNSAVE"));

    LockHolder holder(t.fx.databasePath(), kStatementLimitS + 0.6);
    QVERIFY(holder.locked());
    const qint64 elapsed = TouchTiming::whileTouching([&t] { t.click(QStringLiteral("BTNSAVE")); },
                                                      {{300, save}, {300, machine}});
    QVERIFY2(TouchTiming::withinLimit(elapsed, kStatementLimitS), qPrintable(QString::number(elapsed)));
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, kSaveFailed);
    const QString afterFailure = t.screen();
    QVERIFY2(afterFailure.startsWith(QStringLiteral("SP1 ")), qPrintable(afterFailure));

    // The event loop runs on past the lock's end: the queued touches must have gone.
    QTest::qWait(1000);
    QCOMPARE(t.screen(), afterFailure);
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(t.savedRolls(), 0);
    QVERIFY(t.labels.rollNumbers.isEmpty());

    t.click(QStringLiteral("BTN_HO_1"));
    QVERIFY2(t.find<QWidget>(QStringLiteral("SP3"))->isVisible(), qPrintable(t.screen()));
}

QTEST_MAIN(TstLockWaits)
#include "tst_lock_waits.moc"
