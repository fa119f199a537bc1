#pragma once

#include <QString>
#include <QStringList>

// Sets single keys of an INI file that other programs own too (odbc.ini, freetds.conf, knitterm.ini)
// while keeping every other line, comment and blank exactly as it was. QSettings would rewrite the
// whole file in its own format.
//
// Sections and keys match case-insensitively with blanks around them ignored, as unixODBC and FreeTDS
// read them. A key already holding the value is left untouched; a missing key goes after the last
// entry of its section; a missing section is appended at the end.
class IniLineEditor
{
public:
    // keyFormat places the key and the value of a new or changed line, e.g. "%1 = %2" or "\t%1 = %2".
    explicit IniLineEditor(QString keyFormat = QStringLiteral("%1 = %2"));

    // A missing file reads as empty; false (with error) only when an existing file cannot be read.
    bool load(const QString& path, QString* error = nullptr);
    void setText(const QString& text);
    QString text() const;

    // False when the section, key or value would break the file's line structure (a line end, a
    // bracket in a section name, an empty name, a '=' in a key); the file is then left unchanged.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Takes every line of the key out of the section.
    void remove(const QString& section, const QString& key);
    // The value of the first matching key, or a null string.
    QString value(const QString& section, const QString& key) const;

    bool isModified() const { return m_modified; }
    // Writes only when something changed. Keeps the permissions of an existing file, and falls back
    // to writing in place where the directory is not writable but the file is.
    bool save(const QString& path, QString* error = nullptr);

private:
    int findSection(const QString& section) const;
    int sectionEnd(int headerLine) const;

    QString m_keyFormat;
    QStringList m_lines;
    QString m_newline = QStringLiteral("\n");
    bool m_finalNewline = true;
    bool m_modified = false;
};
