#pragma once

#include <QString>
#include <exception>

class OperatorDialog;

// What the operator is told when a label or a report was not printed, or a report was saved. A
// missing printer is said the same way for both, with the roll's being saved.
namespace PrintOutcome {

// No printer to print on: the roll is saved all the same.
void noPrinter(OperatorDialog& dialog);
void labelNotPrinted(OperatorDialog& dialog, const std::exception& failure);
void reportSaved(OperatorDialog& dialog, const QString& pdf);
// noPrinterAsLabel: a missing printer is told in the label's words (the report's print button);
// otherwise every failure is told as the report's.
void reportNotPrinted(OperatorDialog& dialog, const std::exception& failure, bool noPrinterAsLabel);

} // namespace PrintOutcome
