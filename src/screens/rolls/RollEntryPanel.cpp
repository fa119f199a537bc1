/*
 * Lays out the roll-entry panel in twips. Each field is a caption panel from makeField with a
 * value label from makeValue or halfValue. It also holds a four-option inspection-room group and
 * two button panels on the same spot: SPINS for a new roll and SPUP for a correction. showEntry
 * fills every value from a RollEntry, chooses the button panel, and calls showWeightSteady and
 * setIptIndex. Those two can also be called on their own. Touches on the roll counter, lot and
 * worker fields go out as signals. m_reprintOffered is read only by showEntry.
 */
#include "screens/rolls/RollEntryPanel.h"

#include "core/rolls/ReprintReportTexts.h"
#include "core/rolls/RollEntryTexts.h"
#include "core/rolls/SteadyWeightTexts.h"
#include "core/state/RollEntry.h"
#include "platform/ThreeDButton.h"
#include "platform/TouchLabel.h"
#include "platform/Twips.h"
#include "screens/rolls/SideButton.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {
// The panel's right edge lies under the first column of right-hand machine buttons; everything
// the operator needs stays left of it.
constexpr int kLeft = 60;
// A full-width field runs from 60 to 8040 twips, the edge where SideButton's strip begins.
constexpr int kFullWidth = 7980;
constexpr int kHalfWidth = 3960;
// 60 + 3960 + 60 = 4080: the right half starts 60 twips after the left half ends at 4020.
constexpr int kRightHalf = kLeft + kHalfWidth + 60;
constexpr int kFullCaption = 1560;
constexpr int kHalfCaption = 1380;
// The same colour SideButton uses.
const QColor kButtonColor(0xD9, 0xD9, 0xE6);
// Text colour of a weight the scale has not marked steady.
const QColor kUnsteadyWeight(0x90, 0x90, 0x90);
} // namespace

