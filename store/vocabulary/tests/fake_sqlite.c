/* A stand-in library that exports the names the store looks up, as
 * dummies, except the one at position OMIT (1-based; 0 exports all). */
#define ENTRY(position, name) \
    int name(void);           \
    int name(void) { return 0; }

#if OMIT != 1
/* Each ENTRY expands to a prototype and a definition of a no-argument function that returns 0, so
   the symbol is exported under that name whatever its real signature. The position argument is
   unused in the expansion and only mirrors the number its #if compares with OMIT. If OMIT is
   undefined, #if treats it as 0, so every name is exported. */
ENTRY(1, sqlite3_open_v2)
#endif
#if OMIT != 2
ENTRY(2, sqlite3_close)
#endif
#if OMIT != 3
ENTRY(3, sqlite3_exec)
#endif
#if OMIT != 4
ENTRY(4, sqlite3_libversion)
#endif
#if OMIT != 5
ENTRY(5, sqlite3_errmsg)
#endif
#if OMIT != 6
ENTRY(6, sqlite3_errstr)
#endif
#if OMIT != 7
ENTRY(7, sqlite3_get_table)
#endif
#if OMIT != 8
ENTRY(8, sqlite3_free_table)
#endif
#if OMIT != 9
ENTRY(9, sqlite3_free)
#endif
#if OMIT != 10
ENTRY(10, sqlite3_complete)
#endif
#if OMIT != 11
ENTRY(11, sqlite3_last_insert_rowid)
#endif
#if OMIT != 12
ENTRY(12, sqlite3_interrupt)
#endif
#if OMIT != 13
ENTRY(13, sqlite3_busy_timeout)
#endif
#if OMIT != 14
ENTRY(14, sqlite3_busy_handler)
#endif
#if OMIT != 15
ENTRY(15, sqlite3_changes)
#endif
#if OMIT != 16
ENTRY(16, sqlite3_prepare_v2)
#endif
#if OMIT != 17
ENTRY(17, sqlite3_bind_text)
#endif
#if OMIT != 18
ENTRY(18, sqlite3_step)
#endif
#if OMIT != 19
ENTRY(19, sqlite3_reset)
#endif
#if OMIT != 20
ENTRY(20, sqlite3_column_count)
#endif
#if OMIT != 21
ENTRY(21, sqlite3_column_name)
#endif
#if OMIT != 22
ENTRY(22, sqlite3_column_text)
#endif
#if OMIT != 23
ENTRY(23, sqlite3_column_bytes)
#endif
#if OMIT != 24
ENTRY(24, sqlite3_finalize)
#endif
