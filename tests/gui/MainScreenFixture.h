#pragma once

// The real main screen on a fresh embedded database with a pinned server clock, for every test of
// the main screen and its panels. The program's end is recorded instead of leaving the test, the
// timer is driven by calling its tick, and controls are found by their program names.

#include "DbTestFixture.h"
#include "ExpectedTexts.h"
#include "app/TerminalProgram.h"
#include "config/DeploymentSettings.h"
#include "core/devices/LabelComponent.h"
#include "core/devices/ScaleLink.h"
#include "core/state/Panel.h"
#include "core/terminal/Terminal.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/TouchLabel.h"
#include "screens/board/MachineBoard.h"
#include "screens/board/OrderBoardView.h"
#include "screens/label/LabelPrinter.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace MainScreenTest {

// The server clock at 10:00 on 2024-03-07: the day shift of that date.
inline QDateTime dayShift()
{
    return QDateTime(QDate(2024, 3, 7), QTime(10, 0));
}

// A scale device that does not exist, so no test depends on the machine's own serial ports.
inline const QString kNoScale = QStringLiteral("/nonexistent/knitterm-test-scale");
// An address that may not close orders (its last three characters sort after "160").
inline const QString kTerminalAddress = QStringLiteral("10.20.30.165");
// An address that may close orders.
inline const QString kBoardAddress = QStringLiteral("192.168.0.21");

inline QString q(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

inline QString qOrNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("NULL") : q(text);
}

// One roll order of a machine with the style, worksheet and pattern it belongs to.
struct Order
{
    QString mach = QStringLiteral("M05");
    int serl = 1;
    QString com = QStringLiteral("0001");
    QString po = QStringLiteral("PO-1");
    int wsSerl = 1;
    int nameNo = 1;
    QString style = QStringLiteral("ST-1");
    QString wsName = QStringLiteral("면 스판");
    QString gubun = QStringLiteral("블랙");
    double patternKg = 1000;
    QString lot = QStringLiteral("LOT-A");
    QString passCom = QStringLiteral("PC1");
    int chimSu = 1800;
    int unitCount = 120;
    QString hide;    // null = NULL
    QString insDate; // empty = serl's order
    bool withStyle = true;
};

// The label form's three seconds pass in a few event-loop slices.
inline void passLabelWaitQuickly(FRMFAC& frm)
{
    auto now = std::make_shared<qint64>(0);
    frm.setLabelWaitClock([now] { return *now += 1000; });
}

// The label printer a test's program is given: the one its settings name until the test points
// it at another.
class SwitchedLabel : public LabelComponent
{
public:
    explicit SwitchedLabel(const DeploymentSettings& settings)
        : m_own(LabelPrinterOptions::fromSettings(settings))
    {
    }

    LabelComponent* target = nullptr;

    void setItems(const LabelItems& items) override { current().setItems(items); }
    void print() override { current().print(); }
    void finish() override { current().finish(); }

private:
    LabelComponent& current() { return target ? *target : m_own; }

    LabelPrinter m_own;
};

// The main screen with the program that made it (the terminal, its dialog and label printer),
// used like a pointer to the screen; the screen goes before the program.
class ProgramScreen
{
public:
    ProgramScreen() = default;
    ProgramScreen(std::shared_ptr<DbConnection> connection, const DeploymentSettings& settings)
        : m_labels(std::make_unique<SwitchedLabel>(settings)),
          m_program(std::make_unique<TerminalProgram>(std::move(connection), settings, m_labels.get())),
          m_screen(m_program->makeScreen())
    {
    }
    ProgramScreen(ProgramScreen&& other) noexcept = default;
    ProgramScreen& operator=(ProgramScreen&& other) noexcept
    {
        reset();
        m_labels = std::move(other.m_labels);
        m_program = std::move(other.m_program);
        m_screen = std::move(other.m_screen);
        return *this;
    }
    ~ProgramScreen() { reset(); }

