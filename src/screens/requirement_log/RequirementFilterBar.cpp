/*
 * Builds the requirement log's filter controls at twip positions and ties them to the log's
 * lookups. The constructor hands showFinder to the log as its finder callback, so the lookups open
 * the code finder on this window. The customer, buyer and style name fields run a find on the
 * lookup button or F9. They run a resolve on leaving or on Enter. Both paths copy the fields into
 * a LookupFields value and let RequirementLookups rewrite it. setFields then writes back only the
 * texts that changed, and resolve's result picks the field that takes the focus back.
 */
#include "RequirementFilterBar.h"

#include "CodeFinder.h"
#include "ComboFill.h"
#include "DateField.h"
#include "Fjfq0107Texts.h"
#include "NumberField.h"
#include "TextField.h"
#include "core/requirement_log/RequirementLog.h"
#include "core/requirement_log/RequirementRules.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLabel>

namespace T = Fjfq0107Texts;

namespace {
// These are the tops of the two control rows, the height shared by every title and control, and
// the width of each title label, all in twips.
constexpr int kRow1 = 120;
constexpr int kRow2 = 540;
constexpr int kHeight = 360;
constexpr int kTitleWidth = 950;
} // namespace

RequirementFilterBar::RequirementFilterBar(RequirementLog& log, QWidget* parent)
    : QWidget(parent), m_log(log), m_lookups(log.lookups())
{
    // The callback captures this bar, so the log must not call it after the bar is gone.
    m_log.setFinder([this](const FinderRequest& request, CodePair& pair) { showFinder(request, pair); });
    setObjectName(QStringLiteral("filterBar"));
    buildControls();

    // The two textile-group lists stand for one choice.
    connect(m_tgName, &QComboBox::activated, m_tgCode, &QComboBox::setCurrentIndex);
    // activated is emitted only on a user's choice, not on setCurrentIndex, so the two lists
    // follow each other without echoing back. The pairing by index holds only while both lists are
    // filled in the same order.
    connect(m_tgCode, &QComboBox::activated, m_tgName, &QComboBox::setCurrentIndex);

    // Entering the customer name by touch or Tab wipes the name and its hidden code. A stale code
    // therefore never rides along with a new search, and the style field does the same with its PO
    // number.
    connect(m_custName, &TextField::enteredByUser, this, [this] {
        m_custName->clear();
        m_custCode->clear();
    });
    connect(m_styleNo, &TextField::enteredByUser, this, [this] {
        m_styleNo->clear();
        m_poNo->clear();
    });
    for (TextField* field : {m_custName, m_buyName, m_styleNo}) {
        connect(field, &TextField::lookupRequested, this, [this, field] { findFor(field); });
        // Leaving a field resolves it once the focus has arrived where it went.
        connect(
            field, &TextField::left, this,
            [this, field] {
                // A window being hidden or closed also takes the focus from the field. This check
                // keeps that from starting a lookup or opening the finder.
                if (window()->isVisible()) {
                    focusBack(resolve(field));
                }
            },
            Qt::QueuedConnection);
    }
}

// Each control starts 20 twips after its 950-twip title. For example, the date title sits at 120
// and its field at 120 + 950 + 20 = 1090.
void RequirementFilterBar::buildControls()
{
    title(T::kDateTitle, 120, kRow1);
    m_nowDate = new DateField(this, QStringLiteral("NOWDate"));
    Twips::place(m_nowDate, 1090, kRow1, 1500, kHeight);

    title(T::kTextileTitle, 2700, kRow1);
    m_tgName = new QComboBox(this);
    m_tgName->setObjectName(QStringLiteral("CBOTG_NAME"));
    Twips::place(m_tgName, 3670, kRow1, 2300, kHeight);
    m_tgCode = new QComboBox(this);
    m_tgCode->setObjectName(QStringLiteral("CBOTG_CODE"));
    Twips::place(m_tgCode, 6000, kRow1, 800, kHeight);

    title(T::kNeedleTitle, 6920, kRow1);
    m_needles = new NumberField(this, QStringLiteral("txtCHIM_CNT"));
    Twips::place(m_needles, 7890, kRow1, 1000, kHeight);

    title(T::kProgressTitle, 9000, kRow1);
    m_progress = new QComboBox(this);
    m_progress->setObjectName(QStringLiteral("CBOGUBUN"));
    Twips::place(m_progress, 9970, kRow1, 1300, kHeight);

    // Each code box lies hidden under its name field.
    auto pair = [this](const QString& caption, int left, int width, const QString& name, const QString& code,
                       TextField** nameField, TextField** codeBox) {
        title(caption, left, kRow2);
        *codeBox = new TextField(this, code);
        Twips::place(*codeBox, left + kTitleWidth + 20, kRow2, width, kHeight);
        (*codeBox)->hide();
        *nameField = new TextField(this, name, true);
        Twips::place(*nameField, left + kTitleWidth + 20, kRow2, width, kHeight);
    };
    // The customer name field lands at 120 + 950 + 20 = 1090 and is 2700 twips wide, with its
    // hidden code box on the same rectangle.
    pair(T::kCustomerTitle, 120, 2700, QStringLiteral("txtCust_NAME"), QStringLiteral("TxtCust_CODE"),
         &m_custName, &m_custCode);
    pair(T::kBuyerTitle, 3900, 2700, QStringLiteral("TXTBUY_NAME"), QStringLiteral("TXTBUY_CODE"), &m_buyName,
         &m_buyCode);
    pair(T::kStyleTitle, 7680, 2520, QStringLiteral("TXTSTYLE_NO"), QStringLiteral("TXTPO_NO"), &m_styleNo,
         &m_poNo);
}

