/*
 * The embedded database's stand-ins for the server's scalar routines: GETDATE(), MAKE_JAN(...) and
 * KT_CONVERT(...). One source, built twice: linked into the program (registered on Qt's SQLite
 * handle) and as a SQLite loadable extension for connections that only the SQLite ODBC driver
 * holds. Both read their data from the database file itself, so every connection agrees.
 */
#ifdef KNITTERM_SQLEXT_MODULE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

#include "sqlext.h"

/* ---- statements kept between calls ----------------------------------------------------------- */

/*
 * GETDATE runs on every clock tick and MAKE_JAN twice per row of every work-order query: both keep
 * their statement prepared for the life of the connection instead of preparing it on each call.
 * sqlite3_close (which Qt's driver uses) refuses a connection with unfinalized statements, so a
 * SQLITE_TRACE_CLOSE callback finalizes them before the close goes on; that callback is the
 * connection's one trace callback. The state is shared by the functions that use it and freed by
 * the last one's destructor.
 */
typedef struct Kept
{
    int refs;
    sqlite3_stmt* clock;
    sqlite3_stmt* makeJan;
} Kept;

static void keptFinalize(Kept* k)
{
    sqlite3_finalize(k->clock);
    sqlite3_finalize(k->makeJan);
    k->clock = NULL;
    k->makeJan = NULL;
}

static void keptRelease(void* p)
{
    Kept* k = (Kept*)p;
    if (--k->refs > 0)
        return;
    keptFinalize(k);
    sqlite3_free(k);
}

static int keptOnClose(unsigned type, void* ctx, void* p, void* x)
{
    (void)p;
    (void)x;
    if (type == SQLITE_TRACE_CLOSE)
        keptFinalize((Kept*)ctx);
    return 0;
}

/* The kept statement in *slot, prepared on first use; NULL (with the error on ctx) when it cannot
 * be prepared. A statement still running (a call from inside itself) is not shared: *temporary
 * then gets a fresh one that the caller finalizes. */
static sqlite3_stmt* keptStatement(sqlite3_context* ctx, sqlite3_stmt** slot, const char* sql,
                                   sqlite3_stmt** temporary)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    *temporary = NULL;
    if (*slot && !sqlite3_stmt_busy(*slot))
        return *slot;
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, NULL) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return NULL;
    }
    if (*slot)
        *temporary = stmt;
    else
        *slot = stmt;
    return stmt;
}

/* Done with a statement from keptStatement: a temporary one goes, a kept one is reset so it holds
 * no read transaction open between calls. */
static void keptDone(sqlite3_stmt* stmt, sqlite3_stmt* temporary)
{
    if (temporary) {
        sqlite3_finalize(temporary);
    } else {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
}

/* ---- GETDATE() ------------------------------------------------------------------------------ */

/* "yyyy-MM-dd HH:mm:ss.zzz" of the local clock moved by offsetMs. */
static void formatLocal(long long offsetMs, char* out, size_t size)
{
    struct timeval tv;
    gettimeofday(&tv, NULL);
    long long ms = (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000 + offsetMs;
    time_t secs = (time_t)(ms / 1000);
    int frac = (int)(ms % 1000);
    if (frac < 0) {
        frac += 1000;
        secs -= 1;
    }
    struct tm tmv;
    localtime_r(&secs, &tmv);
    char base[32];
    strftime(base, sizeof base, "%Y-%m-%d %H:%M:%S", &tmv);
    snprintf(out, size, "%s.%03d", base, frac);
}

/* The clock's answer failed: the caller's statement fails with the reason and its code, so a
 * locked or broken file is a failed clock read and never the PC's own clock. */
static void clockFailed(sqlite3_context* ctx, int code)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    char text[256];
    snprintf(text, sizeof text, "The server clock cannot be read: %s", sqlite3_errmsg(db));
    sqlite3_result_error(ctx, text, -1);
    sqlite3_result_error_code(ctx, code);
}

/* The clock row of KT_SERVER_CLOCK pins or shifts the answer so tests and demos can stand at any
 * moment; a database without the table (or row) answers with the real clock. */
static void fnGetDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    (void)argc;
    (void)argv;
    Kept* kept = (Kept*)sqlite3_user_data(ctx);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* temporary = NULL;
    sqlite3_stmt* stmt = keptStatement(
        ctx, &kept->clock, "SELECT PINNED_AT, OFFSET_MS FROM KT_SERVER_CLOCK WHERE ID = 1", &temporary);
    long long offsetMs = 0;
    if (!stmt) {
        /* Only a missing table means "no clock row"; a lock or an unreadable schema is a failure. */
        const int code = sqlite3_errcode(db);
        if (code != SQLITE_ERROR) {
            clockFailed(ctx, code);
            return;
        }
    } else {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
                sqlite3_result_text(ctx, (const char*)sqlite3_column_text(stmt, 0), -1, SQLITE_TRANSIENT);
                keptDone(stmt, temporary);
                return;
            }
            offsetMs = sqlite3_column_int64(stmt, 1);
        } else if (rc != SQLITE_DONE) {
            /* The reset below would clear the step's message. */
            clockFailed(ctx, rc);
            keptDone(stmt, temporary);
            return;
        }
        keptDone(stmt, temporary);
    }
    char text[48];
    formatLocal(offsetMs, text, sizeof text);
    sqlite3_result_text(ctx, text, -1, SQLITE_TRANSIENT);
}

