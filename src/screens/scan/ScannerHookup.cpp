/*
 * Hooks a barcode scanner up to a ScanDesk as the settings choose. With Off, nothing is created.
 * Wedge puts a WedgeFilter on the screen to pick scanned bursts out of typing. Any other kind
 * opens a ScannerLink on a device at a baud rate. Codes from either source go to m_desk->scan. The
 * screen is the QObject parent, so the hookup and what it creates live as long as the screen.
 */
#include "screens/scan/ScannerHookup.h"

#include "core/devices/ScannerLink.h"
#include "core/scan/ScanDesk.h"
#include "screens/scan/WedgeFilter.h"

#include <QApplication>
#include <QWidget>

ScannerHookup::ScannerHookup(QWidget* screen, Terminal& terminal, DialogWatch& dialog,
                             const ScannerSettings& settings)
    : QObject(screen)
{
    setObjectName(QStringLiteral("ScannerHookup"));
    if (settings.kind == ScannerSettings::Kind::Off) {
        return;
    }
    m_desk = new ScanDesk(terminal, dialog, this);
    m_desk->setFraming(settings.prefix, settings.suffix);
    // The label form and the screen's own message boxes are modal windows in front of the terminal.
    m_desk->setBusyCheck([] { return QApplication::activeModalWidget() != nullptr; });
    const auto scan = [this](const QString& read) { m_desk->scan(read); };
    if (settings.kind == ScannerSettings::Kind::Wedge) {
        // A burst counts as a scan by its key gap, minimum length and the same prefix and suffix
        // the desk strips.
        const WedgeBurst::Rules rules{settings.gapMs, settings.minLength, settings.prefix, settings.suffix};
        m_wedge =
            new WedgeFilter(screen, rules,
                            settings.endKey == ScannerSettings::EndKey::Tab ? WedgeFilter::EndKey::Tab
                                                                            : WedgeFilter::EndKey::Enter,
                            this);
        connect(m_wedge, &WedgeFilter::scanned, this, scan);
        return;
    }
    m_link = new ScannerLink(settings.device, settings.baud, this);
    // A message a code leads to opens outside the port's own read.
    connect(m_link, &ScannerLink::codeRead, this, scan, Qt::QueuedConnection);
    // Opened after codeRead is connected, so a code read at once is not lost.
    m_link->openPort();
}
