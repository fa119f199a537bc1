/*
 * Matches a scanned code against the lists the panels hold. placeOf turns the shown panels into a
 * place. Each lookup compares trimmed list entries with the code exactly and returns the first
 * hit.
 */
#include "core/scan/ScanRules.h"

namespace ScanRules {

Place placeOf(const PanelsShown& panels)
{
    // Overlay panels win: with the lot or worker panel over the roll entry, the place is Elsewhere
    // even though RollEntry is on.
    const auto shown = [&panels](Panel p) { return panels[int(p)]; };
    if (shown(Panel::Lots) || shown(Panel::Workers) || shown(Panel::Exit) || shown(Panel::Printing)) {
        return Place::Elsewhere;
    }
    if (shown(Panel::RollEntry)) {
        return Place::RollEntry;
    }
    if (shown(Panel::ShiftList)) {
        return Place::ShiftList;
    }
    if (shown(Panel::Board) || shown(Panel::Home)) {
        return Place::Machine;
    }
    return Place::Elsewhere;
}

int machineIndex(const QVector<BoardReads::Machine>& machines, int inUse, const QString& code)
{
    // Bounded by both inUse and the vector's size, so an inUse larger than the list cannot read
    // past it.
    for (int i = 0; i < inUse && i < machines.size(); ++i) {
        if (machines.at(i).code.trimmed() == code) {
            return i + 1;
        }
    }
    return 0;
}

LotMatch lotOf(const QVector<LotList::Lot>& lots, const QString& code)
{
    LotMatch m;
    for (const LotList::Lot& lot : lots) {
        if (lot.lotNo.trimmed() != code) {
            continue;
        }
        const LotList::Lot found{lot.lotNo.trimmed(), lot.passCom.trimmed()};
        // Rows (L1,A),(L1,A) stay One; (L1,A),(L1,B) return Several at the second row.
        if (m.kind == LotMatch::Kind::One && m.lot.passCom != found.passCom) {
            m.kind = LotMatch::Kind::Several;
            return m;
        }
        m.kind = LotMatch::Kind::One;
        m.lot = found;
    }
    return m;
}

int workerIndex(const QVector<WorkerList::Worker>& workers, const QString& code)
{
    for (int i = 0; i < workers.size(); ++i) {
        if (workers.at(i).code.trimmed() == code) {
            return i;
        }
    }
    return -1;
}

int listedRow(const QVector<ShiftRoll>& rolls, const QString& rollNumber)
{
    for (int i = 0; i < rolls.size(); ++i) {
        if (rolls.at(i).rollNo.trimmed() == rollNumber) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace ScanRules
