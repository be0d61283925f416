// CDBServer.cpp - connections by name, queries into handles, stored statements, copies to the store.
#include "foundation/data/CDBServer.h"

#include <exception>
#include <stdexcept>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBConnection.h"
#include "foundation/data/CODBCConnection.h"
#include "foundation/data/CODBCRecSet.h"
#include "foundation/data/CSQLiteEngine.h"
#include "foundation/data/CSQLiteRecSet.h"
#include "foundation/data/CTextDB.h"
#include "foundation/data/CTextDBRecset.h"
#include "foundation/data/ConnectSecrets.h"
#include "foundation/data/IDBValueStore.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/ServerMessages.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// InitDB tests these prefixes in this order at the very start of the connect string, and the
// comparison is case-sensitive. Text that matches neither is taken for an ODBC connect string, so
// "sqlite;DBQ=a.db" would go to ODBC.
constexpr const char* kSQLitePrefix = "SQLITE;";
constexpr const char* kSQLiteFileKey = "DBQ=";
constexpr const char* kTextDBPrefix = "TEXTDB;";
constexpr const char* kStatementsQueryHead = "SELECT * FROM SQL_STATEMENTS WHERE id=";
// An ODBC connect string naming this driver is read forward-only and read-only.
constexpr const char* kTextDriverName = "Microsoft Text Driver";

// A plain pointer that owns nothing: whoever sets it keeps the server alive while it is set and
// puts null back before destroying it.
CDBServer* g_applicationDBServer = nullptr;

// Searching backwards from position 0 can match only at index 0, so the rest of a long text is
// never scanned.
bool DBServerStartsWith(const CLunexString& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The caller decides the type, which picks both the getter and the setter. This lets
// CopyRecordSetToStore force a column to text whatever the record set itself would say.
void DBServerStoreField(IDBValueStore& store, IRecSet& recSet, int index, int type,
                        const CLunexString& path) {
  CLunexString text;
  switch (type) {
    case kFieldTypeBool:
      store.SetBool(path, recSet.GetBool(index));
      break;
    case kFieldTypeShort:
    case kFieldTypeLong:
      store.SetInt(path, recSet.GetInt(index));
      break;
    case kFieldTypeFloat:
    case kFieldTypeDouble:
      store.SetDouble(path, recSet.GetDouble(index));
      break;
    case kFieldTypeUnsignedChar:
    case kFieldTypeDateTime:
    case kFieldTypeText:
      // A field that cannot be read stores the empty text GetVal leaves.
      (void)recSet.GetVal(index, text);
      store.SetText(path, text);
      break;
    // A type not listed above writes nothing, so whatever the store already holds at that path
    // stays.
    default:
      break;
  }
}

}  // namespace

CDBServer* GetApplicationDBServer() { return g_applicationDBServer; }

void SetApplicationDBServer(CDBServer* server) { g_applicationDBServer = server; }

// Only the name is preset. The standard connection exists once InitDB has bound a connection under
// that name, or once m_standardConnection points to one.
CDBServer::CDBServer() : m_standardName(kStandardName) {}

// CloseAll cannot fail.
CDBServer::~CDBServer() { (void)CloseAll(); }

// --- connections ---------------------------------------------------------------------------------

CDBConnection* CDBServer::InitDB(const CLunexString& connect, const CLunexString& name) {
  // A bound name is never replaced: close it first to open another source under it. This refusal
  // comes before anything is opened and leaves the last error as it was.
  if (name.empty() || m_connections.count(name) != 0) return nullptr;
  try {
    // Carries ownership as a raw pointer from the release() in each branch until the map takes it
    // below.
    CDBConnection* connection = nullptr;
    if (DBServerStartsWith(connect, kSQLitePrefix)) {
      connection = OpenSQLite(connect);
    } else if (DBServerStartsWith(connect, kTextDBPrefix)) {
      // What remains after the prefix is the file name: "TEXTDB;data/a.txt" gives "data/a.txt".
      CLunexString fileName(connect);
      fileName.Replace(kTextDBPrefix, "");
      auto textDatabase = std::make_unique<CTextDBObj>();
      // Bound whether it loads or not: a database that did not load holds no tables.
      (void)textDatabase->OpenFile(fileName);
      connection = textDatabase.release();
    } else {
      connection = OpenODBC(connect);
    }
    // Only the ODBC branch reports failure this way, with the error already stored and logged.
    // OpenSQLite throws instead and ends in the handler below.
    if (connection == nullptr) return nullptr;
    // From here on the map owns the connection. The returned pointer is valid until CloseDB for
    // this name, CloseAll or the server's destruction.
    m_connections[name].reset(connection);
    return connection;
  } catch (const std::exception& error) {
    m_lastError = error.what();
    QNLogTrace::GetInstance().GetStream() << m_lastError << "\n";
    return nullptr;
  }
}

