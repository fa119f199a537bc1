/*
 * Wraps a QSerialPort that reads bar codes: openPort configures and opens it, onReadyRead feeds
 * the bytes through ScanLines and emits each finished line as codeRead, and onError drops a broken
 * link and hands it to the retry timer. m_portOpened is the state that all of these and the timer
 * consult, and the timer keeps firing every kRetryMs until an open succeeds.
 */
#include "core/devices/ScannerLink.h"

#include "core/devices/SerialPortOpen.h"

ScannerLink::ScannerLink(const QString& device, int baud, QObject* parent)
    : QObject(parent), m_device(device), m_baud(baud)
{
    connect(&m_port, &QSerialPort::readyRead, this, &ScannerLink::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &ScannerLink::onError);
    m_retry.setInterval(kRetryMs);
    // Each tick tries again only while no port is open, so a tick after a successful open does
    // nothing.
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (!m_portOpened) {
            openPort();
        }
    });
}

ScannerLink::~ScannerLink() = default;

bool ScannerLink::openPort()
{
    // Closing first and clearing the line buffer make a reopen start from nothing, never from half
    // a line of the old link.
    closePort();
    m_lines.clear();
    if (!openSerialPort(m_port, m_device, m_baud)) {
        m_retry.start();
        return false;
    }
    m_portOpened = true;
    m_retry.stop();
    return true;
}

void ScannerLink::closePort()
{
    if (m_portOpened || m_port.isOpen()) {
        m_port.close();
        m_portOpened = false;
    }
}

void ScannerLink::onReadyRead()
{
    for (const QString& line : m_lines.take(m_port.readAll())) {
        emit codeRead(line);
    }
}

void ScannerLink::onError(QSerialPort::SerialPortError error)
{
    // An error raised while no link is up, such as one from a failed open inside openPort, is left
    // to openPort, which starts the retry itself.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_portOpened) {
        return;
    }
    m_portOpened = false;
    m_lines.clear();
    // The port is still inside its own read when it reports: close it once that has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again here: if the port was opened again before this runs, the new link is
            // left open.
            if (!m_portOpened && m_port.isOpen()) {
                m_port.close();
            }
            m_retry.start();
        },
        Qt::QueuedConnection);
}
