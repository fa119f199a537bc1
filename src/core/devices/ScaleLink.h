#pragma once

#include "core/devices/ScaleReceive.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <functional>

// The serial link to the weighing scale (no widgets). The main screen calls openPort() on every
// activation, shows the two status texts on its home panel, puts each accepted weight into
// LBLWEIGHT and tells the link whether the correction buttons SPUP are shown.
class ScaleLink : public QObject
{
    Q_OBJECT
public:
    // device: the serial device that stands for COM2 (DeploymentSettings::scaleDevice).
    explicit ScaleLink(const QString& device = QStringLiteral("/dev/ttyS1"), QObject* parent = nullptr);
    ~ScaleLink() override;

    void setDevice(const QString& device) { m_device = device; }
    QString device() const { return m_device; }

    // Closes the port if open, sets it up (9600 8N1, no flow control), opens it and shows the
    // link state. A port that cannot be opened gives the not-connected texts and false; no message.
    bool openPort();
    void closePort();
    bool portOpened() const { return m_portOpened; }

    // Status lines of the home panel (LBLCONN, LBLCONN_ENG); empty until the first openPort().
    QString statusText() const { return m_statusText; }
    QString statusTextEng() const { return m_statusTextEng; }

    // Whether SPUP is shown; readings completed while it is are dropped.
    void setCorrectionVisible(std::function<bool()> isVisible) { m_correctionVisible = std::move(isVisible); }

    QString recvBuffer() const { return m_receive.recvBuffer; }

    // Read the scale's stability marks ([Scale] SteadyOnly); off, readings are taken as they come.
    void setReadMarks(bool readMarks) { m_readMarks = readMarks; }
    // The mark of the last accepted weight, set before weightAccepted is emitted.
    ScaleStability lastStability() const { return m_lastStability; }

    static QString connectedText();
    static QString connectedTextEng();
    static QString notConnectedText();
    static QString notConnectedTextEng();

signals:
    void statusChanged(const QString& statusText, const QString& statusTextEng);
    void weightAccepted(const QString& weight);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void setStatus(bool connected);

    QString m_device;
    QSerialPort m_port;
    bool m_portOpened = false;
    QString m_statusText;
    QString m_statusTextEng;
    std::function<bool()> m_correctionVisible;
    ScaleReceiveState m_receive;
    bool m_readMarks = false;
    ScaleStability m_lastStability = ScaleStability::Unknown;
};