// Tries the files of the connect string in order and gives the first that opens, owned by the
// caller. "SQLITE;DBQ=a.db|b.db" is stripped to "a.db|b.db" and split into two alternatives. It
// never returns null: when none opens it throws.
CDBConnection* CDBServer::OpenSQLite(const CLunexString& connect) {
  CLunexString alternativesText(connect);
  alternativesText.Replace(kSQLitePrefix, "");
  alternativesText.Replace(kSQLiteFileKey, "");
  CLunexStringList alternatives;
  alternatives.Split(alternativesText, "|");

  CPathFinder* pathFinder = GetApplicationPathFinder();
  std::unique_ptr<CPathFinder> ownPathFinder;
  if (pathFinder == nullptr) {
    ownPathFinder = std::make_unique<CPathFinder>();
    pathFinder = ownPathFinder.get();
  }
  // One object serves all attempts, so the error read after the loop comes from the attempts made
  // on it.
  auto database = std::make_unique<CSQLiteDB>();
  for (int index = 0; index < alternatives.GetSize(); ++index) {
    CLunexString alternative = alternatives.GetAt(index);
    // A text without a known key prefix is kept as it is and opened as written.
    (void)ResolvePathKeyPrefix(*pathFinder, alternative);
    // SQLite would create a missing file and end the search there: only the last alternative
    // may become a new database, the others must name a database that is already there.
    const bool isLast = index + 1 == alternatives.GetSize();
    // With "a.db|b.db", index 0 gives 1 == 2, so a missing a.db is skipped. Index 1 gives 2 == 2,
    // so b.db is opened even when it does not exist yet.
    if (!isLast && CSQLite3DBBase::NamesMissingFile(alternative)) continue;
    if (database->OpenEx(alternative)) return database.release();
  }
  // No alternative opened: the one exception of the server, caught by InitDB.
  CLunexString reason = database->GetLastError();
  // The connect string is masked because InitDB puts this message into both the last error and the
  // log. The reason is added only when there is one; skipped alternatives alone need not leave
  // any.
  throw std::runtime_error(CLunexString("Error InitDB: no database of '") + MaskConnectSecrets(connect) +
                           "' could be opened" +
                           (reason.empty() ? CLunexString() : CLunexString(": ") + reason));
}

// Opens read-only unless the connect string asks otherwise. "ReadOnly=False" becomes
// "READONLY=FALSE" and gives a writable connection, while a string that does not mention it at all
// stays read-only.
CDBConnection* CDBServer::OpenODBC(const CLunexString& connect) {
  CLunexString upper(connect);
  upper.MakeUpper();
  const bool readOnly =
      upper.find("READONLY=0") == std::string::npos && upper.find("READONLY=FALSE") == std::string::npos;
  auto connection = std::make_unique<CODBCConnection>();
  // The upper-case copy serves the search only; the driver gets the string as the caller wrote it,
  // since values in it may depend on case.
  if (!connection->Open(connect, readOnly)) {
    m_lastError = connection->GetLastError();
    QNLogTrace::GetInstance().GetStream() << "CDBServer::InitDB()  ODBC-Exception=" << m_lastError << "\n";
    return nullptr;
  }
  return connection.release();
}

// Erasing the entry destroys the connection, so pointers obtained earlier from InitDB, GetDB or
// GetStandardDB must not be used afterwards.
bool CDBServer::CloseDB(const CLunexString& name) {
  const auto found = m_connections.find(name);
  if (found == m_connections.end()) return false;
  // Cleared before the erase so that GetStandardDB cannot hand out the destroyed object; it then
  // falls back to looking up the standard name.
  if (found->second.get() == m_standardConnection) m_standardConnection = nullptr;
  m_connections.erase(found);
  return true;
}

bool CDBServer::CloseAll() {
  // The pointer only refers to a connection the map owns, so it goes before the map is emptied.
  m_standardConnection = nullptr;
  m_connections.clear();
  return true;
}

CDBConnection* CDBServer::GetDB(const CLunexString& name) const {
  const auto found = m_connections.find(name);
  return found != m_connections.end() ? found->second.get() : nullptr;
}

