#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DbSession;

// A query's whole result as text, or why there is none.
struct QueryRows
{
    enum class Status { Read, Refused, Failed };
    Status status = Status::Read;
    // Refused: the driver's text; Failed: why a value could not be read.
    QString error;
    // Each row's first `columns` values as FieldText gives them, in the order read.
    QVector<QStringList> rows;
};

// Runs the query on the session and reads every row; the result is closed afterwards.
QueryRows queryRows(DbSession& session, const QString& sql, int columns);

// A loader's result from a read that was refused or failed: its status and error set, true. False
// when the rows were read.
template <typename Result> bool takeFailure(const QueryRows& read, Result& result)
{
    if (read.status == QueryRows::Status::Read) {
        return false;
    }
    result.status =
        read.status == QueryRows::Status::Refused ? Result::Status::Refused : Result::Status::Failed;
    result.error = read.error;
    return true;
}
