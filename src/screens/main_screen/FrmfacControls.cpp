// Construction of the main screen's controls at their design positions (twips), and the wiring of
// its panels to the terminal.
#include "screens/main_screen/FRMFAC.h"

#include "core/terminal/Terminal.h"

#include "platform/PlacedControls.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/TouchLabel.h"
#include "platform/Twips.h"
#include "screens/board/BoardColours.h"
#include "screens/board/MachineBoard.h"
#include "screens/board/OrderBoardView.h"
#include "screens/main_screen/FrmfacTexts.h"
#include "screens/rolls/Keypad.h"
#include "screens/rolls/LotPanel.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/ShiftListPanel.h"
#include "screens/workers/WorkerPanel.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProxyStyle>

namespace {
// Fill of Picture1, the whole design surface behind all controls.
const QColor kBackground(0x4A, 0x5E, 0x7A);
const QColor kPanelColor(0xE4, 0xE4, 0xEC);
const QColor kDepartmentColor(0xD9, 0xD9, 0xE6);
// Top-left of every overlay panel in twips. The constructor later moves the panels to this same
// point.
constexpr int kPanelLeft = 3071;
constexpr int kPanelTop = 990;
// Inner panel inset from the bordered panel.
constexpr int kInset = 45;

// A panel's object name and outer size in twips. Its inner content panel is inset by kInset on
// every side.
struct PanelDesign
{
    const char* name;
    int width;
    int height;
};
// Entry i becomes m_panels[i] and is compared with int(Panel::...) values, so the order must match
// the Panel enumeration.
constexpr PanelDesign kPanelDesigns[] = {
    {"SP1", 8070, 7125}, {"SP2", 9030, 7125}, {"SP3", 11025, 7485}, {"SP4", 9030, 7125},
    {"SP5", 9030, 7125}, {"SP6", 9030, 7125}, {"SP7", 9030, 7125},  {"sspLot", 9030, 7725},
};

// Left edges of the seven machine columns in twips. Columns 1 to 3 end before the panels' left
// edge (2070 + 945 = 3015 < 3071). The wider panels reach over the columns from 11220 on (3071 +
// 11025 = 14096), which is why covered buttons step aside.
constexpr int kMachineLefts[] = {75, 1080, 2070, 11220, 12225, 13200, 14160};

// The exit code box shows one "*" per character, whatever the platform's password glyph.
class StarEchoStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        // Only this hint is changed; every other hint goes to the base style.
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// The home panel's picture: a fabric roll on the knitting machine's take-down.
class HomePicture : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        // Everything scales with the widget: the roll body takes the middle 70% of its width and
        // 40% of its height.
        const QRectF roll(r.width() * 0.15, r.height() * 0.3, r.width() * 0.7, r.height() * 0.4);
        QLinearGradient g(roll.topLeft(), roll.bottomLeft());
        g.setColorAt(0, QColor(0xF4, 0xF1, 0xE6));
        g.setColorAt(0.5, QColor(0xD8, 0xD2, 0xBC));
        g.setColorAt(1, QColor(0x9C, 0x95, 0x80));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(roll);
        // The roll's end face is an ellipse 35% of the roll height wide, centred on the body's
        // right edge. The dark core is a third of that width and a fifth of the height.
        const qreal ew = roll.height() * 0.35;
        p.setBrush(QColor(0xE8, 0xE3, 0xD0));
        p.drawEllipse(QRectF(roll.right() - ew / 2, roll.top(), ew, roll.height()));
        p.setBrush(QColor(0x70, 0x6A, 0x5A));
        p.drawEllipse(
            QRectF(roll.right() - ew / 6, roll.center().y() - roll.height() / 10, ew / 3, roll.height() / 5));
        p.setPen(QPen(QColor(0xB0, 0xA9, 0x92), 1));
        // Eleven lines split the body into twelve equal bands.
        for (int i = 1; i < 12; ++i) {
            const qreal x = roll.left() + roll.width() * i / 12.0;
            p.drawLine(QPointF(x, roll.top()), QPointF(x, roll.bottom()));
        }
    }
};

} // namespace

