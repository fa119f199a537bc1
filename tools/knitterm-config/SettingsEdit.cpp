/*
 * Loads knitterm.ini into a line editor, sets each given key, and writes the text back only when
 * something changed. It writes through ConfigFileAccess with a group and mode chosen by whether
 * the file already exists.
 */
#include "SettingsEdit.h"

#include "config/ConfigFileAccess.h"
#include "config/IniLineEditor.h"

#include <QDir>
#include <QFileInfo>

bool editSettings(const QString& configDir, const QList<SettingValue>& values, QString* error)
{
    const QString path = QDir(configDir).filePath(QStringLiteral("knitterm.ini"));
    IniLineEditor ini(QStringLiteral("%1=%2"));
    QString why;
    if (!ini.load(path, &why)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, why);
        return false;
    }
    for (const SettingValue& v : values) {
        ini.setValue(v.section, v.key, v.value);
    }
    // When nothing changed, nothing is written, so the file's mode and group stay as they are.
    if (!ini.isModified()) {
        return true;
    }
    if (!QDir().mkpath(configDir)) {
        *error = QStringLiteral("cannot create %1").arg(configDir);
        return false;
    }
    const bool isNew = !QFileInfo::exists(path);
    // A new file takes the directory's group and kGroupReadable. An existing file keeps its own
    // group, and the nullopt mode leaves its mode to ConfigFileAccess::write.
    const auto gid = isNew ? ConfigFileAccess::groupOf(configDir) : ConfigFileAccess::groupOf(path);
    const auto mode = isNew ? std::optional<mode_t>(ConfigFileAccess::kGroupReadable) : std::nullopt;
    return ConfigFileAccess::write(path, ini.text().toUtf8(), gid, mode, error);
}
