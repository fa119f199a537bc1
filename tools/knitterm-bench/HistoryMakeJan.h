#pragma once

/* MAKE_JAN as it was before the per-roll-order totals, kept only to measure against. */

#ifdef __cplusplus
extern "C" {
#endif

struct sqlite3;

/* Registers the routine under name (6 arguments) on one connection; an SQLite result code. */
int bench_register_history_make_jan(struct sqlite3* db, const char* name);

#ifdef __cplusplus
}
#endif
