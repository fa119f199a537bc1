// The requirement log's query: the day's requirement lines into the grid with three total levels.
#include "BenchActions.h"

#include "BenchHarness.h"
#include "BenchSteps.h"
#include "BenchTerminal.h"
#include "RawDatabase.h"

#include "screens/main_screen/FRMFAC.h"
#include "screens/requirement_log/CommandButton.h"
#include "screens/requirement_log/DateField.h"
#include "screens/requirement_log/FJFQ0107.h"
#include "screens/requirement_log/RequirementFilterBar.h"
#include "screens/requirement_log/RequirementGrid.h"
#include "screens/requirement_log/RequirementLogLauncher.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace BenchSteps;

namespace {

// The log opened by a touch on the job date, on the date the year ends.
FJFQ0107& openLog(BenchTerminal& t, const QDate& date)
{
    // Starting from the home screen ensures the date label is on screen to touch.
    idleReturn(t);
    touch(t.frm().findChild<QWidget*>(QStringLiteral("LBLDATE1")));
    BenchTerminal::settle();
    // A null window means the touch did not open the log, and this throws.
    FJFQ0107* log = t.requirementLog().window();
    if (!log)
        throw std::runtime_error("the requirement log did not open");
    // The date goes into the filter as four-digit year, month and day separated by slashes.
    log->filterBar()->NOWDate()->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    t.failOnMessages(QStringLiteral("opening the requirement log"));
    return *log;
}

} // namespace

void addRequirementQuery(BenchContext& ctx)
{
    BenchTerminal& t = *ctx.terminal;
    RawDatabase& raw = *ctx.raw;
    const QDate date = ctx.serverNow.date();
    // Opened once at registration to get the statement and counts, then closed again before the
    // runs.
    FJFQ0107& log = openLog(t, date);
    const std::optional<QString> tsql =
        RequirementStatements::requirementQuery(log.filterBar()->queryFilter());
    if (!tsql)
        throw std::runtime_error("the requirement log's filter makes no query");
    const QByteArray statement = sqliteText(*tsql);
    const int lines = raw.run(statement);
    // One untimed query fills the grid, so the name can show its row count, totals included.
    log.Data_Query();
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("the requirement query"));
    const int gridRows = log.findChild<RequirementGrid*>(QStringLiteral("SS"))->rowCount();
    log.Data_Exit();
    BenchTerminal::settle();

    // Open only while its own runs go, so no other action shares the screen with it.
    auto window = std::make_shared<QPointer<FJFQ0107>>();
    BenchAction a;
    a.name =
        QStringLiteral("requirement query (%1 lines, %2 grid rows with totals)").arg(lines).arg(gridRows);
    // A long action: fewer runs keep the whole benchmark within minutes.
    a.iterations = std::max(10, ctx.iterations / 5);
    a.warmups = 2;
    a.setup = [&t, window, date] {
        if (!*window)
            *window = &openLog(t, date);
    };
    a.program = [&t, window] {
        touch((*window)->BTNQUERY());
        BenchHarness::markHandled();
        t.waitPainted((*window)->findChild<RequirementGrid*>(QStringLiteral("SS"))->viewport());
    };
    a.floor = [&raw, statement] { raw.run(statement); };
    // Closes the window left open across the runs, if it still exists.
    a.finish = [window] {
        if (*window)
            (*window)->Data_Exit();
        BenchTerminal::settle();
    };
    ctx.harness->add(std::move(a));
}

void queryRequirements(BenchTerminal& t, const QDate& date)
{
    FJFQ0107& log = openLog(t, date);
    // Unlike the timed action, this waits only for events to settle, not for the grid to paint.
    touch(log.BTNQUERY());
    BenchTerminal::settle();
    t.failOnMessages(QStringLiteral("the requirement query"));
    log.Data_Exit();
    BenchTerminal::settle();
}

void addRequirementDatabasePart(BenchContext& ctx)
{
    FJFQ0107& log = openLog(*ctx.terminal, ctx.serverNow.date());
    const std::optional<QString> tsql =
        RequirementStatements::requirementQuery(log.filterBar()->queryFilter());
    log.Data_Exit();
    BenchTerminal::settle();
    const int iterations = ctx.iterations;
    // addSessionStatements reads the run count at registration, so the count is lowered just for
    // this call and restored after.
    ctx.iterations = std::max(10, iterations / 5);
    addSessionStatements(ctx, QStringLiteral("database part of the requirement query (DbSession)"), {*tsql});
    ctx.iterations = iterations;
}
