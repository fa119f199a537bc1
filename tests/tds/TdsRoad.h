#pragma once

// The road of one roll on the terminal's real main screen, on the sqlserver engine over the real
// FreeTDS and Qt ODBC drivers, against the TDS peer answering as a mill's server (TdsMillRows):
// save, production list, correction, deletion, order close and the requirement log's memo save,
// with the operator's messages and the program's end recorded.

#include "../gui/MainScreenFixture.h"
#include "../gui/RequirementGridTouch.h"
#include "PeerConnection.h"
#include "PtyPair.h"
#include "TdsMillRows.h"
#include "TdsPeer.h"

#include "platform/TouchGrid.h"
#include "screens/requirement_log/DateField.h"
#include "screens/requirement_log/FJFQ0107.h"
#include "screens/requirement_log/RequirementFilterBar.h"
#include "screens/requirement_log/RequirementGrid.h"

namespace TdsRoad {

using namespace TdsMillRows;
// The operator's messages the road expects (kSaveFailed, kUpdateDone, ...).
using namespace Expected;

inline const QString kMemoSaved = QStringLiteral("자료를 저장하였습니다.");

// The requirement log on the connection with the query of 2024/05/31 shown and three messages
// typed (rows 1, 4 and 7), not saved yet.
inline void openLogWithThreeMemos(std::unique_ptr<FJFQ0107>& log,
                                  const std::shared_ptr<DbConnection>& connection)
{
    log = std::make_unique<FJFQ0107>(RequirementLog::opener(connection));
    log->show();
    log->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    log->filterBar()->NOWDate()->setText(QStringLiteral("2024/05/31"));
    log->Data_Query();
    QVERIFY(MessageBox::takeRecords().isEmpty());
    for (int row : {1, 4, 7}) {
        RequirementGridTouch::editMessage(log->findChild<RequirementGrid*>(QStringLiteral("SS")), row,
                                          QStringLiteral("new %1").arg(row));
        if (QTest::currentTestFailed())
            return;
    }
}

class RecordingLabel : public LabelComponent
{
public:
    int finished = 0;
    void setItems(const LabelItems&) override {}
    void print() override {}
    void finish() override { ++finished; }
};

// The terminal on the sqlserver engine against the peer, its scale a pty.
class Road
{
public:
    // bodyGubun: the listed roll's BODY_GUBUN; xactAbort and nocount: the session's options from
    // the login.
    explicit Road(const QJsonValue& bodyGubun = QString(), bool xactAbort = false, bool nocount = false)
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!peer.ok() || !pty.ok() || !peer.sessionOptions(nocount, xactAbort) ||
            !answerTheRoad(peer, bodyGubun)) {
            return;
        }
        connector = PeerConnection::connect(peer);
        if (!connector) {
            return;
        }
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = QStringLiteral("192.168.0.21"); // may close orders
        settings.scaleDevice = pty.path();
        frm = MainScreenTest::drivenMainScreen(connector->Connection(), settings, &labels);
        frm->setQuitHandler([this](int status) { quits.append(status); });
        frm->show();
        frm->activateWindow();
        if (!QTest::qWaitForWindowActive(frm.get())) {
            frm.reset();
        }
    }
    ~Road() { MessageBox::clear(); }
    bool ok() const { return frm != nullptr; }

    void click(const QString& name)
    {
        auto* b = frm->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void chooseMachine()
    {
        // A chosen department's button stays hidden until another one is chosen.
        if (frm->findChild<QAbstractButton*>(QStringLiteral("BTN_S_1"))->isVisible()) {
            click(QStringLiteral("BTN_S_1"));
        }
        click(QStringLiteral("BTN_HO_1"));
    }
    RollEntryPanel* entry() { return frm->findChild<RollEntryPanel*>(QStringLiteral("SP4_IN")); }

    // Up to the touch of BTNSAVE (weighed, counted), which touch() then gives.
    void readyToSave()
    {
        chooseMachine();
        click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(entry()->findChild<QLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
        click(QStringLiteral("BTN_NUM_1"));
        click(QStringLiteral("BTN_NUM_3"));
        QVERIFY(pty.send("  12.31kg\r\n"));
        QTRY_COMPARE(entry()->findChild<QLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
                     QStringLiteral("12.31kg"));
        m_touch = [this] { click(QStringLiteral("BTNSAVE")); };
    }
    void openListedRoll()
    {
        chooseMachine();
        click(QStringLiteral("BTNSNOW"));
        auto* list = frm->findChild<TouchGrid*>(QStringLiteral("SS1"));
        QVERIFY(list);
        QCOMPARE(list->text(1, 1), QStringLiteral("K05-24030701"));
        frm->terminal().rolls().chooseListedRoll(1);
    }
    void readyToCorrect()
    {
        openListedRoll();
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(entry()->findChild<QLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
        click(QStringLiteral("BTN_NUM_5"));
        m_touch = [this] { answeredYes(QStringLiteral("BTNMOD")); };
    }
    void readyToRemove()
    {
        openListedRoll();
        if (QTest::currentTestFailed())
            return;
        m_touch = [this] { answeredYes(QStringLiteral("BTNDEL")); };
    }
    void readyToCloseOrder()
    {
        chooseMachine();
        m_touch = [this] { answeredYes(QStringLiteral("BTNEND_2")); };
    }
    // The touch that writes, readied by one of the above.
    void touch()
    {
        if (m_touch) {
            m_touch();
        }
        m_touch = nullptr;
    }
    void save()
    {
        readyToSave();
        touch();
    }
    void correct()
    {
        readyToCorrect();
        touch();
    }
    void remove()
    {
        readyToRemove();
        touch();
    }
    void closeOrder()
    {
        readyToCloseOrder();
        touch();
    }
    // The requirement log on the same connection: three messages typed, then saved.
    void saveMemos()
    {
        openLogWithThreeMemos(log, connector->Connection());
        if (QTest::currentTestFailed())
            return;
        log->Data_Save();
    }

    // The messages since the last call, questions left out.
    QStringList messages()
    {
        QStringList out;
        for (const MessageBox::Record& r : MessageBox::takeRecords()) {
            if (r.buttons != MessageBox::YesNo) {
                out << r.text;
            }
        }
        return out;
    }
    // Kept statements containing `piece`.
    int kept(const QString& piece)
    {
        int n = 0;
        for (const QString& sql : peer.kept()) {
            n += sql.contains(piece) ? 1 : 0;
        }
        return n;
    }
    bool serverHoldsAnOpenTransaction()
    {
        for (const QJsonObject& c : peer.connections()) {
            if (c.value(QLatin1String("open")).toBool()) {
                return true;
            }
        }
        return false;
    }

    TdsPeer peer;
    Pty pty;
    RecordingLabel labels;
    std::unique_ptr<DbConnector> connector;
    MainScreenTest::ProgramScreen frm;
    std::unique_ptr<FJFQ0107> log;
    // The program's end as it asked for it (exit statuses).
    QList<int> quits;

private:
    void answeredYes(const QString& button)
    {
        MessageBox::setNextAnswer(MessageBox::Yes);
        click(button);
    }

    std::function<void()> m_touch;
};

} // namespace TdsRoad