CDBConnection* CDBServer::GetStandardDB() const {
  // An explicitly set connection wins. Otherwise the name is looked up anew on each call, so the
  // answer follows later InitDB and CloseDB calls and is null while nothing is bound under it.
  return m_standardConnection != nullptr ? m_standardConnection : GetDB(m_standardName);
}

CLunexString CDBServer::GetLastError(const CLunexString& name) const {
  // A SQLite connection keeps its own error text. Other kinds, and a name that is not bound, give
  // the server's one shared text, which may stem from a different connection than the one asked
  // for.
  const auto* database = dynamic_cast<const CSQLiteDB*>(name.empty() ? GetStandardDB() : GetDB(name));
  return database != nullptr ? database->GetLastError() : m_lastError;
}

// --- queries and statements ----------------------------------------------------------------------

int32_t CDBServer::Select(CDBConnection* connection, const CLunexString& query, CDBRecSet& handle,
                          bool countAll, bool keepQualifiedNames) {
  // Emptied before anything else, so a failed query never leaves the previous result in the
  // handle. ReadStatement relies on this when it asks HasRecSet afterwards.
  handle.DeleteRecSet();
  if (connection == nullptr) return 0;

  if (dynamic_cast<CSQLiteDB*>(connection) != nullptr) {
    try {
      auto* recSet = new CSQLiteRecSet();
      // Handed over before Open, so the failed open and the exception path both drop the record
      // set the same way, through DeleteRecSet.
      handle.SetRecSet(recSet);
      if (!recSet->Open(connection, keepQualifiedNames, query.c_str())) {
        handle.DeleteRecSet();
        return 0;
      }
      // The countAll argument has no effect here or for a text database; it matters for ODBC only.
      return recSet->GetNumRecs();
    } catch (const std::exception&) {
      QNLogTrace::GetInstance().GetStream()
          << "CDBServer::Select() SQLite-Exception  statement=" << query << "\n";
      handle.DeleteRecSet();
      return 0;
    }
  }

  if (dynamic_cast<CTextDBObj*>(connection) != nullptr) {
    auto* recSet = new CTextDBRecset();
    handle.SetRecSet(recSet);
    if (!recSet->Open(connection, keepQualifiedNames, query.c_str())) {
      handle.DeleteRecSet();
      return 0;
    }
    return recSet->GetNumRecs();
  }

  try {
    // Every connection that is neither SQLite nor a text database ends up here. For one that is
    // not ODBC either, odbc is null and the default open type is used.
    auto* odbc = dynamic_cast<CODBCConnection*>(connection);
    auto* recSet = new CODBCRecordset();
    handle.SetRecSet(recSet);
    const bool textDriver =
        odbc != nullptr && odbc->GetConnectString().find(kTextDriverName) != std::string::npos;
    const bool opened =
        textDriver ? recSet->Open(connection, query.c_str(), kODBCOpenForwardOnly, kODBCOptionReadOnly)
                   : recSet->Open(connection, query.c_str(), kRecSetDefaultOpenType, kRecSetDefaultOptions);
    if (!opened) {
      m_lastError = recSet->GetLastError();
      QNLogTrace::GetInstance().GetStream()
          << "CDBServer::Select() ODBC-Exception " << m_lastError << " statement " << query << "\n";
      handle.DeleteRecSet();
      return 0;
    }
    int32_t count;
    // The full count is followed by GoTop so that the caller starts reading at the first record.
    // Without countAll the record set's own GetCount is taken and the position is left alone.
    if (countAll) {
      count = recSet->GetNumRecs();
      recSet->GoTop();
    } else {
      count = recSet->GetCount();
    }
    // A negative count is reported as 0 while the handle keeps its open record set. A result of 0
    // therefore does not prove that there are no records; the handle has to be asked.
    return count < 0 ? 0 : count;
  } catch (const std::exception&) {
    QNLogTrace::GetInstance().GetStream()
        << "CDBServer::Select() ODBC-Exception  statement=" << query << "\n";
    handle.DeleteRecSet();
    return 0;
  }
}

int32_t CDBServer::Select(const CLunexString& name, const CLunexString& query, CDBRecSet& handle,
                          bool keepQualifiedNames) {
  CDBConnection* connection = GetDB(name);
  // An unbound name returns before the other overload empties the handle, so the handle still
  // holds what it held before the call.
  if (connection == nullptr) return 0;
  return Select(connection, query, handle, true, keepQualifiedNames);
}

