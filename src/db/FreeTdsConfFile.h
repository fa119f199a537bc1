#pragma once

#include "FreeTdsEntry.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A freetds.conf of the process's own that holds one server entry, in a folder only this user may
// open. While the object lives the driver reads it (FREETDSCONF) and no other file: a connection
// then depends neither on a system file the terminal's user cannot write nor on what else stands
// there. The file goes and the variable is restored with the object.
class FreeTdsConfFile
{
public:
    explicit FreeTdsConfFile(const FreeTdsEntry& entry);
    ~FreeTdsConfFile();
    FreeTdsConfFile(const FreeTdsConfFile&) = delete;
    FreeTdsConfFile& operator=(const FreeTdsConfFile&) = delete;

    // False (with the reason) when the file could not be written.
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_error;
    bool m_hadPrevious = false;
    QByteArray m_previous;
};