RollEntryPanel::RollEntryPanel(QWidget* parent) : ThreeDPanel(parent, QStringLiteral("SP4_IN"))
{
    using namespace RollEntryTexts;
    setBevel(Bevel::Inset);
    setBevelWidth(1);

    // Each row starts 60 twips below the one above: 60 + 1260 + 60 = 1380, then 1380 + 780 + 60 =
    // 2220, and so on down to the buttons at 6000.
    m_sspanel23 = makeField(QStringLiteral("SSPanel23"), kLeft, 60, kFullWidth, 1260, kSnameKor, kSnameEng,
                            kFullCaption);
    // The value starts at the caption's width and spans 7980 - 1560 - 60 = 6360 twips.
    m_lblSname =
        makeValue(m_sspanel23, QStringLiteral("LBLSNAME"), kFullCaption, kFullWidth - kFullCaption - 60, 12);
    m_lblSname->setWordWrap(true);
    m_lblSname->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_sspanel31 = makeField(QStringLiteral("SSPanel31"), kLeft, 1380, kHalfWidth, 780, kMakeDateKor,
                            kMakeDateEng, kHalfCaption);
    m_lblMakeDate = halfValue(m_sspanel31, QStringLiteral("LBLMAKEDATE"), 12);
    m_spWorker = makeField(QStringLiteral("SPWORKER"), kRightHalf, 1380, kHalfWidth, 780, kWorkerKor,
                           kWorkerEng, kHalfCaption);
    m_lblWorker = halfValue(m_spWorker, QStringLiteral("LBLWORKER"), 11);

    m_sspanel25 = makeField(QStringLiteral("SSPanel25"), kLeft, 2220, kHalfWidth, 780, kRollNoKor, kRollNoEng,
                            kHalfCaption);
    m_lblRollNo = halfValue(m_sspanel25, QStringLiteral("LBLROLL_NO"), 14);
    // RPM has only one caption, which makeField centres over the full height.
    m_spRpm =
        makeField(QStringLiteral("SPRPM"), kRightHalf, 2220, kHalfWidth, 780, kRpm, QString(), kHalfCaption);
    m_lblRpm = halfValue(m_spRpm, QStringLiteral("LBLRPM"), 14);

    m_spIpt =
        makeField(QStringLiteral("SPIPT"), kLeft, 3060, kFullWidth, 780, kIptKor, kIptEng, kFullCaption);
    m_iptGroup = new QButtonGroup(this);
    m_iptGroup->setExclusive(true);
    // Button ids 1..4 are the room numbers, which setIptIndex and checkedId use. Option 4 sits at
    // 1560 + 3 × 1590 = 6330 and ends at 7830, inside the field.
    for (int i = 1; i <= 4; ++i) {
        auto* option = new QRadioButton(kIptOption.arg(i), m_spIpt);
        option->setObjectName(QStringLiteral("OPTIPT_%1").arg(i));
        // Touching a room takes no focus from the widget being typed into.
        option->setFocusPolicy(Qt::NoFocus);
        Twips::place(option, kFullCaption + (i - 1) * 1590, 60, 1500, 660);
        Twips::setFontPoints(option, 12);
        m_iptGroup->addButton(option, i);
    }

    m_spLotNo =
        makeField(QStringLiteral("SPLOT_NO"), kLeft, 3900, kFullWidth, 900, kLot, QString(), kFullCaption);
    // The lot value spans 1560..5340; the supplier starts 60 twips later, at 5400, and ends at
    // 7920.
    m_lblLotNo = makeValue(m_spLotNo, QStringLiteral("LBLLOT_NO"), kFullCaption, 3780, 14);
    // Supplier names run longer than lot numbers: give them the room and let them wrap.
    m_lblPassCom = makeValue(m_spLotNo, QStringLiteral("LBLPASS_COM"), kFullCaption + 3840, 2520, 11);
    m_lblPassCom->setWordWrap(true);

    m_spRollCount = makeField(QStringLiteral("SPROLL_COUNT"), kLeft, 4860, kHalfWidth, 1080, kRollCountKor,
                              kRollCountEng, kHalfCaption);
    m_lblRollCount = halfValue(m_spRollCount, QStringLiteral("LBLROLL_COUNT"), 22);
    m_spWeight = makeField(QStringLiteral("SPWEIGHT"), kRightHalf, 4860, kHalfWidth, 1080, kWeightKor,
                           kWeightEng, kHalfCaption);
    m_lblWeight = halfValue(m_spWeight, QStringLiteral("LBLWEIGHT"), 22);
    // Design text shown until showEntry writes a real weight.
    m_lblWeight->setText(kWeightDesign);
    // Above the weight's digits, inside its field: nothing of the entry layout moves.
    m_weightUnsteadyMark = new QLabel(SteadyWeightTexts::kUnsteadyMark, m_spWeight);
    m_weightUnsteadyMark->setObjectName(QStringLiteral("weightUnsteadyMark"));
    m_weightUnsteadyMark->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The mark starts at the caption's edge and is 3960 - 1380 - 120 = 2460 twips wide, in the top
    // 300 twips of the field.
    Twips::place(m_weightUnsteadyMark, kHalfCaption, 45, kHalfWidth - kHalfCaption - 120, 300);
    Twips::setFontPoints(m_weightUnsteadyMark, 9);
    m_weightUnsteadyMark->hide();

    m_spIns = new ThreeDPanel(this, QStringLiteral("SPINS"));
    m_spIns->setBackColor(palette().color(QPalette::Window));
    // SPINS and SPUP share this rectangle; showEntry makes exactly one of them visible.
    Twips::place(m_spIns, kLeft, 6000, kFullWidth, 975);
    m_btnSave = makeButton(m_spIns, QStringLiteral("BTNSAVE"), kSave, 60, 3900);
    m_btnCancel = makeButton(m_spIns, QStringLiteral("BTNCANCEL"), kCancel, 4020, 3900);

    m_spUp = new ThreeDPanel(this, QStringLiteral("SPUP"));
    m_spUp->setBackColor(palette().color(QPalette::Window));
    Twips::place(m_spUp, kLeft, 6000, kFullWidth, 975);
    m_btnCan = makeButton(m_spUp, QStringLiteral("BTNCAN"), kCancel, 60, 2580);
    m_btnMod = makeButton(m_spUp, QStringLiteral("BTNMOD"), kModify, 2700, 2580);
    m_btnDel = makeButton(m_spUp, QStringLiteral("BTNDEL"), kDelete, 5340, 2580);
    // SPUP starts hidden, so SPINS is the one seen before the first entry.
    m_spUp->hide();
    // From the roll counter's top to the correction buttons' bottom.
    m_btnReprint =
        SideButton::make(this, QStringLiteral("BTNREPRINT"), ReprintReportTexts::kReprintFace, 4860, 2115);
    // Hidden until showEntry shows correction mode with reprints offered.
    m_btnReprint->hide();

    // Every toggle, off as well as on, reports checkedId rather than the toggled button. That is
    // -1 while no room is checked, as after setIptIndex with an index outside 1..4.
    connect(m_iptGroup, &QButtonGroup::idToggled, this,
            [this] { emit inspectionRoomChosen(m_iptGroup->checkedId()); });
    // The panel and the label over it both forward, so a touch anywhere on the field counts.
    connect(m_spRollCount, &ThreeDPanel::clicked, this, &RollEntryPanel::rollCounterTouched);
    connect(m_lblRollCount, &TouchLabel::clicked, this, &RollEntryPanel::rollCounterTouched);
    connect(m_spLotNo, &ThreeDPanel::clicked, this, &RollEntryPanel::lotFieldTouched);
    connect(m_lblLotNo, &TouchLabel::clicked, this, &RollEntryPanel::lotFieldTouched);
    connect(m_spWorker, &ThreeDPanel::clicked, this, &RollEntryPanel::workerFieldTouched);
    connect(m_lblWorker, &TouchLabel::clicked, this, &RollEntryPanel::workerFieldTouched);
}

