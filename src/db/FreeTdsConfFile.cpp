/*
 * Writes one FreeTDS entry into a freetds.conf inside a new temporary folder and points
 * FREETDSCONF at that file while the object lives. The destructor puts back the variable's earlier
 * value, or unsets the variable, but only when construction succeeded.
 */
#include "FreeTdsConfFile.h"

#include <QFile>

namespace {
const char kVariable[] = "FREETDSCONF";
}

FreeTdsConfFile::FreeTdsConfFile(const FreeTdsEntry& entry)
    : m_dir(QDir::tempPath() + QStringLiteral("/knitterm-XXXXXX"))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("Cannot make a folder for the FreeTDS entry in %1: %2")
                      .arg(QDir::tempPath(), m_dir.errorString());
        return;
    }
    const QString path = m_dir.filePath(QStringLiteral("freetds.conf"));
    QFile file(path);
    const QByteArray text = entry.text().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
        m_error = QStringLiteral("Cannot write the FreeTDS entry %1: %2").arg(path, file.errorString());
        return;
    }
    // Whether the variable was set is kept apart from its value, because an empty value and a
    // missing variable would otherwise look the same.
    m_hadPrevious = qEnvironmentVariableIsSet(kVariable);
    m_previous = qgetenv(kVariable);
    qputenv(kVariable, QFile::encodeName(path));
}

FreeTdsConfFile::~FreeTdsConfFile()
{
    // A failed construction never changed the variable, so there is nothing to restore.
    if (!ok()) {
        return;
    }
    if (m_hadPrevious) {
        qputenv(kVariable, m_previous);
    } else {
        qunsetenv(kVariable);
    }
}
