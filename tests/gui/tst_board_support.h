/*
 * Builds the real FRMFAC main screen over a DbTestFixture database and gives GUI tests helpers to
 * seed rows and reach controls. Screen's constructor puts MessageBox in test mode, pins the
 * fixture clock to the day shift and then creates and shows the form, so a test must check ok()
 * before anything else. The seeding helpers pass SQL text to fx.exec, quoting values with q and
 * qOrNull. The default keys of Order and DayOrder are shared, so a day order made with defaults
 * joins the pattern and roll order that order() writes. The control helpers find widgets by object
 * name under the form and read the board's view and panels.
 */
#pragma once

// The real main screen on a fresh embedded database, with small helpers to seed the board's
// tables and to touch controls by their program names.

#include "DbTestFixture.h"
#include "board/MachineBoard.h"
#include "board/OrderBoardView.h"
#include "config/DeploymentSettings.h"
#include "main_screen/FRMFAC.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace BoardTest {

inline QString q(const QString& text)
{
    // Copies text first because replace changes a string in place and text is const; O'Neil
    // becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// A null QString, such as a default Order::hide, becomes the bare NULL keyword, while an empty but
// non-null one is still quoted.
inline QString qOrNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("NULL") : q(text);
}

// One roll order of a machine with the style, worksheet and pattern it belongs to.
struct Order
{
    // The defaults match the machine M05 of machineWithOneOrder and the key fields that DayOrder's
    // default Order uses, so default rows join up.
    QString mach = QStringLiteral("M05");
    int serl = 1;
    QString com = QStringLiteral("0001");
    QString po = QStringLiteral("PO-1");
    // With com and po, wsSerl keys the worksheet row, and nameNo adds the pattern row within it.
    int wsSerl = 1;
    int nameNo = 1;
    QString style = QStringLiteral("ST-1");
    QString wsName = QStringLiteral("면 스판");
    QString gubun = QStringLiteral("블랙");
    // Written to MK_WS_PATTERN.ORDER_KG.
    double patternKg = 1000;
    QString lot = QStringLiteral("LOT-A");
    QString passCom = QStringLiteral("PC1");
    int chimSu = 1800;
    int unitCount = 120;
    QString hide;    // null = NULL
    QString insDate; // empty = serl's order
    // False skips the MK_JSTYLE insert and leaves only the worksheet, pattern and roll order rows.
    bool withStyle = true;
};

// One machine's order for a date and shift; the default date and gubun D are those of dayShift(),
// written with slashes, unlike the dashed INS_DATE.
struct DayOrder
{
    QString mach = QStringLiteral("M05");
    QString date = QStringLiteral("2024/03/07");
    QString gubun = QStringLiteral("D");
    int serl = 1;
    double kg = 100;
    // Left null, it is written as NULL through qOrNull.
    QString workId;
    int rpm = 25;
};

class Screen
{
public:
    // The server clock stands at 10:00 on 2024-03-07: the day shift of that date.
    static QDateTime dayShift() { return QDateTime(QDate(2024, 3, 7), QTime(10, 0)); }

