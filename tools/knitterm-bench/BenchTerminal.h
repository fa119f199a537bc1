#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class DbConnection;
class DbConnector;
class FRMFAC;
class LabelComponent;
class QWidget;
class RequirementLogLauncher;
struct sqlite3;

// The real main screen on the real embedded engine over a database file, shown offscreen, with
// the server clock standing where the benchmark wants it. Messages are recorded instead of shown;
// an action that raises one has not done what it was timed for, and waitPainted reports it.
// Labels are written as PDF files into a folder of its own; the timed part of a save ends when
// the label's file is written (BenchHarness::markEnd), and the label form's wait after it is cut
// to its shortest.
class TerminalProgram;

class BenchTerminal
{
public:
    BenchTerminal(const QString& databaseFile, const QDateTime& serverNow);
    ~BenchTerminal();

    FRMFAC& frm() const { return *m_frm; }
    // The program's connection handle, for swapping a routine in and out.
    sqlite3* handle() const;
    std::shared_ptr<DbConnection> connection() const;
    // The requirement log, opened as a touch on the job date opens it.
    RequirementLogLauncher& requirementLog() const { return *m_requirementLog; }
    // The label files written so far.
    int labelsWritten() const;

    // Handles events until target has painted (or throws after two seconds), then lets the rest
    // of the pending events run. Throws when the program raised a message meanwhile.
    void waitPainted(QWidget* target);
    // The same, leaving the messages raised meanwhile for the caller to look at.
    static void waitPaintedOnly(QWidget* target);
    // Runs pending events, paints included.
    static void settle();
    void failOnMessages(const QString& during) const;
    // Messages raised so far, answered and forgotten.
    static int discardMessages();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DbConnector> m_connector;
    std::unique_ptr<LabelComponent> m_label;
    std::unique_ptr<TerminalProgram> m_program;
    std::unique_ptr<FRMFAC> m_frm;
    RequirementLogLauncher* m_requirementLog = nullptr;
};
