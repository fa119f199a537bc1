#pragma once

#include "db/embedded/EmbeddedDatabase.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <sqlite3.h>

// A fresh embedded database file on Qt's SQLite driver with the routines registered, as the
// embedded engine opens it. Each instance has its own connection name and file.
class EmbeddedTestDb
{
public:
    explicit EmbeddedTestDb(bool withSchema = true)
        : m_name(QStringLiteral("embedded-test-%1").arg(++counter()))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("knitterm.db")));
        m_ok = m_dir.isValid() && m_db.open() && registerOn(m_db, &m_error);
        if (m_ok && withSchema)
            m_ok = EmbeddedDatabase::createSchema(m_db, &m_error);
    }
    ~EmbeddedTestDb()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    EmbeddedTestDb(const EmbeddedTestDb&) = delete;
    EmbeddedTestDb& operator=(const EmbeddedTestDb&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QSqlDatabase& db() { return m_db; }
    QString path() const { return m_db.databaseName(); }

    static bool registerOn(QSqlDatabase& db, QString* error)
    {
        const QVariant h = db.driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") != 0) {
            *error = QStringLiteral("not a SQLite handle");
            return false;
        }
        return EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(h.data()), error);
    }

    // Runs a statement and fails the test with the driver's text when it is refused.
    QSqlQuery exec(const QString& sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            qWarning("refused: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
        return q;
    }
    bool run(const QString& sql)
    {
        QSqlQuery q(m_db);
        if (q.exec(sql))
            return true;
        qWarning("refused: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
        return false;
    }
    // First column of the first row (an invalid QVariant when there is no row).
    QVariant value(const QString& sql)
    {
        QSqlQuery q = exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    // All rows, each as its columns' texts joined by "|".
    QStringList rows(const QString& sql)
    {
        QSqlQuery q = exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    // The body of a stored procedure with the literal arguments put where its parameters go, the
    // way the engine's EXEC runs it; empty when the procedure is missing or the count differs.
    QString procedureSql(const QString& name, const QStringList& literals)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT PARAMS, BODY FROM KT_PROCEDURE WHERE NAME = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return {};
        QStringList params;
        for (const QString& p : q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            params << p.trimmed();
        if (params.size() != literals.size())
            return {};
        const QString body = q.value(1).toString();
        // One pass over the body, so an argument's own text is never substituted again.
        static const QRegularExpression paramName(QStringLiteral("@[A-Za-z0-9_]+"));
        QString out;
        qsizetype last = 0;
        for (auto it = paramName.globalMatch(body); it.hasNext();) {
            const auto m = it.next();
            const qsizetype found = params.indexOf(m.captured(0));
            if (found < 0)
                return {};
            out += body.mid(last, m.capturedStart() - last) + literals[found];
            last = m.capturedEnd();
        }
        return out + body.mid(last);
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }

    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_db;
    bool m_ok = false;
    QString m_error;
};
