// ClientQuery.h - one select on a named connection of the application's database server, row by
// row.
//
// The server and its record set stay in this header's callers' .cpp files; a connection that is
// not open, a statement that fails and an empty answer all read as a select without rows.
#pragma once

#include <cstdint>

#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/CLunexString.h"

// Runs the statement on the connection and calls read(handle) for each row in order until it
// returns false; the number of rows the select answered (0 for none or a failure).
template <class Read>
int32_t RunClientSelect(const char* connection, const CLunexString& query, Read read) {
  CDBServer* server = GetApplicationDBServer();
  if (server == nullptr) return 0;
  CDBRecSet handle;
  const int32_t count = server->Select(CLunexString(connection), query, handle, false);
  if (count < 1) return 0;
  for (handle.GoTop(); !handle.IsEof(); handle.MoveNext()) {
    if (!read(handle)) break;
  }
  return count;
}

// The text of the row's field; "" when it cannot be read.
inline CLunexString ClientFieldText(CDBRecSet& handle, int field) {
  CLunexString value;
  // A field that cannot be read gives the empty text.
  (void)handle.GetVal(field, value);
  return value;
}
