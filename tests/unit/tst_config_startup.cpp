// Start-up: one instance per configuration directory, the settings, and the shared connection.

#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "config/ConfigFileWriter.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "db/DbConnector.h"
#include "db/DbSession.h"
#include "db/embedded/EmbeddedDatabase.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVariant>
#include <cstdio>

namespace {

// Names the environment variable that switches this same test binary into child mode; its value
// carries the configuration directory and the lock directory separated by a newline, as
// startHolder writes it and main splits it.
const char* const kHoldEnv = "TST_CONFIG_STARTUP_HOLD_LOCK";

// Child mode: take the instance lock for a configuration directory and keep it until killed.
int holdLock(const QString& configDir, const QString& lockDir)
{
    // The guard lives until this function returns, so the lock stays held for the whole sleep
    // below; the parent ends that early by killing the process.
    SingleInstance guard(configDir, lockDir);
    // When the lock is already held, the child prints "busy" and exits with 3; startHolder then
    // sees output other than "locked\n" and returns null.
    if (!guard.tryAcquire()) {
        std::printf("busy\n");
        return 3;
    }
    // The exact text "locked\n" is what startHolder waits for, and the flush is needed because
    // stdout to a pipe is buffered, so the parent could otherwise time out before seeing it.
    std::printf("locked\n");
    std::fflush(stdout);
    // Sixty seconds is far longer than any test keeps the holder; the tests kill it rather than
    // letting it return.
    QThread::sleep(60);
    return 0;
}

// Creates an SQLite file at path, registers the embedded functions and creates the schema,
// reporting a failure from either through error; schema creation runs only if registration
// succeeded, and if the file cannot be opened false is returned without writing error.
bool makeDatabase(const QString& path, QString* error)
{
    bool ok = false;
    {
        // The QSqlDatabase handle lives in an inner block because Qt's removeDatabase warns while
        // a handle to that connection is still in scope.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "startup-test-db");
        db.setDatabaseName(path);
        if (db.open()) {
            // The driver handle is a QVariant holding a sqlite3 pointer; constData gives the
            // address of that pointer, which is dereferenced to pass the raw connection to
            // registerFunctions.
            const QVariant h = db.driver()->handle();
            ok = EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(h.constData()), error) &&
                 EmbeddedDatabase::createSchema(db, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("startup-test-db");
    return ok;
}

} // namespace

// Start-up tests run with m_dir as the configuration directory and m_lockDir for lock files; a
// second instance is played by this same binary started in child mode.
class TstConfigStartup : public QObject
{
    Q_OBJECT

private:
    // Writes ini as knitterm.ini in the configuration directory when it is non-empty, then loads
    // the settings from there; a failed load only logs a warning and still returns the object, so
    // tests that need a failure must check for it elsewhere.
    DeploymentSettings settings(const QByteArray& ini = {}) const
    {
        if (!ini.isEmpty()) {
            QFile f(QDir(m_dir.path()).filePath("knitterm.ini"));
            if (f.open(QIODevice::WriteOnly)) {
                f.write(ini);
            }
        }
        DeploymentSettings s;
        QString error;
        if (!DeploymentSettings::load(m_dir.path(), &s, &error)) {
            qWarning("%s", qPrintable(error));
        }
        return s;
    }

    // Starts this test binary as a lock holder for configDir and hands it back only once the child
    // prints exactly "locked\n" within ten seconds; a timeout or any other output gives null. The
    // lock directory is always m_lockDir.
    std::unique_ptr<QProcess> startHolder(const QString& configDir)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A newline separates the two paths because main splits the variable on it and takes part
        // 1 as the lock directory.
        env.insert(kHoldEnv, configDir + '\n' + m_lockDir.path());
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        if (!p->waitForReadyRead(10000) || p->readAll() != "locked\n") {
            return nullptr;
        }
        return p;
    }

private slots:
    // The tests read the boxes back through MessageBox::records and takeRecords, so test mode is
    // switched on once, before any of them runs.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_lockDir.isValid());
        MessageBox::setTestMode(true);
    }
    // Each test starts with no recorded boxes, the configuration directory pointing at m_dir, and
    // no files in it, so a knitterm.ini or connection file from an earlier test cannot leak in;
    // subfolders are not removed here.
    void init()
    {
        MessageBox::clear();
        fnSetSystemDir(m_dir.path());
        QDir dir(m_dir.path());
        for (const QString& f : dir.entryList(QDir::Files)) {
            QVERIFY(dir.remove(f));
        }
    }

