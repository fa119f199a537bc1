/*
 * Runs the Python TDS server as a child process and talks to it in newline-delimited JSON:
 * commands go to its standard input, and every JSON object it prints on standard output becomes an
 * event in m_events. Each command carries a fresh id and blocks until an "ack" event with that id
 * arrives, so commands take effect in the order they are called. The constructor must see a
 * "listening" event within 10 s to learn the port, and port() stays 0 otherwise. readAvailable is
 * the only place events are added; the query methods filter that list after a ping round trip.
 */
#include "TdsPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

TdsPeer::TdsPeer()
{
    // Only standard output is parsed as events; the server's standard error goes straight to the
    // test's own error output, so diagnostics there cannot break the JSON parsing.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(KNITTERM_PYTHON3), {QStringLiteral(KNITTERM_TDS_PEER)});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2")
                      .arg(QStringLiteral(KNITTERM_PYTHON3), m_process.errorString());
        return;
    }
    QElapsedTimer timer;
    timer.start();
    // Polls in 100 ms waits for up to 10 s; if the server exits early, the state check below ends
    // the loop instead of waiting out the limit.
    while (timer.elapsed() < 10000) {
        readAvailable(100);
        for (const QJsonObject& e : std::as_const(m_events)) {
            if (e.value(QLatin1String("event")).toString() == QLatin1String("listening")) {
                m_port = quint16(e.value(QLatin1String("port")).toInt());
                // Dropping the startup events lets tests start from an empty list; every failure
                // path leaves m_port at 0, so ok() reports false.
                m_events.clear();
                return;
            }
        }
        if (m_process.state() != QProcess::Running) {
            break;
        }
    }
    m_error = QStringLiteral("the TDS server did not say where it listens");
}

TdsPeer::~TdsPeer()
{
    if (m_process.state() == QProcess::Running) {
        m_process.closeWriteChannel(); // it ends when its control input ends
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QJsonObject TdsPeer::column(const QString& name, const QString& type)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}

bool TdsPeer::command(QJsonObject command)
{
    // The id ties the ack to this command alone, so an ack for an earlier command cannot end this
    // wait. The call returns false if no matching ack arrives within 5 s or the process stops.
    // Acks also stay in m_events.
    const int id = m_nextId++;
    command.insert(QStringLiteral("id"), id);
    // Compact JSON contains no raw newlines, so each command is exactly one line on the server's
    // input.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_process.waitForBytesWritten(3000);
    return waitFor(
               [id](const QJsonObject& e) {
                   return e.value(QLatin1String("event")).toString() == QLatin1String("ack") &&
                          e.value(QLatin1String("id")).toInt() == id;
               },
               5000)
        .has_value();
}

QJsonObject TdsPeer::result(const QJsonArray& columns, const QList<QJsonArray>& rows)
{
    QJsonArray all;
    for (const QJsonArray& row : rows) {
        all.append(row);
    }
    return QJsonObject{{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), all}};
}

bool TdsPeer::rule(const QJsonObject& rule)
{
    QJsonObject c = rule;
    c.insert(QStringLiteral("cmd"), QStringLiteral("rule"));
    return command(c);
}

bool TdsPeer::rows(const QString& contains, const QJsonArray& columns, const QList<QJsonArray>& rows)
{
    QJsonObject r = result(columns, rows);
    r.insert(QStringLiteral("contains"), contains);
    return rule(r);
}

bool TdsPeer::expectLogin(const QString& user, const QString& password, const QStringList& databases)
{
    QJsonObject c{{QStringLiteral("cmd"), QStringLiteral("login")},
                  {QStringLiteral("user"), user},
                  {QStringLiteral("password"), password}};
    if (!databases.isEmpty()) {
        c.insert(QStringLiteral("databases"), QJsonArray::fromStringList(databases));
    }
    return command(c);
}

bool TdsPeer::refuseLogins(bool on)
{
    return command({{QStringLiteral("cmd"), QStringLiteral("refuse_logins")}, {QStringLiteral("on"), on}});
}

bool TdsPeer::dropConnections()
{
    return command({{QStringLiteral("cmd"), QStringLiteral("drop")}});
}

bool TdsPeer::sessionOptions(bool nocount, bool xactAbort)
{
    return command({{QStringLiteral("cmd"), QStringLiteral("options")},
                    {QStringLiteral("nocount"), nocount},
                    {QStringLiteral("xact_abort"), xactAbort}});
}

bool TdsPeer::trigger(const QString& table, const QList<int>& counts, bool counted)
{
    QJsonArray all;
    for (int n : counts) {
        all.append(n);
    }
    return command({{QStringLiteral("cmd"), QStringLiteral("trigger")},
                    {QStringLiteral("table"), table},
                    {QStringLiteral("counts"), all},
                    {QStringLiteral("counted"), counted}});
}

