// ShellQuery.cpp - statements of the shell's data servers on the application's database server.
#include "shell/internal/ShellQuery.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"

// Runs the shell's statements through one function, ShellSelect, on which the first-text lookup
// and the column check both build. The quoting helpers make the pieces that a caller joins into a
// statement. Nothing is kept between calls, and the record set belongs to the caller.
int32_t ShellSelect(const CLunexString& connection, const CLunexString& query, CDBRecSet& handle) {
  handle.DeleteRecSet();
  CDBServer* server = GetApplicationDBServer();
  if (server == nullptr) return -1;
  const int32_t count = server->Select(connection, query, handle, false);
  // The server leaves the handle empty when the statement did not run; it logs why.
  return handle.HasRecSet() ? count : -1;
}

CLunexString ShellSelectFirstText(const CLunexString& connection, const CLunexString& query) {
  CDBRecSet handle;
  // Below 1 takes in both a failed statement (-1) and no rows (0), so a caller can't tell them
  // apart.
  if (ShellSelect(connection, query, handle) < 1) return {};
  return CLunexString(handle.GetString(0).Str());
}

CLunexString SqlLiteral(const CLunexString& value) { return CSQLBuilder::QuoteText(value); }

CLunexString SqlNumber(double value) { return CVariant(value).ToString(-1); }

CLunexString SqlIdentifier(const CLunexString& name) {
  CLunexString quoted("\"");
  for (const char ch : name) {
    // Each inner quote is written twice: a"b becomes "a""b".
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  quoted += '"';
  return quoted;
}

bool IsExistingColumn(const CLunexString& connection, const CLunexString& table, const CLunexString& column) {
  if (table.IsEmpty() || column.IsEmpty()) return false;
  CDBRecSet handle;
  if (ShellSelect(connection, "SELECT TOP 1 * FROM " + SqlIdentifier(table), handle) < 1) return false;
  for (int field = 0; field < handle.GetNumFields(); ++field) {
    // The first match ends the loop; only field names are read, no values.
    if (CLunexString(handle.GetFieldName(field).Str()).CompareNoCase(column.c_str()) == 0) return true;
  }
  return false;
}
