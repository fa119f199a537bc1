#pragma once

#include <QByteArray>
#include <QString>

#include <pty.h>
#include <unistd.h>

// A pseudo-terminal pair standing in for the scale's serial line: the link opens the slave path,
// the test writes the scale's bytes into the master.
class Pty
{
public:
    Pty()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            m_path = QString::fromLocal8Bit(name);
        }
    }
    ~Pty()
    {
        closeMaster();
        if (m_slave >= 0) {
            ::close(m_slave);
        }
    }
    QString path() const { return m_path; }
    int slave() const { return m_slave; }
    bool ok() const { return !m_path.isEmpty(); }

    bool send(const QByteArray& bytes) const
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    }
    void closeMaster()
    {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
