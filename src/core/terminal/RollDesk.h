#pragma once

#include "core/rolls/RollSave.h"
#include "core/rolls/ShiftList.h"
#include "core/rolls/ShiftReport.h"
#include "core/rolls/ShiftRoll.h"

#include <QString>
#include <functional>
#include <optional>

class Terminal;

// The terminal's roll entry: saving a new roll, the shift's production list, correcting or
// deleting a listed roll, and the lot and worker chosen for it. Part of Terminal, which offers
// these actions; it works on the terminal's state and session.
class RollDesk
{
public:
    explicit RollDesk(Terminal& terminal);

    void save();
    void cancelEntry();
    void listShift();
    void listPreviousShift();
    void leaveShiftList();
    void chooseListedRoll(int row);
    void correct();
    void remove();
    void cancelCorrection();
    void reprint();
    std::optional<ShiftReport::Report> shiftReport();
    void openLots();
    void chooseLot(const QString& lotNo, const QString& passCom);
    void closeLots();
    void openWorkers();
    void chooseWorker(const QString& code, const QString& shownText);
    void closeWorkers();
    // What the save reads from the order's row and the entry.
    RollSave::Inputs saveInputs() const;

private:
    struct WriteTexts
    {
        QString question;
        QString title;
        QString failed;
        QString done;
    };

    // Asks, takes the listed roll's key into the roll record, runs its plan and tells how it went.
    void writeListedRoll(const WriteTexts& texts,
                         const std::function<std::optional<WritePlan>(const ShiftRoll&)>& planOf);
    void loadShiftRolls(const ShiftList::ShiftKey& shift);
    ShiftRoll listedRollIntoRecord();
    // The roll under correction, in the production list.
    void setListedRoll(const ShiftRoll& roll);

    Terminal& m_t;
};