bool TdsPeer::trigger(const QString& table, const QJsonObject& definition)
{
    QJsonObject c = definition;
    c.insert(QStringLiteral("cmd"), QStringLiteral("trigger"));
    c.insert(QStringLiteral("table"), table);
    return command(c);
}

void TdsPeer::readAvailable(int waitMs)
{
    // Blocks only when nothing is already readable, so the default waitMs of 0 just drains
    // whatever is there.
    if (waitMs > 0 && m_process.bytesAvailable() == 0) {
        m_process.waitForReadyRead(waitMs);
    }
    m_buffer += m_process.readAllStandardOutput();
    // A partial last line stays in m_buffer until its newline arrives; lines that are not a JSON
    // object are discarded.
    qsizetype newline = 0;
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject()) {
            m_events.append(doc.object());
        }
    }
}

QList<QJsonObject> TdsPeer::events()
{
    // The server writes what it received before it acknowledges a later command.
    command({{QStringLiteral("cmd"), QStringLiteral("ping")}});
    return m_events;
}

QList<QJsonObject> TdsPeer::events(const QString& kind)
{
    QList<QJsonObject> out;
    for (const QJsonObject& e : events()) {
        if (e.value(QLatin1String("event")).toString() == kind) {
            out.append(e);
        }
    }
    return out;
}

QStringList TdsPeer::batches()
{
    QStringList out;
    for (const QJsonObject& e : events(QStringLiteral("batch"))) {
        out.append(e.value(QLatin1String("sql")).toString());
    }
    return out;
}

QStringList TdsPeer::requests()
{
    QStringList out;
    for (const QJsonObject& e : events()) {
        const QString kind = e.value(QLatin1String("event")).toString();
        if (kind == QLatin1String("batch")) {
            out.append(QStringLiteral("batch: ") + e.value(QLatin1String("sql")).toString());
        } else if (kind == QLatin1String("rpc")) {
            // Goes through QVariant so a numeric "proc" also comes out as text;
            // QJsonValue::toString would give an empty string for a number.
            out.append(QStringLiteral("rpc: ") + e.value(QLatin1String("proc")).toVariant().toString());
        } else if (kind == QLatin1String("tm")) {
            out.append(QStringLiteral("tm: ") + e.value(QLatin1String("request")).toString());
        }
    }
    return out;
}

QStringList TdsPeer::kept()
{
    QStringList out;
    for (const QJsonObject& e : events(QStringLiteral("kept"))) {
        for (const QJsonValue& sql : e.value(QLatin1String("statements")).toArray()) {
            out.append(sql.toString());
        }
    }
    return out;
}

QStringList TdsPeer::rolledBack()
{
    QStringList out;
    for (const QJsonObject& e : events(QStringLiteral("rolled_back"))) {
        for (const QJsonValue& sql : e.value(QLatin1String("statements")).toArray()) {
            out.append(sql.toString());
        }
    }
    return out;
}

QList<QJsonObject> TdsPeer::connections()
{
    // Only events added after this point are searched, newest first, so an older status is never
    // reported; with no status reply the list is empty.
    const qsizetype before = m_events.size();
    command({{QStringLiteral("cmd"), QStringLiteral("status")}});
    QList<QJsonObject> out;
    for (qsizetype i = m_events.size() - 1; i >= before; --i) {
        if (m_events.at(i).value(QLatin1String("event")).toString() == QLatin1String("status")) {
            for (const QJsonValue& c : m_events.at(i).value(QLatin1String("connections")).toArray()) {
                out.append(c.toObject());
            }
            break;
        }
    }
    return out;
}

std::optional<QJsonObject> TdsPeer::waitFor(const std::function<bool(const QJsonObject&)>& accept, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // seen ensures each event is tested once across rounds. It starts at 0, so an event that
    // matched before the call returns at once.
    qsizetype seen = 0;
    for (;;) {
        readAvailable();
        for (; seen < m_events.size(); ++seen) {
            if (accept(m_events.at(seen))) {
                return m_events.at(seen);
            }
        }
        if (timer.elapsed() >= ms || m_process.state() != QProcess::Running) {
            return std::nullopt;
        }
        // Each round waits at most 50 ms, or the remaining time plus 1 ms; e.g. ms 5000 with 4980
        // elapsed waits up to 21 ms. processEvents then lets the screen under test run on this
        // thread between rounds.
        readAvailable(qMin<int>(50, int(ms - timer.elapsed()) + 1));
        QCoreApplication::processEvents();
    }
}

void TdsPeer::clearEvents()
{
    // The round trip first pulls in everything the server received before this call, so those
    // events are discarded now instead of turning up after the clear.
    events();
    m_events.clear();
}
