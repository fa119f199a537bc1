// The real terminal executable started on spoiled files: each start ends within 2 s with the
// start-up message and a reason that names the real cause, short whatever the size of the bad value.

#include "TerminalTestCase.h"

#include "config/ConfigFileWriter.h"
#include "db/embedded/EmbeddedDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only the opening sentence of the start-up message; each case checks that the logged text starts
// with it.
const QString kInitFailed = QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.");

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // False when the file cannot be opened or the write is short.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A database file with a table, but none of the terminal's.
bool foreignDatabase(const QString& path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        // ok stays false if the file cannot be opened or the table cannot be created; the result
        // holds one table, NOTES, and nothing the terminal expects.
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE TABLE NOTES (TEXT VARCHAR(10))"));
        db.close();
    }
    // The inner scope ends db first, so Qt does not find the named connection still in use when it
    // is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    return ok;
}

} // namespace

// Each data row writes a terminal folder with a working ini, connection file and database, spoils
// one of them, then starts knitterm-testable and checks its single logged message.
class TstStartupReasons : public TerminalTestCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        findBuild(false);
        makeTemplate();
    }

    void spoiledFileStopsTheStartWithItsCause_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("cause");
        QTest::newRow("flipped connection file") << "flip"
                                                 << "File unreadable: The configuration file ";
        // Causes are matched with contains, so only their stable start is given; the port case
        // stops after the first ten digits of the bad value.
        QTest::newRow("50 MB connection file") << "noise"
                                               << "File unreadable: The configuration file ";
        QTest::newRow("0-byte database") << "empty database"
                                         << "Database empty: the database file ";
        QTest::newRow("database without the schema") << "foreign database"
                                                     << "Database without schema: ";
        QTest::newRow("5 MB ini value") << "huge ini"
                                        << "knitterm.ini: is larger than 64 KB";
        QTest::newRow("50 KB ini value") << "long ini"
                                         << "knitterm.ini: [Database] Port: \"1111111111";
    }

    void spoiledFileStopsTheStartWithItsCause()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, cause);
        // A copy is edited, keeping spoil intact for the comparisons below; "empty database"
        // becomes the folder empty-database.
        const QString dir = m_dir.filePath(QString(spoil).replace(' ', '-'));
        QVERIFY(QDir().mkpath(dir));
        QByteArray ini = "[Database]\nEngine=sqlite\n[Scale]\nDevice=/nonexistent/knitterm-scale\n"
                         "[Terminal]\nFullScreen=false\nLocalAddress=192.168.0.21\n"
                         "[Odbc]\nOdbcIni=odbc.ini\nFreeTdsConf=freetds.conf\n";
        if (spoil == "huge ini") {
            // 5 * 1024 * 1024 = 5,242,880 bytes of 'p', far past the 64 KB that the expected cause
            // names.
            ini += "[Label]\nPrinter=" + QByteArray(5 * 1024 * 1024, 'p') + "\n";
        } else if (spoil == "long ini") {
            // Puts Port right under Engine in [Database]; 50 * 1024 = 51,200 digits keep the whole
            // file under 64 KB, and the expected reason quotes the start of the value.
            ini.replace("Engine=sqlite\n", "Engine=sqlite\nPort=" + QByteArray(50 * 1024, '1') + "\n");
        }
        QVERIFY(writeFile(dir + "/knitterm.ini", ini));
        QString error;
        // Writes a valid connection file first; the flip and noise cases then damage or replace
        // it.
        QVERIFY2(fnConfigWriteFile(dir, {"local", "knit", "pw", "knitterm.db"}, &error), qPrintable(error));
        const QString connectionFile = dir + "/HVCONF_VIET.DAT";
        if (spoil == "flip") {
            QFile f(connectionFile);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // Bitwise NOT on bytes 40, 41 and 95, written back at offset 0 so the file keeps its
            // length; this needs a file of at least 96 bytes.
            for (int i : {40, 41, 95}) {
                bytes[i] = char(~bytes[i]);
            }
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(bytes), bytes.size());
        } else if (spoil == "noise") {
            QByteArray noise(50 * 1024 * 1024, Qt::Uninitialized);
            // A fixed seed gives the same bytes each run; 52,428,800 / 4 = 13,107,200 words fill
            // the buffer exactly.
            QRandomGenerator(20).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            QVERIFY(writeFile(connectionFile, noise));
        }
        if (spoil == "empty database") {
            QVERIFY(writeFile(dir + "/knitterm.db", QByteArray()));
        } else if (spoil == "foreign database") {
            QVERIFY(foreignDatabase(dir + "/knitterm.db"));
        } else {
            // The other cases get the template, so the database cannot be what stops their start.
            QVERIFY(QFile::copy(m_template, dir + "/knitterm.db"));
        }
        const QString log = dir + ".log";

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KNITTERM_MESSAGE_LOG", log);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        p.start(m_bin + "/tests/knitterm-testable", {"--config-dir", dir});
        // The 10 s wait lets a slow start still end and report its time; the limit checked is 2 s,
        // counted from just before start.
        QVERIFY(p.waitForFinished(10000));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);

        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        // trimmed drops the final newline so one message gives one line; an empty log gives one
        // empty line, and the startsWith check then fails.
        const QList<QByteArray> lines = logFile.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        const QString text = QJsonDocument::fromJson(lines[0]).object()["text"].toString();
        QVERIFY2(text.startsWith(kInitFailed), qPrintable(text));
        QVERIFY2(text.contains(cause), qPrintable(text));
        // The sentence and the reason, without the bad value whole.
        QVERIFY2(text.size() < 300, qPrintable(QString::number(text.size()) + ": " + text));
        // A spoiled database must be named as such and not reported as a missing one.
        QVERIFY2(!text.contains(QStringLiteral("Database missing")), qPrintable(text));
        // Nothing was started on the spoiled files: no data source written.
        QVERIFY(!QFile::exists(dir + "/odbc.ini"));
    }

private:
    // A database with the terminal's schema, copied for every case that does not spoil it.
    void makeTemplate()
    {
        m_template = m_dir.filePath("template.db");
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("template"));
            db.setDatabaseName(m_template);
            QString error;
            QVERIFY(db.open());
            const QVariant handle = db.driver()->handle();
            // registerFunctions takes the raw sqlite3 pointer held in the driver handle and runs
            // before createSchema on the same connection.
            QVERIFY2(EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(handle.constData()),
                                                         &error),
                     qPrintable(error));
            QVERIFY2(EmbeddedDatabase::createSchema(db, &error), qPrintable(error));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("template"));
    }

    QString m_template;
};

QTEST_GUILESS_MAIN(TstStartupReasons)
#include "tst_startup_reasons.moc"
