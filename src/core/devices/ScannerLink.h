#pragma once

#include "core/devices/ScanLines.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

// The serial link to a bar-code scanner on a port of its own (no widgets): 8N1 at the set speed,
// one code a line. A port that cannot be opened, or a link that breaks, is tried again every few
// seconds, so a scanner plugged in later is found without a restart.
class ScannerLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 5000;

    ScannerLink(const QString& device, int baud, QObject* parent = nullptr);
    ~ScannerLink() override;

    bool openPort();
    void closePort();
    bool portOpened() const { return m_portOpened; }

signals:
    // A line the scanner sent, without its line end.
    void codeRead(const QString& read);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);

    QString m_device;
    int m_baud;
    QSerialPort m_port;
    bool m_portOpened = false;
    ScanLines m_lines;
    QTimer m_retry;
};
