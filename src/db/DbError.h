#pragma once

#include <QString>
#include <stdexcept>

// A run-time error of the database layer (connection failure, a field read with no current row).
// Screens catch it in their handlers and show its text; a refused statement is not an error but
// a false result of OpenQuery/Execute.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};
