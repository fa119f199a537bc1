#pragma once

#include "config/DeploymentSettings.h"
#include "core/devices/LabelComponent.h"

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QSaveFile;

struct LabelPrinterOptions
{
    // "default" = the system's default CUPS printer, "pdf" = one PDF file per label in pdfFolder,
    // anything else = the CUPS printer of that name.
    QString printer = QStringLiteral("default");
    QString pdfFolder;
    double widthMm = 100.0;
    double heightMm = 70.0;

    static LabelPrinterOptions fromSettings(const DeploymentSettings& s)
    {
        return {s.labelPrinter, s.labelPdfFolder, s.labelWidthMm, s.labelHeightMm};
    }
};

// Our own bar-code label print component: a roll label with the nine texts and a Code 128 bar
// code of the roll number, sent to a CUPS printer or written as PDF. Needs no window.
class LabelPrinter : public LabelComponent
{
public:
    explicit LabelPrinter(LabelPrinterOptions options);
    ~LabelPrinter() override;

    void setItems(const LabelItems& items) override;
    void print() override;
    void finish() override;

    // The PDF file of the last finished label ("pdf" printer only).
    QString lastPdfFile() const { return m_lastPdf; }

    // A file name stem from a roll number: the roll number is outside data, so only letters,
    // digits, '-', '_' and inner dots survive; everything else becomes '_'.
    static QString safeFileStem(const QString& rollNumber);

private:
    void openPrinter();
    void openPdf();
    void drawLabel();
    void dropJob();

    LabelPrinterOptions m_options;
    LabelItems m_items;
    std::unique_ptr<QPrinter> m_printer;
    // A PDF label goes to a temporary file beside its name and takes the name only once whole.
    std::unique_ptr<QSaveFile> m_pdfFile;
    std::unique_ptr<QPdfWriter> m_pdfWriter;
    // The printer or the PDF writer, whichever this label goes to.
    QPagedPaintDevice* m_device = nullptr;
    int m_resolution = 0;
    std::unique_ptr<QPainter> m_painter;
    QString m_pdfPath;
    QString m_lastPdf;
};
