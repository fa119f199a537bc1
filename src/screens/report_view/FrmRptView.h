#pragma once

#include "ReportPrinter.h"
#include "ReportViewer.h"

#include <QWidget>

// The report viewer window: one viewer over the whole client area. The production list opens
// it with the shown shift's report, which it prints or saves as PDF; the main screen's exit
// closes it with the other windows.
class FrmRptView : public QWidget
{
    Q_OBJECT

public:
    explicit FrmRptView(QWidget* parent = nullptr);

    ReportViewer* CRViewer1() const { return m_viewer; }

    // A report page, its file name stem and where it is printed.
    void showReport(const QString& html, const QString& stem, const ReportPrinter::Options& printing);
    // The PDF file last written (by PDF or by a "pdf" printer); empty before.
    QString lastPdf() const { return m_lastPdf; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void printReport();
    void savePdf();

    ReportViewer* m_viewer;
    QString m_html;
    QString m_stem;
    ReportPrinter::Options m_printing;
    QString m_lastPdf;
};
