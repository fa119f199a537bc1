#pragma once

/* Registration of the database routines on one SQLite connection (see sqlext.c). */

#ifdef __cplusplus
extern "C" {
#endif

struct sqlite3;

/* SQLITE_OK (0) on success; otherwise an SQLite result code and, when errorText is given, a
 * message to release with sqlite3_free. */
int knitterm_sqlext_register(struct sqlite3* db, char** errorText);

#ifdef __cplusplus
}
#endif
