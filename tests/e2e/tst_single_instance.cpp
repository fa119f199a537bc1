// The built program as the operator starts it: a second start is refused while the first keeps
// running, and a start that cannot get going says so and ends with a failure status.

#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Drives the built knitterm-testable binary through QProcess: one demo folder per test under
// m_dir, with messages read back from a JSON-lines log whose path the child gets from
// KNITTERM_MESSAGE_LOG.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondInstanceIsRefused();
    void failedStartEnds_data();
    void failedStartEnds();

private:
    QString makeDemo(const QString& name);
    std::unique_ptr<QProcess> start(const QString& configDir, const QString& messageLog);
    static QList<QJsonObject> messages(const QString& log);

    // Holds every demo folder and log of the run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_program;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both the binary and the config tool are found under KNITTERM_BINARY_DIR; the check below
    // fails with the path it tried.
    m_program = qEnvironmentVariable("KNITTERM_BINARY_DIR") + QStringLiteral("/tests/knitterm-testable");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
}

// Runs the config tool's demo command into a fresh subfolder and returns an empty string if it
// does not finish within 30 s or exits non-zero, which each caller turns into a failed QVERIFY.
QString TestSingleInstance::makeDemo(const QString& name)
{
    const QString dir = m_dir.filePath(name);
    QProcess config;
    config.start(qEnvironmentVariable("KNITTERM_BINARY_DIR") +
                     QStringLiteral("/tools/knitterm-config/knitterm-config"),
                 {QStringLiteral("demo"), QStringLiteral("--config-dir"), dir});
    if (!config.waitForFinished(30000) || config.exitCode() != 0) {
        qWarning("demo setup failed: %s", config.readAllStandardError().constData());
        return QString();
    }
    return dir;
}

std::unique_ptr<QProcess> TestSingleInstance::start(const QString& configDir, const QString& messageLog)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KNITTERM_MESSAGE_LOG"), messageLog);
    // Removed so that a value in the test's own environment cannot reach the child; the folder is
    // passed with --config-dir instead.
    env.remove(QStringLiteral("KNITTERM_CONFIG_DIR"));
    p->setProcessEnvironment(env);
    // The child's stderr goes straight to the test output; the process is returned while still
    // starting, so each caller must wait on it.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(m_program, {QStringLiteral("--config-dir"), configDir});
    return p;
}

QList<QJsonObject> TestSingleInstance::messages(const QString& log)
{
    QList<QJsonObject> out;
    QFile f(log);
    // A missing log reads as no messages, which is how the tests check that nothing was shown.
    if (!f.open(QIODevice::ReadOnly)) {
        return out;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty()) {
            // A line that is not a JSON object still adds an empty object, so it counts toward the
            // size checks.
            out << QJsonDocument::fromJson(line).object();
        }
    }
    return out;
}

void TestSingleInstance::secondInstanceIsRefused()
{
    const QString demo = makeDemo(QStringLiteral("demo"));
    QVERIFY(!demo.isEmpty());
    const QString firstLog = m_dir.filePath(QStringLiteral("first.log"));
    const QString secondLog = m_dir.filePath(QStringLiteral("second.log"));

    auto first = start(demo, firstLog);
    QVERIFY(first->waitForStarted());
    // The first instance is up once it holds the instance lock.
    const QString lock = SingleInstance(demo).lockFilePath();
    // Polls for up to 20 s; the lock path comes from a SingleInstance built on the same folder the
    // child was given.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20000);

    auto second = start(demo, secondLog);
    QVERIFY(second->waitForFinished(20000));
    // A normal exit with a non-zero code tells a refusal apart from a crash.
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QVERIFY(second->exitCode() != 0);
    const auto refused = messages(secondLog);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].value(QStringLiteral("text")).toString(), Startup::kAlreadyRunning);
    QCOMPARE(refused[0].value(QStringLiteral("title")).toString(), QStringLiteral("Warning"));
    QCOMPARE(refused[0].value(QStringLiteral("icon")).toInt(), int(MessageBox::Information));

    // The first is undisturbed: still running, nothing shown, still the lock's owner.
    QTest::qWait(1200);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(messages(firstLog).isEmpty());
    QVERIFY(QFile::exists(lock));

    first->terminate();
    QVERIFY(first->waitForFinished(10000));
}

void TestSingleInstance::failedStartEnds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unreadable setting") << "ini"
                                        << "Port";
    // An empty mentions string is contained in every text, so this row checks only the title, icon
    // and opening sentence.
    QTest::newRow("no connection file") << "connection"
                                        << "";
}

void TestSingleInstance::failedStartEnds()
{
    QFETCH(QString, fault);
    QFETCH(QString, mentions);
    const QString demo = makeDemo(QStringLiteral("fault-") + fault);
    QVERIFY(!demo.isEmpty());
    if (fault == QLatin1String("ini")) {
        QFile ini(demo + QStringLiteral("/knitterm.ini"));
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        // Appends a second [Database] group whose Port cannot be read as a number.
        ini.write("\n[Database]\nPort=fourteen\n");
    } else {
        // Removes the connection file written by the demo command; QFile::remove returns false if
        // it was not there.
        QVERIFY(QFile::remove(demo + QStringLiteral("/HVCONF_VIET.DAT")));
    }
    // Each row logs to its own file, named after the fault, so rows cannot see each other's
    // messages.
    const QString log = m_dir.filePath(fault + QStringLiteral(".log"));
    auto p = start(demo, log);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QVERIFY(p->exitCode() != 0);
    const auto shown = messages(log);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].value(QStringLiteral("title")).toString(), QStringLiteral("에러"));
    QCOMPARE(shown[0].value(QStringLiteral("icon")).toInt(), int(MessageBox::Exclamation));
    QVERIFY(shown[0]
                .value(QStringLiteral("text"))
                .toString()
                .startsWith(QStringLiteral("프로그램 초기화에 실패하여")));
    QVERIFY(shown[0].value(QStringLiteral("text")).toString().contains(mentions));
    // A failed start leaves no lock behind that would refuse the next start.
    QVERIFY(!QFile::exists(SingleInstance(demo).lockFilePath()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
