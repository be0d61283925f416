// CODBCConnection.h - an ODBC data source opened through the driver manager.
//
// The database server keeps one of these for every connect string that names neither an SQLite
// file nor a text database. It opens the string unchanged with the driver manager (no data-source
// dialog), read-only unless the caller asks otherwise, runs statements without result and lends
// its connection to the record sets (CODBCRecordset) that read queries on it.
//
// Design notes:
// 1. Failures never throw: every operation answers false, writes one line to the process log and
//    keeps the driver's diagnostic text as the last error text (GetLastError).
// 2. The connection knows every record set that holds a statement on it. Close (and the
//    destructor) takes the statements back before disconnecting, so a record set that outlives
//    its connection holds nothing and reads as an empty result instead of using a freed handle.
// 3. The driver-manager handles are kept as opaque pointers so that the ODBC headers stay in the
//    .cpp files.
#pragma once

#include <set>

#include "foundation/data/CDBConnection.h"
#include "foundation/text/CLunexString.h"

class CODBCRecordset;

class CODBCConnection : public CDBConnection {
public:
  CODBCConnection();
  // Closes the connection.
  ~CODBCConnection() override;

  // Opens the connect string read-only (the safe default when no caller decides).
  [[nodiscard]] bool Open(const CLunexString& connect) override { return Open(connect, true); }
  // Opens the connect string unchanged through the driver manager, without prompting. readOnly
  // asks the driver for read-only access and makes every record set on this connection read-only.
  // An open connection is closed first. False, with the driver's message as last error text and a
  // log line, when the data source does not open.
  [[nodiscard]] bool Open(const CLunexString& connect, bool readOnly);
  // Takes the statements of the record sets back and disconnects; nothing when not open.
  void Close() override;
  bool IsOpen() const override { return m_connection != nullptr; }

  // Runs a statement without result. False, with the driver's message as last error text and a
  // log line, when the connection is not open or the statement fails. The statement is logged only
  // by its length, since it may carry data.
  [[nodiscard]] bool ExecuteSQL(const CLunexString& sql);

  // The connect string of the open connection, as given (drivers complete it differently, some
  // dropping the driver's name); empty when not open.
  const CLunexString& GetConnectString() const { return m_connectString; }
  bool IsReadOnly() const { return m_readOnly; }
  // The diagnostic text of the last failure of this connection or of one of its record sets;
  // empty while nothing failed.
  const CLunexString& GetLastError() const { return m_lastError; }
  void SetLastError(const CLunexString& text) { m_lastError = text; }

  // For CODBCRecordset: the driver-manager connection handle (an SQLHDBC), null when not open.
  void* GetNativeHandle() const { return m_connection; }
  // For CODBCRecordset: a record set that now holds a statement on this connection, and one that
  // no longer does.
  void RegisterRecordset(CODBCRecordset* recordset);
  void UnregisterRecordset(CODBCRecordset* recordset);

private:
  void* m_environment = nullptr;  // SQLHENV, allocated with the connection
  void* m_connection = nullptr;   // SQLHDBC, non-null while connected (and while Open connects)
  bool m_readOnly = true;
  CLunexString m_connectString;
  CLunexString m_lastError;
  std::set<CODBCRecordset*> m_recordsets;
};