void FRMFAC::buildControls()
{
    // The scaled design surface; resizeEvent centres and scales it, and every other control is its
    // descendant.
    m_picture1 = new ThreeDPanel(this, QStringLiteral("Picture1"));
    m_picture1->setBackColor(kBackground);
    m_picture1->setBevel(ThreeDPanel::Bevel::None);
    // Panels first: the permanent controls are created later and so lie above them, and the
    // keypad strip stays in reach when the lot panel reaches down over its top edge.
    buildPanels();
    buildTopControls();
    buildMachineButtons();
    // Created last, so it lies above the panels. Its top at 8580 twips is below the lowest machine
    // row.
    m_keypad = new Keypad(m_picture1);
    Twips::place(m_keypad, 60, 8580, 15225, 2835);
}

void FRMFAC::buildPanels()
{
    // Eight entries, one for each entry of kPanelDesigns.
    for (int i = 0; i < 8; ++i) {
        const PanelDesign& d = kPanelDesigns[i];
        auto* panel = new ThreeDPanel(m_picture1, QString::fromLatin1(d.name));
        panel->setBackColor(kPanelColor);
        Twips::place(panel, kPanelLeft, kPanelTop, d.width, d.height);
        ThreeDPanel* content = nullptr;
        // Four panels get their own content class. The rest get a plain inset panel named with an
        // "_IN" suffix.
        if (i == int(Panel::RollEntry)) {
            m_rollEntry = new RollEntryPanel(panel);
            content = m_rollEntry;
        } else if (i == int(Panel::ShiftList)) {
            m_shiftList = new ShiftListPanel(panel);
            content = m_shiftList;
        } else if (i == int(Panel::Workers)) {
            m_workerPanel = new WorkerPanel(panel);
            content = m_workerPanel;
        } else if (i == int(Panel::Lots)) {
            m_lotPanel = new LotPanel(panel);
            content = m_lotPanel;
        } else {
            content = new ThreeDPanel(panel, QString::fromLatin1(d.name) + QStringLiteral("_IN"));
            content->setBevel(ThreeDPanel::Bevel::Inset);
            content->setBevelWidth(1);
        }
        content->setBackColor(kPanelColor);
        // Example: SP1 at 8070 x 7125 gives content of 7980 x 7035 placed at 45, 45.
        Twips::place(content, kInset, kInset, d.width - 2 * kInset, d.height - 2 * kInset);
        // m_panels holds the outer panel that is shown and hidden; m_contents holds the inner one
        // that controls are placed on.
        m_panels[i] = panel;
        m_contents[i] = content;
    }
    // Run after the loop because both read m_contents.
    buildHomePanel();
    buildExitPanel();
}

void FRMFAC::buildHomePanel()
{
    ThreeDPanel* home = m_contents[int(Panel::Home)];
    auto* picture = new HomePicture(home);
    picture->setObjectName(QStringLiteral("Picture2"));
    Twips::place(picture, 120, 120, 7740, 5640);
    // Filled with the scale status in Korean and English by the RollDesk connection in the
    // constructor.
    m_lblConn =
        PlacedControls::label(home, QStringLiteral("LBLCONN"), QString(), 120, 5880, 7740, 480, 12, true);
    m_lblConnEng =
        PlacedControls::label(home, QStringLiteral("LBLCONN_ENG"), QString(), 120, 6420, 7740, 480, 11);
}

void FRMFAC::buildExitPanel()
{
    ThreeDPanel* exitPanel = m_contents[int(Panel::Exit)];
    PlacedControls::label(exitPanel, QStringLiteral("LBLPW_KOR"), FrmfacTexts::kPasswordPromptKor, 300, 1200,
                          7500, 600, 18, true);
    PlacedControls::label(exitPanel, QStringLiteral("LBLPW_ENG"), FrmfacTexts::kPasswordPromptEng, 300, 1860,
                          7500, 480, 14);
    m_txtPw = new QLineEdit(exitPanel);
    m_txtPw->setObjectName(QStringLiteral("TXTPW"));
    m_txtPw->setEchoMode(QLineEdit::Password);
    auto* style = new StarEchoStyle;
    // setStyle does not take ownership, so the line edit is made the style's parent and deletes it
    // with itself.
    style->setParent(m_txtPw);
    m_txtPw->setStyle(style);
    m_txtPw->setAlignment(Qt::AlignCenter);
    Twips::place(m_txtPw, 1950, 2700, 4200, 780);
    Twips::setFontPoints(m_txtPw, 22);
    // Its FocusIn aims the keypads at this box (see eventFilter).
    m_txtPw->installEventFilter(this);

    auto* cmdExit = new ThreeDButton(exitPanel, QStringLiteral("cmdEXIT"), FrmfacTexts::kExitFace);
    cmdExit->setBackColor(kDepartmentColor);
    Twips::place(cmdExit, 2700, 3900, 2700, 1050);
    Twips::setFontPoints(cmdExit, 16);
    connect(cmdExit, &ThreeDButton::clicked, this, &FRMFAC::cmdEXIT_Click);
}

