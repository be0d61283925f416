// CDBConnection.h - a connection the database server keeps under a name.
//
// Stands in for the window framework's database object: the SQLite connection, the text database
// and the ODBC data source all derive from it, so the server can hold, open and close them alike
// and a record set can tell by its dynamic type whether it was given a connection of its kind.
// A connection is used by one thread at a time.
#pragma once

#include "foundation/text/CLunexString.h"

class CDBConnection {
public:
  virtual ~CDBConnection() = default;
  CDBConnection(const CDBConnection&) = delete;
  CDBConnection& operator=(const CDBConnection&) = delete;

  // Opens the data source the connect string names; false when it cannot be opened.
  [[nodiscard]] virtual bool Open(const CLunexString& connect) = 0;
  // Closes the connection; a closed connection answers IsOpen false.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

protected:
  CDBConnection() = default;
};
