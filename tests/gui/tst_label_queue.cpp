// The roll save with the real label printer and a real CUPS queue behind it. The test runs a
// scheduler of its own (cupsd on a socket in a temporary folder, so the machine's own printers are
// never touched) with a queue on the file backend: ready, stopped (cupsdisable) or removed
// (lpadmin -x). A queue that cannot print shows the label message once; the roll stays saved.

#include "DbTestFixture.h"
#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RollSeed.h"
#include "config/DeploymentSettings.h"
#include "platform/MessageBox.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The exact text, with its \r\n breaks, expected in the single message shown when the queue cannot
// print; it is compared whole, so any change to the wording breaks the stopped and removed rows.
const QString kNoPrinter =
    QStringLiteral("설치된 프린터가 없습니다.\r\n프린터를 설치한 후 시도해주십시오.\r\n\r\n"
                   "롤은 저장되었습니다.\r\n\r\nThe roll is saved.");
// The queue name is both the label printer setting and the prefix of its job ids ("ktest-"), which
// the ready row counts.
const QString kQueue = QStringLiteral("ktest");

// Looks only in the four system folders, not in PATH; an empty result is what start() turns into
// its "not installed" skip reason.
QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// A CUPS scheduler for this test alone, on a local socket.
class PrivateCups
{
public:
    // The scheduler gets 5 s after terminate, then a kill; members are destroyed after this body,
    // m_cupsd before m_dir, so the folder goes only after cupsd has stopped.
    ~PrivateCups()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(3000);
            }
        }
    }

    // One path serves as cupsd's Listen address, the -h of every client tool and CUPS_SERVER.
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

    // Empty when the scheduler runs; otherwise why not.
    QString start()
    {
        // All four tools are checked before anything is created, so a missing one costs nothing
        // and gives a reason to skip.
        for (const char* needed : {"cupsd", "lpadmin", "lpstat", "cupsdisable"}) {
            if (tool(QString::fromLatin1(needed)).isEmpty()) {
                return QStringLiteral("%1 is not installed (Debian: cups-daemon, cups-client)")
                    .arg(QLatin1String(needed));
            }
        }
        if (!m_dir.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        const QDir d(m_dir.path());
        for (const char* sub : {"conf", "spool", "cache", "state", "log"}) {
            d.mkpath(QString::fromLatin1(sub));
        }
        // The folder gets mode 0755.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther);
        // Every scheduler root, cache, state and log lives in the temporary folder; FileDevice Yes
        // permits the file: device URI the queue is created with.
        const QString files = QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                             "StateDir %1/state\nErrorLog %1/log/error_log\n"
                                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                             "FileDevice Yes\n")
                                  .arg(m_dir.path());
        // The scheduler listens only on the socket, with no authentication, web interface or
        // browsing.
        const QString conf =
            QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                           "DefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                           "  </Limit>\n</Policy>\n")
                .arg(socket());
        if (!write(d.filePath(QStringLiteral("conf/cups-files.conf")), files) ||
            !write(d.filePath(QStringLiteral("conf/cupsd.conf")), conf)) {
            return QStringLiteral("cannot write the scheduler's configuration");
        }
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // With -f, cupsd stays in the foreground as the QProcess's own child, so state() and
        // readAll() follow it; -c and -s name the two files written above.
        m_cupsd.start(tool(QStringLiteral("cupsd")),
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       d.filePath(QStringLiteral("conf/cupsd.conf")), QStringLiteral("-s"),
                       d.filePath(QStringLiteral("conf/cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000)) {
            return QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
        }
        // The loop polls up to 100 times, 100 ms apart (about the 10 s in the message), and stops
        // early with cupsd's merged output if it has exited.
        for (int i = 0; i < 100; ++i) {
            if (m_cupsd.state() != QProcess::Running) {
                return QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(m_cupsd.readAll());
            }
            // lpstat -r against the socket reports "is running" once the scheduler answers.
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QLatin1String("is running"))) {
                return {};
            }
            QTest::qWait(100);
        }
        return QStringLiteral("the scheduler did not answer within 10 s");
    }

    // A client tool against this scheduler; its output, or "<failed>" and the output.
    QString run(const QString& name, QStringList args) const
    {
        // Prepending in reverse leaves the arguments starting "-h <socket>", aimed at this
        // scheduler only.
        args.prepend(socket());
        args.prepend(QStringLiteral("-h"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool(name), args);
        // A timeout, crash or non-zero exit all yield the "<failed> " prefix, which ok() tests
        // for.
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            return QStringLiteral("<failed> ") + QString::fromLocal8Bit(p.readAll());
        }
        return QString::fromLocal8Bit(p.readAll());
    }
    bool ok(const QString& name, const QStringList& args) const
    {
        const QString out = run(name, args);
        if (out.startsWith(QStringLiteral("<failed>"))) {
            qWarning("%s %s: %s", qPrintable(name), qPrintable(args.join(' ')), qPrintable(out));
            return false;
        }
        return true;
    }
    // Every job the queue has taken, done or not.
    QString jobs() const
    {
        // -W all also lists completed jobs, so a job already written to /dev/null still counts.
        return run(QStringLiteral("lpstat"),
                   {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    }

private:
    static bool write(const QString& path, const QString& text)
    {
        QFile f(path);
        // A short write counts as failure: the bytes written must equal the UTF-8 size.
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/kt-cups-XXXXXX")};
    QProcess m_cupsd;
};

} // namespace

class TstLabelQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedRollWhateverTheQueue_data();
    void savedRollWhateverTheQueue();

private:
    // One scheduler serves all rows and stops with the test object; m_skip is empty when it runs,
    // and otherwise holds the reason every row skips with.
    std::unique_ptr<PrivateCups> m_cups;
    QString m_skip;
};

