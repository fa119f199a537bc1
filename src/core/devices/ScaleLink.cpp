#include "core/devices/ScaleLink.h"

#include "core/devices/SerialPortOpen.h"

namespace {
constexpr int kPortNumber = 2;
constexpr int kBaudRate = 9600;
} // namespace

ScaleLink::ScaleLink(const QString& device, QObject* parent) : QObject(parent), m_device(device)
{
    connect(&m_port, &QSerialPort::readyRead, this, &ScaleLink::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &ScaleLink::onError);
}

ScaleLink::~ScaleLink() = default;

QString ScaleLink::connectedText()
{
    return QStringLiteral("COM") + QString::number(kPortNumber) + QStringLiteral(" 포트 전송률 ") +
           QString::number(kBaudRate) + QStringLiteral("로 연결되었습니다.") + QStringLiteral("\r\n");
}

QString ScaleLink::connectedTextEng()
{
    return QStringLiteral("CONNECTED") + QStringLiteral("\r\n");
}

QString ScaleLink::notConnectedText()
{
    return QStringLiteral("연결이 해제되었습니다.") + QStringLiteral("\r\n");
}

QString ScaleLink::notConnectedTextEng()
{
    return QStringLiteral("NOT CONNECTED") + QStringLiteral("\r\n");
}

bool ScaleLink::openPort()
{
    closePort();
    if (!openSerialPort(m_port, m_device, kBaudRate)) {
        setStatus(false);
        return false;
    }
    m_portOpened = true;
    setStatus(true);
    return true;
}

void ScaleLink::closePort()
{
    // Also closes a port whose link broke, which is already reported as not opened.
    if (m_portOpened || m_port.isOpen()) {
        m_port.close();
        m_portOpened = false;
    }
}

void ScaleLink::setStatus(bool connected)
{
    m_statusText = connected ? connectedText() : notConnectedText();
    m_statusTextEng = connected ? connectedTextEng() : notConnectedTextEng();
    emit statusChanged(m_statusText, m_statusTextEng);
}

void ScaleLink::onReadyRead()
{
    // Chunks do not follow lines: everything read so far counts as waiting in the port.
    const QByteArray waiting = m_port.peek(m_port.bytesAvailable());
    const bool correction = m_correctionVisible && m_correctionVisible();
    ScaleReceiveResult r = scaleReceive(m_receive, waiting, correction, m_readMarks);
    m_port.skip(r.consumed);
    m_receive = std::move(r.state);
    if (r.weight) {
        m_lastStability = r.stability;
        emit weightAccepted(*r.weight);
    }
}

void ScaleLink::onError(QSerialPort::SerialPortError error)
{
    // Open failures are answered by openPort itself; here only a link that broke while open
    // (unplugged adapter, scale gone) matters: show it in the status lines and stop reading.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_portOpened) {
        return;
    }
    m_portOpened = false;
    // A line cut off by the failure cannot be completed by the next reading.
    m_receive = {};
    setStatus(false);
    // The port is still inside its own read when it reports: close it once that has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_portOpened && m_port.isOpen()) {
                m_port.close();
            }
        },
        Qt::QueuedConnection);
}
