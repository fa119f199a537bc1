#pragma once

#include <QObject>
#include <QString>

class OperatorDialog;

// How far the program has come towards its end. The terminal and the main window read the same
// stage, so a failure one of them meets is no return for the other.
class ProgramEnd : public QObject
{
    Q_OBJECT

public:
    // Each stage includes the ones before it.
    enum class Stage { Running, Ending, Exited, Quit };

    explicit ProgramEnd(OperatorDialog& dialog, QObject* parent = nullptr);

    Stage stage() const { return m_stage; }
    bool ending() const { return m_stage != Stage::Running; }
    // Moves on to a later stage; false when the program is there already or beyond.
    bool reach(Stage stage);
    // A failure the program cannot go on after: told once, then the end is asked for (status 1).
    void fail(const QString& message);

signals:
    void endRequested(int exitStatus);

private:
    OperatorDialog& m_dialog;
    Stage m_stage = Stage::Running;
};
