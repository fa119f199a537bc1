/*
 * Renders a report's HTML onto A4 portrait pages with 15 mm margins, either on a printer chosen
 * through PrinterChoice or into a PDF file in the configured folder. print hands the work to
 * savePdf when the PDF choice is set, and both paths share render. Each failure detected here
 * leaves through fail as a LabelPrintError, so a caller needs only one catch.
 */
#include "ReportPrinter.h"

#include "core/devices/LabelComponent.h"
#include "screens/label/PrinterChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace {
[[noreturn]] void fail(LabelPrintError::Kind kind, const QString& text)
{
    throw LabelPrintError(kind, text.toStdString());
}
} // namespace

QString ReportPrinter::print(const QString& html, const QString& stem) const
{
    if (PrinterChoice::isPdf(m_options.printer)) {
        return savePdf(html, stem);
    }
    const QPrinterInfo info = PrinterChoice::installed(m_options.printer);
    // HighResolution makes the printer work at the device's own resolution rather than the
    // screen's.
    QPrinter printer(info, QPrinter::HighResolution);
    // An unusable printer is reported as NoPrinter before anything is rendered.
    if (!printer.isValid()) {
        fail(LabelPrintError::NoPrinter,
             QStringLiteral("The printer \"%1\" cannot be used.").arg(info.printerName()));
    }
    printer.setDocName(stem);
    printer.setCreator(QStringLiteral("knitterm"));
    render(html, printer);
    return QString();
}

QString ReportPrinter::savePdf(const QString& html, const QString& stem) const
{
    if (m_options.pdfFolder.isEmpty()) {
        fail(LabelPrintError::Failed, QStringLiteral("No folder for PDF files is set."));
    }
    const QDir folder(m_options.pdfFolder);
    // mkpath(".") creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        fail(LabelPrintError::Failed, QStringLiteral("The folder %1 cannot be made.").arg(folder.path()));
    }
    const QString path = PrinterChoice::freePdfPath(folder, stem);
    // Written beside and renamed only when the whole file is on disk, as the label is: a full disk
    // leaves no report cut short under its name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(LabelPrintError::Failed,
             QStringLiteral("The report file %1 cannot be made: %2").arg(path, file.errorString()));
    }
    {
        // The writer lives only inside this block, so it is gone before the file's state is
        // checked and committed below.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("knitterm"));
        writer.setTitle(stem);
        render(html, writer);
    }
    // An empty file counts as a failure even when no error is set. The reason is read before
    // cancelWriting, which discards the temporary file so that nothing appears under path.
    if (file.error() != QFileDevice::NoError || file.size() <= 0 || !file.commit()) {
        const QString why = file.errorString();
        file.cancelWriting();
        fail(LabelPrintError::Failed,
             QStringLiteral("The report file %1 was not written: %2").arg(path, why));
    }
    return path;
}

void ReportPrinter::render(const QString& html, QPagedPaintDevice& device) const
{
    // Printer and PDF get the same page layout, so a printed report and a saved one break into
    // pages alike.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&device);
}
