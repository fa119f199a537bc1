// Beside the production list: a listed roll's label printed again, and the shown shift's report
// in the report viewer.

#include "screens/main_screen/FRMFAC.h"

#include "core/terminal/Terminal.h"
#include "platform/ThreeDButton.h"
#include "screens/report_view/FrmRptView.h"
#include "screens/report_view/ShiftReportPage.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/ShiftListPanel.h"

void FRMFAC::attachReprintAndReport()
{
    // Whether the reprint button is offered comes from the labelReprint setting.
    m_rollEntry->setReprintOffered(m_settings.labelReprint);
    connect(m_rollEntry->BTNREPRINT(), &ThreeDButton::clicked, this, &FRMFAC::BTNREPRINT_Click);
    connect(m_shiftList, &ShiftListPanel::reportRequested, this, &FRMFAC::BTNREPORT_Click);
}

void FRMFAC::BTNREPRINT_Click()
{
    m_terminal->rolls().reprint();
}

void FRMFAC::BTNREPORT_Click()
{
    const auto report = m_terminal->rolls().shiftReport();
    // If no report is available, nothing is opened and no message is shown.
    if (!report) {
        return;
    }
    // The viewer is made on first use, parented to the main screen, and reused afterwards.
    if (!m_reportView) {
        m_reportView = new FrmRptView(this);
    }
    m_reportView->showReport(
        ShiftReportPage::html(*report),
        ShiftReportPage::fileStem(*report, m_terminal->rolls().listed().query().machineCode),
        {m_settings.labelPrinter, m_settings.labelPdfFolder});
    // The viewer takes the main screen's geometry and matches its full-screen state.
    m_reportView->setGeometry(geometry());
    if (isFullScreen()) {
        m_reportView->showFullScreen();
    } else {
        m_reportView->show();
    }
    m_reportView->raise();
    m_reportView->activateWindow();
}
