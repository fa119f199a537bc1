#pragma once

#include <QString>

#include <utility>

class QPagedPaintDevice;

// Prints a report page, or saves it as PDF, through the printer settings of the label: the same
// CUPS printer ("default" or a queue name), or with "pdf" a file in the label folder. Failures
// are thrown as LabelPrintError (NoPrinter when the printer is missing).
class ReportPrinter
{
public:
    struct Options
    {
        QString printer = QStringLiteral("default");
        QString pdfFolder;
    };

    explicit ReportPrinter(Options options) : m_options(std::move(options)) {}

    // A4 on the printer; with printer "pdf", the PDF in the folder. Returns the PDF's path, or
    // empty when the page went to a printer.
    QString print(const QString& html, const QString& stem) const;
    // The PDF in the folder, named from the stem and never over an earlier file; returns its path.
    QString savePdf(const QString& html, const QString& stem) const;

private:
    void render(const QString& html, QPagedPaintDevice& device) const;

    Options m_options;
};