    // Test mode and clearing come first so no earlier box is left in records; if the fixture
    // failed, the constructor stops with frm still null, which ok() reports.
    Screen()
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!fx.ok()) {
            return;
        }
        // The clock is pinned before the form is built, so the form starts at 10:00 on 2024-03-07.
        fx.pinClock(dayShift());
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = QStringLiteral("192.168.0.21");
        settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
        frm = std::make_unique<FRMFAC>(fx.connection(), settings);
        // Stops Timer1 so it does not fire on its own while a test runs.
        frm->Timer1()->stop();
        // The lambda captures this; quits is declared before frm and so is destroyed after it,
        // which keeps the handler's target alive as long as the form.
        frm->setQuitHandler([this](int status) { quits.append(status); });
        frm->show();
        frm->state().localAddress = settings.localAddress;
    }
    ~Screen() { MessageBox::clear(); }

    bool ok() const { return fx.ok() && frm; }

    // Exit statuses the program ended with, recorded instead of leaving the test.
    QList<int> quits;

    // --- seeding (SQLite text straight to the database file) ---
    void machine(const QString& code, const QString& name, const QString& ft, const QString& use = "Y")
    {
        // use defaults to Y.
        QVERIFY(fx.exec(QStringLiteral("INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) "
                                       "VALUES (%1, %2, %3, %4)")
                            .arg(q(code), q(name), q(use), q(ft))));
    }
    void order(const Order& o)
    {
        // INSERT OR IGNORE lets several orders of the same com and po share one style and
        // worksheet row without the insert failing.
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
        // INSERT OR REPLACE means the last order written for a pattern key sets its gubun and kg.
        QVERIFY(
            fx.exec(QStringLiteral("INSERT OR REPLACE INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, "
                                   "GUBUN_NAME, ORDER_KG) VALUES (%1, %2, %3, %4, %5, %6)")
                        .arg(q(o.com), q(o.po))
                        .arg(o.wsSerl)
                        .arg(o.nameNo)
                        .arg(q(o.gubun))
                        .arg(o.patternKg)));
        // With no insDate, serl gives the minute, so serl 3 gives 2024-03-01 08:03:00 and default
        // insert times follow serl order.
        const QString ins = o.insDate.isEmpty()
                                ? QStringLiteral("2024-03-01 08:%1:00").arg(o.serl, 2, 10, QLatin1Char('0'))
                                : o.insDate;
        // A plain INSERT; if it fails, QVERIFY records a failure and returns from this helper
        // only, not from the calling test.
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
        // Machine code M05 named K05 in department 01, a default order, and a day order of kg for
        // 2024/03/07, shift D.
        machine("M05", "K05", "01");
        order({});
        dayOrder({.kg = kg});
    }

    void dayOrder(const DayOrder& d, const Order& o = Order())
    {
        // The Order argument supplies com, po, wsSerl and nameNo, so pass the same Order given to
        // order() whenever its keys differ from the defaults.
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
        // The roll's lot is always LOT-A.
        QVERIFY(fx.exec(
            QStringLiteral("INSERT INTO MK_DAYMAKE (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, "
                           "LOT_NO, WEIGHT) VALUES (%1, %2, %3, %4, %5, 'LOT-A', %6)")
                .arg(q(date), q(mach))
                .arg(serl)
                .arg(q(gubun), q(rollNum))
                .arg(weight)));
    }
    QString value(const QString& sql)
    {
        // Opens a fresh session for each call and returns the first column of the first row as
        // text, or <no row> when the query fails or returns nothing.
        auto s = fx.session();
        if (!s->OpenQuery(sql) || s->IsEof()) {
            return QStringLiteral("<no row>");
        }
        return s->FieldText(0);
    }

    // --- controls ---
    template <typename T = QWidget> T* find(const QString& name) const
    {
        // findChild searches all descendants of the form; a missing name is only warned about and
        // returns null, so callers must check.
        T* w = frm->findChild<T*>(name);
        if (!w) {
            qWarning("no control %s", qPrintable(name));
        }
        return w;
    }
    void click(const QString& name)
    {
        auto* b = find<QAbstractButton>(name);
        QVERIFY(b);
        // A hidden button fails the test instead of being clicked.
        QVERIFY2(b->isVisible(), qPrintable(name + " is not visible"));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Department d, then its machine button i.
    void chooseMachine(int d, int i)
    {
        // For example, d 1 and i 3 click BTN_S_1 and then BTN_HO_3.
        click(QStringLiteral("BTN_S_%1").arg(d));
        click(QStringLiteral("BTN_HO_%1").arg(i));
    }
    MachineBoard* board() const { return frm->board(); }
    OrderBoardView* view() const { return frm->board()->view(); }
    SpreadGrid& SS() const { return view()->SS(); }
    QStringList visiblePanels() const
    {
        QStringList out;
        // Panels are numbered from 1 to kPanels; if only panels 1 and 3 are visible, the result is
        // 1 and 3.
        for (int p = 1; p <= OrderBoardView::kPanels; ++p) {
            if (view()->SPORD(p)->isVisible()) {
                out << QString::number(p);
            }
        }
        return out;
    }
    QString shownPanel() const
    {
        // Names are listed in this fixed order and joined by commas, for example SP2,sspLot; no
        // visible panel gives an empty string.
        static const std::pair<FRMFAC::Panel, const char*> panels[] = {
            {FRMFAC::Panel::SP1, "SP1"},      {FRMFAC::Panel::SP2, "SP2"}, {FRMFAC::Panel::SP3, "SP3"},
            {FRMFAC::Panel::SP4, "SP4"},      {FRMFAC::Panel::SP5, "SP5"}, {FRMFAC::Panel::SP6, "SP6"},
            {FRMFAC::Panel::SspLot, "sspLot"}};
        QStringList shown;
        for (const auto& [panel, name] : panels) {
            if (frm->panel(panel)->isVisible()) {
                shown << QLatin1String(name);
            }
        }
        return shown.join(QLatin1Char(','));
    }

    // fx is declared before frm, so frm is destroyed first while the fixture that owns the
    // connection still exists.
    DbTestFixture fx;
    std::unique_ptr<FRMFAC> frm;
};

inline QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

inline QColor backColour(const QObject* w)
{
    // A widget without a backColor property yields an invalid QColor.
    return w->property("backColor").value<QColor>();
}

} // namespace BoardTest
