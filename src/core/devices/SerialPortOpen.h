#pragma once

#include <QSerialPort>
#include <QString>

// Opens a device's port for reading, 8N1 at the given speed without flow control, as the scale and
// the scanner both speak. Modem lines (DTR, RTS) are left alone: a pty refuses them and neither
// device needs them.
bool openSerialPort(QSerialPort& port, const QString& device, qint32 baud);