namespace {

// One statement that begins with SELECT: the word, then no ";" but one at the very end.
bool DBServerIsSingleSelect(const CLunexString& query) {
  // Leading blanks are skipped, and the test for npos comes first in the next condition because
  // the subtraction after it would otherwise wrap around.
  size_t start = query.find_first_not_of(" \t\r\n");
  if (start == CLunexString::npos || query.size() - start < 6) return false;
  CLunexString word = query.substr(start, 6);
  word.MakeUpper();
  if (word != "SELECT") return false;
  // Only semicolons and blanks may follow the first semicolon. "SELECT 1; DROP TABLE t" has it at
  // index 8 and finds the D after it, so it is refused; "SELECT 1; " passes. The test knows no
  // quotes, so "SELECT 'a;b'" is refused too.
  const size_t semicolon = query.find(';', start);
  return semicolon == CLunexString::npos ||
         query.find_first_not_of("; \t\r\n", semicolon) == CLunexString::npos;
}

}  // namespace

// For SQLite the engine itself judges the statement; for other kinds only its text is examined. A
// null connection, or an engine of another type, leaves readOnly false and is refused. A refusal
// returns before Select, so the handle is not emptied.
int32_t CDBServer::SelectReadOnly(CDBConnection* connection, const CLunexString& query, CDBRecSet& handle) {
  bool readOnly = false;
  if (auto* sqlite = dynamic_cast<CSQLiteDB*>(connection)) {
    auto* engine = dynamic_cast<CSQLite3DBBase*>(sqlite->GetEngine());
    readOnly = engine != nullptr && engine->IsSingleReadOnlyStatement(query);
  } else if (connection != nullptr) {
    readOnly = DBServerIsSingleSelect(query);
  }
  if (!readOnly) {
    QNLogTrace::GetInstance().GetStream() << "SQL: refused a statement that is not one read-only query\n";
    return 0;
  }
  return Select(connection, query, handle, true, false);
}

// Adds to the map without clearing it: entries already there stay unless a row has the same key,
// and of rows with equal keys the last one wins. The returned record count can thus be larger than
// the number of entries added.
int CDBServer::SelectPairs(CDBConnection* connection, const CLunexString& query,
                           CStatementVariableMap& pairs) {
  CDBRecSet handle;
  const int32_t count = Select(connection, query, handle, true, true);
  CLunexString key;
  CLunexString value;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    // A field that cannot be read gives the empty text GetVal leaves.
    (void)handle.GetVal(0, key);
    (void)handle.GetVal(1, value);
    pairs[key] = value;
  }
  return count;
}

int CDBServer::SelectPairsByName(CDBConnection* connection, const CLunexString& query,
                                 const CLunexString& keyField, const CLunexString& valueField,
                                 CStatementVariableMap& pairs) {
  CDBRecSet handle;
  const int32_t count = Select(connection, query, handle, true, true);
  // Field numbers belong to the record set just opened, so they are looked up after the query, and
  // once rather than for each row.
  const int keyIndex = handle.GetFieldNr(keyField);
  const int valueIndex = handle.GetFieldNr(valueField);
  CLunexString key;
  CLunexString value;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    // A field that cannot be read gives the empty text GetVal leaves.
    (void)handle.GetVal(keyIndex, key);
    (void)handle.GetVal(valueIndex, value);
    pairs[key] = value;
  }
  return count;
}

bool CDBServer::Exec(CDBConnection* connection, const CLunexString& sql) {
  // A SQLite failure does not touch the server's last error; GetLastError reads that text from the
  // connection. An ODBC failure is copied into it further down.
  if (auto* database = dynamic_cast<CSQLiteDB*>(connection)) {
    try {
      return database->ExecuteSQL(sql);
    } catch (const std::exception&) {
      QNLogTrace::GetInstance().GetStream()
          << "CDBServer::Exec() SQLite-Exception  statement=" << sql << "\n";
      return false;
    }
  }
  auto* odbc = dynamic_cast<CODBCConnection*>(connection);
  if (odbc == nullptr) {
    // A text database (or no connection) runs no statements.
    QNLogTrace::GetInstance().GetStream() << "CDBServer::Exec() ODBC-Exception  statement=" << sql << "\n";
    return false;
  }
  if (odbc->ExecuteSQL(sql)) return true;
  m_lastError = odbc->GetLastError();
  QNLogTrace::GetInstance().GetStream()
      << "CDBServer::Exec() ODBC-Exception=" << m_lastError << ", statement=" << sql << "\n";
  return false;
}

