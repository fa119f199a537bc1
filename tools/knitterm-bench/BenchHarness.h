#pragma once

#include <QString>
#include <QTextStream>
#include <functional>
#include <vector>

// Times each action through the program and its floor (the same statements alone through the
// SQLite C API), one after the other in every round so both see the same machine, and prints
// medians, 95th percentiles and their ratio.
struct BenchAction
{
    QString name;
    std::function<void()> setup;   // before every program run, not timed
    std::function<void()> program; // timed: the program's own code path
    std::function<void()> between; // after every program run, not timed (undo what it wrote); may be empty
    std::function<void()> floor;   // timed: the statements alone; may be empty
    std::function<void()> after;   // after every floor run, not timed; may be empty
    std::function<void()> finish;  // after the last run; may be empty
    int iterations = 100;
    int warmups = 5;
};

// Two measurements side by side, alternated run by run: now and as the program did it before, or
// the same thing on two sets of data.
struct BenchComparison
{
    QString name;
    std::function<void()> first;
    std::function<void()> second;
    int iterations = 100;
    int warmups = 3;
};

struct BenchResult
{
    QString name;
    std::vector<double> programMs;
    std::vector<double> programCpuMs;
    std::vector<double> handlerMs; // touch to handler done (the rest is painting), when marked
    std::vector<double> floorMs;
    std::vector<double> floorCpuMs;
};

// Percentile by nearest rank (p in 0..100) of unsorted values; 0 for none.
double percentile(std::vector<double> values, double p);

class BenchHarness
{
public:
    // An action fails by throwing; the harness stops and reports it.
    void add(BenchAction action) { m_actions.push_back(std::move(action)); }
    void add(BenchComparison comparison) { m_comparisons.push_back(std::move(comparison)); }
    void run(QTextStream& progress);
    // Only the actions and comparisons whose name holds this text run (empty: all).
    void setFilter(const QString& text) { m_filter = text; }
    // A result measured elsewhere (a child process), shown in the same table.
    void addResult(BenchResult result) { m_results.push_back(std::move(result)); }

    // Called by a program run when the touch's handler has returned and only painting is left.
    static void markHandled();
    // Called by a program run whose timed part ends before its handler returns (the roll save:
    // the label is written, the form's deliberate wait after it is not timed).
    static void markEnd();

    void printTable(QTextStream& out) const;
    void printComparisons(QTextStream& out) const;
    const std::vector<BenchResult>& results() const { return m_results; }

private:
    std::vector<BenchAction> m_actions;
    std::vector<BenchResult> m_results;
    std::vector<BenchComparison> m_comparisons;
    std::vector<BenchResult> m_compared; // programMs: first, floorMs: second
    QString m_filter;
};

// Milliseconds of wall time and of this thread's CPU time.
double wallNowMs();
double cpuNowMs();
