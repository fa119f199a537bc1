/*
 * Opens the query, copies every row's first `columns` fields as text, then closes the query; a
 * refusal or read error becomes the result's status.
 */
#include "db/QueryRows.h"

#include "db/DbError.h"
#include "db/DbSession.h"

QueryRows queryRows(DbSession& session, const QString& sql, int columns)
{
    QueryRows out;
    if (!session.OpenQuery(sql)) {
        out.status = QueryRows::Status::Refused;
        out.error = session.LastError();
        return out;
    }
    try {
        // An empty result skips RecordCount, giving zero rows.
        const int n = session.IsEof() ? 0 : session.RecordCount();
        out.rows.reserve(n);
        session.MoveFirst();
        for (int r = 0; r < n; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                row.append(session.FieldText(c));
            }
            out.rows.append(row);
            session.MoveNext();
        }
    } catch (const DbError& e) {
        out.status = QueryRows::Status::Failed;
        out.error = e.text();
        // A failed read returns no partial rows.
        out.rows.clear();
    }
    // Reached on both the read and the failed paths; a refused query returned earlier, before
    // anything was opened.
    session.CloseQuery();
    return out;
}
