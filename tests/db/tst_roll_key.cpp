#include "DbTestFixture.h"
#include "core/rolls/RollSave.h"
#include "db/DbSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

// The roll key: the embedded table refuses a second row for the same job date, machine, shift,
// order serial, roll number and lot, and takes a roll that differs in any one of them; the
// SQL Server script adds exactly that key and reports the rows that would stand in its way. The
// script itself needs a real SQL Server: here its key and its report query are checked against
// the embedded engine.
class TstRollKey : public QObject
{
    Q_OBJECT

private slots:
    void secondRowOfTheSameRollIsRefused_data();
    void secondRowOfTheSameRollIsRefused();
    void scriptNamesTheEmbeddedKey();
    void scriptReportsTheRowsThatShareAKey();

private:
    static QString script();
    // The embedded table's primary-key columns, in order.
    static QStringList embeddedKey(DbTestFixture& db);
};

namespace {

RollSave::Inputs roll()
{
    RollSave::Inputs in;
    in.jobDate = QStringLiteral("2024/03/07");
    in.machCode = QStringLiteral("M01");
    in.dayGubun = QStringLiteral("D");
    in.ordSerl = QStringLiteral("1");
    in.rollNo = QStringLiteral("K-01-24030701");
    in.lotNo = QStringLiteral("L01");
    in.passCom = QStringLiteral("P1");
    in.rpm = QStringLiteral("25");
    in.rollCount = QStringLiteral("130");
    in.weightCaption = QStringLiteral("12.31kg");
    in.workerCode = QStringLiteral("E001");
    in.iptIndex = 1;
    return in;
}

QStringList columnList(const QString& text)
{
    QStringList out;
    for (QString c : text.split(QLatin1Char(','))) {
        c = c.trimmed();
        if (c.startsWith(QStringLiteral("N'"))) {
            c = c.mid(2).chopped(1);
        }
        out << c;
    }
    return out;
}

} // namespace

void TstRollKey::secondRowOfTheSameRollIsRefused_data()
{
    QTest::addColumn<QString>("differs");
    QTest::addColumn<bool>("kept");
    QTest::newRow("nothing but the counter and weight") << "counter" << false;
    QTest::newRow("job date") << "JOB_DATE" << true;
    QTest::newRow("machine") << "MACH_CODE" << true;
    QTest::newRow("shift") << "DAY_GUBUN" << true;
    QTest::newRow("order serial") << "ORD_SERL" << true;
    QTest::newRow("roll number") << "ROLL_NUM" << true;
    QTest::newRow("lot") << "LOT_NO" << true;
}

void TstRollKey::secondRowOfTheSameRollIsRefused()
{
    QFETCH(QString, differs);
    QFETCH(bool, kept);
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto session = db.session();
    const auto first = RollSave::insertStatement(roll());
    QVERIFY(first);
    QVERIFY(session->Execute(*first));

    RollSave::Inputs second = roll();
    second.rollCount = QStringLiteral("140");
    second.weightCaption = QStringLiteral("15.02kg");
    if (differs == QStringLiteral("JOB_DATE")) {
        second.jobDate = QStringLiteral("2024/03/08");
    } else if (differs == QStringLiteral("MACH_CODE")) {
        second.machCode = QStringLiteral("M02");
    } else if (differs == QStringLiteral("DAY_GUBUN")) {
        second.dayGubun = QStringLiteral("V");
    } else if (differs == QStringLiteral("ORD_SERL")) {
        second.ordSerl = QStringLiteral("2");
    } else if (differs == QStringLiteral("ROLL_NUM")) {
        second.rollNo = QStringLiteral("K-01-24030702");
    } else if (differs == QStringLiteral("LOT_NO")) {
        second.lotNo = QStringLiteral("L02");
    }
    const auto sql = RollSave::insertStatement(second);
    QVERIFY(sql);
    QCOMPARE(session->Execute(*sql), kept);
    QVERIFY(session->OpenQuery(QStringLiteral("SELECT COUNT(*), MIN(THIS_COUNT) FROM MK_DAYMAKE")));
    QCOMPARE(session->FieldText(0), kept ? QStringLiteral("2") : QStringLiteral("1"));
    // A refused roll leaves the first one as it was.
    QCOMPARE(session->FieldText(1), QStringLiteral("130"));
}