    // End to end: a real SQLite database plus a connection file from fnConfigWriteFile lets
    // sbStartup return a connector without any message box, and a query through it reaches the
    // empty MK_MACHINE table.
    void connectsWithTheConnectionFile()
    {
        QString error;
        QVERIFY2(makeDatabase(QDir(m_dir.path()).filePath("knitterm.db"), &error), qPrintable(error));
        // The four values are server, user, password and database in that order, matching fields 1
        // to 4 of the file.
        QVERIFY(fnConfigWriteFile(m_dir.path(), {"MILLDB01", "knit", "pw", "knitterm.db"}, &error));

        auto connector = Startup::sbStartup(settings("[Database]\nEngine=sqlite\n"));
        QVERIFY(connector);
        QVERIFY(MessageBox::records().isEmpty());
        // Field 4 named the database; the settings placed it in the configuration directory.
        QCOMPARE(connector->ConnectionString(), QDir(m_dir.path()).filePath("knitterm.db"));
        DbSession session;
        session.SetConnection(connector->Connection());
        // COUNT on the freshly created schema gives 0, which shows the query ran on the file
        // makeDatabase built.
        QVERIFY(session.OpenQuery("SELECT COUNT(*) FROM MK_MACHINE"));
        QCOMPARE(session.FieldText(0), QStringLiteral("0"));
    }

