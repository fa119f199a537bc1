// The 3-D panels and buttons: a setter repaints for a change and only for one, and a button's
// caption is fitted to its face again whenever the caption, the face or the font changes.

#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"

#include <QtTest>

namespace {

// Counts every Paint event that reaches the widget it filters, so a test can tell whether a setter
// caused a repaint.
class PaintCount : public QObject
{
public:
    // The test sets this to zero just before calling the setter, so only repaints caused by that
    // call are counted.
    int paints = 0;

protected:
    // Returning false lets each event, paints included, go on to the widget: the filter only
    // watches.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Selects the setter a data row exercises. ButtonBack and ButtonFore act on the button; the other
// three act on the panel, as chosen where the target is picked.
enum Setter { ButtonBack, ButtonFore, PanelBack, PanelCaption, PanelBevel };

// Runs several rounds of pending events, so a repaint queued by an earlier change is delivered
// before the count is reset or checked.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Registers Setter with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Setter)

class TestThreeDControls : public QObject
{
    Q_OBJECT

private slots:
    void repaintsOnlyForAChange_data();
    void repaintsOnlyForAChange();
    void captionIsFittedAfterEveryChange();
};

// Each setter gets two rows. The "same" row passes exactly the value the setup already set, so no
// repaint may follow. The "new" row passes a different value, so at least one repaint must follow.
void TestThreeDControls::repaintsOnlyForAChange_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<bool>("change");
    QTest::newRow("button colour, same") << ButtonBack << false;
    QTest::newRow("button colour, new") << ButtonBack << true;
    QTest::newRow("button caption colour, same") << ButtonFore << false;
    QTest::newRow("button caption colour, new") << ButtonFore << true;
    QTest::newRow("panel colour, same") << PanelBack << false;
    QTest::newRow("panel colour, new") << PanelBack << true;
    QTest::newRow("panel caption, same") << PanelCaption << false;
    QTest::newRow("panel caption, new") << PanelCaption << true;
    QTest::newRow("panel bevel, same") << PanelBevel << false;
    QTest::newRow("panel bevel, new") << PanelBevel << true;
}

void TestThreeDControls::repaintsOnlyForAChange()
{
    QFETCH(Setter, setter);
    QFETCH(bool, change);
    QWidget host;
    host.resize(300, 120);
    auto* button = new ThreeDButton(&host, QStringLiteral("B"), QStringLiteral("B"));
    button->setGeometry(10, 10, 100, 50);
    button->setBackColor(QColor(0xEC, 0xEB, 0xD2));
    button->setForeColor(Qt::black);
    auto* panel = new ThreeDPanel(&host, QStringLiteral("P"));
    panel->setGeometry(150, 10, 100, 50);
    panel->setBackColor(Qt::white);
    panel->setCaption(QStringLiteral("0 (Kg)"));
    panel->setBevel(ThreeDPanel::Bevel::Inset);
    // The event filter watches only the widget the setter changes, so paints of the other widget
    // never count.
    QWidget* target = setter == ButtonBack || setter == ButtonFore ? static_cast<QWidget*>(button) : panel;
    PaintCount count;
    target->installEventFilter(&count);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Waiting for a first paint shows the filter receives paints. Settling and then resetting to
    // zero keeps setup paints out of the count.
    QTRY_VERIFY(count.paints > 0);
    settle();
    count.paints = 0;

    switch (setter) {
    case ButtonBack:
        button->setBackColor(change ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xEC, 0xEB, 0xD2));
        break;
    case ButtonFore:
        button->setForeColor(change ? QColor(Qt::red) : QColor(Qt::black));
        break;
    case PanelBack:
        panel->setBackColor(change ? QColor(Qt::yellow) : QColor(Qt::white));
        break;
    case PanelCaption:
        panel->setCaption(change ? QStringLiteral("12.00  (Kg)") : QStringLiteral("0 (Kg)"));
        break;
    case PanelBevel:
        panel->setBevel(change ? ThreeDPanel::Bevel::Raised : ThreeDPanel::Bevel::Inset);
        break;
    }
    // A change may take some time to paint, so the test polls for it. No change is checked by
    // settling and then requiring an exact zero, so any stray repaint fails the row.
    if (change) {
        QTRY_VERIFY(count.paints > 0);
    } else {
        settle();
        QCOMPARE(count.paints, 0);
    }
}

// Steps one button through caption, size and font changes. After each step it must pick the same
// caption font as a button built directly in that state, and its caption must fit its face.
void TestThreeDControls::captionIsFittedAfterEveryChange()
{
    struct Step
    {
        const char* caption;
        QSize size;
        int pixels;
    };
    // Each step changes one thing; the caption must come out as a button made fresh in that state
    // draws it.
    const Step steps[] = {
        {"OK", {120, 60}, 24},
        {"A CAPTION FAR LONGER THAN THE FACE", {120, 60}, 24},
        {"OK", {120, 60}, 24},
        {"LONGER CAPTION", {120, 60}, 24},
        {"LONGER CAPTION", {60, 30}, 24},
        {"LONGER CAPTION", {240, 90}, 24},
        {"LONGER CAPTION", {240, 90}, 12},
    };
    // This button gets its caption only through setText, unlike the fresh one, so the two are
    // built in different ways.
    ThreeDButton used(nullptr, QStringLiteral("USED"));
    used.show();
    for (const Step& step : steps) {
        used.setText(QString::fromLatin1(step.caption));
        used.resize(step.size);
        QFont f = used.font();
        f.setPixelSize(step.pixels);
        used.setFont(f);
        settle();

        // Built with the step's caption in its constructor and then given the same size and font,
        // so its caption font depends only on the current state.
        ThreeDButton fresh(nullptr, QStringLiteral("FRESH"), QString::fromLatin1(step.caption));
        fresh.resize(step.size);
        fresh.setFont(f);
        const QString where = QStringLiteral("%1 at %2x%3, %4 px")
                                  .arg(QString::fromLatin1(step.caption))
                                  .arg(step.size.width())
                                  .arg(step.size.height())
                                  .arg(step.pixels);
        // Equal fonts show that fitting does not depend on the order of earlier changes or on a
        // font that was shrunk before.
        QVERIFY2(used.captionFont() == fresh.captionFont(), qPrintable(where));
        const QRect need =
            QFontMetrics(used.captionFont())
                .boundingRect(used.captionRect(), ThreeDButton::kCaptionFlags, used.paintedCaption());
        // The fitted caption must be no wider than the caption rectangle. The only exception is a
        // font already shrunk to 6 pixels or less, where overflow is accepted.
        QVERIFY2(need.width() <= used.captionRect().width() || used.captionFont().pixelSize() <= 6,
                 qPrintable(where));
    }
    // The long caption could not keep the designed size; the short one did.
    used.setText(QStringLiteral("A CAPTION FAR LONGER THAN THE FACE"));
    used.resize(120, 60);
    QFont f = used.font();
    f.setPixelSize(24);
    used.setFont(f);
    // At a 120x60 face and 24 pixels, the long caption cannot keep its designed size.
    QVERIFY(used.captionFont().pixelSize() < 24);
    used.setText(QStringLiteral("OK"));
    // Changing only the text back to a short caption restores 24 pixels. This shows the refit
    // starts again from the widget's font, not from the smaller fitted font.
    QCOMPARE(used.captionFont().pixelSize(), 24);
}

QTEST_MAIN(TestThreeDControls)
#include "tst_threed_controls.moc"
