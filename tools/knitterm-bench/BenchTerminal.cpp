/*
 * Stands up the real terminal program for the benchmark. It opens the database file through the
 * program's own connector on the sqlite engine, pins the server clock to the requested time, and
 * builds the program and its main screen. Labels go through a PDF printer into a temporary folder,
 * and the printer marks the end of a timed save. The screen's timer is stopped so that the
 * benchmark drives each tick itself. The static helpers pump events, wait for a widget to paint
 * and check the messages that test mode records instead of showing; an action calls them after its
 * touches.
 */
#include "BenchTerminal.h"

#include "app/TerminalProgram.h"

#include "BenchHarness.h"

#include "config/DeploymentSettings.h"
#include "db/DbConnection.h"
#include "db/DbConnector.h"
#include "db/embedded/ServerClock.h"
#include "platform/MessageBox.h"
#include "screens/label/LabelPrinter.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/requirement_log/RequirementLogLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace {

// The program's own PDF label printer; the timed part of a save ends when its file is written.
class TimedLabel : public LabelComponent
{
public:
    explicit TimedLabel(const QString& folder) : m_printer(LabelPrinterOptions{QStringLiteral("pdf"), folder})
    {
    }
    void setItems(const LabelItems& items) override { m_printer.setItems(items); }
    void print() override { m_printer.print(); }
    // The printer finishes writing the file before markEnd is called, so the timed span of a save
    // includes writing the label file.
    void finish() override
    {
        m_printer.finish();
        BenchHarness::markEnd();
    }

private:
    LabelPrinter m_printer;
};

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the paint reach the widget; the filter only counts paints and never
    // changes what is drawn.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

BenchTerminal::BenchTerminal(const QString& databaseFile, const QDateTime& serverNow)
{
    // In test mode messages are recorded; clearing drops any left over from an earlier terminal,
    // so start-up is checked against its own messages only.
    MessageBox::setTestMode(true);
    MessageBox::clear();
    const QFileInfo file(databaseFile);
    DbEngineOptions options;
    options.engine = QStringLiteral("sqlite");
    options.transport = QStringLiteral("qsqlite");
    options.baseDir = file.absolutePath();
    m_connector = std::make_unique<DbConnector>(options);
    m_connector->SetDatabase(file.fileName());
    m_connector->Connect();
    QSqlDatabase db = m_connector->Connection()->database();
    // If the clock cannot be pinned, job dates and shifts would follow real time, so construction
    // stops here.
    if (!ServerClock::pin(db, serverNow))
        throw std::runtime_error("cannot pin the server clock");

    DeploymentSettings settings;
    settings.fullScreen = false;
    settings.localAddress = QStringLiteral("10.20.30.165");
    settings.scaleDevice = m_dir.filePath(QStringLiteral("no-scale"));
    QDir(m_dir.path()).mkpath(QStringLiteral("labels"));
    m_label = std::make_unique<TimedLabel>(m_dir.filePath(QStringLiteral("labels")));
    m_program = std::make_unique<TerminalProgram>(m_connector->Connection(), settings, m_label.get());
    m_frm = m_program->makeScreen();
    // The form waits three seconds after a label on purpose; each look at this clock is that wait on.
    m_frm->setLabelWaitClock([t = qint64(0)]() mutable { return t += 3000; });
    m_requirementLog =
        new RequirementLogLauncher(RequirementLog::opener(m_connector->Connection()), m_frm.get());
    m_frm->setRequirementLogOpener([this] { m_requirementLog->open(); });
    // Ticks are driven by the benchmark, so a tick never lands inside a timed action.
    m_frm->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    m_frm->setQuitHandler([](int) {});
    m_frm->show();
    m_frm->activateWindow();
    settle();
    m_frm->Timer1_Timer(); // the first tick after activation shows the job date and shift
    settle();
    failOnMessages(QStringLiteral("start-up"));
}

BenchTerminal::~BenchTerminal()
{
    // The screen is destroyed before the label component it prints through, and recorded messages
    // are cleared so a later terminal starts with none.
    m_frm.reset();
    m_label.reset();
    MessageBox::clear();
}

sqlite3* BenchTerminal::handle() const
{
    const QVariant h = m_connector->Connection()->database().driver()->handle();
    // For the sqlite driver the handle QVariant holds a sqlite3 pointer; it is read through
    // constData without checking the type name.
    return *static_cast<sqlite3* const*>(h.constData());
}

std::shared_ptr<DbConnection> BenchTerminal::connection() const
{
    return m_connector->Connection();
}

int BenchTerminal::labelsWritten() const
{
    // Each save writes one file, so a save is confirmed by this count rising by one.
    return int(QDir(m_dir.filePath(QStringLiteral("labels"))).entryList(QDir::Files).size());
}

void BenchTerminal::settle()
{
    // Three passes let events posted while handling the first pass, such as a deferred paint, run
    // too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BenchTerminal::waitPainted(QWidget* target)
{
    waitPaintedOnly(target);
    failOnMessages(target->objectName());
}

void BenchTerminal::waitPaintedOnly(QWidget* target)
{
    PaintCounter counter;
    target->installEventFilter(&counter);
    QElapsedTimer limit;
    limit.start();
    // Events are pumped until the first paint or until 2000 ms have passed, whichever comes first.
    while (counter.paints == 0 && limit.elapsed() < 2000)
        QCoreApplication::processEvents();
    // The filter is removed before any throw, because the counter lives on the stack and must not
    // stay installed on the widget.
    target->removeEventFilter(&counter);
    if (counter.paints == 0)
        throw std::runtime_error(
            ("no paint of " + target->objectName() + " within two seconds").toStdString());
}

void BenchTerminal::failOnMessages(const QString& during) const
{
    const QList<MessageBox::Record> records = MessageBox::takeRecords();
    // Taking the records empties them, so every pending message is consumed, but only the first
    // one's text goes into the error.
    if (!records.isEmpty())
        throw std::runtime_error(
            QStringLiteral("message during %1: %2").arg(during, records.first().text).toStdString());
}

int BenchTerminal::discardMessages()
{
    return int(MessageBox::takeRecords().size());
}
