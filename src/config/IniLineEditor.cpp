/*
 * Edits an INI text line by line. load or setText splits the text into m_lines, noting whether it
 * used CRLF or LF and whether it ended with a line break, and text() joins the lines back the same
 * way. findSection finds a header by its trimmed name, ignoring case, and sectionEnd stops at the
 * next header line, so a section runs from its header up to the next one. setValue and remove
 * change m_lines in place and set m_modified. save writes only while that flag is set, through a
 * QSaveFile, and clears the flag after a successful commit.
 */
#include "IniLineEditor.h"

#include <QFile>
#include <QSaveFile>

namespace {

// True for blank lines and for comments starting with ';' or '#'. The caller passes an
// already-trimmed line.
bool isSkipped(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The section name of a header line; false for any other line.
bool headerName(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) {
        return false;
    }
    // The name ends at the first ']' and anything after it is ignored, so "[A] x" still reads as
    // section A.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) {
        return false;
    }
    if (name) {
        *name = t.mid(1, close - 1).trimmed();
    }
    return true;
}

bool isHeader(const QString& line)
{
    return headerName(line);
}

// Key and value of an entry line; false for blanks, comments, headers and lines without '='.
bool entry(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    // The header test gets the untrimmed line because headerName trims it itself. A header holding
    // '=' is therefore never taken for an entry.
    if (isSkipped(t) || isHeader(line)) {
        return false;
    }
    // Only the first '=' splits the line, so "a = b=c" gives key "a" and value "b=c".
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        return false;
    }
    *key = t.left(eq).trimmed();
    *value = t.mid(eq + 1).trimmed();
    return true;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

IniLineEditor::IniLineEditor(QString keyFormat) : m_keyFormat(std::move(keyFormat)) {}

bool IniLineEditor::load(const QString& path, QString* error)
{
    QFile file(path);
    // A missing file is not an error: the editor starts empty, and a later setValue followed by
    // save writes the file.
    if (!file.exists()) {
        setText({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    // The bytes are decoded as UTF-8.
    setText(QString::fromUtf8(file.readAll()));
    return true;
}

void IniLineEditor::setText(const QString& text)
{
    // Replacing the text also clears the modified flag, so a setText after setValue makes save do
    // nothing until the next change.
    m_modified = false;
    // A single CRLF anywhere makes CRLF the separator for the whole text, both for splitting and
    // for joining.
    m_newline = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    if (text.isEmpty()) {
        m_lines.clear();
        // Empty text starts with m_finalNewline set, so lines added later are written with a
        // trailing line break.
        m_finalNewline = true;
        return;
    }
    // split leaves an empty last element after a final line break, and that element is dropped.
    // For example, "a\nb\n" gives [a, b] with m_finalNewline true.
    m_lines = text.split(m_newline);
    m_finalNewline = text.endsWith(m_newline);
    if (m_finalNewline) {
        m_lines.removeLast();
    }
}

QString IniLineEditor::text() const
{
    // With no lines the result is empty, without a line break even when m_finalNewline is set.
    if (m_lines.isEmpty()) {
        return {};
    }
    return m_lines.join(m_newline) + (m_finalNewline ? m_newline : QString());
}

int IniLineEditor::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        // The first matching header wins, so value, setValue and remove never see a later
        // duplicate of the section.
        if (headerName(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int IniLineEditor::sectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    // Gives the index of the next header, or m_lines.size() for the last section. Comments and
    // blanks before the next header belong to this section.
    while (i < m_lines.size() && !isHeader(m_lines.at(i))) {
        ++i;
    }
    return i;
}

QString IniLineEditor::value(const QString& section, const QString& key) const
{
    const int header = findSection(section.trimmed());
    if (header < 0) {
        return {};
    }
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        // The first matching key in the section wins; later duplicates are ignored.
        if (entry(m_lines.at(i), &k, &v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return {};
}

bool IniLineEditor::setValue(const QString& sectionIn, const QString& keyIn, const QString& valueIn)
{
    const QString section = sectionIn.trimmed();
    const QString key = keyIn.trimmed();
    const QString value = valueIn.trimmed();
    // All checks run before anything changes, so a refused call leaves m_lines and m_modified
    // untouched.
    if (section.isEmpty() || hasLineBreak(section) || section.contains(QLatin1Char('[')) ||
        section.contains(QLatin1Char(']'))) {
        return false;
    }
    // A key starting with ';', '#' or '[' would read back as a comment or a header, so it is
    // refused just like a key holding '='.
    if (key.isEmpty() || hasLineBreak(key) || key.contains(QLatin1Char('=')) || isSkipped(key) ||
        key.startsWith(QLatin1Char('['))) {
        return false;
    }
    if (hasLineBreak(value)) {
        return false;
    }
    // For example, "%1 = %2" with key Port and value 1433 gives "Port = 1433". The two-argument
    // arg replaces both markers in one pass, so a "%1" inside the value is not substituted again.
    const QString newLine = m_keyFormat.arg(key, value);

    const int header = findSection(section);
    if (header < 0) {
        // A blank line separates the new section from the text before it, unless the text is empty
        // or already ends in a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty()) {
            m_lines.append(QString());
        }
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(newLine);
        m_modified = true;
        return true;
    }

    const int end = sectionEnd(header);
    // lastEntry ends up on the last content line of the section. A new key goes right after it,
    // before any trailing comments or blanks that lead to the next header. In an empty section
    // that is directly under the header.
    int lastEntry = header;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (!entry(m_lines.at(i), &k, &v)) {
            // Lines without '=' that are neither blank nor comments also count as content, so a
            // new key lands after them.
            if (!isSkipped(m_lines.at(i).trimmed())) {
                lastEntry = i;
            }
            continue;
        }
        lastEntry = i;
        if (k.compare(key, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // An equal value returns true without setting m_modified, so save does not rewrite the
        // file.
        if (v == value) {
            return true;
        }
        // Keep the line's own spelling and spacing up to the value.
        const QString& line = m_lines.at(i);
        // cut points just past the '=' and any spaces or tabs after it. So "Port=  1433" set to
        // 1500 becomes "Port=  1500". Anything that followed the old value on that line is
        // dropped.
        qsizetype cut = line.indexOf(QLatin1Char('=')) + 1;
        while (cut < line.size() && (line.at(cut) == QLatin1Char(' ') || line.at(cut) == QLatin1Char('\t'))) {
            ++cut;
        }
        m_lines[i] = line.left(cut) + value;
        m_modified = true;
        return true;
    }
    m_lines.insert(lastEntry + 1, newLine);
    m_modified = true;
    return true;
}

void IniLineEditor::remove(const QString& section, const QString& key)
{
    const int header = findSection(section.trimmed());
    if (header < 0) {
        return;
    }
    // The loop walks backwards so removeAt does not shift indexes still to be visited. Every copy
    // of the key in the section is removed.
    for (int i = sectionEnd(header) - 1; i > header; --i) {
        QString k, v;
        if (entry(m_lines.at(i), &k, &v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            m_lines.removeAt(i);
            m_modified = true;
        }
    }
}

bool IniLineEditor::save(const QString& path, QString* error)
{
    // An unmodified editor never touches the file, not even to create a missing one.
    if (!m_modified) {
        return true;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    // The text is written as UTF-8 with the line-break style and final line break it was read
    // with.
    file.write(text().toUtf8());
    // After a failed commit m_modified stays set, so a later save tries again.
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    m_modified = false;
    return true;
}
