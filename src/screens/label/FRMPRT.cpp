#include "screens/label/FRMPRT.h"

#include "core/devices/LabelComponent.h"
#include "core/devices/LabelWait.h"
#include "core/devices/PrintOutcome.h"
#include "core/state/CurrentRoll.h"
#include "screens/dialog/MessageBoxDialog.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int kWaitSeconds = 3;
// Longest stretch the wait sleeps before it looks at the clock again.
constexpr int kWaitSliceMs = 50;
} // namespace

FRMPRT::FRMPRT(const CurrentRoll& roll, LabelComponent& printer, QWidget* parent)
    : QDialog(parent), m_roll(roll), m_printer(printer)
{
    setObjectName(QStringLiteral("FRMPRT"));
    setModal(true);
    setWindowTitle(QStringLiteral("FRMPRT"));
    resize(240, 80);
    auto monotonic = std::make_shared<QElapsedTimer>();
    monotonic->start();
    m_clock = [monotonic] { return monotonic->elapsed(); };
}

void FRMPRT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        // Print once the form is up, from inside the modal loop.
        QTimer::singleShot(0, this, &FRMPRT::activate);
    }
}

void FRMPRT::activate()
{
    sbPrintLabel();
    sbWait(kWaitSeconds);
    // A form kept for the next roll prints again when it is shown again.
    m_activated = false;
    accept();
}

void FRMPRT::sbPrintLabel()
{
    try {
        m_printer.setItems(LabelItems::fromRoll(m_roll));
        m_printer.print();
        m_printer.finish();
    } catch (const std::exception& e) {
        MessageBoxDialog dialog(this);
        PrintOutcome::labelNotPrinted(dialog, e);
    }
}

void FRMPRT::sbWait(int seconds)
{
    const qint64 start = m_clock();
    for (qint64 now = start; !LabelWait::isOver(start, now, seconds); now = m_clock()) {
        QEventLoop loop;
        QTimer::singleShot(kWaitSliceMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
