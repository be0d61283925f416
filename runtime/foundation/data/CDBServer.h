// CDBServer.h - the program's one access point to its databases.
//
// The server keeps the open connections under names (compared case-sensitively), opens them
// from connect strings, runs queries into record-set handles and statements without result, and
// builds and runs stored statements (CSQLBuilder) kept in SQL_STATEMENTS of the standard
// connection "STANDARD_DB". Connect strings:
//   "SQLITE;" a|b|...   SQLite alternatives, tried in order, the first that opens wins; every
//                       "SQLITE;" and "DBQ=" is removed first, empty alternatives are kept (an
//                       empty name is a private temporary database), and a leading "$<key>$" of
//                       an alternative is expanded by the application's path finder. A file that
//                       does not exist is skipped while a later alternative follows; the last
//                       alternative is handed to SQLite, which creates a missing file;
//   "TEXTDB;" file      a text database; bound whether the file loads or not (then it holds no
//                       tables);
//   anything else       an ODBC data source, read-only unless the upper-cased string holds
//                       "READONLY=0" or "READONLY=FALSE".
//
// Design notes:
// 1. Nothing throws to the caller: InitDB returns null, Select 0, Exec false, BuildStatement an
//    empty text. When no SQLite alternative opens, the "Error InitDB: ..." text becomes the last
//    error text (with the last engine's reason) and goes to the log.
// 2. A handle whose query failed is left empty; Select deletes whatever record set the handle
//    held before it runs the next query.
// 3. The server takes no lock: its users serialise their calls (one catalogue thread).
// 4. The value store is reached through IDBValueStore, set by the catalogue; without one, store
//    paths do not exist and copies into the store do nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/data/CSQLBuilder.h"
#include "foundation/text/CLunexString.h"

class CDBConnection;
class CDBRecSet;
class IDBValueStore;
class IRecSet;

class CDBServer {
public:
  // The name of the standard connection.
  static constexpr const char* kStandardName = "STANDARD_DB";

  CDBServer();
  // CloseAll.
  virtual ~CDBServer();
  CDBServer(const CDBServer&) = delete;
  CDBServer& operator=(const CDBServer&) = delete;

  // Opens the connect string (see the header comment) and binds it to the name. Null, nothing
  // changed, for an empty name, a name already bound, or a connect string that does not open.
  CDBConnection* InitDB(const CLunexString& connect, const CLunexString& name);
  // Closes and deletes the named connection (dropping it from the standard cache). False for an
  // unknown name.
  [[nodiscard]] bool CloseDB(const CLunexString& name);
  // Closes and deletes every connection. True: closing cannot fail here.
  [[nodiscard]] bool CloseAll();
  // The named connection; null when unknown.
  CDBConnection* GetDB(const CLunexString& name) const;
  // The cached standard connection, else GetDB of "STANDARD_DB".
  CDBConnection* GetStandardDB() const;
  // The host caches the standard connection after start-up; null clears the cache.
  void SetStandardDB(CDBConnection* connection) { m_standardConnection = connection; }
  const CLunexString& GetStandardName() const { return m_standardName; }

  // Runs the query on the connection into the handle (its old record set deleted first) and
  // returns the record count (0 when the query failed, leaving the handle empty). SQLite and
  // text databases count their rows; ODBC counts all rows when countAll is set (the cursor then
  // goes back to the first row), else the rows fetched so far. keepQualifiedNames keeps
  // "table.column" names whole (SQLite).
  [[nodiscard]] int32_t Select(CDBConnection* connection, const CLunexString& query, CDBRecSet& handle,
                               bool countAll, bool keepQualifiedNames);
  // By connection name, counting all rows; 0 and the handle untouched for an unknown name.
  [[nodiscard]] int32_t Select(const CLunexString& name, const CLunexString& query, CDBRecSet& handle,
                               bool keepQualifiedNames);
  // Select on the connection with all rows counted, but only for one read-only statement: on
  // SQLite one statement that prepares read-only with nothing after it, on ODBC and text
  // databases one statement that begins with SELECT. Anything else runs nothing, writes the log
  // line "SQL: refused a statement that is not one read-only query" and returns 0. For SQL
  // texts that come from the value store, which submitted values can write.
  [[nodiscard]] int32_t SelectReadOnly(CDBConnection* connection, const CLunexString& query,
                                       CDBRecSet& handle);
  // For every row pairs[field 0] = field 1; returns the record count.
  [[nodiscard]] int SelectPairs(CDBConnection* connection, const CLunexString& query,
                                CStatementVariableMap& pairs);
  // The same with the two fields found by name.
  [[nodiscard]] int SelectPairsByName(CDBConnection* connection, const CLunexString& query,
                                      const CLunexString& keyField, const CLunexString& valueField,
                                      CStatementVariableMap& pairs);
  // Runs a statement without result; false (with a log line) when it fails or the connection is
  // a text database or null.
  [[nodiscard]] bool Exec(CDBConnection* connection, const CLunexString& sql);
  // By connection name (empty: the standard connection); false for an unknown name.
  [[nodiscard]] bool Exec(const CLunexString& name, const CLunexString& sql);
  // For an SQLite connection its engine's last error, otherwise the server's last error text.
  CLunexString GetLastError(const CLunexString& name) const;

