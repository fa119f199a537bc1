// The scale's serial link inside the main screen: opened at every activation, its status on the
// home panel, its weights in the roll entry.

#include "FRMFAC.h"

#include "devices/ScaleLink.h"

#include <QLabel>

void FRMFAC::attachScale()
{
    m_scale = new ScaleLink(m_settings.scaleDevice, this);
    m_scale->setObjectName(QStringLiteral("MSCommRoll"));
    // Readings that arrive while a listed roll is corrected must not overwrite its weight.
    m_scale->setCorrectionVisible([this] { return correctionButtonsVisible(); });
    connect(m_scale, &ScaleLink::weightAccepted, this, &FRMFAC::showWeight);
    connect(m_scale, &ScaleLink::statusChanged, this, [this](const QString& kor, const QString& eng) {
        m_lblConn->setText(kor);
        m_lblConnEng->setText(eng);
    });
    m_rs232Conn = [this] { m_scale->Rs232Conn(); };
}
