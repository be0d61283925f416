// UnitQuery.h - how the unit servers read the catalogue: queries on the standard connection.
//
// Private to the unit servers. Every identifier enters a statement through UnitQueryLiteral, a
// string literal with each quote doubled, so no unit, profile or dimension name can change it.
#pragma once

#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/CLunexString.h"

// The identifier as an SQL string literal.
inline CLunexString UnitQueryLiteral(const CLunexString& identifier) {
  return CSQLBuilder::QuoteText(identifier);
}

// Runs the query on the standard connection of the application's database server into the
// handle. True when the query ran, whether or not it found rows; false (handle empty) when there
// is no database server, no standard connection, or the statement failed.
[[nodiscard]] inline bool UnitQuerySelect(const CLunexString& query, CDBRecSet& handle) {
  handle.DeleteRecSet();
  CDBServer* server = GetApplicationDBServer();
  if (server == nullptr) return false;
  CDBConnection* connection = server->GetStandardDB();
  if (connection == nullptr) return false;
  // A failed query leaves the handle without a record set, which is the answer.
  (void)server->Select(connection, query, handle, true, false);
  return handle.HasRecSet();
}