    // Each row sets up one way for start-up to fail, then names the text the reason must start
    // with and a string the message must contain.
    void failureShowsTheInitialisationMessageAndWhy_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("file"); // connection file content; empty = no file, "dir" = a folder
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<QString>("reason"); // how the reason begins
        QTest::addColumn<QString>("mentions");
        const QByteArray embedded("[Database]\nEngine=sqlite\n");
        // A valid record built like the record helper in tst_config_store: a leading blank, then
        // four fields padded to 30 characters with an empty password, scrambled before being
        // stored.
        const QByteArray good = fnConfigScramble(QLatin1Char(' ') + QString("MILLDB01").leftJustified(30) +
                                                 QString("knit").leftJustified(30) + QString(30, ' ') +
                                                 QString("knitterm.db").leftJustified(30))
                                    .toLatin1();
        QTest::newRow("no connection file") << embedded << QByteArray() << true << "File unreadable: "
                                            << "HVCONF_VIET.DAT";
        QTest::newRow("connection file is a folder")
            << embedded << QByteArray("dir") << true << "File unreadable: "
            << "HVCONF_VIET.DAT";
        QTest::newRow("empty connection file") << embedded << QByteArray("\n") << true << "Database missing: "
                                               << "names no database";
        // withDatabase is false here, so the good file names a knitterm.db that does not exist.
        QTest::newRow("database file missing") << embedded << good << false << "Database missing: "
                                               << "knitterm.db";
        // Port 1 with a two-second login timeout keeps the failed attempt short; the message must
        // name the host and port.
        QTest::newRow("server refuses the connection")
            << QByteArray("[Database]\nEngine=sqlserver\nPort=1\nLoginTimeout=2\n")
            << fnConfigScramble(QLatin1Char(' ') + QString("127.0.0.1").leftJustified(30) +
                                QString("knit").leftJustified(30) + QString("pw").leftJustified(30) +
                                QString("MES").leftJustified(30))
                   .toLatin1()
            << false << "Server unreachable: "
            << "127.0.0.1 (port 1)";
    }
    void failureShowsTheInitialisationMessageAndWhy()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, file);
        QFETCH(bool, withDatabase);
        QFETCH(QString, reason);
        QFETCH(QString, mentions);
        QString error;
        if (withDatabase) {
            QVERIFY2(makeDatabase(QDir(m_dir.path()).filePath("knitterm.db"), &error), qPrintable(error));
        }
        // "dir" creates a folder where the connection file should be, while an empty value writes
        // nothing, so the file is absent.
        if (file == "dir") {
            QVERIFY(QDir().mkpath(fnConfigFilePath()));
        } else if (!file.isEmpty()) {
            QFile f(fnConfigFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const DeploymentSettings s = settings(ini);

        QVERIFY(!Startup::sbStartup(s));
        // Removed at once because init deletes only files, so a folder made for the "dir" row
        // would otherwise stay for later tests.
        QDir(fnConfigFilePath()).removeRecursively();
        const auto records = MessageBox::takeRecords();
        // Exactly one box: the failure must be reported once, not repeated or split over several
        // boxes.
        QCOMPARE(records.size(), 1);
        // The fixed two-line heading that opens every initialisation failure, followed by a blank
        // line and then the reason.
        const QString part = QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n"
                                            "프로그램 종료후 다시 시도해 주십시요.\n\n");
        QVERIFY2(records[0].text.startsWith(part + reason), qPrintable(records[0].text));
        QVERIFY2(records[0].text.contains(mentions), qPrintable(records[0].text));
        QCOMPARE(records[0].title, QStringLiteral("에러"));
        QCOMPARE(records[0].icon, MessageBox::Exclamation);
        QCOMPARE(records[0].buttons, MessageBox::Ok);
    }

    void badSettingsNameTheKey()
    {
        QFile f(QDir(m_dir.path()).filePath("knitterm.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Port holds a word where a number is needed; the message must quote the file, section,
        // key and raw value.
        f.write("[Scale]\nDevice=/dev/ttyS1\n[Database]\nPort=fourteen\n");
        f.close();
        DeploymentSettings s;
        QVERIFY(!Startup::loadSettings(m_dir.path(), &s));
        const auto records = MessageBox::takeRecords();
        QCOMPARE(records.size(), 1);
        QVERIFY2(records[0].text.startsWith(QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n")),
                 qPrintable(records[0].text));
        QVERIFY2(records[0].text.contains("knitterm.ini: [Database] Port: \"fourteen\""),
                 qPrintable(records[0].text));
        QCOMPARE(records[0].title, QStringLiteral("에러"));
        QCOMPARE(records[0].icon, MessageBox::Exclamation);

        // f was closed above, and remove deletes the settings file; with no file at all, loading
        // succeeds and shows no box.
        QVERIFY(f.remove());
        QVERIFY(Startup::loadSettings(m_dir.path(), &s));
        QVERIFY(MessageBox::records().isEmpty());
    }

    // The command-line option both returns the directory and redirects fnConfigFilePath; without
    // it, KNITTERM_CONFIG_DIR supplies the directory.
    void configDirFromTheCommandLine()
    {
        QCOMPARE(Startup::useConfigDir({"knitterm", "--config-dir", "/srv/term7"}),
                 QStringLiteral("/srv/term7"));
        QCOMPARE(fnConfigFilePath(), QStringLiteral("/srv/term7/HVCONF_VIET.DAT"));
        // The variable is restored afterwards; putting back an empty saved value would leave it
        // set but empty, so a variable that was absent is unset again.
        const QByteArray saved = qgetenv("KNITTERM_CONFIG_DIR");
        qputenv("KNITTERM_CONFIG_DIR", "/srv/from-env");
        QCOMPARE(Startup::useConfigDir({"knitterm"}), QStringLiteral("/srv/from-env"));
        qputenv("KNITTERM_CONFIG_DIR", saved);
        if (saved.isEmpty()) {
            qunsetenv("KNITTERM_CONFIG_DIR");
        }
    }

    // A live holder in another process makes checkSingleInstance refuse with one warning box, and
    // the holder keeps running.
    void secondInstanceIsRefused()
    {
        // A second, empty configuration directory for the last check.
        QTemporaryDir other;
        auto holder = startHolder(m_dir.path());
        QVERIFY(holder);

        // Same configuration and lock directories as the child holds, so checkSingleInstance must
        // return false and show the already-running box.
        SingleInstance second(m_dir.path(), m_lockDir.path());
        QVERIFY(!Startup::checkSingleInstance(second));
        const auto records = MessageBox::takeRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].text, QStringLiteral("프로그램이 이미 실행중입니다.     \r\n\r\n"
                                                 "The program is already running.     "));
        QCOMPARE(records[0].title, QStringLiteral("Warning"));
        QCOMPARE(records[0].icon, MessageBox::Information);
        QCOMPARE(records[0].buttons, MessageBox::Ok);
        QCOMPARE(holder->state(), QProcess::Running); // the first instance keeps running

        // Another terminal configuration on the same machine is another program instance.
        SingleInstance elsewhere(other.path(), m_lockDir.path());
        // A different configuration directory gets its own lock even within the shared lock
        // directory, so it is accepted without a box.
        QVERIFY(Startup::checkSingleInstance(elsewhere));
        QVERIFY(MessageBox::records().isEmpty());

        // Killing the child ends its 60-second sleep so the test does not wait it out.
        holder->kill();
        QVERIFY(holder->waitForFinished(10000));
    }

    // A lock file left by a killed holder must not block a new instance: checkSingleInstance takes
    // the lock over and the guard becomes the holder.
    void lockOfADeadInstanceDoesNotBlock()
    {
        auto holder = startHolder(m_dir.path());
        QVERIFY(holder);
        holder->kill(); // SIGKILL: the lock file stays behind
        QVERIFY(holder->waitForFinished(10000));
        SingleInstance guard(m_dir.path(), m_lockDir.path());
        // The stale lock file is still present, so the test shows that a leftover file alone does
        // not count as a running instance.
        QVERIFY(QFile::exists(guard.lockFilePath()));

        QVERIFY(Startup::checkSingleInstance(guard));
        QVERIFY(guard.isHolder());
        QVERIFY(MessageBox::records().isEmpty());
        // ... and now it is this process that keeps the next one out.
        SingleInstance next(m_dir.path(), m_lockDir.path());
        // tryAcquire is refused because guard, still in scope, holds the lock in this same
        // process.
        QVERIFY(!next.tryAcquire());
    }

private:
    // Both directories exist for the whole run; init empties m_dir before each test, while
    // m_lockDir keeps the lock files the guards use.
    QTemporaryDir m_dir;
    QTemporaryDir m_lockDir;
};

// One binary serves two roles: with the hold variable set it becomes a lock holder and never runs
// the tests, which lets startHolder launch itself.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(kHoldEnv)) {
        QCoreApplication app(argc, argv);
        // value() gives an empty string for a missing part, so a variable with no newline passes
        // an empty lock directory instead of failing.
        const QStringList parts = qEnvironmentVariable(kHoldEnv).split('\n');
        return holdLock(parts.value(0), parts.value(1));
    }
    QCoreApplication app(argc, argv);
    TstConfigStartup t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_config_startup.moc"
