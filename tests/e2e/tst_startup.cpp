// The real terminal executable at start: a failed initialisation and a second instance.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

QList<QJsonObject> messages(const QString& logPath)
{
    QList<QJsonObject> out;
    QFile f(logPath);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty()) {
                out << QJsonDocument::fromJson(line).object();
            }
        }
    }
    return out;
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) {
            return false;
        }
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private:
    void startTerminal(QProcess& p, const QString& configDir, const QString& log)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KNITTERM_MESSAGE_LOG", log);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("KNITTERM_CONFIG_DIR");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(m_bin + "/src/app/knitterm", {"--config-dir", configDir});
    }

private slots:
    void initTestCase()
    {
        m_bin = qEnvironmentVariable("KNITTERM_BINARY_DIR");
        QVERIFY(QFile::exists(m_bin + "/src/app/knitterm"));
        QVERIFY(QFile::exists(m_bin + "/tools/knitterm-config/knitterm-config"));
        QVERIFY(m_dir.isValid());
    }

    void withoutConnectionFileTheProgramEnds()
    {
        const QString dir = m_dir.filePath("empty");
        QVERIFY(QDir().mkpath(dir));
        // Where the data source would be registered; the start must fail before that.
        QFile ini(dir + "/knitterm.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Odbc]\nOdbcIni=odbc.ini\nFreeTdsConf=freetds.conf\n");
        ini.close();
        const QString log = m_dir.filePath("empty.log");

        QProcess p;
        startTerminal(p, dir, log);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const auto logged = messages(log);
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0]["text"].toString(), QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n"
                                                              "프로그램 종료후 다시 시도해 주십시요."));
        QCOMPARE(logged[0]["title"].toString(), QStringLiteral("에러"));
        QVERIFY(!QFile::exists(dir + "/odbc.ini"));
        QVERIFY(!QFile::exists(dir + "/freetds.conf"));
    }

    void secondInstanceEndsAndFirstKeepsRunning()
    {
        const QString dir = m_dir.filePath("demo");
        QProcess tool;
        tool.start(m_bin + "/tools/knitterm-config/knitterm-config", {"demo", "--config-dir", dir});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);

        QProcess first;
        startTerminal(first, dir, m_dir.filePath("first.log"));
        // The data source is registered right after the connection opens: the first one is up.
        QVERIFY(waitFor([&] { return QFile::exists(dir + "/odbc.ini"); }, 30000));
        QCOMPARE(first.state(), QProcess::Running);
        const QByteArray odbc = [&] {
            QFile f(dir + "/odbc.ini");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY2(odbc.contains("[HVCONF_VIET]") && odbc.contains("Server = localhost"), odbc.constData());

        const QString log = m_dir.filePath("second.log");
        QProcess second;
        startTerminal(second, dir, log);
        QVERIFY(second.waitForFinished(30000));
        QVERIFY(second.exitCode() != 0);
        const auto logged = messages(log);
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0]["text"].toString(), QStringLiteral("프로그램이 이미 실행중입니다.     \r\n\r\n"
                                                              "The program is already running.     "));
        QCOMPARE(logged[0]["title"].toString(), QStringLiteral("Warning"));

        QTest::qWait(200);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
    }

private:
    QString m_bin;
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
