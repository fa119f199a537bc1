#pragma once

#include "config/DeploymentSettings.h"
#include "core/board/OrderEntry.h"
#include "core/rolls/KeypadRules.h"
#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftRoll.h"
#include "core/rolls/WritePlan.h"
#include "core/state/CurrentRoll.h"
#include "core/state/RollEntry.h"
#include "core/terminal/DeskLinks.h"
#include "core/terminal/LotChoice.h"
#include "core/terminal/ShiftRolls.h"
#include "core/terminal/WorkerChoice.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class DbConnection;
class LabelComponent;
class OrderDesk;
class ScaleLink;

// The roll on the entry panel and what becomes of it: a new roll of the order taken weighed,
// counted and saved with its label due, or a roll of the production list corrected, deleted or
// labelled again; the lot and worker chosen for it; the scale that weighs it.
class RollDesk : public QObject
{
    Q_OBJECT

public:
    // What the program gives the roll desk besides the shared links.
    struct Parts
    {
        std::shared_ptr<DbConnection> connection;
        DeploymentSettings settings;
        LabelComponent& labels;
        std::function<QDateTime()> now;
        QString reprintLogPath;
    };

    RollDesk(const DeskLinks& links, OrderDesk& orders, Parts parts, QObject* parent = nullptr);

    const RollEntry& entry() const { return m_entry; }
    // The roll saved last, as its label prints it.
    const CurrentRoll& record() const { return m_record; }
    // A listed roll is being corrected.
    bool correcting() const { return m_correcting; }
    // 1-based row of the production list under correction; 0 = none.
    int editRow() const { return m_editRow; }
    // A roll is being saved or its label printed.
    bool saving() const { return m_saving; }
    const ShiftRolls& listed() const { return m_listed; }
    // The lots and workers offered; the lot and worker panels draw them and forward their touches.
    LotChoice& lots() { return m_lots; }
    WorkerChoice& workers() { return m_workers; }
    // The scale's link; its device can be pointed elsewhere.
    ScaleLink& scale() { return *m_scale; }
    const ScaleLink& scale() const { return *m_scale; }
    QString lotSearch() const { return m_lotSearch; }
    // The lots the lot panel would list for this roll, and a team's workers, read without
    // showing them (a scanned code is looked up in them).
    LotList::Result offeredLots();
    WorkerList::Result teamWorkers(const QString& teamCode);
    // What the save reads from the order's row and the entry.
    RollSave::Inputs saveInputs() const;

    // A new roll of the order taken: its captions first, its number once it is to be made.
    void startRoll(const OrderEntry& order);
    void numberRoll();
    void touchRollCounter();
    void typeRollCounter(KeypadRules::Pad pad, int index);
    void scaleReading(const QString& weight);
    // The weight back to 0.0.
    void clearWeight();
    void setInspectionRoom(int index);
    // The screen became active.
    void openScale();
    void save();
    void cancelEntry();

    void listShift();
    void listPreviousShift();
    void leaveShiftList();
    // A listed roll (1-based row of the production list) opens in correction mode.
    void chooseListedRoll(int row);
    void correct();
    void remove();
    void cancelCorrection();
    // The listed roll under correction gets its label again, as it is stored now.
    void reprint();
    // The report of the listed shift; nullopt (and told) when it cannot be made.
    std::optional<ShiftReport::Report> shiftReport();

    void openLots();
    void setLotSearch(const QString& text);
    void chooseLot(const QString& lotNo, const QString& passCom);
    void closeLots();
    void openWorkers();
    void chooseWorker(const QString& code, const QString& shownText);
    void closeWorkers();

signals:
    void entryChanged();
    // A saved roll's label is due now; the roll record holds its values.
    void labelDue();
    void scaleStatusChanged(const QString& kor, const QString& eng);
    void lotSearchChanged(const QString& text);
    // The production list was read, or a roll of it changed.
    void shiftListed(const ShiftList::Result& result);
    void listedRollChanged(int row, const ShiftRoll& roll);

private:
    struct WriteTexts
    {
        QString question;
        QString title;
        QString failed;
        QString done;
    };

    // The key of the lots offered: the listed roll's under correction, the order's otherwise.
    LotList::QueryKey lotKey() const;
    void showWeight(const QString& weight, bool steady);
    void scaleWeighed(const QString& weight);
    void loadShiftRolls(const ShiftList::ShiftKey& shift);
    // Asks, takes the listed roll's key into the roll record, runs its plan and tells how it went.
    void writeListedRoll(const WriteTexts& texts,
                         const std::function<std::optional<WritePlan>(const ShiftRoll&)>& planOf);
    // Runs a write plan in its transaction; false, with the failure told, when there is no plan
    // (a value was not a number) or it did not complete. When heldTwice says the failure came from
    // a roll number held on more than one row, that is told instead.
    using HeldTwice = std::function<bool(const WriteOutcome&)>;
    bool runPlan(const std::optional<WritePlan>& plan, const QString& failed, const QString& title,
                 const HeldTwice& heldTwice = {});

    DeskLinks m_links;
    OrderDesk& m_orders;
    Parts m_parts;
    ScaleLink* m_scale = nullptr;
    RollEntry m_entry;
    CurrentRoll m_record;
    bool m_correcting = false;
    int m_editRow = 0;
    // A save is under way: a second touch must not write a second roll.
    bool m_saving = false;
    ShiftRolls m_listed;
    LotChoice m_lots;
    WorkerChoice m_workers;
    QString m_lotSearch;
};