// Builds a colourless-bordered field panel with a bold 11-point Korean caption. The caption is 90
// twips narrower than captionWidth. With an English caption the inner height is split in two: at
// 780 twips, each half is (780 - 120) / 2 = 330, with Korean at 60 and English at 390.
ThreeDPanel* RollEntryPanel::makeField(const QString& name, int left, int top, int width, int height,
                                       const QString& kor, const QString& eng, int captionWidth)
{
    auto* field = new ThreeDPanel(this, name);
    field->setBackColor(kFieldNormal);
    Twips::place(field, left, top, width, height);
    // Korean over English; a field with one caption centres it.
    auto* korean = new QLabel(kor, field);
    korean->setObjectName(name + QStringLiteral("_KOR"));
    korean->setAlignment(Qt::AlignCenter);
    Twips::setFontPoints(korean, 11);
    QFont bold = korean->font();
    bold.setBold(true);
    korean->setFont(bold);
    if (eng.isEmpty()) {
        // With no English caption, the Korean one takes the whole inner height.
        Twips::place(korean, 60, 60, captionWidth - 90, height - 120);
        return field;
    }
    Twips::place(korean, 60, 60, captionWidth - 90, (height - 120) / 2);
    auto* english = new QLabel(eng, field);
    english->setObjectName(name + QStringLiteral("_ENG"));
    english->setAlignment(Qt::AlignCenter);
    Twips::place(english, 60, 60 + (height - 120) / 2, captionWidth - 90, (height - 120) / 2);
    Twips::setFontPoints(english, 8);
    return field;
}

TouchLabel* RollEntryPanel::halfValue(ThreeDPanel* field, const QString& name, double points)
{
    // Value from 1380 to 1380 + 2520 = 3900 twips, leaving 60 before the field's right edge at
    // 3960.
    return makeValue(field, name, kHalfCaption, kHalfWidth - kHalfCaption - 60, points);
}

TouchLabel* RollEntryPanel::makeValue(ThreeDPanel* field, const QString& name, int left, int width,
                                      double points)
{
    auto* value = new TouchLabel(field, name);
    value->setAlignment(Qt::AlignCenter);
    // The height is read from the field's design rectangle, so the field must already be placed;
    // makeField places it before returning. Example: a 780-twip field gives a 690-twip value at
    // top 45.
    Twips::place(value, left, 45, width, Twips::designRect(field).height() - 90);
    Twips::setFontPoints(value, points);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    return value;
}

ThreeDButton* RollEntryPanel::makeButton(ThreeDPanel* panel, const QString& name, const QString& face,
                                         int left, int width)
{
    auto* button = new ThreeDButton(panel, name, face);
    button->setBackColor(kButtonColor);
    // 855 twips high at top 60 fits the 975-twip button panels.
    Twips::place(button, left, 60, width, 855);
    Twips::setFontPoints(button, 14);
    return button;
}

void RollEntryPanel::showEntry(const RollEntry& entry, bool correction)
{
    // Without a look, the fabric colour and font sizes stay as last set.
    if (entry.look) {
        m_sspanel23->setBackColor(entry.look->ownCompany ? kFabricOwnCompany : kFabricOther);
        Twips::setFontPoints(m_lblSname, entry.look->fabricNamePoints);
        if (entry.look->smallLotFont) {
            Twips::setFontPoints(m_lblLotNo, 8);
        }
    }
    // A correction shows SPUP; a new roll shows SPINS.
    m_spIns->setVisible(!correction);
    m_spUp->setVisible(correction);
    m_btnReprint->setVisible(correction && m_reprintOffered);
    m_lblSname->setText(entry.fabricName);
    m_lblMakeDate->setText(entry.makeDate);
    m_lblWorker->setText(entry.worker);
    m_lblRpm->setText(entry.rpm);
    m_lblLotNo->setText(entry.lotNo);
    m_lblPassCom->setText(entry.passCom);
    m_lblRollCount->setText(entry.rollCount);
    m_lblRollNo->setText(entry.rollNo);
    m_lblWeight->setText(entry.weightText);
    showWeightSteady(entry.weightSteady);
    setIptIndex(entry.iptIndex);
}

void RollEntryPanel::showWeightSteady(bool steady)
{
    QPalette p = m_lblWeight->palette();
    // A steady weight takes the panel's own text colour back.
    p.setColor(QPalette::WindowText, steady ? palette().color(QPalette::WindowText) : kUnsteadyWeight);
    m_lblWeight->setPalette(p);
    m_weightUnsteadyMark->setVisible(!steady);
}

void RollEntryPanel::highlight(KeypadTarget target)
{
    // All four are reset first, so at most the roll counter stays marked; any other target leaves
    // all four white.
    for (ThreeDPanel* p : {m_spLotNo, m_spRpm, m_spRollCount, m_spWeight}) {
        p->setBackColor(kFieldNormal);
    }
    if (target == KeypadTarget::RollCounter) {
        m_spRollCount->setBackColor(kFieldActive);
    }
}

void RollEntryPanel::setIptIndex(int index)
{
    // button() gives null for ids outside 1..4, which falls through to clearing every room.
    if (QAbstractButton* b = m_iptGroup->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button on; switching all off needs a moment without it.
    m_iptGroup->setExclusive(false);
    for (QAbstractButton* b : m_iptGroup->buttons()) {
        b->setChecked(false);
    }
    m_iptGroup->setExclusive(true);
}
