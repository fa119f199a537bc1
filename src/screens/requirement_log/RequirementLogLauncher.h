#pragma once

#include "core/requirement_log/RequirementLog.h"

#include <QObject>
#include <QPointer>

class FJFQ0107;
class QWidget;

// Opens the requirement log from the main screen: made on first use, brought to the front while it
// is open, made anew after it was closed, and closed when the main screen closes.
class RequirementLogLauncher : public QObject
{
    Q_OBJECT

public:
    RequirementLogLauncher(RequirementLog::Opener open, QWidget* mainScreen);
    ~RequirementLogLauncher() override;

    void open();
    // Null while the log is not open.
    FJFQ0107* window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RequirementLog::Opener m_open;
    QPointer<QWidget> m_mainScreen;
    QPointer<FJFQ0107> m_window;
};
