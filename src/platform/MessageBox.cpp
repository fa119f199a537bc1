/*
 * Sends each operator message down one of three paths, chosen by process-wide state: a JSON log
 * file, a test queue, or a real modal QMessageBox. The state is a function-local static, so
 * setTestMode, setLogFile, setNextAnswer and the record accessors all share it, and a test sets it
 * before the code under test shows anything.
 */
#include "MessageBox.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QQueue>

namespace {
// Answers are taken from the front of the queue; records grow until clear or takeRecords; an empty
// logFile turns logging off.
struct TestState
{
    bool enabled = false;
    QQueue<MessageBox::Answer> answers;
    QList<MessageBox::Record> records;
    QString logFile;
};

TestState& state()
{
    static TestState s;
    return s;
}

// Writes one compact JSON object per line, with icon and buttons as enum numbers, so Critical is
// written as 3; if the file cannot be opened the message is dropped and the caller still gets its
// default answer.
void logToFile(const QString& path, const MessageBox::Record& r)
{
    QFile f(path);
    if (!f.open(QIODevice::Append | QIODevice::Text)) {
        return;
    }
    QJsonObject o{{"text", r.text}, {"title", r.title}, {"icon", int(r.icon)}, {"buttons", int(r.buttons)}};
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
}
} // namespace

MessageBox::Answer MessageBox::show(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                    QWidget* parent)
{
    auto& s = state();
    // The log file applies only outside test mode; with both set, test mode wins and nothing is
    // written.
    if (!s.enabled && !s.logFile.isEmpty()) {
        logToFile(s.logFile, {text, title, icon, buttons});
        return buttons == YesNo ? Yes : AnswerOk;
    }
    if (s.enabled) {
        s.records.append({text, title, icon, buttons});
        if (!s.answers.isEmpty()) {
            return s.answers.dequeue();
        }
        return buttons == YesNo ? Yes : AnswerOk;
    }

    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(title);
    switch (icon) {
    case NoIcon:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (buttons == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // No is the default button, so pressing Enter dismisses a question without agreeing.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Yes : No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return AnswerOk;
}

QString MessageBox::defaultTitle()
{
    return QStringLiteral("knitterm");
}

void MessageBox::setTestMode(bool on)
{
    state().enabled = on;
}

bool MessageBox::testMode()
{
    return state().enabled;
}

void MessageBox::setLogFile(const QString& path)
{
    state().logFile = path;
}

void MessageBox::setNextAnswer(Answer answer)
{
    state().answers.enqueue(answer);
}

QList<MessageBox::Record> MessageBox::records()
{
    return state().records;
}

QList<MessageBox::Record> MessageBox::takeRecords()
{
    auto r = state().records;
    state().records.clear();
    return r;
}

void MessageBox::clear()
{
    state().records.clear();
    state().answers.clear();
}