  // The stored statement of the id, read on the connection, filled from the mask and the store
  // at basePath (CSQLBuilder::Build); connectionName gets its DATENBANK. Empty when the id is
  // unknown or building fails (connectionName then unchanged or as read).
  CLunexString BuildStatement(const CLunexString& id, CDBConnection* connection, const CLunexString& basePath,
                              const CStatementVariableMap& mask, CLunexString& connectionName);
  // The same filled from the variable map (Build).
  CLunexString BuildStatement(const CLunexString& id, CDBConnection* connection,
                              const CStatementVariableMap& variables, CLunexString& connectionName);
  // The first form on the standard connection.
  CLunexString BuildStatement(const CLunexString& id, const CLunexString& basePath,
                              const CStatementVariableMap& mask, CLunexString& connectionName);
  // The same filled from the document search (CSQLBuilder::BuildFromSearch); its store paths
  // start at the store's root.
  CLunexString BuildSearchStatement(const CLunexString& id, CDBConnection* connection,
                                    IStatementValueSource& search, CLunexString& connectionName);
  // Builds on the standard connection, then runs the statement on its DATENBANK connection (the
  // standard one when empty) into the handle. 0 for an unknown id or connection.
  [[nodiscard]] int32_t SelectStatement(const CLunexString& id, CDBRecSet& handle,
                                        const CLunexString& basePath, const CStatementVariableMap& mask,
                                        bool keepQualifiedNames);
  [[nodiscard]] int32_t SelectStatement(const CLunexString& id, CDBRecSet& handle,
                                        const CStatementVariableMap& variables);
  // Builds like SelectStatement, then executes the text on the DATENBANK connection. False for
  // an unknown connection or when the execution fails; an unknown id executes the empty text.
  [[nodiscard]] bool ExecuteStatement(const CLunexString& id, const CLunexString& basePath,
                                      const CStatementVariableMap& mask);
  // Fills the statement from the variable map: a variable that is not there leaves its
  // placeholder (with the "SQL" server message when the catalogue's debug switch is on). False
  // as for CSQLBuilder::Build.
  [[nodiscard]] bool Build(CLunexString& statement, const CLunexString& id, CDBConnection* connection,
                           const CStatementVariableMap& variables);

  // Copies the current row of the record set into the store node at path, one value per field
  // under the field's name (a name with "." gives nested keys). Nothing for an empty path or
  // without a value store.
  void CopyRecordSetToStore(IRecSet* recSet, const CLunexString& path);

  // The value store the stored statements read and the copies write; not owned, may be null.
  void SetValueStore(IDBValueStore* store) { m_valueStore = store; }
  IDBValueStore* GetValueStore() const { return m_valueStore; }

private:
  CDBConnection* OpenSQLite(const CLunexString& connect);
  CDBConnection* OpenODBC(const CLunexString& connect);
  // Steps 1 to 3 of every BuildStatement: the statement text and its DATENBANK; false when the
  // id has no row.
  [[nodiscard]] bool ReadStatement(const CLunexString& id, CDBConnection* connection, CLunexString& statement,
                                   CLunexString& connectionName);
  // The DATENBANK connection: the standard one for an empty name.
  CDBConnection* ResolveStatementConnection(const CLunexString& connectionName) const;

  std::map<CLunexString, std::unique_ptr<CDBConnection>> m_connections;
  CLunexString m_standardName;
  CDBConnection* m_standardConnection = nullptr;
  CLunexString m_lastError;
  IDBValueStore* m_valueStore = nullptr;
};

// The application's database server. The runtime host owns it (a member of the application
// object) and registers it here, so that code below the host reaches it; null until set. The
// host sets it back to null before the object goes.
CDBServer* GetApplicationDBServer();
void SetApplicationDBServer(CDBServer* server);
