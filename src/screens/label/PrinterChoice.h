#pragma once

#include <QDir>
#include <QPrinterInfo>
#include <QString>

// The printer a printer setting names, for labels and reports alike: "default" (or nothing) is
// the system's default printer, "pdf" writes files instead, anything else is a printer's name.
namespace PrinterChoice {

bool isPdf(const QString& setting);

// The installed printer the setting names; throws LabelPrintError (NoPrinter) when none is
// installed or the one named is not.
QPrinterInfo installed(const QString& setting);

// stem.pdf in the folder, or stem-2.pdf, stem-3.pdf, ...: the first that does not exist, so that
// an earlier file is never overwritten.
QString freePdfPath(const QDir& folder, const QString& stem);

} // namespace PrinterChoice
