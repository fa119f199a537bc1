// Beside the production list: a listed roll's label printed again, and the shown shift's report
// in the report viewer.

#include "screens/main_screen/FRMFAC.h"

#include "core/rolls/LabelReprint.h"
#include "core/rolls/ReprintLog.h"
#include "core/rolls/ShiftReport.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "screens/label/FRMPRT.h"
#include "screens/report_view/FrmRptView.h"
#include "screens/report_view/ShiftReportPage.h"
#include "screens/rolls/ReprintReportTexts.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/RollListTexts.h"
#include "screens/rolls/ShiftListPanel.h"

#include <QHostInfo>
#include <QLabel>

using namespace ReprintReportTexts;

void FRMFAC::attachReprintAndReport()
{
    m_rollEntry->setReprintOffered(m_settings.labelReprint);
    connect(m_rollEntry->BTNREPRINT(), &ThreeDButton::clicked, this, &FRMFAC::BTNREPRINT_Click);
    connect(m_shiftList, &ShiftListPanel::reportRequested, this, &FRMFAC::BTNREPORT_Click);
}

void FRMFAC::BTNREPRINT_Click()
{
    m_state.idleMs = 0;
    // Like the other correction buttons: a panel left after the answer goes home after a minute.
    m_state.entryInProgress = false;
    if (!m_settings.labelReprint || !m_state.correctionMode) {
        return;
    }
    if (MessageBox::show(kReprintQuestion, kReprintTitle, MessageBox::Question, MessageBox::YesNo, this) !=
        MessageBox::Yes) {
        return;
    }
    const ShiftRoll roll = m_shiftList->roll(m_state.editRow);
    const QDateTime now = QDateTime::currentDateTime();
    ReprintLog log(ReprintLog::defaultPath());
    const auto outcome = LabelReprint::run(
        labelComponent(), LabelReprint::itemsOf(roll, now),
        LabelReprint::recordOf(roll, now, m_state.localAddress, QHostInfo::localHostName()), log);
    using Status = LabelReprint::Outcome::Status;
    switch (outcome.status) {
    case Status::NoPrinter:
        MessageBox::show(FRMPRT::noPrinterText(), MessageBox::defaultTitle(), MessageBox::NoIcon,
                         MessageBox::Ok, this);
        return;
    case Status::NotPrinted:
        MessageBox::show(kReprintFailed + outcome.error, kReprintTitle, MessageBox::Exclamation,
                         MessageBox::Ok, this);
        return;
    case Status::NotRecorded:
        MessageBox::show(kReprintNotRecorded + outcome.error, kReprintTitle, MessageBox::Exclamation,
                         MessageBox::Ok, this);
        break;
    case Status::Printed:
        break;
    }
    m_rollEntry->LBLWEIGHT()->setText(QStringLiteral("0.0"));
    ShowPanel(Panel::Home);
}

void FRMFAC::BTNREPORT_Click()
{
    m_state.idleMs = 0;
    const ShiftReport::Report report = ShiftReport::build(m_shiftList->shownQuery(), m_shiftList->rolls());
    if (!report.error.isEmpty()) {
        MessageBox::show(report.error, RollListTexts::kErrorTitle, MessageBox::Exclamation, MessageBox::Ok,
                         this);
        return;
    }
    if (!m_reportView) {
        m_reportView = new FrmRptView(this);
    }
    m_reportView->showReport(ShiftReportPage::html(report),
                             ShiftReportPage::fileStem(report, m_shiftList->shownQuery().machineCode),
                             {m_settings.labelPrinter, m_settings.labelPdfFolder});
    m_reportView->setGeometry(geometry());
    if (isFullScreen()) {
        m_reportView->showFullScreen();
    } else {
        m_reportView->show();
    }
    m_reportView->raise();
    m_reportView->activateWindow();
}
