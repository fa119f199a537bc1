/*
 * Runs the registered actions and comparisons, timing them with a monotonic wall clock and the
 * calling thread's CPU clock. It prints Markdown tables of nearest-rank medians and 95th
 * percentiles. Each action round goes setup, timed program, between, timed floor, after, and the
 * first warmups rounds are dropped. markHandled and markEnd write file-scope timestamps that run
 * resets before every program run, so a mark only counts in the run that set it. Comparisons run
 * after all actions, with first and second timed back to back each round.
 */
#include "BenchHarness.h"

#include <algorithm>
#include <cmath>
#include <ctime>

double wallNowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds are joined into one millisecond value, e.g. 2 s and 500000 ns give
    // 2000.5.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double cpuNowMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Counts only the calling thread's CPU time, so work on other threads is not included.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 20 values, p = 95 gives rank 19 and index 18, and p = 50 gives rank 10
    // and index 9. The clamp maps p = 0 to the smallest value.
    const double rank = std::ceil(p / 100.0 * double(values.size()));
    const size_t index = size_t(std::clamp(rank, 1.0, double(values.size()))) - 1;
    return values[index];
}

namespace {
// A value of -1 means "not marked in this run".
double g_handledAt = -1;
double g_endAt = -1;
double g_endCpuAt = -1;
} // namespace

void BenchHarness::markHandled()
{
    g_handledAt = wallNowMs();
}

void BenchHarness::markEnd()
{
    g_endAt = wallNowMs();
    g_endCpuAt = cpuNowMs();
}

void BenchHarness::run(QTextStream& progress)
{
    for (const BenchAction& a : m_actions) {
        // An empty filter is contained in every name, so every action runs.
        if (!a.name.contains(m_filter))
            continue;
        progress << "  " << a.name << " ..." << Qt::endl;
        BenchResult r;
        r.name = a.name;
        for (int i = 0; i < a.warmups + a.iterations; ++i) {
            if (a.setup)
                a.setup();
            // Cleared before each run, so a mark left from an earlier run or setup is never used.
            g_handledAt = g_endAt = g_endCpuAt = -1;
            const double cpu0 = cpuNowMs();
            const double t0 = wallNowMs();
            a.program();
            // When markEnd was called, the timed part ends at the mark, not when program returns.
            const double t1 = g_endAt >= 0 ? g_endAt : wallNowMs();
            const double cpu1 = g_endCpuAt >= 0 ? g_endCpuAt : cpuNowMs();
            if (a.between)
                a.between();
            double floorMs = 0;
            double floorCpuMs = 0;
            if (a.floor) {
                const double fc0 = cpuNowMs();
                const double f0 = wallNowMs();
                a.floor();
                floorMs = wallNowMs() - f0;
                floorCpuMs = cpuNowMs() - fc0;
            }
            if (a.after)
                a.after();
            if (i < a.warmups)
                continue;
            r.programMs.push_back(t1 - t0);
            r.programCpuMs.push_back(cpu1 - cpu0);
            // Handler times are kept only for runs that called markHandled, so this column can
            // have fewer entries than runs.
            if (g_handledAt >= 0)
                r.handlerMs.push_back(g_handledAt - t0);
            if (a.floor) {
                r.floorMs.push_back(floorMs);
                r.floorCpuMs.push_back(floorCpuMs);
            }
        }
        // Runs once after warmups and timed runs. It is skipped when a run throws.
        if (a.finish)
            a.finish();
        m_results.push_back(std::move(r));
    }
    for (const BenchComparison& c : m_comparisons) {
        if (!c.name.contains(m_filter))
            continue;
        progress << "  " << c.name << " ..." << Qt::endl;
        BenchResult r;
        r.name = c.name;
        for (int i = 0; i < c.warmups + c.iterations; ++i) {
            // first always runs before second in each round. Both sit in one loop so they see the
            // same machine state.
            const double t0 = wallNowMs();
            c.first();
            const double t1 = wallNowMs();
            c.second();
            const double t2 = wallNowMs();
            if (i < c.warmups)
                continue;
            r.programMs.push_back(t1 - t0);
            r.floorMs.push_back(t2 - t1);
        }
        m_compared.push_back(std::move(r));
    }
}

namespace {

QString ms(double v)
{
    // Fewer decimals for larger values, e.g. 123.4 prints "123", 12.34 prints "12.3" and 1.5
    // prints "1.500".
    return v >= 100  ? QString::number(v, 'f', 0)
           : v >= 10 ? QString::number(v, 'f', 1)
                     : QString::number(v, 'f', 3);
}

} // namespace

void BenchHarness::printTable(QTextStream& out) const
{
    out << "| action | runs | program median ms | program p95 ms | of it handler median ms | program CPU "
           "median ms | floor median ms | floor p95 ms | floor CPU median ms | ratio (median) | ratio (p95) "
           "| "
           "ratio (CPU) |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const BenchResult& r : m_results) {
        const double pm = percentile(r.programMs, 50);
        const double pp = percentile(r.programMs, 95);
        out << "| " << r.name << " | " << r.programMs.size() << " | " << ms(pm) << " | " << ms(pp) << " | "
            << (r.handlerMs.empty() ? QStringLiteral("-") : ms(percentile(r.handlerMs, 50))) << " | "
            << (r.programCpuMs.empty() ? QStringLiteral("-") : ms(percentile(r.programCpuMs, 50))) << " | ";
        // Actions without a floor fill the six floor and ratio columns with dashes.
        if (r.floorMs.empty()) {
            out << "- | - | - | - | - | - |\n";
            continue;
        }
        const double fm = percentile(r.floorMs, 50);
        const double fp = percentile(r.floorMs, 95);
        const double pc = percentile(r.programCpuMs, 50);
        const double fc = percentile(r.floorCpuMs, 50);
        // Program over floor, e.g. 6 ms against 2 ms prints "3.00x". A zero floor prints a dash.
        const auto ratio = [](double a, double b) {
            return b > 0 ? QString::number(a / b, 'f', 2) + "x" : "-";
        };
        out << ms(fm) << " | " << ms(fp) << " | " << (r.floorCpuMs.empty() ? QStringLiteral("-") : ms(fc))
            << " | " << ratio(pm, fm) << " | " << ratio(pp, fp) << " | "
            << (r.floorCpuMs.empty() ? QStringLiteral("-") : ratio(pc, fc)) << " |\n";
    }
}

void BenchHarness::printComparisons(QTextStream& out) const
{
    out << "| measurement: first vs second | runs | first median ms | first p95 ms | second median ms | "
           "second p95 ms | second / first (median) |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const BenchResult& r : m_compared) {
        const double nm = percentile(r.programMs, 50);
        const double bm = percentile(r.floorMs, 50);
        // Second over first at one decimal, or 0 when the first median is 0.
        out << "| " << r.name << " | " << r.programMs.size() << " | " << ms(nm) << " | "
            << ms(percentile(r.programMs, 95)) << " | " << ms(bm) << " | " << ms(percentile(r.floorMs, 95))
            << " | " << QString::number(nm > 0 ? bm / nm : 0, 'f', 1) << "x |\n";
    }
}
