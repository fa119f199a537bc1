/*
 * Turns a print failure or a saved report into one OperatorDialog::tell call, choosing its text,
 * title and icon. Label and report failures both ask isNoPrinter whether the exception is a
 * LabelPrintError of kind NoPrinter.
 */
#include "PrintOutcome.h"

#include "LabelComponent.h"
#include "LabelTexts.h"
#include "core/state/OperatorDialog.h"

namespace PrintOutcome {

namespace {

bool isNoPrinter(const std::exception& failure)
{
    // The cast yields null for any other std::exception, which then counts as a general failure.
    const auto* printError = dynamic_cast<const LabelPrintError*>(&failure);
    return printError && printError->kind() == LabelPrintError::NoPrinter;
}

} // namespace

void noPrinter(OperatorDialog& dialog)
{
    // No title and no icon.
    dialog.tell(LabelTexts::kNoPrinter, QString(), OperatorDialog::Icon::None);
}

void labelNotPrinted(OperatorDialog& dialog, const std::exception& failure)
{
    if (isNoPrinter(failure)) {
        noPrinter(dialog);
        return;
    }
    // what() is turned from std::string into the message via fromStdString.
    dialog.tell(LabelTexts::notPrinted(QString::fromStdString(failure.what())), LabelTexts::kNotPrintedTitle,
                OperatorDialog::Icon::Exclamation);
}

void reportSaved(OperatorDialog& dialog, const QString& pdf)
{
    // The path goes after kReportSaved's trailing empty line.
    dialog.tell(LabelTexts::kReportSaved + pdf, LabelTexts::kReportTitle, OperatorDialog::Icon::Information);
}

void reportNotPrinted(OperatorDialog& dialog, const std::exception& failure, bool toPrinter)
{
    // Not the label's words: no roll was being saved.
    if (toPrinter && isNoPrinter(failure)) {
        // Only when the report went to a printer; otherwise a missing printer falls through to the
        // general message below with its what() text.
        dialog.tell(LabelTexts::kReportNoPrinter, LabelTexts::kReportTitle,
                    OperatorDialog::Icon::Exclamation);
        return;
    }
    dialog.tell(LabelTexts::kReportNotPrinted + QString::fromStdString(failure.what()),
                LabelTexts::kReportTitle, OperatorDialog::Icon::Exclamation);
}

} // namespace PrintOutcome
