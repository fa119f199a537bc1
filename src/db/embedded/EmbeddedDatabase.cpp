/*
 * Sets up an embedded SQLite database from schema scripts built into the program. It runs the
 * table and trigger scripts one statement at a time, then stores each procedure file as a row of
 * KT_PROCEDURE, all inside one transaction when one can be opened. It also registers SQL routines
 * on a raw SQLite handle and finds the file of the extension module.
 */
#include "EmbeddedDatabase.h"

#include "sqlext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

// Resources of a static library must be initialised by name, outside any namespace.
static void initSchemaResource()
{
    // Must run before the ":/knitterm/schema" paths can be read; createSchema calls it on each
    // use.
    Q_INIT_RESOURCE(embedded_schema);
}

namespace {

// Tables come before triggers, which refer to them.
const char* const kScriptFiles[] = {":/knitterm/schema/tables.sql", ":/knitterm/schema/triggers.sql"};
const char* const kProcedureDir = ":/knitterm/schema/procedures";

bool readResource(const QString& path, QString* text, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return true;
}

// Qt runs one statement per exec: cut the script at each semicolon that ends a complete statement
// (a trigger body's inner semicolons do not).
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    for (const QChar ch : script) {
        current += ch;
        if (ch == QLatin1Char(';') && sqlite3_complete(current.toUtf8().constData())) {
            out << current.trimmed();
            current.clear();
        }
    }
    return out;
}

// A procedure file: "-- PARAMS: @A, @B" and comment lines, then one SELECT. Comments are dropped so
// the stored body is plain SQL whatever the caller does with line ends.
bool parseProcedure(const QString& text, QString* params, QString* body)
{
    QStringList bodyLines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("-- PARAMS:")))
            *params = t.mid(10).trimmed();
        else if (!t.startsWith(QLatin1String("--")))
            bodyLines << line.trimmed();
    }
    *body = bodyLines.join(QLatin1Char('\n')).trimmed();
    // A trailing semicolon is removed so the body stays a single statement; an empty body fails
    // the parse.
    while (body->endsWith(QLatin1Char(';')))
        body->chop(1);
    return !body->isEmpty();
}

// For error messages: the first line that is neither blank nor a comment, or the first 60
// characters when there is none.
QString firstLine(const QString& statement)
{
    for (const QString& line : statement.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--")))
            return t;
    }
    return statement.left(60);
}

bool runSchema(QSqlDatabase& db, QString* error)
{
    for (const char* file : kScriptFiles) {
        QString script;
        if (!readResource(QString::fromLatin1(file), &script, error))
            return false;
        // Stops at the first failing statement and names the script file and that statement's
        // first line.
        for (const QString& statement : splitStatements(script)) {
            QSqlQuery q(db);
            if (!q.exec(statement)) {
                if (error)
                    *error = QStringLiteral("%1: %2: %3")
                                 .arg(QFileInfo(QString::fromLatin1(file)).fileName(), firstLine(statement),
                                      q.lastError().text());
                return false;
            }
        }
    }

    const QDir dir(QString::fromLatin1(kProcedureDir));
    // Sorted by name, so the procedures are stored in a fixed order.
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // A schema without procedures counts as a failure.
    if (files.isEmpty()) {
        if (error)
            *error = QStringLiteral("no procedure bodies in %1").arg(QString::fromLatin1(kProcedureDir));
        return false;
    }
    for (const QString& file : files) {
        QString text, params, body;
        if (!readResource(dir.filePath(file), &text, error))
            return false;
        if (!parseProcedure(text, &params, &body)) {
            if (error)
                *error = QStringLiteral("%1: no procedure body").arg(file);
            return false;
        }
        QSqlQuery q(db);
        bool ok = q.prepare(
            QStringLiteral("INSERT OR REPLACE INTO KT_PROCEDURE (NAME, PARAMS, BODY) VALUES (?, ?, ?)"));
        if (ok) {
            // The procedure's name is the file name without its suffix.
            q.addBindValue(QFileInfo(file).completeBaseName());
            q.addBindValue(params);
            q.addBindValue(body);
            ok = q.exec();
        }
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file, q.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

namespace EmbeddedDatabase {

bool registerFunctions(sqlite3* handle, QString* error)
{
    if (!handle) {
        if (error)
            *error = QStringLiteral("no SQLite connection to register the database routines on");
        return false;
    }
    char* text = nullptr;
    // Error text from the registration, when it gives one, is copied and then released with
    // sqlite3_free; without text a fixed message is used.
    if (knitterm_sqlext_register(handle, &text) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(text ? text : "cannot register the database routines");
        sqlite3_free(text);
        return false;
    }
    return true;
}

bool createSchema(QSqlDatabase& db, QString* error)
{
    initSchemaResource();
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    // If no transaction can be begun, the scripts run without one and nothing is committed or
    // rolled back here.
    const bool inTransaction = db.transaction();
    if (!runSchema(db, error)) {
        if (inTransaction)
            db.rollback();
        return false;
    }
    if (inTransaction && !db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// Looks in order at the environment variable, the build path, and a file of the same name beside
// the program. Found nowhere, it returns the build path anyway.
QString extensionPath()
{
    const QString fromEnv = qEnvironmentVariable("KNITTERM_SQLEXT_PATH");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString built = QStringLiteral(KNITTERM_SQLEXT_BUILT_PATH);
    if (QFileInfo::exists(built))
        return built;
    // An installed program keeps the module beside itself.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName());
        if (QFileInfo::exists(beside))
            return beside;
    }
    return built;
}

} // namespace EmbeddedDatabase