    FRMFAC* get() const { return m_screen.get(); }
    FRMFAC* operator->() const { return m_screen.get(); }
    FRMFAC& operator*() const { return *m_screen; }
    explicit operator bool() const { return m_screen != nullptr; }
    bool operator==(std::nullptr_t) const { return m_screen == nullptr; }
    void reset()
    {
        m_screen.reset();
        m_program.reset();
        m_labels.reset();
    }
    // Labels go to `labels` (null: the printer the settings name).
    void useLabels(LabelComponent* labels) { m_labels->target = labels; }

private:
    std::unique_ptr<SwitchedLabel> m_labels;
    std::unique_ptr<TerminalProgram> m_program;
    std::unique_ptr<FRMFAC> m_screen;
};

// A main screen on a connection of the test's own, driven by the test alone: its timer stopped,
// its end ignored, the label wait quick, and its labels to `labels` when given.
inline ProgramScreen drivenMainScreen(std::shared_ptr<DbConnection> connection,
                                      const DeploymentSettings& settings, LabelComponent* labels = nullptr)
{
    ProgramScreen frm(std::move(connection), settings);
    frm->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    frm->setQuitHandler([](int) {});
    frm.useLabels(labels);
    passLabelWaitQuickly(*frm);
    return frm;
}

struct DayOrder
{
    QString mach = QStringLiteral("M05");
    QString date = QStringLiteral("2024/03/07");
    QString gubun = QStringLiteral("D");
    int serl = 1;
    double kg = 100;
    QString workId;
    int rpm = 25;
};

// The label print component replaced: records every finished label and what the screen showed
// while it printed.
class RecordingLabel : public LabelComponent
{
public:
    std::function<void()> onPrint;
    QList<LabelItems> printed;

    void setItems(const LabelItems& items) override { m_items = items; }
    void print() override
    {
        if (onPrint) {
            onPrint();
        }
    }
    void finish() override { printed.append(m_items); }

private:
    LabelItems m_items;
};

