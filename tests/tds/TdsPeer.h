#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The TDS test server (tds_peer.py) in a child process, on a free loopback port. Commands are
// acknowledged before they return, so a rule is in force before the statement it scripts is sent.
// Everything the server received is kept as events: login, batch, rpc, tm, attention, closed.
class TdsPeer
{
public:
    TdsPeer();
    ~TdsPeer();
    TdsPeer(const TdsPeer&) = delete;
    TdsPeer& operator=(const TdsPeer&) = delete;

    // False (with the reason in error()) when the server did not come up.
    bool ok() const { return m_port != 0; }
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }

    // A column of a scripted result.
    static QJsonObject column(const QString& name, const QString& type = QStringLiteral("nvarchar"));
    // A scripted result: {"columns": ..., "rows": ...}, for a rule or a trigger's "selects".
    static QJsonObject result(const QJsonArray& columns, const QList<QJsonArray>& rows);

    // Adds a rule (see tds_peer.py); the newest matching rule answers.
    bool rule(const QJsonObject& rule);
    // Rows for statements containing `contains`.
    bool rows(const QString& contains, const QJsonArray& columns, const QList<QJsonArray>& rows);
    // What every login must name; the database list is what exists on the server.
    bool expectLogin(const QString& user, const QString& password, const QStringList& databases = {});
    bool refuseLogins(bool on = true);
    // Closes every client connection now, as a server restart does.
    bool dropConnections();
    // The SET options a new connection starts with (the server's user options).
    bool sessionOptions(bool nocount, bool xactAbort);
    // An AFTER trigger on `table` whose statements change `counts` rows each; without a count on
    // the wire when `counted` is false. No counts: the trigger goes.
    bool trigger(const QString& table, const QList<int>& counts, bool counted = true);
    // An AFTER trigger on `table` as tds_peer.py describes it ("counts", "counted", "selects",
    // "error"); an empty definition removes it.
    bool trigger(const QString& table, const QJsonObject& definition);
    bool command(QJsonObject command);

    // Every event so far. A round trip to the server first, so that whatever it received before
    // this call is among them.
    QList<QJsonObject> events();
    // Events of one kind ("batch", "login", "tm", "attention", ...).
    QList<QJsonObject> events(const QString& kind);
    // The SQL text of every batch so far, in order.
    QStringList batches();
    // Every request so far, in order, one round trip each: "batch: " and the SQL text, "rpc: " and
    // the procedure, "tm: " and the transaction-manager request.
    QStringList requests();
    // Every statement the server has kept so far (committed, or run outside a transaction), in
    // order; what was rolled back or left in a transaction when its connection closed is not.
    QStringList kept();
    // Statements the server rolled back (by the client's request or on its own), in order.
    QStringList rolledBack();
    // What each open connection holds now: "conn", "nocount", "xact_abort", "open" and "pending"
    // (the statements of its open transaction).
    QList<QJsonObject> connections();
    // Waits (without blocking the event loop for long) for an event that the predicate accepts.
    std::optional<QJsonObject> waitFor(const std::function<bool(const QJsonObject&)>& accept, int ms = 5000);
    // Forgets the events seen so far.
    void clearEvents();

private:
    void readAvailable(int waitMs = 0);

    QProcess m_process;
    QByteArray m_buffer;
    QList<QJsonObject> m_events;
    quint16 m_port = 0;
    int m_nextId = 1;
    QString m_error;
};
