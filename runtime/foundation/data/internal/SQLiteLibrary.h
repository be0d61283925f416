// SQLiteLibrary.h - the libsqlite3 functions the SQLite engine calls, bound on first use.
//
// Most runs of the programs built on the foundation open no SQLite database, while linking
// libsqlite3 makes the dynamic linker map it and resolve its many symbols at every start. A
// program that also links the library (a test, a library of its own) keeps one copy: opening it
// by its installed name gives the one already loaded. The functions keep SQLite's own types, so a
// call reads as it would against the linked library.
#pragma once

#include <sqlite3.h>

struct SSQLiteLibrary {
  decltype(&sqlite3_enable_shared_cache) EnableSharedCache;
  decltype(&sqlite3_enable_load_extension) EnableLoadExtension;
  decltype(&sqlite3_libversion_number) LibraryVersionNumber;
  decltype(&sqlite3_open_v2) Open;
  decltype(&sqlite3_close) Close;
  decltype(&sqlite3_errmsg) ErrorMessage;
  decltype(&sqlite3_errstr) ErrorText;
  decltype(&sqlite3_exec) Exec;
  decltype(&sqlite3_free) Free;
  decltype(&sqlite3_prepare_v2) Prepare;
  decltype(&sqlite3_stmt_readonly) StatementReadOnly;
  decltype(&sqlite3_step) Step;
  decltype(&sqlite3_finalize) Finalize;
  decltype(&sqlite3_reset) Reset;
  decltype(&sqlite3_column_count) ColumnCount;
  decltype(&sqlite3_column_name) ColumnName;
  decltype(&sqlite3_column_type) ColumnType;
  decltype(&sqlite3_column_text) ColumnText;
  decltype(&sqlite3_column_bytes) ColumnBytes;
};

// The bound functions, loaded on the first call from any thread. nullptr when libsqlite3 cannot
// be loaded or lacks one of them; the first such call writes the reason to the process log.
const SSQLiteLibrary* SQLiteLibrary();
