/*
 * Sets every line parameter on the port before opening it read-only, and returns whether the open
 * succeeded.
 */
#include "core/devices/SerialPortOpen.h"

bool openSerialPort(QSerialPort& port, const QString& device, qint32 baud)
{
    port.setPortName(device);
    port.setBaudRate(baud);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadOnly);
}