bool CDBServer::Exec(const CLunexString& name, const CLunexString& sql) {
  // An empty name means the standard connection here. The Select overload that takes a name has no
  // such fallback: it looks the empty name up, and InitDB never binds one.
  CDBConnection* connection = name.empty() ? GetStandardDB() : GetDB(name);
  return connection != nullptr && Exec(connection, sql);
}

// Fetches the template text and the name of the connection it is meant for. Only the first
// matching row is used, and when there is none both outputs stay as the caller passed them.
bool CDBServer::ReadStatement(const CLunexString& id, CDBConnection* connection, CLunexString& statement,
                              CLunexString& connectionName) {
  CDBRecSet handle;
  // A failed query leaves the handle without a record set, which the next line tests.
  (void)Select(connection, CLunexString(kStatementsQueryHead) + CSQLBuilder::QuoteText(id), handle, true,
               false);
  if (!handle.HasRecSet() || handle.IsEof()) return false;
  // A missing column gives the empty text GetVal leaves.
  (void)handle.GetVal(CLunexString("sql_statement"), statement);
  // Decoded while the placeholders are still in the text, so values filled in later by the
  // builders do not pass through this step.
  CSQLBuilder::DecodeLineFeeds(statement);
  (void)handle.GetVal(CLunexString("DATENBANK"), connectionName);
  return true;
}

// Reads the template, then fills its placeholders in place. Empty text means that either step
// failed; connectionName may already be set when it was the second one.
CLunexString CDBServer::BuildStatement(const CLunexString& id, CDBConnection* connection,
                                       const CLunexString& basePath, const CStatementVariableMap& mask,
                                       CLunexString& connectionName) {
  CLunexString statement;
  if (!ReadStatement(id, connection, statement, connectionName)) return CLunexString();
  if (!CSQLBuilder::Build(*this, statement, id, connection, basePath, mask)) return CLunexString();
  return statement;
}

CLunexString CDBServer::BuildStatement(const CLunexString& id, CDBConnection* connection,
                                       const CStatementVariableMap& variables, CLunexString& connectionName) {
  CLunexString statement;
  if (!ReadStatement(id, connection, statement, connectionName)) return CLunexString();
  // Differs from the overload with a base path only in where the values come from: the caller's
  // map, through the lookup in Build.
  if (!Build(statement, id, connection, variables)) return CLunexString();
  return statement;
}

CLunexString CDBServer::BuildStatement(const CLunexString& id, const CLunexString& basePath,
                                       const CStatementVariableMap& mask, CLunexString& connectionName) {
  // The template is read from the standard connection, whichever connection the finished statement
  // will run on.
  return BuildStatement(id, GetStandardDB(), basePath, mask, connectionName);
}

CLunexString CDBServer::BuildSearchStatement(const CLunexString& id, CDBConnection* connection,
                                             IStatementValueSource& search, CLunexString& connectionName) {
  CLunexString statement;
  if (!ReadStatement(id, connection, statement, connectionName)) return CLunexString();
  if (!CSQLBuilder::BuildFromSearch(*this, statement, id, connection, search, CLunexString()))
    return CLunexString();
  return statement;
}

bool CDBServer::Build(CLunexString& statement, const CLunexString& id, CDBConnection* connection,
                      const CStatementVariableMap& variables) {
  // The callback captures its surroundings by reference and is valid only during this call. It
  // searches the map by the variable's name and answers kKeep for one that is missing, so a
  // missing variable is not treated as an error here; a message appears only in catalog debug
  // mode.
  return CSQLBuilder::BuildWithLookup(
      *this, statement, id, connection, [&](const CStatementInVar& inVar, CLunexString& value) {
        const auto found = variables.find(inVar.variable);
        if (found != variables.end()) {
          value = found->second;
          return EStatementLookup::kFound;
        }
        if (CRuntimeContext::Instance().IsCatalogDebug()) {
          ServerMessage(
              "SQL",
              "#Error - Building SQL ('CDBServer::Build') ID (%s), variable (%s) not found.\nCheck spelling!",
              id.c_str(), inVar.placeholder.c_str());
        }
        return EStatementLookup::kKeep;
      });
}

// Turns the name stored with a statement into a connection: empty means the standard one, while a
// name that is not bound gives null instead of falling back.
CDBConnection* CDBServer::ResolveStatementConnection(const CLunexString& connectionName) const {
  return connectionName.empty() ? GetStandardDB() : GetDB(connectionName);
}