/* ---- MAKE_JAN(COM_CODE, PO_NO, WS_SERL, NAME_NO, SMP_NO, BODY_GUBUN) -------------------------- */

/*
 * Production balance of one order line in kg, rounded to 2 decimals: produced minus ordered, so a
 * figure above 0 means the line is over-produced.
 *   produced = sum of MK_DAYMAKE.WEIGHT of every roll whose roll order (MK_ROLL_ORDER by MACH_CODE
 *              and SERL = ORD_SERL) belongs to the line, over all machines, dates and shifts; with
 *              a sample number the roll order must also carry that SMP_NO and BODY_GUBUN.
 *   ordered  = SMP_REQ.ORDER_KG of (SMP_NO, BODY_GUBUN, SERL = NAME_NO) when a sample number is
 *              given, else MK_WS_PATTERN.ORDER_KG of (COM_CODE, PO_NO, WS_SERL, NAME_NO);
 *              0 when that row is missing.
 * NULL arguments count as empty text.
 * The produced sum comes from KT_LINE_MADE, the per-line totals the triggers keep in whole
 * milligrams: one lookup, however many machines and rolls the line has.
 */
static const char* const kMakeJanSql =
    "SELECT ROUND("
    " IFNULL((SELECT SUM(L.WEIGHT_MG) FROM KT_LINE_MADE L"
    "  WHERE L.COM_CODE = ?1 AND L.PO_NO = ?2 AND L.WS_SERL = ?3 AND L.NAME_NO = ?4"
    "  AND (?5 = '' OR (L.SMP_NO = ?5 AND L.BODY_GUBUN = ?6))), 0) / 1000000.0"
    " - CASE WHEN ?5 = ''"
    "   THEN IFNULL((SELECT P.ORDER_KG FROM MK_WS_PATTERN P WHERE P.COM_CODE = ?1 AND P.PO_NO = ?2"
    "        AND P.WS_SERL = ?3 AND P.NAME_NO = ?4), 0)"
    "   ELSE IFNULL((SELECT G.ORDER_KG FROM SMP_REQ G WHERE G.SMP_NO = ?5 AND G.BODY_GUBUN = ?6"
    "        AND G.SERL = ?4), 0) END, 2)";

static void fnMakeJan(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Kept* kept = (Kept*)sqlite3_user_data(ctx);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* temporary = NULL;
    sqlite3_stmt* stmt = keptStatement(ctx, &kept->makeJan, kMakeJanSql, &temporary);
    if (!stmt) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            sqlite3_bind_text(stmt, i + 1, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_value(stmt, i + 1, argv[i]);
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        double v = sqlite3_column_double(stmt, 0);
        sqlite3_result_double(ctx, v == 0.0 ? 0.0 : v); /* no "-0.00" */
    } else {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    }
    keptDone(stmt, temporary);
}

/* ---- KT_CONVERT(n, x[, style]): CONVERT(VARCHAR(n), x[, style]) ------------------------------- */

/* Byte length of the first n UTF-8 characters of s (never splits a character). */
static int utf8Prefix(const unsigned char* s, int bytes, long long n)
{
    int i = 0;
    long long chars = 0;
    while (i < bytes && chars < n) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > bytes)
            break;
        i += len;
        ++chars;
    }
    return i;
}

/* Style 120 ("yyyy-mm-dd hh:mi:ss") of a date-time text written yyyy-MM-dd or yyyy/MM/dd with an
 * optional time; returns 0 when the text is not such a date-time. */
