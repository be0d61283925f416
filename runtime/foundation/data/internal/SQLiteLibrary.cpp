// SQLiteLibrary.cpp - binding libsqlite3 by its installed name.
#include "foundation/data/internal/SQLiteLibrary.h"

#include <string>

#include "foundation/log/SystemLibraryLog.h"

namespace {

// The name SQLite 3 is installed under; the functions bound here keep their signatures across
// its versions.
constexpr const char* kSQLiteLibraryName = "libsqlite3.so.0";

// The bound library, or nullptr with the reason in the log.
const SSQLiteLibrary* LoadSQLiteLibrary() {
  static SSQLiteLibrary functions{};
  const auto bindAll = [](const auto& bind) {
    bind("sqlite3_enable_shared_cache", functions.EnableSharedCache);
    bind("sqlite3_enable_load_extension", functions.EnableLoadExtension);
    bind("sqlite3_libversion_number", functions.LibraryVersionNumber);
    bind("sqlite3_open_v2", functions.Open);
    bind("sqlite3_close", functions.Close);
    bind("sqlite3_errmsg", functions.ErrorMessage);
    bind("sqlite3_errstr", functions.ErrorText);
    bind("sqlite3_exec", functions.Exec);
    bind("sqlite3_free", functions.Free);
    bind("sqlite3_prepare_v2", functions.Prepare);
    bind("sqlite3_stmt_readonly", functions.StatementReadOnly);
    bind("sqlite3_step", functions.Step);
    bind("sqlite3_finalize", functions.Finalize);
    bind("sqlite3_reset", functions.Reset);
    bind("sqlite3_column_count", functions.ColumnCount);
    bind("sqlite3_column_name", functions.ColumnName);
    bind("sqlite3_column_type", functions.ColumnType);
    bind("sqlite3_column_text", functions.ColumnText);
    bind("sqlite3_column_bytes", functions.ColumnBytes);
  };
  return BindSystemLibraryOrLog("SQLite: no library", kSQLiteLibraryName, bindAll) ? &functions : nullptr;
}

}  // namespace

const SSQLiteLibrary* SQLiteLibrary() {
  static const SSQLiteLibrary* const library = LoadSQLiteLibrary();
  return library;
}