// Two connections can be involved: the template comes from the standard one, and the query runs on
// the one its row names. If that one is not bound, the result is 0 and the handle is left
// untouched.
int32_t CDBServer::SelectStatement(const CLunexString& id, CDBRecSet& handle, const CLunexString& basePath,
                                   const CStatementVariableMap& mask, bool keepQualifiedNames) {
  CLunexString connectionName;
  const CLunexString statement = BuildStatement(id, basePath, mask, connectionName);
  CDBConnection* connection = ResolveStatementConnection(connectionName);
  if (connection == nullptr) return 0;
  return Select(connection, statement, handle, false, keepQualifiedNames);
}

int32_t CDBServer::SelectStatement(const CLunexString& id, CDBRecSet& handle,
                                   const CStatementVariableMap& variables) {
  CLunexString connectionName;
  const CLunexString statement = BuildStatement(id, GetStandardDB(), variables, connectionName);
  CDBConnection* connection = ResolveStatementConnection(connectionName);
  if (connection == nullptr) return 0;
  // Passing false for countAll makes an ODBC query return the record set's own GetCount instead of
  // counting through all records.
  return Select(connection, statement, handle, false, false);
}

bool CDBServer::ExecuteStatement(const CLunexString& id, const CLunexString& basePath,
                                 const CStatementVariableMap& mask) {
  CLunexString connectionName;
  const CLunexString statement = BuildStatement(id, basePath, mask, connectionName);
  CDBConnection* connection = ResolveStatementConnection(connectionName);
  if (connection == nullptr) return false;
  // Branches by connection kind as Exec does, with log lines that name this method. Only the ODBC
  // failure updates the server's last error.
  if (auto* database = dynamic_cast<CSQLiteDB*>(connection)) {
    try {
      return database->ExecuteSQL(statement);
    } catch (const std::exception&) {
      QNLogTrace::GetInstance().GetStream()
          << "CDBServer::ExecuteStatement() SQLite-Exception  statement=" << statement << "\n";
      return false;
    }
  }
  // A text database gives null here, so its stored statements are logged and refused.
  auto* odbc = dynamic_cast<CODBCConnection*>(connection);
  if (odbc == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "CDBServer::ExecuteStatement() ODBC-Exception  statement=" << statement << "\n";
    return false;
  }
  if (odbc->ExecuteSQL(statement)) return true;
  m_lastError = odbc->GetLastError();
  QNLogTrace::GetInstance().GetStream() << "CDBServer::ExecuteStatement() ODBC-Exception=" << m_lastError
                                        << ", statement=" << statement << "\n";
  return false;
}

// --- copies into the store -----------------------------------------------------------------------

void CDBServer::CopyRecordSetToStore(IRecSet* recSet, const CLunexString& path) {
  // Without a value store the copy is silently skipped, so callers need not check for one.
  if (recSet == nullptr || path.empty() || m_valueStore == nullptr) return;
  IDBValueStore& store = *m_valueStore;

  if (auto* sqlite = dynamic_cast<CSQLiteRecSet*>(recSet)) {
    // An empty result leaves the store unchanged. Otherwise the fields of the current record are
    // copied, as the position is never moved here.
    if (sqlite->GetNumRecs() == 0) return;
    store.EnsureObjectNode(path);
    for (const auto& [name, index] : sqlite->GetNameMap()) {
      // A column without a name would give a path ending in a dot, so it is left out.
      if (name.empty()) continue;
      const int type = sqlite->GetFieldType(name);
      // SQLite results know integers and reals; everything else goes in as text.
      DBServerStoreField(store, *sqlite, index,
                         type == kFieldTypeLong || type == kFieldTypeDouble ? type : kFieldTypeText,
                         path + "." + name);
    }
    return;
  }

  if (dynamic_cast<CTextDBRecset*>(recSet) != nullptr) {
    // Every field goes in as text, and unlike the other two kinds there is no check for an empty
    // result first.
    for (int index = 0; index < recSet->GetNumFields(); ++index) {
      DBServerStoreField(store, *recSet, index, kFieldTypeText,
                         path + "." + CLunexString(recSet->GetFieldName(index).Str()));
    }
    return;
  }

  // ODBC: by the type of each bound column.
  if (recSet->GetCount() <= 0) return;
  // The type of each column goes through unchanged, so a column of a type DBServerStoreField does
  // not list is left out of the store.
  for (int index = 0; index < recSet->GetNumFields(); ++index) {
    DBServerStoreField(store, *recSet, index, recSet->GetFieldType(index),
                       path + "." + CLunexString(recSet->GetFieldName(index).Str()));
  }
}
