#pragma once

#include "config/DeploymentSettings.h"
#include "core/rolls/ReprintLog.h"

#include <QDateTime>
#include <functional>
#include <memory>

class DbConnection;
class LabelComponent;
class OperatorDialog;

// What the program that puts the terminal together gives it: the shared connection, the settings,
// where its messages and questions go, the label printer, the local clock and the reprint record.
struct TerminalParts
{
    std::shared_ptr<DbConnection> connection;
    DeploymentSettings settings;
    OperatorDialog& dialog;
    LabelComponent& labels;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QString reprintLogPath = ReprintLog::defaultPath();
};
