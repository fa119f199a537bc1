#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every operator message of the program goes through here, so tests can answer them.
// In test mode nothing is shown: each call is recorded and answered from a queue.
class MessageBox
{
public:
    enum Icon { NoIcon, Information, Exclamation, Critical, Question };
    enum Buttons { Ok, YesNo };
    enum Answer { AnswerOk, Yes, No };

    struct Record
    {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    static Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons = Ok,
                       QWidget* parent = nullptr);

    // The program's default title (used where a message names no title of its own).
    static QString defaultTitle();

    // Test seam: record instead of showing. Answers are taken in order; when none is queued a
    // Yes/No question is answered Yes and any other message Ok.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(Answer answer);
    // Test seam for whole-program tests, which run a test build of the program: messages are
    // appended to the file as JSON lines and answered like in test mode.
    static void setLogFile(const QString& path);
    static QList<Record> records();
    static QList<Record> takeRecords();
    static void clear();
};
