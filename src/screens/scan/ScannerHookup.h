#pragma once

#include "config/ScannerSettings.h"

#include <QObject>

class DialogWatch;
class QWidget;
class ScanDesk;
class ScannerLink;
class Terminal;
class WedgeFilter;

// The scanner that [Scanner] names, attached to the main screen's terminal: its reads go to a
// ScanDesk. With Kind=off (or no section) nothing is made and nothing changes.
class ScannerHookup : public QObject
{
    Q_OBJECT
public:
    ScannerHookup(QWidget* screen, Terminal& terminal, DialogWatch& dialog, const ScannerSettings& settings);

    // Null when the kind is not in use.
    ScanDesk* desk() const { return m_desk; }
    WedgeFilter* wedge() const { return m_wedge; }
    ScannerLink* link() const { return m_link; }

private:
    ScanDesk* m_desk = nullptr;
    WedgeFilter* m_wedge = nullptr;
    ScannerLink* m_link = nullptr;
};
