#include "ReportPrinter.h"

#include "core/devices/LabelComponent.h"
#include "screens/label/PrinterChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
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
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) {
        fail(LabelPrintError::NoPrinter,
             QStringLiteral("The printer \"%1\" cannot be used.").arg(info.printerName()));
    }
    printer.setDocName(stem);
    render(html, printer);
    return QString();
}

QString ReportPrinter::savePdf(const QString& html, const QString& stem) const
{
    if (m_options.pdfFolder.isEmpty()) {
        fail(LabelPrintError::Failed, QStringLiteral("No folder for PDF files is set."));
    }
    const QDir folder(m_options.pdfFolder);
    if (!folder.mkpath(QStringLiteral("."))) {
        fail(LabelPrintError::Failed, QStringLiteral("The folder %1 cannot be made.").arg(folder.path()));
    }
    const QString path = PrinterChoice::freePdfPath(folder, stem);
    // Written beside and renamed when whole: a reader never meets half a report.
    const QString part = path + QStringLiteral(".part");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        printer.setDocName(stem);
        render(html, printer);
    }
    if (QFileInfo(part).size() <= 0 || !QFile::rename(part, path)) {
        QFile::remove(part);
        fail(LabelPrintError::Failed, QStringLiteral("The report file %1 was not written.").arg(path));
    }
    return path;
}

void ReportPrinter::render(const QString& html, QPrinter& printer) const
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    printer.setCreator(QStringLiteral("knitterm"));
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}
