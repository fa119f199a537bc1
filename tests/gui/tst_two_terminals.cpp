// Two terminals beside one machine, each with its own connection to one database file, take the
// same order on the same job date and so the same next roll number. The first save keeps the roll;
// the second fails on the roll's key with the save's failure message and no label, and the
// operator's retry from the machine gets the next number.

#include "DbTestFixture.h"
#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RollSeed.h"
#include "config/DeploymentSettings.h"
#include "core/devices/LabelComponent.h"
#include "db/DbConnector.h"
#include "platform/MessageBox.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

const QString kSaveFailed = QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     \r\n\r\n"
                                           "Could not be saved. Please try again.     ");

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

// One terminal: the main screen with its own scale line and label seam.
class TerminalScreen
{
public:
    TerminalScreen(std::shared_ptr<DbConnection> connection, const QString& address)
    {
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = address;
        settings.scaleDevice = pty.path();
        frm = MainScreenTest::drivenMainScreen(std::move(connection), settings, &labels);
        frm->show();
        focus();
    }

    bool focus()
    {
        frm->activateWindow();
        return QTest::qWaitForWindowActive(frm.get());
    }
    void click(const QString& name)
    {
        auto* b = frm->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    RollEntryPanel* entry() const { return frm->findChild<RollEntryPanel*>(QStringLiteral("SP4_IN")); }

    // Machine K-01, its order, a counter and a weight: the roll number the entry shows.
    QString takeOrder(char counterDigit, const QByteArray& weight)
    {
        if (!focus()) {
            return QStringLiteral("<not active>");
        }
        // A chosen department's button is hidden: the operator goes on from its machines.
        if (frm->findChild<QAbstractButton*>(QStringLiteral("BTN_S_1"))->isVisible()) {
            click(QStringLiteral("BTN_S_1"));
        }
        click(QStringLiteral("BTN_HO_1"));
        click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(entry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
        click(QStringLiteral("BTN_NUM_%1").arg(counterDigit));
        pty.send("  " + weight + "\r\n");
        if (!QTest::qWaitFor([&] {
                return entry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text() ==
                       QString::fromLatin1(weight);
            })) {
            return QStringLiteral("<no weight>");
        }
        return entry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text();
    }
    void save()
    {
        QVERIFY(focus());
        click(QStringLiteral("BTNSAVE"));
    }

    Pty pty;
    RecordingLabel labels;
    MainScreenTest::ProgramScreen frm;
};

} // namespace

class TstTwoTerminals : public QObject
{
    Q_OBJECT

private slots:
    void sameRollNumberSavedOnce();
};

void TstTwoTerminals::sameRollNumberSavedOnce()
{
    MessageBox::setTestMode(true);
    MessageBox::clear();
    DbTestFixture fx;
    QVERIFY2(fx.ok(), qPrintable(fx.error()));
    QVERIFY(fx.pinClock(QDateTime(QDate(2024, 3, 7), QTime(10, 0))));
    QVERIFY(RollSeed::savableOrder(fx, 1));

    // The second terminal connects to the same file on its own.
    DbEngineOptions options;
    options.engine = QStringLiteral("sqlite");
    options.baseDir = QFileInfo(fx.databasePath()).absolutePath();
    DbConnector second(options);
    second.SetDatabase(QFileInfo(fx.databasePath()).fileName());
    try {
        second.Connect();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(second.Connection() != fx.connection());

    TerminalScreen a(fx.connection(), QStringLiteral("10.20.30.165"));
    TerminalScreen b(second.Connection(), QStringLiteral("10.20.30.166"));
    QVERIFY(a.pty.ok() && b.pty.ok());
    QCOMPARE(a.takeOrder('1', "12.31kg"), QStringLiteral("K-01-24030701"));
    QCOMPARE(b.takeOrder('2', "15.02kg"), QStringLiteral("K-01-24030701"));

    a.save();
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(a.labels.rollNumbers, QStringList{QStringLiteral("K-01-24030701")});

    b.save();
    auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, kSaveFailed);
    QCOMPARE(records[0].title, QStringLiteral("Save"));
    QVERIFY(b.labels.rollNumbers.isEmpty());
    QCOMPARE(b.frm->findChild<QWidget*>(QStringLiteral("SP1"))->isVisible(), true);
    // One row for the roll and lot: the first terminal's.
    QCOMPARE(
        RollSeed::rows(fx, QStringLiteral("SELECT ROLL_NUM, LOT_NO, THIS_COUNT, WEIGHT FROM MK_DAYMAKE")),
        QStringList{QStringLiteral("K-01-24030701|L-OLD|1|12.4")});
    QCOMPARE(RollSeed::rows(fx, QStringLiteral("SELECT ROLL_CNT, WEIGHT FROM MK_DAYMAKE_MAIN")),
             QStringList{QStringLiteral("1|12.4")});

    // The operator starts again from the machine and gets the next number.
    QCOMPARE(b.takeOrder('2', "15.02kg"), QStringLiteral("K-01-24030702"));
    b.save();
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(b.labels.rollNumbers, QStringList{QStringLiteral("K-01-24030702")});
    QCOMPARE(RollSeed::rows(
                 fx, QStringLiteral("SELECT ROLL_NUM, THIS_COUNT, WEIGHT FROM MK_DAYMAKE ORDER BY ROLL_NUM")),
             (QStringList{QStringLiteral("K-01-24030701|1|12.4"), QStringLiteral("K-01-24030702|2|15.1")}));
}

QTEST_MAIN(TstTwoTerminals)
#include "tst_two_terminals.moc"