class MainScreen
{
public:
    explicit MainScreen(const QDateTime& serverNow = dayShift(), bool show = true,
                        const QString& scaleDevice = kNoScale, const QString& localAddress = kTerminalAddress,
                        bool scaleSteadyOnly = false)
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!fx.ok() || !fx.pinClock(serverNow)) {
            return;
        }
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = localAddress;
        settings.scaleDevice = scaleDevice;
        settings.scaleSteadyOnly = scaleSteadyOnly;
        frm = ProgramScreen(fx.connection(), settings);
        Timer1()->stop();
        frm->setQuitHandler([this](int status) { quits.append(status); });
        if (show) {
            frm->show();
            frm->activateWindow();
            active = QTest::qWaitForWindowActive(frm.get());
        }
    }
    ~MainScreen() { MessageBox::clear(); }

    bool ok() const { return fx.ok() && frm; }

    // Labels go to `labels`; the label form's three seconds pass in a few event-loop slices.
    void recordLabels()
    {
        frm.useLabels(&labels);
        passLabelWaitQuickly(*frm);
    }

    // --- seeding (SQLite text straight to the database file) ---
    void machine(const QString& code, const QString& name, const QString& ft, const QString& use = "Y")
    {
        QVERIFY(fx.exec(QStringLiteral("INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) "
                                       "VALUES (%1, %2, %3, %4)")
                            .arg(q(code), q(name), q(use), q(ft))));
    }
    void order(const Order& o)
    {
        if (o.withStyle) {
            QVERIFY(fx.exec(QStringLiteral("INSERT OR IGNORE INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO) "
                                           "VALUES (%1, %2, %3)")
                                .arg(q(o.com), q(o.po), q(o.style))));
        }
        QVERIFY(
            fx.exec(QStringLiteral("INSERT OR IGNORE INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME) "
                                   "VALUES (%1, %2, %3, %4)")
                        .arg(q(o.com), q(o.po))
                        .arg(o.wsSerl)
                        .arg(q(o.wsName))));
        QVERIFY(
            fx.exec(QStringLiteral("INSERT OR REPLACE INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, "
                                   "GUBUN_NAME, ORDER_KG) VALUES (%1, %2, %3, %4, %5, %6)")
                        .arg(q(o.com), q(o.po))
                        .arg(o.wsSerl)
                        .arg(o.nameNo)
                        .arg(q(o.gubun))
                        .arg(o.patternKg)));
        const QString ins = o.insDate.isEmpty()
                                ? QStringLiteral("2024-03-01 08:%1:00").arg(o.serl, 2, 10, QLatin1Char('0'))
                                : o.insDate;
        QVERIFY(
            fx.exec(QStringLiteral("INSERT INTO MK_ROLL_ORDER (MACH_CODE, SERL, COM_CODE, PO_NO, WS_SERL, "
                                   "NAME_NO, LOT_NO, PASS_COM, CHIM_SU, UNITCOUNT, HIDE_YN, INS_DATE) "
                                   "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
                        .arg(q(o.mach))
                        .arg(o.serl)
                        .arg(q(o.com), q(o.po))
                        .arg(o.wsSerl)
                        .arg(o.nameNo)
                        .arg(q(o.lot), q(o.passCom))
                        .arg(o.chimSu)
                        .arg(o.unitCount)
                        .arg(qOrNull(o.hide), q(ins))));
    }
    // Machine K05 of department 01 with one order and today's day-shift day order of kg.
    void machineWithOneOrder(double kg)
    {
        machine("M05", "K05", "01");
        order({});
        dayOrder({.kg = kg});
    }

    void dayOrder(const DayOrder& d, const Order& o = Order())
    {
        QVERIFY(
            fx.exec(QStringLiteral("INSERT INTO MK_DAY_ORDER (MACH_CODE, ORDER_DATE, DAY_GUBUN, ORD_SERL, "
                                   "COM_CODE, PO_NO, WS_SERL, NAME_NO, ORDER_KG, RPM, WORK_ID) "
                                   "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                        .arg(q(d.mach), q(d.date), q(d.gubun))
                        .arg(d.serl)
                        .arg(q(o.com), q(o.po))
                        .arg(o.wsSerl)
                        .arg(o.nameNo)
                        .arg(d.kg)
                        .arg(d.rpm)
                        .arg(qOrNull(d.workId))));
    }
    void worker(const QString& code, const QString& name)
    {
        QVERIFY(fx.exec(QStringLiteral("INSERT INTO TCFUSER (EMP_CODE, EMP_KNAME) VALUES (%1, %2)")
                            .arg(q(code), q(name))));
    }
    void roll(const QString& mach, const QString& date, const QString& gubun, int serl,
              const QString& rollNum, double weight)
    {
        QVERIFY(fx.exec(
            QStringLiteral("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, "
                           "LOT_NO, WEIGHT) VALUES (%1, %2, %3, %4, %5, 'LOT-A', %6)")
                .arg(q(date), q(mach))
                .arg(serl)
                .arg(q(gubun), q(rollNum))
                .arg(weight)));
    }
    // A machine of department 1 with one order for the shift, taken through the terminal's own
    // actions (the window need not be shown): the roll entry is open.
    void takeOneOrder(const QString& shift = QStringLiteral("D"))
    {
        machine("M05", "K05", "01");
        order({});
        dayOrder({.gubun = shift});
        Terminal& term = frm->terminal();
        term.orders().chooseDepartment(1);
        term.orders().chooseMachine(1);
        term.takeOrder(1);
        QVERIFY(term.panels().isShown(Panel::RollEntry));
    }
    // The operator has left the terminal alone for ms (under a minute), whether or not a roll
    // entry is open; the clock's own ticks count it.
    void idleFor(int ms)
    {
        ShiftClock& clock = frm->terminal().clock();
        const bool open = clock.entryInProgress();
        clock.acted();
        clock.setEntryInProgress(false);
        clock.tick(ms);
        clock.setEntryInProgress(open);
        QCOMPARE(clock.idleMs(), ms);
    }
    QString value(const QString& sql)
    {
        auto s = fx.session();
        if (!s->OpenQuery(sql) || s->IsEof()) {
            return QStringLiteral("<no row>");
        }
        return s->FieldText(0);
    }

    // --- controls, by their program names ---
    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* w = frm->findChild<T*>(name);
        if (!w) {
            qWarning("no control %s", qPrintable(name));
        }
        return w;
    }
    int countOf(const QString& prefix) const
    {
        const QRegularExpression re(QStringLiteral("^%1_\\d+$").arg(prefix));
        return int(frm->findChildren<ThreeDButton*>(re).size());
    }
    ThreeDButton* BTN_S(int i) const { return find<ThreeDButton>(QStringLiteral("BTN_S_%1").arg(i)); }
    ThreeDButton* BTN_HO(int i) const { return find<ThreeDButton>(QStringLiteral("BTN_HO_%1").arg(i)); }
    int BTN_S_UBound() const { return countOf(QStringLiteral("BTN_S")); }
    int BTN_HO_UBound() const { return countOf(QStringLiteral("BTN_HO")); }
    ThreeDPanel* IMG_S_ON(int i) const { return find<ThreeDPanel>(QStringLiteral("IMG_S_ON_%1").arg(i)); }
    QLabel* LBLDATE() const { return find<QLabel>(QStringLiteral("LBLDATE")); }
    TouchLabel* LBLDATE1() const { return find<TouchLabel>(QStringLiteral("LBLDATE1")); }
    QLabel* LBLDN() const { return find<QLabel>(QStringLiteral("LBLDN")); }
    TouchLabel* LBL() const { return find<TouchLabel>(QStringLiteral("LBL")); }
    QLineEdit* TXTPW() const { return find<QLineEdit>(QStringLiteral("TXTPW")); }
    ThreeDButton* cmdEXIT() const { return find<ThreeDButton>(QStringLiteral("cmdEXIT")); }
    QLabel* LBLCONN() const { return find<QLabel>(QStringLiteral("LBLCONN")); }
    QLabel* LBLCONN_ENG() const { return find<QLabel>(QStringLiteral("LBLCONN_ENG")); }
    QTimer* Timer1() const { return frm->findChild<QTimer*>(QStringLiteral("Timer1")); }
    RollEntryPanel* rollEntry() const { return find<RollEntryPanel>(QStringLiteral("SP4_IN")); }
    OrderBoardView* view() const { return frm->findChild<OrderBoardView*>(); }
    ThreeDPanel* panel(Panel p) const { return find<ThreeDPanel>(panelObjectName(p)); }
    ThreeDPanel* panelContent(Panel p) const
    {
        return find<ThreeDPanel>(panelObjectName(p) + QStringLiteral("_IN"));
    }
    const OrderRecord& SS() const { return frm->terminal().orders().orders(); }
    MachineBoard* board() const { return frm->findChild<MachineBoard*>(); }
    ScaleLink* scale() const { return &frm->terminal().rolls().scale(); }

    void click(const QString& name)
    {
        auto* b = find<QAbstractButton>(name);
        QVERIFY(b);
        QVERIFY2(b->isVisible(), qPrintable(name + " is not visible"));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Department d, then its machine button i.
    void chooseMachine(int d, int i)
    {
        click(QStringLiteral("BTN_S_%1").arg(d));
        click(QStringLiteral("BTN_HO_%1").arg(i));
    }
    // The order panels shown on the board, by number.
    QStringList visiblePanels() const
    {
        QStringList out;
        for (int p = 1; p <= OrderBoardView::kPanels; ++p) {
            if (view()->SPORD(p)->isVisible()) {
                out << QString::number(p);
            }
        }
        return out;
    }
    // The panels of the stack that are switched on, by name.
    QStringList shownPanels() const
    {
        QStringList out;
        for (Panel p : kAllPanels) {
            if (!panel(p)->isHidden()) {
                out << panel(p)->objectName();
            }
        }
        return out;
    }
    // The shown panels of the stack but the worker panel, joined by commas.
    QString shownPanel() const
    {
        QStringList shown;
        for (Panel p : kAllPanels) {
            if (p != Panel::Workers && panel(p)->isVisible()) {
                shown << panelObjectName(p);
            }
        }
        return shown.join(QLatin1Char(','));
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
    void doubleTouchLbl() { QTest::mouseDClick(LBL(), Qt::LeftButton); }

    DbTestFixture fx;
    RecordingLabel labels;
    ProgramScreen frm;
    // Exit statuses the program ended with, recorded instead of leaving the test.
    QList<int> quits;
    bool active = false;
};

inline QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

inline QColor backColour(const QObject* w)
{
    return w->property("backColor").value<QColor>();
}

} // namespace MainScreenTest
