#include "FrmRptView.h"

#include "ReportTexts.h"
#include "ReportViewer.h"
#include "core/devices/LabelComponent.h"
#include "platform/MessageBox.h"
#include "screens/label/FRMPRT.h"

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
    try {
        const QString pdf = ReportPrinter(m_printing).print(m_html, m_stem);
        if (!pdf.isEmpty()) {
            m_lastPdf = pdf;
            MessageBox::show(ReportTexts::kSaved + pdf, ReportTexts::kReportTitle, MessageBox::Information,
                             MessageBox::Ok, this);
        }
    } catch (const LabelPrintError& e) {
        if (e.kind() == LabelPrintError::NoPrinter) {
            // The label's own words for a missing printer: one message for both.
            MessageBox::show(FRMPRT::noPrinterText(), MessageBox::defaultTitle(), MessageBox::NoIcon,
                             MessageBox::Ok, this);
        } else {
            MessageBox::show(ReportTexts::kNotPrinted + QString::fromStdString(e.what()),
                             ReportTexts::kReportTitle, MessageBox::Exclamation, MessageBox::Ok, this);
        }
    }
}

void FrmRptView::savePdf()
{
    try {
        m_lastPdf = ReportPrinter(m_printing).savePdf(m_html, m_stem);
        MessageBox::show(ReportTexts::kSaved + m_lastPdf, ReportTexts::kReportTitle, MessageBox::Information,
                         MessageBox::Ok, this);
    } catch (const std::exception& e) {
        MessageBox::show(ReportTexts::kNotPrinted + QString::fromStdString(e.what()),
                         ReportTexts::kReportTitle, MessageBox::Exclamation, MessageBox::Ok, this);
    }
}

void FrmRptView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(0, 0, width(), height());
}

void FrmRptView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        unsetCursor();
    }
}
