#pragma once

#include <QString>
#include <QVector>

class DbSession;

// The workers of a team as touch cells: column pairs of a hidden code and a shown name, ten
// workers to a pair, four pairs to a page, two pages at most.
namespace WorkerList {

constexpr int kRows = 10;
constexpr int kColumns = 16;
constexpr int kPerPage = 40;
constexpr int kMaxWorkers = 80;
// First column of page 2.
constexpr int kSecondPageColumn = 9;
// Grid width units of the name columns; the last one is wider.
constexpr double kNameWidth = 18;
constexpr double kLastNameWidth = 22;

// sbLoadWorkers: the active workers of a team by name.
QString statement(const QString& teamCode);

struct Worker
{
    QString code;    // as read, untrimmed
    QString display; // name + "\r\n" + "(" + code + ")", both trimmed
};

// "name\r\n(code)" from the values as read.
QString displayText(const QString& name, const QString& code);

struct Cell
{
    int column = 0;
    int row = 0;
};
// Code cell of the i-th worker (0-based); the name is in the next column.
Cell codeCell(int index);

struct Listing
{
    // At most kMaxWorkers, in the order read.
    QVector<Worker> workers;
    // Rows the query returned (may exceed what is placed).
    int recordCount = 0;
    // More than kMaxWorkers were returned: the too-many message shows first.
    bool tooMany = false;
    // The current worker's name cell; (0, 0) when not listed.
    Cell active;
    // More than one page: the page buttons show.
    bool paged = false;
    // Page shown first: 2 when the current worker is on page 2.
    int firstPage = 1;

    // Code and display text of the cell's pair; empty outside the placed workers.
    QString codeAt(int column, int row) const;
    QString textAt(int column, int row) const;
};

// currentWorker: LBLWORKER's text (trimmed here), compared with each display text.
Listing place(const QVector<Worker>& workers, int recordCount, const QString& currentWorker);

struct Result
{
    enum class Status { Listed, Refused, Failed };
    Status status = Status::Listed;
    Listing listing;
    QString error;
};

Result load(DbSession& session, const QString& teamCode, const QString& currentWorker);

} // namespace WorkerList
