// The scale's serial link inside the main screen: opened at every activation, its status on the
// home panel, its weights in the roll entry.

#include "screens/main_screen/FRMFAC.h"

#include "core/devices/ScaleLink.h"
#include "core/devices/ScaleStability.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QLabel>

void FRMFAC::attachScale()
{
    m_scale = new ScaleLink(m_settings.scaleDevice, this);
    m_scale->setObjectName(QStringLiteral("MSCommRoll"));
    // Readings that arrive while a listed roll is corrected must not overwrite its weight.
    m_scale->setCorrectionVisible([this] { return !m_rollEntry->SPUP()->isHidden(); });
    connect(m_scale, &ScaleLink::weightAccepted, this,
            [this](const QString& weight) { m_rollEntry->LBLWEIGHT()->setText(weight); });
    // [Scale] SteadyOnly: an unsteady reading is shown greyed and refused by the save.
    m_scale->setReadMarks(m_settings.scaleSteadyOnly);
    connect(m_scale, &ScaleLink::weightAccepted, this, [this] {
        m_rollEntry->showWeightSteady(
            scaleWeightSavable(m_scale->lastStability(), m_settings.scaleSteadyOnly));
    });
    connect(m_scale, &ScaleLink::statusChanged, this, [this](const QString& kor, const QString& eng) {
        m_lblConn->setText(kor);
        m_lblConnEng->setText(eng);
    });
}
