/*
 * The production balance summed from every roll of the order line on each call, with its statement
 * prepared on each call and registered as non-deterministic: how the embedded engine answered
 * MAKE_JAN before it kept per-roll-order totals. The benchmark runs it beside the current routine.
 */
#include "HistoryMakeJan.h"

#include <sqlite3.h>
#include <stddef.h>

static const char* const kHistorySql =
    "SELECT ROUND("
    " IFNULL((SELECT SUM(D.WEIGHT) FROM MK_ROLL_ORDER R"
    "  JOIN MK_DAYMAKE D ON D.MACH_CODE = R.MACH_CODE AND D.ORD_SERL = R.SERL"
    "  WHERE R.COM_CODE = ?1 AND R.PO_NO = ?2 AND R.WS_SERL = ?3 AND R.NAME_NO = ?4"
    "  AND (?5 = '' OR (R.SMP_NO = ?5 AND R.BODY_GUBUN = ?6))), 0)"
    " - CASE WHEN ?5 = ''"
    "   THEN IFNULL((SELECT P.ORDER_KG FROM MK_WS_PATTERN P WHERE P.COM_CODE = ?1 AND P.PO_NO = ?2"
    "        AND P.WS_SERL = ?3 AND P.NAME_NO = ?4), 0)"
    "   ELSE IFNULL((SELECT G.ORDER_KG FROM SMP_REQ G WHERE G.SMP_NO = ?5 AND G.BODY_GUBUN = ?6"
    "        AND G.SERL = ?4), 0) END, 2)";

static void historyMakeJan(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v2(db, kHistorySql, -1, &stmt, NULL) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        sqlite3_finalize(stmt);
        return;
    }
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            sqlite3_bind_text(stmt, i + 1, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_value(stmt, i + 1, argv[i]);
    }
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        double v = sqlite3_column_double(stmt, 0);
        sqlite3_result_double(ctx, v == 0.0 ? 0.0 : v);
    } else {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    }
    sqlite3_finalize(stmt);
}

int bench_register_history_make_jan(sqlite3* db, const char* name)
{
    return sqlite3_create_function_v2(db, name, 6, SQLITE_UTF8, NULL, historyMakeJan, NULL, NULL, NULL);
}
