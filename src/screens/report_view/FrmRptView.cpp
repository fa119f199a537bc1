/*
 * Hosts a ReportViewer that fills the whole window and turns its three button signals into
 * printing, PDF saving and closing. showReport must run before any button is used: it stores the
 * page's HTML, its file stem and the printer options, and it shows the page. printReport and
 * savePdf each build a fresh ReportPrinter from those stored values. Each outcome is reported
 * through a message box dialog, and a written PDF path is kept as the last PDF.
 */
#include "FrmRptView.h"

#include "ReportTexts.h"
#include "ReportViewer.h"
#include "core/devices/LabelComponent.h"
#include "core/devices/PrintOutcome.h"
#include "screens/dialog/MessageBoxDialog.h"

#include <QEvent>

FrmRptView::FrmRptView(QWidget* parent) : QWidget(parent, Qt::Window), m_viewer(new ReportViewer(this))
{
    setObjectName(QStringLiteral("FrmRptView"));
    setWindowTitle(ReportTexts::kTitleKor + QStringLiteral(" ") + ReportTexts::kTitleEng);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    connect(m_viewer, &ReportViewer::printRequested, this, &FrmRptView::printReport);
    connect(m_viewer, &ReportViewer::pdfRequested, this, &FrmRptView::savePdf);
    connect(m_viewer, &ReportViewer::closeRequested, this, &FrmRptView::close);
}

void FrmRptView::showReport(const QString& html, const QString& stem, const ReportPrinter::Options& printing)
{
    m_html = html;
    m_stem = stem;
    m_printing = printing;
    m_viewer->showPage(html);
}

void FrmRptView::printReport()
{
    MessageBoxDialog dialog(this);
    try {
        // An empty result means the page went to a printer queue, so no saved-file message is
        // shown and the last PDF stays as it was.
        const QString pdf = ReportPrinter(m_printing).print(m_html, m_stem);
        if (!pdf.isEmpty()) {
            m_lastPdf = pdf;
            PrintOutcome::reportSaved(dialog, pdf);
        }
    } catch (const LabelPrintError& e) {
        PrintOutcome::reportNotPrinted(dialog, e, true);
    }
}

void FrmRptView::savePdf()
{
    MessageBoxDialog dialog(this);
    try {
        m_lastPdf = ReportPrinter(m_printing).savePdf(m_html, m_stem);
        PrintOutcome::reportSaved(dialog, m_lastPdf);
    } catch (const std::exception& e) {
        PrintOutcome::reportNotPrinted(dialog, e, false);
    }
}

void FrmRptView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The viewer is not in a layout, so it is stretched over the client area by hand on every
    // resize.
    m_viewer->setGeometry(0, 0, width(), height());
}

void FrmRptView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        unsetCursor();
    }
}