void TstLabelQueue::initTestCase()
{
    m_cups = std::make_unique<PrivateCups>();
    m_skip = m_cups->start();
    // CUPS_SERVER is set only when the scheduler runs, so a skipped run never points the process
    // at a missing socket.
    if (m_skip.isEmpty()) {
        // Before the first printer look-up of the process: the CUPS library reads it once.
        qputenv("CUPS_SERVER", m_cups->socket().toLocal8Bit());
    }
}

void TstLabelQueue::savedRollWhateverTheQueue_data()
{
    QTest::addColumn<QString>("queue");
    // One row per queue state: ready, stopped by cupsdisable, or removed.
    QTest::newRow("ready") << "ready";
    QTest::newRow("stopped") << "stopped";
    QTest::newRow("removed") << "removed";
}

void TstLabelQueue::savedRollWhateverTheQueue()
{
    QFETCH(QString, queue);
    if (!m_skip.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("no CUPS scheduler can run here: ") + m_skip));
    }
    // The result is ignored because removal fails when no queue is left from an earlier row; the
    // queue is then recreated enabled (-E) on file:/dev/null.
    m_cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kQueue});
    QVERIFY(m_cups->ok(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kQueue, QStringLiteral("-E"),
                                                   QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    if (queue == QStringLiteral("stopped")) {
        QVERIFY(m_cups->ok(QStringLiteral("cupsdisable"), {kQueue}));
    } else if (queue == QStringLiteral("removed")) {
        QVERIFY(m_cups->ok(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kQueue}));
    }
    // This snapshot is taken because -W all keeps earlier rows' jobs in the list.
    const QString jobsBefore = m_cups->jobs();

    // In test mode the message box records messages instead of showing them, and clear drops any
    // left over from earlier rows.
    MessageBox::setTestMode(true);
    MessageBox::clear();
    DbTestFixture fx;
    QVERIFY2(fx.ok(), qPrintable(fx.error()));
    // The pinned date, 7 March 2024, is where the "240307" inside the expected roll number
    // "K-01-24030701" comes from.
    QVERIFY(fx.pinClock(QDateTime(QDate(2024, 3, 7), QTime(10, 0))));
    QVERIFY(RollSeed::savableOrder(fx, 1));
    Pty pty;
    QVERIFY(pty.ok());
    DeploymentSettings settings;
    settings.fullScreen = false;
    settings.localAddress = QStringLiteral("10.20.30.165");
    settings.scaleDevice = pty.path();
    settings.labelPrinter = kQueue;
    // The printer is the real one.
    const MainScreenTest::ProgramScreen frm = MainScreenTest::drivenMainScreen(fx.connection(), settings);
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm.get()));
    // Every click first checks that the named button exists and is visible, and the name is
    // reported if not.
    const auto click = [&frm](const QString& name) {
        auto* b = frm->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    };
    click(QStringLiteral("BTN_S_1"));
    click(QStringLiteral("BTN_HO_1"));
    click(QStringLiteral("BTNORD_1"));
    auto* entry = frm->findChild<RollEntryPanel*>(QStringLiteral("SP4_IN"));
    QTest::mouseClick(entry->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    // With the roll count label clicked first, key 7 gives the THIS_COUNT of 7 checked after the
    // save.
    click(QStringLiteral("BTN_NUM_7"));
    // The pty plays the scale: QTRY waits until the weight label shows the sent reading before
    // saving.
    QVERIFY(pty.send("  12.31kg\r\n"));
    QTRY_COMPARE(entry->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
                 QStringLiteral("12.31kg"));
    // Nothing has been shown before the save, so the records taken afterwards all come from it.
    QVERIFY(MessageBox::takeRecords().isEmpty());
    click(QStringLiteral("BTNSAVE"));

    // The roll is saved whatever the printer did.
    QCOMPARE(RollSeed::rows(fx, QStringLiteral("SELECT ROLL_NUM, THIS_COUNT, WEIGHT FROM MK_DAYMAKE")),
             QStringList{QStringLiteral("K-01-24030701|7|12.4")});
    const auto records = MessageBox::takeRecords();
    // Ready: no message, and the count of "ktest-" job ids grows by exactly one; QTRY waits
    // because the scheduler takes the job after the save returns.
    if (queue == QStringLiteral("ready")) {
        QCOMPARE(records.size(), 0);
        // The label reached the queue as one job.
        QTRY_VERIFY2(m_cups->jobs().count(kQueue + QLatin1Char('-')) ==
                         jobsBefore.count(kQueue + QLatin1Char('-')) + 1,
                     qPrintable(m_cups->jobs()));
    } else {
        // Stopped or removed: exactly one message with this text, title and no icon, and the job
        // list is unchanged.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].text, kNoPrinter);
        QCOMPARE(records[0].title, QStringLiteral("knitterm"));
        QCOMPARE(records[0].icon, MessageBox::NoIcon);
        // Nothing waits in a stopped queue, to come out later among other rolls' labels.
        QCOMPARE(m_cups->jobs(), jobsBefore);
    }
    // In all three rows the test ends by checking that SP1 is visible after the save.
    QCOMPARE(frm->findChild<QWidget*>(QStringLiteral("SP1"))->isVisible(), true);
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TstLabelQueue)
#include "tst_label_queue.moc"