void FRMFAC::buildTopControls()
{
    m_lblDate1 = new TouchLabel(m_picture1, QStringLiteral("LBLDATE1"), FrmfacTexts::kDatePlaceholder);
    m_lblDate1->setAlignment(Qt::AlignCenter);
    Twips::place(m_lblDate1, 240, 180, 2460, 360);
    Twips::setFontPoints(m_lblDate1, 14);
    connect(m_lblDate1, &TouchLabel::clicked, this, &FRMFAC::LBLDATE1_Click);

    // Same rectangle as LBLDATE1, but kept hidden. It only holds the slashed date that renderShift
    // sets.
    m_lblDate =
        PlacedControls::label(m_picture1, QStringLiteral("LBLDATE"), QString(), 240, 180, 2460, 360, 14);
    m_lblDate->hide();

    m_lblDn = PlacedControls::label(m_picture1, QStringLiteral("LBLDN"), FrmfacTexts::kShiftPlaceholder, 2880,
                                    180, 645, 360, 12);

    // The cast gives the initializer list a single element type.
    for (QLabel* l : {static_cast<QLabel*>(m_lblDate1), m_lblDn}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    // Transparent and caption-less over the shift label: the hidden way to the exit panel. It
    // reaches under the first department button, which stays on top of it.
    auto* lbl = new TouchLabel(m_picture1, QStringLiteral("LBL"));
    Twips::place(lbl, 2730, 0, 2520, 675);
    connect(lbl, &TouchLabel::doubleClicked, this, &FRMFAC::LBL_DblClick);

    // These highlighted faces lie exactly under the department buttons. Being created first keeps
    // them below. Example: i = 3 gives left = 4845 + 2 x 1470 = 7785.
    for (int i = 1; i <= 7; ++i) {
        const int left = 4845 + 1470 * (i - 1);
        auto* chosen = new ThreeDPanel(m_picture1, QStringLiteral("IMG_S_ON_%1").arg(i));
        chosen->setBackColor(QColor(0xFF, 0xE0, 0x8A));
        chosen->setBevel(ThreeDPanel::Bevel::Inset);
        chosen->setCaption(FrmfacTexts::kDeptFace.arg(i));
        Twips::place(chosen, left, 105, 1485, 585);
        Twips::setFontPoints(chosen, 11);
    }
    for (int i = 1; i <= 7; ++i) {
        const int left = 4845 + 1470 * (i - 1);
        auto* button =
            new ThreeDButton(m_picture1, QStringLiteral("BTN_S_%1").arg(i), FrmfacTexts::kDeptFace.arg(i));
        button->setBackColor(kDepartmentColor);
        // Zero-padded to two digits: "01" to "07".
        button->setTag(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        Twips::place(button, left, 105, 1485, 585);
        Twips::setFontPoints(button, 11);
        // Focus only by a touch: focus that wanders here when a panel hides would count as the
        // operator's action and clear the keypads' target.
        button->setFocusPolicy(Qt::ClickFocus);
        button->installEventFilter(this);
        m_btnS.append(button);
    }
}

void FRMFAC::buildMachineButtons()
{
    for (int column = 1; column <= 7; ++column) {
        for (int row = 1; row <= 10; ++row) {
            // Numbers run down each column, then across: column 2, row 3 is 10 + 3 = 13, so the
            // buttons are 1 to 70.
            const int index = 10 * (column - 1) + row;
            auto* button =
                new ThreeDButton(m_picture1, QStringLiteral("BTN_HO_%1").arg(index), QString::number(index));
            button->setBackColor(BoardColours::machineNormal());
            // Rows are 720 twips apart from the panels' top at 990. Row 10 sits at 7470 and ends
            // at 8175, above the keypad at 8580.
            Twips::place(button, kMachineLefts[column - 1], 990 + 720 * (row - 1), 945, 705);
            Twips::setFontPoints(button, 12);
            button->setFocusPolicy(Qt::ClickFocus);
            button->installEventFilter(this);
            m_btnHo.append(button);
        }
    }
}

void FRMFAC::attachBoard()
{
    ThreeDPanel* content = m_contents[int(Panel::Board)];
    auto* view = new OrderBoardView(content);
    const QRect area = Twips::designRect(content);
    Twips::place(view, 0, 0, area.width(), area.height());
    // The board gets the department and machine button lists in creation order.
    m_board = new MachineBoard(*m_terminal, m_btnS, m_btnHo, view, this);
    RollDesk* rolls = &m_terminal->rolls();
    connect(view->BTNSNOW(), &ThreeDButton::clicked, rolls, &RollDesk::listShift);
    connect(view->BTNSBEFORE(), &ThreeDButton::clicked, rolls, &RollDesk::listPreviousShift);
}

void FRMFAC::attachRollPanels()
{
    RollDesk* t = &m_terminal->rolls();
    // m_rollEntry is the context, so the connection ends if the panel is destroyed.
    connect(t, &RollDesk::entryChanged, m_rollEntry,
            [this, t] { m_rollEntry->showEntry(t->entry(), t->correcting()); });
    connect(&m_terminal->keypads(), &Keypads::highlightChanged, m_rollEntry,
            [this] { m_rollEntry->highlight(m_terminal->keypads().highlighted()); });
    connect(m_rollEntry, &RollEntryPanel::inspectionRoomChosen, t, &RollDesk::setInspectionRoom);
    connect(m_rollEntry, &RollEntryPanel::rollCounterTouched, t, &RollDesk::touchRollCounter);
    connect(m_rollEntry->BTNSAVE(), &ThreeDButton::clicked, t, &RollDesk::save);
    connect(m_rollEntry->BTNCANCEL(), &ThreeDButton::clicked, t, &RollDesk::cancelEntry);
    connect(m_rollEntry->BTNMOD(), &ThreeDButton::clicked, t, &RollDesk::correct);
    connect(m_rollEntry->BTNDEL(), &ThreeDButton::clicked, t, &RollDesk::remove);
    connect(m_rollEntry->BTNCAN(), &ThreeDButton::clicked, t, &RollDesk::cancelCorrection);
    connect(m_rollEntry, &RollEntryPanel::lotFieldTouched, t, &RollDesk::openLots);
    connect(m_rollEntry, &RollEntryPanel::workerFieldTouched, t, &RollDesk::openWorkers);

    connect(t, &RollDesk::shiftListed, m_shiftList, &ShiftListPanel::showList);
    connect(t, &RollDesk::listedRollChanged, m_shiftList, &ShiftListPanel::setRoll);
    connect(m_shiftList, &ShiftListPanel::backRequested, t, &RollDesk::leaveShiftList);
    connect(m_shiftList, &ShiftListPanel::rollChosen, t, &RollDesk::chooseListedRoll);

    m_lotPanel->attach(t->lots());
    // The lot panel's box is the default search box; setLotSearchBox also passes its current text
    // to RollDesk.
    setLotSearchBox(m_lotPanel->TxtLot_Search());
    connect(t, &RollDesk::lotSearchChanged, this, [this](const QString& text) {
        // Guards against a destroyed box and skips equal text, so the box's textChanged does not
        // echo the search back to RollDesk.
        if (m_lotSearchBox && m_lotSearchBox->text() != text) {
            m_lotSearchBox->setText(text);
        }
    });
    connect(m_lotPanel, &LotPanel::lotChosen, t, &RollDesk::chooseLot);
    connect(m_lotPanel, &LotPanel::closeRequested, t, &RollDesk::closeLots);

    m_workerPanel->attach(t->workers());
    connect(m_workerPanel, &WorkerPanel::workerChosen, t, &RollDesk::chooseWorker);
    connect(m_workerPanel, &WorkerPanel::closeRequested, t, &RollDesk::closeWorkers);
}
