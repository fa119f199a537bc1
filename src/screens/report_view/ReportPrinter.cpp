#include "ReportPrinter.h"

#include "core/devices/LabelComponent.h"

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
    if (m_options.printer.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        return savePdf(html, stem);
    }
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        fail(LabelPrintError::NoPrinter, QStringLiteral("No printer is installed."));
    }
    const bool useDefault = m_options.printer.isEmpty() ||
                            m_options.printer.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0;
    const QPrinterInfo info =
        useDefault ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(m_options.printer);
    if (info.isNull()) {
        fail(LabelPrintError::NoPrinter,
             useDefault ? QStringLiteral("No default printer is set.")
                        : QStringLiteral("No printer named \"%1\" is installed.").arg(m_options.printer));
    }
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
    QString path = folder.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder.filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
    }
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
