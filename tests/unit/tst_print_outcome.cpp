// The messages of a print's outcome: the label form's and the shift report's; a missing printer is
// said in the same words, but only the label's message says the roll is saved.

#include "core/devices/LabelComponent.h"
#include "core/devices/PrintOutcome.h"
#include "core/state/OperatorDialog.h"

#include <QtTest>
#include <functional>
#include <stdexcept>

namespace {

// Two line breaks, the gap the expected messages put between paragraphs.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
// The label's no-printer text: the two-line notice, then the saved-roll sentence in both
// languages. The report's no-printer row shares the notice but ends with an English notice and no
// roll sentence.
const QString kNoPrinter = QStringLiteral("설치된 프린터가 없습니다.\r\n프린터를 설치한 후 시도해주십시오.") +
                           kCrLf2 + QStringLiteral("롤은 저장되었습니다.") + kCrLf2 +
                           QStringLiteral("The roll is saved.");

// What was told, as "title|text|icon".
class RecordingDialog : public OperatorDialog
{
public:
    // One entry per tell() call, in call order; told() compares the whole list, so a missing or
    // extra message fails the row.
    QStringList told;
    // Packs title, text and the icon's number into one string; an empty title leaves the entry
    // starting with '|', as in the label's no-printer row.
    void tell(const QString& text, const QString& title, Icon icon) override
    {
        told << title + u'|' + text + u'|' + QString::number(int(icon));
    }
    // Answers no and records nothing, so only tell() calls reach the comparison.
    bool ask(const QString&, const QString&, Icon) override { return false; }
};

// Gives the same number text tell() writes, so expected strings can name an enum value.
QString icon(OperatorDialog::Icon i)
{
    return QString::number(int(i));
}

} // namespace

using Outcome = std::function<void(OperatorDialog&)>;
// Lets a std::function be a QTest data column and come back through QFETCH.
Q_DECLARE_METATYPE(Outcome)

class TstPrintOutcome : public QObject
{
    Q_OBJECT

private slots:
    void told_data();
    void told();
};

void TstPrintOutcome::told_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("expected");
    // The errors are captured by copy ([=]), so each lambda still holds them when told() runs
    // after this function has returned.
    const LabelPrintError noPrinter(LabelPrintError::NoPrinter, "no printer");
    const LabelPrintError jammed(LabelPrintError::Failed, "paper jam");
    // Not a LabelPrintError, yet its expected text is worded like Failed's, ending with its own
    // what() text.
    const std::runtime_error disk("disk full");
    using I = OperatorDialog::Icon;

    QTest::newRow("label: no printer")
        << Outcome([=](OperatorDialog& d) { PrintOutcome::labelNotPrinted(d, noPrinter); })
        << QStringLiteral("|") + kNoPrinter + u'|' + icon(I::None);
    QTest::newRow("label: printer failed")
        << Outcome([=](OperatorDialog& d) { PrintOutcome::labelNotPrinted(d, jammed); })
        << QStringLiteral("Error|라벨을 인쇄하지 못했습니다. 롤은 저장되었습니다.\r\n\r\n"
                          "The label was not printed. The roll is saved.\r\n\r\npaper jam|") +
               icon(I::Exclamation);
    QTest::newRow("label: any other failure")
        << Outcome([=](OperatorDialog& d) { PrintOutcome::labelNotPrinted(d, disk); })
        << QStringLiteral("Error|라벨을 인쇄하지 못했습니다. 롤은 저장되었습니다.\r\n\r\n"
                          "The label was not printed. The roll is saved.\r\n\r\ndisk full|") +
               icon(I::Exclamation);
    QTest::newRow("report saved")
        << Outcome([](OperatorDialog& d) { PrintOutcome::reportSaved(d, QStringLiteral("/tmp/r.pdf")); })
        << QStringLiteral(
               "Report|보고서를 저장하였습니다.     \r\n\r\nThe report is saved.     \r\n\r\n/tmp/r.pdf|") +
               icon(I::Information);
    QTest::newRow("report: no printer, and no word of a roll")
        << Outcome([=](OperatorDialog& d) { PrintOutcome::reportNotPrinted(d, noPrinter, true); })
        << QStringLiteral("Report|설치된 프린터가 없습니다.\r\n프린터를 설치한 후 시도해주십시오.\r\n\r\n"
                          "No printer is installed. Install one, then try again.|") +
               icon(I::Exclamation);
    // With the flag false, the NoPrinter error gets the generic not-printed words, followed by the
    // error's own text.
    QTest::newRow("report: PDF not written")
        << Outcome([=](OperatorDialog& d) { PrintOutcome::reportNotPrinted(d, noPrinter, false); })
        << QStringLiteral("Report|보고서를 인쇄하지 못했습니다.     \r\n\r\nThe report was not printed.     "
                          "\r\n\r\nno printer|") +
               icon(I::Exclamation);
}

void TstPrintOutcome::told()
{
    QFETCH(Outcome, outcome);
    QFETCH(QString, expected);
    // A fresh recorder per row, so no entry carries over from an earlier row.
    RecordingDialog dialog;
    outcome(dialog);
    QCOMPARE(dialog.told, QStringList{expected});
}

QTEST_GUILESS_MAIN(TstPrintOutcome)
#include "tst_print_outcome.moc"
