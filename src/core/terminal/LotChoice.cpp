/*
 * Keeps the key, job date and current lot given to open, so that later searches reuse them. Each
 * load empties the list, then either tells a failure through the dialog or publishes the new
 * listing.
 */
#include "core/terminal/LotChoice.h"

#include "core/rolls/RollListTexts.h"
#include "core/state/OperatorDialog.h"
#include "core/terminal/ListFailure.h"

LotChoice::LotChoice(OperatorDialog& dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

LotList::Result::Status LotChoice::open(const LotList::QueryKey& key, const QString& jobDate,
                                        const QString& currentLot)
{
    m_key = key;
    m_jobDate = jobDate;
    m_currentLot = currentLot;
    const auto status = load(QString());
    emit searchCleared();
    return status;
}

void LotChoice::search(const QString& text)
{
    // An empty text never reaches load, so the listing shown stays as it was.
    if (text.isEmpty()) {
        m_dialog.tell(RollListTexts::kLotSearchEmpty, QString(), OperatorDialog::Icon::Information);
        emit searchTextWanted();
        return;
    }
    load(text);
}

LotList::Result::Status LotChoice::load(const QString& search)
{
    m_listing.lots.clear();
    emit cleared();
    // Without a session the result is Failed and nothing is told to the operator.
    if (!m_session) {
        return LotList::Result::Status::Failed;
    }
    const LotList::Result r = LotList::load(*m_session, m_key, m_jobDate, search, m_currentLot);
    // Refused, Failed and Empty all leave m_listing as emptied above, and listed is not emitted.
    if (tellListFailure(m_dialog, r) || r.status == LotList::Result::Status::Empty) {
        return r.status;
    }
    m_listing = r.listing;
    emit listed(m_listing);
    return r.status;
}