QLabel* RequirementFilterBar::title(const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    // Without autoFillBackground the label does not paint its palette's Window colour, and the
    // parent's background shows through.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0xC8, 0xD0, 0xD8));
    label->setPalette(p);
    Twips::place(label, left, top, kTitleWidth, kHeight);
    return label;
}

void RequirementFilterBar::sbCombo_Default()
{
    sbCombo_Fill(m_tgCode, m_tgName, m_log.textileGroups());
    // Clearing first keeps a repeated call from doubling the four progress entries.
    m_progress->clear();
    m_progress->addItems(T::kProgressEntries);
}

void RequirementFilterBar::setDefaults(const QDate& today)
{
    m_nowDate->setText(RequirementRules::dateText(today));
    for (TextField* f : {m_custCode, m_custName, m_styleNo, m_poNo}) {
        f->clear();
    }
    // Index -1 leaves no entry chosen, which differs from index 0, the blank entry. queryFilter
    // then sends -1 as the progress position.
    m_progress->setCurrentIndex(-1);
}

RequirementStatements::QueryFilter RequirementFilterBar::queryFilter() const
{
    // The progress state goes as its list position, and the textile group as the code list's text.
    return {m_nowDate->text(), m_custCode->text(), m_tgCode->currentText(), m_progress->currentIndex(),
            m_poNo->text(),    m_buyCode->text(),  m_needles->text()};
}

LookupFields RequirementFilterBar::lookupFields() const
{
    // The lookups see the progress state as its text here, not as the position the query uses.
    return {{m_custCode->text(), m_custName->text()},
            {m_buyCode->text(), m_buyName->text()},
            {m_poNo->text(), m_styleNo->text()},
            m_tgCode->currentText(),
            m_progress->currentText(),
            m_nowDate->text()};
}

void RequirementFilterBar::setFields(const LookupFields& fields)
{
    const QList<QPair<TextField*, QString>> texts{
        {m_custCode, fields.customer.code}, {m_custName, fields.customer.name},
        {m_buyCode, fields.buyer.code},     {m_buyName, fields.buyer.name},
        {m_poNo, fields.style.code},        {m_styleNo, fields.style.name},
    };
    // Only changed texts are written, because setText moves the cursor to the end and clears the
    // undo history of the field it touches.
    for (const auto& [field, text] : texts) {
        if (field->text() != text) {
            field->setText(text);
        }
    }
}

void RequirementFilterBar::focusBack(LookupFocus focus)
{
    // Any focus value other than the three lookup fields maps to no target, and nothing moves
    // then.
    TextField* target = focus == LookupFocus::Customer ? m_custName
                        : focus == LookupFocus::Buyer  ? m_buyName
                        : focus == LookupFocus::Style  ? m_styleNo
                                                       : nullptr;
    if (target && window()->isVisible()) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

bool RequirementFilterBar::enterIn(QWidget* field)
{
    // For a field outside the three lookups this returns false, and the caller carries on with its
    // own Enter handling.
    for (TextField* f : {m_custName, m_buyName, m_styleNo}) {
        if (field == f) {
            const LookupFocus focus = resolve(f);
            focusBack(focus);
            return focus != LookupFocus::None;
        }
    }
    return false;
}

void RequirementFilterBar::findFor(TextField* field)
{
    LookupFields fields = lookupFields();
    // Anything other than the customer or buyer field is taken as the style field. Only these
    // three fields are connected to findFor.
    if (field == m_custName) {
        m_lookups.findCustomer(fields);
    } else if (field == m_buyName) {
        m_lookups.findBuyer(fields);
    } else {
        m_lookups.findStyle(fields);
    }
    setFields(fields);
}

LookupFocus RequirementFilterBar::resolve(TextField* field)
{
    LookupFields fields = lookupFields();
    LookupFocus focus = LookupFocus::None;
    // This uses the same three-way dispatch as findFor. The resolve decides the focus value that
    // the caller hands to focusBack.
    if (field == m_custName) {
        focus = m_lookups.resolveCustomer(fields);
    } else if (field == m_buyName) {
        focus = m_lookups.resolveBuyer(fields);
    } else {
        focus = m_lookups.resolveStyle(fields);
    }
    setFields(fields);
    return focus;
}

void RequirementFilterBar::showFinder(const FinderRequest& request, CodePair& pair)
{
    // pair goes by reference, so whatever CodeFinder::find writes into it reaches the lookup that
    // asked.
    CodeFinder::find(window(), request, pair, m_log);
    // Without a window manager nothing hands the keyboard back to the screen.
    window()->activateWindow();
}
