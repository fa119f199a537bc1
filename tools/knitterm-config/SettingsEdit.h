#pragma once

#include <QList>
#include <QString>

struct SettingValue
{
    QString section;
    QString key;
    QString value;
};

// Sets keys of knitterm.ini in the configuration directory, keeping every other line as it was.
// A new file gets the group of the directory and mode 0640, as the package installs it; an
// existing one keeps its own. False with the reason when it cannot be read or written.
bool editSettings(const QString& configDir, const QList<SettingValue>& values, QString* error);
