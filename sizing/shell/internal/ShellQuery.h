// ShellQuery.h - how the shell's data servers talk to the database server.
//
// Private to the shell. Every statement is one text: values enter it as SQL string literals
// (QuoteText, each quote doubled in one pass) or as numbers in the "C" rules; names that come
// from outside (a language id naming a column, a table name) enter only after IsExistingColumn
// has found them among the table's columns, and then as quoted identifiers.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CDBRecSet;

// Runs the query on the named connection of the application's database server into the handle
// (emptied first). The row count; -1 when the statement did not run (no server, unknown
// connection, a failing statement), the handle then empty.
[[nodiscard]] int32_t ShellSelect(const CLunexString& connection, const CLunexString& query,
                                  CDBRecSet& handle);
// The first column of the first row; "" when the statement finds nothing.
CLunexString ShellSelectFirstText(const CLunexString& connection, const CLunexString& query);
// The value as an SQL string literal.
CLunexString SqlLiteral(const CLunexString& value);
// The number in fixed notation without trailing zeros or point ("C" rules), as value texts are.
CLunexString SqlNumber(double value);
// The name in double quotes, every double quote inside doubled.
CLunexString SqlIdentifier(const CLunexString& name);
// Whether the table on the connection has a column of that name (compared without ASCII case, as
// SQL compares names). A table without rows, or one that cannot be read, answers false: its
// query would find nothing either.
bool IsExistingColumn(const CLunexString& connection, const CLunexString& table, const CLunexString& column);
