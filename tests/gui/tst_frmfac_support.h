#pragma once

// The real main screen on a fresh embedded database with a pinned server clock. The program's
// end is recorded instead of leaving the test, and the timer is driven by calling its tick.

#include "DbTestFixture.h"
#include "config/DeploymentSettings.h"
#include "main_screen/FRMFAC.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "rolls/RollEntryPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace FrmfacTest {

using Panel = FRMFAC::Panel;

inline QDateTime dayShift()
{
    return QDateTime(QDate(2024, 3, 7), QTime(10, 0));
}

class Terminal
{
public:
    // scaleDevice: the serial device of the scale; by default one that does not exist, so no test
    // depends on the machine's own serial ports.
    explicit Terminal(const QDateTime& serverNow = dayShift(), bool show = true,
                      const QString& scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale"))
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!fx.ok() || !fx.pinClock(serverNow)) {
            return;
        }
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = QStringLiteral("10.20.30.165");
        settings.scaleDevice = scaleDevice;
        frm = std::make_unique<FRMFAC>(fx.connection(), settings);
        frm->Timer1()->stop();
        frm->setQuitHandler([this](int status) { quits.append(status); });
        if (show) {
            frm->show();
            frm->activateWindow();
            active = QTest::qWaitForWindowActive(frm.get());
        }
    }
    ~Terminal() { MessageBox::clear(); }

    bool ok() const { return fx.ok() && frm; }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* w = frm->findChild<T*>(name);
        if (!w) {
            qWarning("no control %s", qPrintable(name));
        }
        return w;
    }

    // The panels of the stack that are switched on, by name.
    QStringList shownPanels() const
    {
        QStringList out;
        for (Panel p : {Panel::SP1, Panel::SP2, Panel::SP3, Panel::SP4, Panel::SP5, Panel::SP6, Panel::SP7,
                        Panel::SspLot}) {
            if (!frm->panel(p)->isHidden()) {
                out << frm->panel(p)->objectName();
            }
        }
        return out;
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            frm->Timer1_Timer();
        }
    }

    void clickKey(const QString& name)
    {
        auto* key = find<QAbstractButton>(name);
        QVERIFY2(key, qPrintable(name));
        QTest::mouseClick(key, Qt::LeftButton);
    }

    // Types digits and letters on the on-screen keypads.
    void typeKeys(const QString& text)
    {
        for (const QChar c : text) {
            if (c.isDigit()) {
                clickKey(QStringLiteral("BTN_NUM_%1").arg(c.digitValue()));
            } else if (c >= u'A' && c <= u'Z') {
                clickKey(QStringLiteral("BTN_STR_%1").arg(c.unicode() - u'A'));
            } else if (c == u'-') {
                clickKey(QStringLiteral("BTN_NUM_10"));
            } else if (c == u'.') {
                clickKey(QStringLiteral("BTN_NUM_11"));
            } else if (c == u',') {
                clickKey(QStringLiteral("BTN_NUM_13"));
            } else {
                QFAIL(qPrintable(QStringLiteral("no key for '%1'").arg(c)));
            }
        }
    }

    void doubleTouchLbl() { QTest::mouseDClick(frm->LBL(), Qt::LeftButton); }

    DbTestFixture fx;
    std::unique_ptr<FRMFAC> frm;
    QList<int> quits;
    bool active = false;
};

} // namespace FrmfacTest
