#pragma once

#include <QString>

#include <utility>

// The terminal's own record of label reprints: an append-only, tab-separated text file. The
// mill's database is not the place for it (nothing of a reprint belongs to the roll's rows).
class ReprintLog
{
public:
    explicit ReprintLog(QString path) : m_path(std::move(path)) {}

    // reprints.log in the program's local data folder: on the kiosk (user knitterm, home
    // /var/lib/knitterm) that is /var/lib/knitterm/.local/share/knitterm/reprints.log.
    static QString defaultPath();

    QString path() const { return m_path; }

    // Appends one line, with the header first when the file is new, and syncs it to disk.
    // On failure nothing is half-written that the next line would run on from.
    bool append(const QString& header, const QString& line, QString* error);

private:
    QString m_path;
};
