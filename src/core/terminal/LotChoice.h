#pragma once

#include "core/rolls/LotList.h"

#include <QObject>

class DbSession;
class OperatorDialog;

// The lots offered for the roll's order: listing them for the order's key, searching them, and
// telling the operator when a list cannot be read. The lot panel draws what it lists.
class LotChoice : public QObject
{
    Q_OBJECT

public:
    explicit LotChoice(OperatorDialog& dialog, QObject* parent = nullptr);

    // Nothing is listed without a session.
    void setSession(DbSession* session) { m_session = session; }

    // Opening: keeps the order's key, the job date (YYYY/MM/DD) and the entry's lot, lists with an
    // empty search and empties the search box.
    LotList::Result::Status open(const LotList::QueryKey& key, const QString& jobDate,
                                 const QString& currentLot);
    // The search button: an empty text is told and lists nothing.
    void search(const QString& text);
    // sbLoadLotList: empties the list, runs the lot procedure (the search procedure for a
    // non-empty text) and lists what it gives. A refused call or an unreadable result is told;
    // an empty result lists nothing.
    LotList::Result::Status load(const QString& search);

    const LotList::Listing& listing() const { return m_listing; }

signals:
    // Every load starts from an empty list.
    void cleared();
    // At least one lot was listed.
    void listed(const LotList::Listing& listing);
    void searchCleared();
    // The search was refused for want of a text: the search box should take the focus.
    void searchTextWanted();

private:
    OperatorDialog& m_dialog;
    DbSession* m_session = nullptr;
    LotList::QueryKey m_key;
    QString m_jobDate;
    QString m_currentLot;
    LotList::Listing m_listing;
};