QString TstRollKey::script()
{
    QFile f(qEnvironmentVariable("KNITTERM_SOURCE_DIR") + QStringLiteral("/sql/sqlserver/add-roll-key.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(f.fileName()));
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QStringList TstRollKey::embeddedKey(DbTestFixture& db)
{
    QSqlQuery q(db.connection()->database());
    QStringList key;
    if (!q.exec(
            QStringLiteral("SELECT name FROM pragma_table_info('MK_DAYMAKE') WHERE pk > 0 ORDER BY pk"))) {
        return key;
    }
    while (q.next()) {
        key << q.value(0).toString();
    }
    return key;
}

void TstRollKey::scriptNamesTheEmbeddedKey()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    const QStringList key = embeddedKey(db);
    QCOMPARE(key, (QStringList{"JOB_DATE", "MACH_CODE", "DAY_GUBUN", "ORD_SERL", "ROLL_NUM", "LOT_NO"}));

    const QString text = script();
    QVERIFY(!text.isEmpty());
    const auto index =
        QRegularExpression(QStringLiteral("CREATE UNIQUE NONCLUSTERED INDEX UX_MK_DAYMAKE_ROLL\\s+ON "
                                          "dbo\\.MK_DAYMAKE \\(([^)]*)\\);"))
            .match(text);
    QVERIFY(index.hasMatch());
    QCOMPARE(columnList(index.captured(1)), key);
    // The check for a key already there looks for the same six columns.
    const auto existing = QRegularExpression(QStringLiteral("c\\.name NOT IN \\(([^)]*)\\)")).match(text);
    QVERIFY(existing.hasMatch());
    QStringList named = columnList(existing.captured(1));
    QStringList sorted = key;
    named.sort();
    sorted.sort();
    QCOMPARE(named, sorted);
    QVERIFY(text.contains(QStringLiteral("ic.key_ordinal > 0) = %1").arg(key.size())));
    // Every grouping of the duplicate check and report is by the same key.
    const QRegularExpression groupBy(QStringLiteral("GROUP BY ([A-Z_, ]+)\\n"));
    int groupings = 0;
    for (auto it = groupBy.globalMatch(text); it.hasNext(); ++groupings) {
        QCOMPARE(columnList(it.next().captured(1)), key);
    }
    QCOMPARE(groupings, 2);
}

void TstRollKey::scriptReportsTheRowsThatShareAKey()
{
    DbTestFixture db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // A mill's table without the key, holding two shared keys (one three times) and a roll
    // number that recurs only with another lot.
    QVERIFY(db.exec(QStringLiteral("CREATE TEMP TABLE MK_DAYMAKE AS SELECT * FROM main.MK_DAYMAKE WHERE 0")));
    const char* rows[][6] = {
        {"2024/03/07", "M01", "D", "1", "K-01-24030701", "L01"},
        {"2024/03/07", "M01", "D", "1", "K-01-24030701", "L01"},
        {"2024/03/07", "M01", "D", "1", "K-01-24030701", "L02"},
        {"2024/03/07", "M02", "N", "2", "K-02-24030705", "L09"},
        {"2024/03/07", "M02", "N", "2", "K-02-24030705", "L09"},
        {"2024/03/07", "M02", "N", "2", "K-02-24030705", "L09"},
        {"2024/03/08", "M01", "D", "1", "K-01-24030801", "L01"},
    };
    for (const auto& r : rows) {
        QVERIFY(
            db.exec(QStringLiteral("INSERT INTO temp.MK_DAYMAKE (JOB_DATE, MACH_CODE, DAY_GUBUN, ORD_SERL, "
                                   "ROLL_NUM, LOT_NO, WEIGHT) VALUES ('%1', '%2', '%3', %4, '%5', '%6', 1)")
                        .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]),
                             QLatin1String(r[3]), QLatin1String(r[4]), QLatin1String(r[5]))));
    }

    // The report as the script words it, through the engine's T-SQL adapter.
    const auto report =
        QRegularExpression(QStringLiteral("SELECT JOB_DATE[^;]*ROWS_WITH_THIS_KEY[^;]*;")).match(script());
    QVERIFY(report.hasMatch());
    auto session = db.session();
    QVERIFY2(session->OpenQuery(report.captured(0).chopped(1)), qPrintable(session->LastError()));
    QStringList listed;
    for (; !session->IsEof(); session->MoveNext()) {
        QStringList cols;
        for (int c = 0; c < session->FieldCount(); ++c) {
            cols << session->FieldText(c);
        }
        listed << cols.join(QLatin1Char('|'));
    }
    QCOMPARE(listed, (QStringList{"2024/03/07|M01|D|1|K-01-24030701|L01|2",
                                  "2024/03/07|M02|N|2|K-02-24030705|L09|3"}));
}

QTEST_MAIN(TstRollKey)
#include "tst_roll_key.moc"
