#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class DbConnector;
class FRMFAC;
class QWidget;
struct sqlite3;

// The real main screen on the real embedded engine over a database file, shown offscreen, with
// the server clock standing where the benchmark wants it. Messages are recorded instead of shown;
// an action that raises one has not done what it was timed for, and waitPainted reports it.
class BenchTerminal
{
public:
    BenchTerminal(const QString& databaseFile, const QDateTime& serverNow);
    ~BenchTerminal();

    FRMFAC& frm() const { return *m_frm; }
    // The program's connection handle, for swapping a routine in and out.
    sqlite3* handle() const;

    // Handles events until target has painted (or throws after two seconds), then lets the rest
    // of the pending events run. Throws when the program raised a message meanwhile.
    void waitPainted(QWidget* target);
    // Runs pending events, paints included.
    static void settle();
    void failOnMessages(const QString& during) const;
    // Messages raised so far, answered and forgotten.
    static int discardMessages();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DbConnector> m_connector;
    std::unique_ptr<FRMFAC> m_frm;
};
