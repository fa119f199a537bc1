#pragma once

#include <QString>

// The setup side of the connection file (the terminal itself only reads it).
struct ConfigValues
{
    QString server;
    QString user;
    QString password;
    QString database;
};

// The scrambled text of the record, checked to read back to exactly these values. A value that the
// format cannot keep (longer than 30 characters, a character outside printable ASCII, a blank at
// either end, or a scrambled form the reader would cut at a comma), or that no ODBC connection
// string can carry ("};"), gives "" and an error naming the field.
QString fnConfigEncode(const ConfigValues& values, QString* error);

// Writes dir/HVCONF_VIET.DAT in one step (the old file stays until the new one is complete).
// A new file is readable by its owner only; an existing file keeps its permissions and group.
// With a group, the file belongs to that group and its members may read it (mode 0640): the way to
// let the terminal's user read a file that root writes.
bool fnConfigWriteFile(const QString& dir, const ConfigValues& values, QString* error,
                       const QString& group = {});
