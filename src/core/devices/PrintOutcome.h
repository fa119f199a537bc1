#pragma once

#include <QString>
#include <exception>

class OperatorDialog;

// What the operator is told when a label or a report was not printed, or a report was saved. A
// missing printer is said in the same words for both; only the label adds that the roll is saved.
namespace PrintOutcome {

// No printer to print on: the roll is saved all the same.
void noPrinter(OperatorDialog& dialog);
void labelNotPrinted(OperatorDialog& dialog, const std::exception& failure);
void reportSaved(OperatorDialog& dialog, const QString& pdf);
// toPrinter: the report went to a printer (its print button), so a missing one is told as such;
// otherwise every failure is told as the report's.
void reportNotPrinted(OperatorDialog& dialog, const std::exception& failure, bool toPrinter);

} // namespace PrintOutcome
