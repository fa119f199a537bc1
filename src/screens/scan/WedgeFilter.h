#pragma once

#include "core/scan/WedgeBurst.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// The keyboard-wedge scanner: watches the application's keys for the main screen and the
// windows in front of it (a message box, the label form). A scanner's burst is taken out of the
// key stream and reported as one read; keys that turn out to be typing reach their widget as
// they were typed, a moment later.
class WedgeFilter : public QObject
{
    Q_OBJECT
public:
    enum class EndKey { Enter, Tab };

    WedgeFilter(QWidget* screen, WedgeBurst::Rules rules, EndKey endKey, QObject* parent = nullptr);
    ~WedgeFilter() override;

signals:
    // What the scanner sent, without its end key; emitted once the key's own handling is over.
    void scanned(const QString& read);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };

    bool concerns(QObject* watched) const;
    bool isEndKey(const QKeyEvent* key) const;
    WedgeBurst::Step stepOf(const QKeyEvent* key);
    void keep(QObject* receiver, const QKeyEvent* key);
    // Delivers the kept keys to their widgets as typed.
    void release();

    QPointer<QWidget> m_screen;
    WedgeBurst m_burst;
    EndKey m_endKey;
    QTimer m_quiet;
    QElapsedTimer m_clock;
    std::vector<Kept> m_kept;
    bool m_releasing = false;
};