static int style120(const char* in, char* out, size_t size)
{
    int y, mo, d, h = 0, mi = 0, s = 0;
    char sep1, sep2;
    int used = 0;
    if (sscanf(in, "%4d%c%2d%c%2d%n", &y, &sep1, &mo, &sep2, &d, &used) != 5)
        return 0;
    if (sep1 != sep2 || (sep1 != '-' && sep1 != '/'))
        return 0;
    const char* rest = in + used;
    if (*rest == ' ' || *rest == 'T') {
        int more = 0;
        if (sscanf(rest + 1, "%2d:%2d%n", &h, &mi, &more) != 2)
            return 0;
        rest += 1 + more;
        if (*rest == ':') {
            if (sscanf(rest + 1, "%2d", &s) != 1)
                return 0;
        }
    } else if (*rest != '\0') {
        return 0;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return 0;
    snprintf(out, size, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return 1;
}

static void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_error(ctx, "KT_CONVERT: the length must be a number", -1);
        return;
    }
    long long n = sqlite3_value_int64(argv[0]);
    if (n <= 0) {
        sqlite3_result_error(ctx, "KT_CONVERT: the length must be above 0", -1);
        return;
    }
    int style = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : 0;

    char buf[64];
    const unsigned char* text = NULL;
    int bytes = 0;
    switch (sqlite3_value_type(argv[1])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        snprintf(buf, sizeof buf, "%lld", sqlite3_value_int64(argv[1]));
        text = (const unsigned char*)buf;
        bytes = (int)strlen(buf);
        break;
    case SQLITE_FLOAT: {
        /* The only real figure the program converts is MAKE_JAN's, a DECIMAL(18,2) on the server. */
        double v = sqlite3_value_double(argv[1]);
        snprintf(buf, sizeof buf, "%.2f", v);
        if (strcmp(buf, "-0.00") == 0)
            strcpy(buf, "0.00");
        text = (const unsigned char*)buf;
        bytes = (int)strlen(buf);
        break;
    }
    default:
        text = sqlite3_value_text(argv[1]);
        bytes = sqlite3_value_bytes(argv[1]);
        if (style == 120 && style120((const char*)text, buf, sizeof buf)) {
            text = (const unsigned char*)buf;
            bytes = (int)strlen(buf);
        }
        break;
    }
    sqlite3_result_text(ctx, (const char*)text, utf8Prefix(text, bytes, n), SQLITE_TRANSIENT);
}

/* ---- registration ------------------------------------------------------------------------------ */

int knitterm_sqlext_register(sqlite3* db, char** errorText)
{
    struct Fn
    {
        const char* name;
        int args;
        int flags;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        int kept;
    };
    /* GETDATE reads the clock: never deterministic. MAKE_JAN reads tables, so it answers the same
     * only within one statement; direct-only keeps it out of indexes, views and triggers, where
     * "deterministic" would have to hold for ever. */
    static const struct Fn fns[] = {
        {"GETDATE", 0, SQLITE_UTF8, fnGetDate, 1},
        {"MAKE_JAN", 6, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, fnMakeJan, 1},
        {"KT_CONVERT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, fnConvert, 0},
        {"KT_CONVERT", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, fnConvert, 0},
    };
    Kept* kept = (Kept*)sqlite3_malloc(sizeof(Kept));
    if (!kept) {
        if (errorText)
            *errorText = sqlite3_mprintf("cannot register the database routines: out of memory");
        return SQLITE_NOMEM;
    }
    memset(kept, 0, sizeof *kept);
    /* One reference of our own until the functions hold theirs, so a failure half-way frees it once. */
    kept->refs = 1;
    int rc = SQLITE_OK;
    for (size_t i = 0; i < sizeof fns / sizeof fns[0] && rc == SQLITE_OK; ++i) {
        if (fns[i].kept)
            ++kept->refs; /* the destructor runs even when the registration fails */
        rc = sqlite3_create_function_v2(db, fns[i].name, fns[i].args, fns[i].flags, fns[i].kept ? kept : NULL,
                                        fns[i].fn, NULL, NULL, fns[i].kept ? keptRelease : NULL);
        if (rc != SQLITE_OK && errorText)
            *errorText = sqlite3_mprintf("cannot register %s: %s", fns[i].name, sqlite3_errmsg(db));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, keptOnClose, kept);
    if (rc != SQLITE_OK)
        sqlite3_trace_v2(db, 0, NULL, NULL);
    keptRelease(kept);
    return rc;
}

#ifdef KNITTERM_SQLEXT_MODULE
/* Entry points: the name SQLite derives from "libknitterm_sqlext.so" and the generic one. */
#ifdef _WIN32
__declspec(dllexport)
#endif
    int sqlite3_knittermsqlext_init(sqlite3* db, char** errorText, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return knitterm_sqlext_register(db, errorText);
}

int sqlite3_extension_init(sqlite3* db, char** errorText, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return knitterm_sqlext_register(db, errorText);
}
#endif
