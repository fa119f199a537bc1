/*
 * Maps a printer setting to an installed printer or to PDF output, and picks a PDF file name that
 * no existing file already has. Only installed() throws. freePdfPath only looks at the folder and
 * creates nothing.
 */
#include "screens/label/PrinterChoice.h"

#include "core/devices/LabelComponent.h"

#include <QFileInfo>

namespace PrinterChoice {

bool isPdf(const QString& setting)
{
    // The match ignores case, so "PDF" also selects files. Any other text, even "pdf" with spaces
    // around it, is taken as a printer name.
    return setting.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

QPrinterInfo installed(const QString& setting)
{
    // This check comes first, so an empty system is reported as having no printer at all rather
    // than as missing a default or a named printer.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        throw LabelPrintError(LabelPrintError::NoPrinter, "No printer is installed.");
    }
    const bool useDefault =
        setting.isEmpty() || setting.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0;
    const QPrinterInfo info =
        useDefault ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(setting);
    if (info.isNull()) {
        const QString why = useDefault ? QStringLiteral("No default printer is set.")
                                       : QStringLiteral("No printer named \"%1\" is installed.").arg(setting);
        throw LabelPrintError(LabelPrintError::NoPrinter, why.toStdString());
    }
    return info;
}

QString freePdfPath(const QDir& folder, const QString& stem)
{
    QString path = folder.filePath(stem + QStringLiteral(".pdf"));
    // Example: with report.pdf and report-2.pdf present, n = 2 is taken, so n = 3 gives
    // report-3.pdf.
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder.filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
    }
    return path;
}

} // namespace PrinterChoice
