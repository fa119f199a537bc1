#pragma once

#include <QObject>
#include <QString>
#include <functional>

class DialogWatch;
class Terminal;

// A code read by a scanner, routed to the terminal's own actions as the touches would make them:
// a machine's code on the home panel or the board chooses its department and machine, a lot or a
// worker code on the roll entry chooses that lot or worker, a roll number on the production list
// chooses that roll. A code that is not taken changes nothing and is told once.
class ScanDesk : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Taken,
        // Told to the operator; nothing changed.
        Refused,
        // A message, a save or another window is in front: dropped without a word.
        Ignored
    };

    ScanDesk(Terminal& terminal, DialogWatch& dialog, QObject* parent = nullptr);

    // The texts the scanner is set to send around each code.
    void setFraming(const QString& prefix, const QString& suffix);
    // Whether a window of the screen is in front of the terminal (a modal form).
    void setBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }

    // read: what the scanner sent, without its end key or line end.
    Outcome scan(const QString& read);

private:
    bool busy() const;
    Outcome chooseMachine(const QString& code);
    Outcome chooseLotOrWorker(const QString& code);
    Outcome chooseListedRoll(const QString& code);
    Outcome refuse(const QString& text);

    Terminal& m_t;
    DialogWatch& m_dialog;
    QString m_prefix;
    QString m_suffix;
    std::function<bool()> m_busy;
    // What the scan being handled read, as messages quote it.
    QString m_shown;
};
