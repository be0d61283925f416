// CSQLiteConnection.cpp - prepared statements with bound values, and record sets read in one pass.
#include "selection-library/techdata/CSQLiteConnection.h"

#include "platform/text/AsciiText.h"

#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/SelectionLimits.h"
#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <utility>

namespace {

[[noreturn]] void RaiseTechDatabaseError(std::string description) {
  RaiseError(kErrorTechDatabase, kSourceTechDatabase, std::move(description));
}

[[noreturn]] void RaiseSqliteFailure(sqlite3* database) {
  RaiseTechDatabaseError(database != nullptr ? sqlite3_errmsg(database) : "database not open");
}

// The indexes the readers' filters on the type code need, and the one on the item of a value
// that the look-ups starting from items go through (kTechDataJoinedByItem). The shipped database
// has them from its script; a file without them gets them when the library opens it. A file the
// library may not change keeps working without them: every reader gives the same rows, only more
// slowly.
struct STechDataReadIndex {
  const char* name;
  const char* statement;
};
constexpr STechDataReadIndex kTechDataReadIndexes[] = {
    {"TECHNISCHEDATEN_CODE",
     "CREATE INDEX IF NOT EXISTS TECHNISCHEDATEN_CODE ON TECHNISCHEDATEN (TYPENSCHLUESSEL)"},
    {"TECHNISCHEDATEN_CODE_NOCASE",
     "CREATE INDEX IF NOT EXISTS TECHNISCHEDATEN_CODE_NOCASE ON TECHNISCHEDATEN (TYPENSCHLUESSEL COLLATE "
     "NOCASE)"},
    {"TECHNISCHEDATEN_ITEM",
     "CREATE INDEX IF NOT EXISTS TECHNISCHEDATEN_ITEM ON TECHNISCHEDATEN (TDID, LFDNR)"},
};

void CreateMissingReadIndexes(sqlite3* database) {
  for (const STechDataReadIndex& index : kTechDataReadIndexes) {
    char* message = nullptr;
    if (sqlite3_exec(database, index.statement, nullptr, nullptr, &message) != SQLITE_OK) {
      LogLibraryLine("offline_sqlite", std::string("index ") + index.name + " not created: " +
                                           (message != nullptr ? message : sqlite3_errmsg(database)));
    }
    sqlite3_free(message);
  }
}

// One use of a kept statement: the values bound, the rows stepped through, and the statement
// reset when the use ends, however it ends.
class CTechStatementUse {
public:
  CTechStatementUse(sqlite3* database, sqlite3_stmt* statement)
      : m_database(database), m_statement(statement) {}
  CTechStatementUse(const CTechStatementUse&) = delete;
  CTechStatementUse& operator=(const CTechStatementUse&) = delete;
  ~CTechStatementUse() { sqlite3_reset(m_statement); }

  void Bind(const std::vector<CSqlParameter>& parameters) {
    if (static_cast<int>(parameters.size()) != sqlite3_bind_parameter_count(m_statement)) {
      RaiseTechDatabaseError("wrong number of statement parameters");
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
      int index = static_cast<int>(i) + 1;
      const CSqlParameter& parameter = parameters[i];
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::monostate>(parameter)) {
        rc = sqlite3_bind_null(m_statement, index);
      } else if (const int64_t* whole = std::get_if<int64_t>(&parameter)) {
        rc = sqlite3_bind_int64(m_statement, index, *whole);
      } else if (const double* number = std::get_if<double>(&parameter)) {
        rc = sqlite3_bind_double(m_statement, index, *number);
      } else {
        const std::string& text = std::get<std::string>(parameter);
        rc = sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) RaiseSqliteFailure(m_database);
    }
  }

  // SQLITE_ROW or SQLITE_DONE; raises for every other result.
  int Step() {
    int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseSqliteFailure(m_database);
    return rc;
  }

  sqlite3_stmt* Get() const { return m_statement; }

private:
  sqlite3* m_database;
  sqlite3_stmt* m_statement;
};

CVariantValue ColumnValueOfRow(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return CVariantValue::Null();
    case SQLITE_INTEGER: {
      sqlite3_int64 whole = sqlite3_column_int64(statement, column);
      if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()) {
        return CVariantValue(static_cast<int32_t>(whole));
      }
      return CVariantValue(static_cast<double>(whole));
    }
    case SQLITE_FLOAT:
      return CVariantValue(sqlite3_column_double(statement, column));
    default: {
      // Texts (and blobs, read as their bytes) are UTF-8 in the file.
      const unsigned char* text = sqlite3_column_text(statement, column);
      int length = sqlite3_column_bytes(statement, column);
      if (text == nullptr) return CVariantValue::FromUtf8("");
      return CVariantValue::FromUtf8(
          std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
    }
  }
}

SSqliteSortValue SortValueOfColumn(sqlite3_stmt* statement, int column) {
  SSqliteSortValue value;
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER:
      value.storageClass = 1;
      value.whole = sqlite3_column_int64(statement, column);
      break;
    case SQLITE_FLOAT:
      value.storageClass = 1;
      value.real = true;
      value.number = sqlite3_column_double(statement, column);
      break;
    default: {
      const bool blob = sqlite3_column_type(statement, column) == SQLITE_BLOB;
      value.storageClass = blob ? 3 : 2;
      const void* data =
          blob ? sqlite3_column_blob(statement, column) : sqlite3_column_text(statement, column);
      const int length = sqlite3_column_bytes(statement, column);
      if (data != nullptr) value.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(length));
      break;
    }
  }
  return value;
}

}  // namespace

// A whole number and a real compare exactly: the long double of x86-64 holds every 64-bit
// integer, as SQLite's own comparison takes it where it is that wide.
int CompareSqliteSortValues(const SSqliteSortValue& a, const SSqliteSortValue& b) {
  if (a.storageClass != b.storageClass) return a.storageClass < b.storageClass ? -1 : 1;
  switch (a.storageClass) {
    case 0:
      return 0;
    case 1: {
      if (!a.real && !b.real) return a.whole < b.whole ? -1 : a.whole > b.whole ? 1 : 0;
      const long double x = a.real ? static_cast<long double>(a.number) : static_cast<long double>(a.whole);
      const long double y = b.real ? static_cast<long double>(b.number) : static_cast<long double>(b.whole);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    default: {
      const size_t common = std::min(a.bytes.size(), b.bytes.size());
      const int bytes = common == 0 ? 0 : std::memcmp(a.bytes.data(), b.bytes.data(), common);
      if (bytes != 0) return bytes;
      return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
    }
  }
}

static_assert(std::numeric_limits<long double>::digits >= 64,
              "sort keys compare whole numbers with reals through a long double that holds them exactly");

namespace {

// What ReadTechRows read of a statement.
struct STechRowsRead {
  std::vector<std::string> columnNames;
  std::vector<std::vector<CVariantValue>> rows;
  // For each row, in the same order, the values of its columns after the first valueCount.
  std::vector<std::vector<SSqliteSortValue>> keys;
};

// Steps a prepared, bound statement through all of its rows: the values of its first
// valueCount columns under their names and, with keepKeys, the other columns of each row as its
// sort keys.
STechRowsRead ReadTechRows(CTechStatementUse& prepared, int valueCount, bool keepKeys) {
  STechRowsRead read;
  const int columnCount = sqlite3_column_count(prepared.Get());
  read.columnNames.reserve(static_cast<size_t>(valueCount));
  for (int column = 0; column < valueCount; ++column) {
    const char* name = sqlite3_column_name(prepared.Get(), column);
    if (name == nullptr) throw std::bad_alloc();
    read.columnNames.emplace_back(name);
  }
  while (prepared.Step() == SQLITE_ROW) {
    if (read.rows.size() >= static_cast<size_t>(kMaxRecordSetRows)) {
      RaiseTechDatabaseError("too many rows");
    }
    std::vector<CVariantValue> row;
    row.reserve(static_cast<size_t>(valueCount));
    for (int column = 0; column < valueCount; ++column)
      row.push_back(ColumnValueOfRow(prepared.Get(), column));
    read.rows.push_back(std::move(row));
    if (!keepKeys) continue;
    std::vector<SSqliteSortValue> key;
    key.reserve(static_cast<size_t>(columnCount - valueCount));
    for (int column = valueCount; column < columnCount; ++column)
      key.push_back(SortValueOfColumn(prepared.Get(), column));
    read.keys.push_back(std::move(key));
  }
  return read;
}

}  // namespace

// The prepared statements of one open database, by their text.
class CTechStatementCache {
public:
  explicit CTechStatementCache(sqlite3* database) : m_database(database) {}
  CTechStatementCache(const CTechStatementCache&) = delete;
  CTechStatementCache& operator=(const CTechStatementCache&) = delete;
  ~CTechStatementCache() { FinalizeAll(); }

  sqlite3* Database() const { return m_database; }

  // The statement of the text, prepared on its first use; raises when SQLite refuses the text.
  sqlite3_stmt* StatementOf(std::string_view text) {
    auto kept = m_statements.find(text);
    if (kept != m_statements.end()) return kept->second;
    if (m_statements.size() >= kMaxKeptStatements) FinalizeAll();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(m_database, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, &tail) != SQLITE_OK) {
      sqlite3_finalize(statement);
      RaiseSqliteFailure(m_database);
    }
    if (statement == nullptr) RaiseTechDatabaseError("empty statement");
    m_statements.emplace(std::string(text), statement);
    return statement;
  }

private:
  void FinalizeAll() {
    for (auto& [text, statement] : m_statements) sqlite3_finalize(statement);
    m_statements.clear();
  }

  sqlite3* m_database;
  std::map<std::string, sqlite3_stmt*, std::less<>> m_statements;
};

CSqlParameter SqlText(std::u16string_view text) { return CSqlParameter(Utf16ToUtf8(text)); }

// ---- row ----

int CSQLiteRow::ColumnCount() const { return sqlite3_column_count(m_statement); }

ESqliteType CSQLiteRow::Type(int column) const {
  switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
      return ESqliteType::kNull;
    case SQLITE_INTEGER:
      return ESqliteType::kInteger;
    case SQLITE_FLOAT:
      return ESqliteType::kReal;
    case SQLITE_BLOB:
      return ESqliteType::kBlob;
    default:
      return ESqliteType::kText;
  }
}

int64_t CSQLiteRow::Whole(int column) const { return sqlite3_column_int64(m_statement, column); }

std::string_view CSQLiteRow::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(m_statement, column);
  if (text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(text),
                          static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

CVariantValue CSQLiteRow::Value(int column) const { return ColumnValueOfRow(m_statement, column); }

SSqliteSortValue CSQLiteRow::SortValue(int column) const { return SortValueOfColumn(m_statement, column); }

// ---- record set ----

CSQLiteRecordSet::CSQLiteRecordSet(std::vector<std::string> columnNames,
                                   std::vector<std::vector<CVariantValue>> rows)
    : m_columnNames(std::move(columnNames)), m_rows(std::move(rows)) {
  m_firstOfName.reserve(m_columnNames.size());
  for (size_t i = 0; i < m_columnNames.size(); ++i) {
    size_t first = 0;
    while (!EqualsNoCaseAscii(m_columnNames[first], m_columnNames[i])) ++first;
    m_firstOfName.push_back(static_cast<int32_t>(first));
  }
}

void CSQLiteRecordSet::MoveNext() {
  if (IsEOF()) RaiseTechDatabaseError("no current row");
  ++m_current;
}

const std::string& CSQLiteRecordSet::FieldName(int32_t position) const {
  if (position < 0 || position >= FieldCount()) RaiseTechDatabaseError("no such column");
  return m_columnNames[static_cast<size_t>(position)];
}

const VARIANT& CSQLiteRecordSet::Field(int32_t position) const {
  if (position < 0 || position >= FieldCount()) RaiseTechDatabaseError("no such column");
  if (IsEOF()) RaiseTechDatabaseError("no current row");
  return m_rows[m_current][static_cast<size_t>(position)].Get();
}

const VARIANT& CSQLiteRecordSet::Field(std::string_view name) const { return Field(PositionOfName(name)); }

const VARIANT& CSQLiteRecordSet::Field(const VARIANT& positionOrName) const {
  const VARIANT& resolved = VariantResolved(positionOrName);
  if (resolved.vt == VT_BSTR) return Field(std::string_view(BstrToUtf8(resolved.bstrVal)));
  return Field(ToLong(resolved));
}

int32_t CSQLiteRecordSet::PositionOfName(std::string_view name) const {
  SNameLookup& kept =
      m_nameLookups[(reinterpret_cast<uintptr_t>(name.data()) / 8 + name.size()) % m_nameLookups.size()];
  // Names equal without case are equal to the same columns, so a name equal to the kept column's
  // name is first found where that name is.
  if (kept.data == name.data() && kept.size == name.size() &&
      EqualsNoCaseAscii(m_columnNames[static_cast<size_t>(kept.position)], name))
    return m_firstOfName[static_cast<size_t>(kept.position)];
  for (size_t i = 0; i < m_columnNames.size(); ++i) {
    // Names of other lengths differ in any case; most columns are passed over on that alone.
    if (m_columnNames[i].size() == name.size() && EqualsNoCaseAscii(m_columnNames[i], name)) {
      kept = {name.data(), name.size(), static_cast<int32_t>(i)};
      return static_cast<int32_t>(i);
    }
  }
  RaiseTechDatabaseError("no column named " + std::string(name));
}

SAFEARRAY* CSQLiteRecordSet::AllRows() const {
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = static_cast<uint32_t>(m_columnNames.size());
  bounds[1].cElements = static_cast<uint32_t>(m_rows.size());
  CSafeArrayPtr array(SafeArrayCreate(VT_VARIANT, 2, bounds));
  if (!array) throw std::bad_alloc();
  for (size_t row = 0; row < m_rows.size(); ++row) {
    for (size_t column = 0; column < m_columnNames.size(); ++column) {
      int32_t indices[2] = {static_cast<int32_t>(column), static_cast<int32_t>(row)};
      RaiseIfAutomationFailed(SafeArrayPutElement(array.Get(), indices, &m_rows[row][column].Get()));
    }
  }
  return array.Detach();
}

// ---- connection ----

CSQLiteConnection::CSQLiteConnection(std::unique_ptr<CDatabaseConnection> connection)
    : m_connection(std::move(connection)) {
  assert(m_connection != nullptr && "a connection wraps a connection of the factory");
}

// The kept statements go before the database they belong to.
CSQLiteConnection::~CSQLiteConnection() { m_statements.reset(); }

void CSQLiteConnection::Open(std::string_view path) {
  m_statements.reset();
  // Closing the file ends its transaction.
  m_readTransactionOpen = false;
  ForgetKeptReadValues();
  m_keptVersionChecked = false;
  if (!m_connection->Open(path)) RaiseTechDatabaseError(m_connection->OpenError());
  CreateMissingReadIndexes(m_connection->Handle());
}

bool CSQLiteConnection::IsOpen() const { return m_connection->IsOpen(); }

sqlite3* CSQLiteConnection::Handle() const {
  sqlite3* database = m_connection->Handle();
  if (database == nullptr) RaiseTechDatabaseError("database not open");
  return database;
}

CTechStatementCache& CSQLiteConnection::Statements() {
  sqlite3* database = Handle();
  if (m_statements == nullptr) m_statements = std::make_unique<CTechStatementCache>(database);
  assert(m_statements->Database() == database && "kept statements belong to the open database");
  return *m_statements;
}

std::unique_ptr<CSQLiteRecordSet> CSQLiteConnection::OpenRecordSet(
    std::string_view statement, const std::vector<CSqlParameter>& parameters) {
  CTechStatementCache& statements = Statements();
  OpenKeptReadTransaction(statements.Database());
  CTechStatementUse prepared(statements.Database(), statements.StatementOf(statement));
  prepared.Bind(parameters);
  STechRowsRead read = ReadTechRows(prepared, sqlite3_column_count(prepared.Get()), false);
  return std::make_unique<CSQLiteRecordSet>(std::move(read.columnNames), std::move(read.rows));
}

std::unique_ptr<CSQLiteRecordSet> CSQLiteConnection::OpenRecordSetOrderedByLastColumns(
    std::string_view statement, const std::vector<CSqlParameter>& parameters, int keyCount) {
  CTechStatementCache& statements = Statements();
  OpenKeptReadTransaction(statements.Database());
  CTechStatementUse prepared(statements.Database(), statements.StatementOf(statement));
  prepared.Bind(parameters);
  const int columnCount = sqlite3_column_count(prepared.Get());
  if (keyCount < 0 || keyCount > columnCount) RaiseTechDatabaseError("no such sort columns");
  STechRowsRead read = ReadTechRows(prepared, columnCount - keyCount, true);
  std::vector<size_t> order(read.rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (size_t k = 0; k < static_cast<size_t>(keyCount); ++k) {
      const int compared = CompareSqliteSortValues(read.keys[a][k], read.keys[b][k]);
      if (compared != 0) return compared < 0;
    }
    return false;
  });
  std::vector<std::vector<CVariantValue>> ordered;
  ordered.reserve(read.rows.size());
  for (size_t i : order) ordered.push_back(std::move(read.rows[i]));
  return std::make_unique<CSQLiteRecordSet>(std::move(read.columnNames), std::move(ordered));
}

void CSQLiteConnection::ReadRows(std::string_view statement, const std::vector<CSqlParameter>& parameters,
                                 const std::function<void(const CSQLiteRow&)>& reader) {
  CTechStatementCache& statements = Statements();
  OpenKeptReadTransaction(statements.Database());
  CTechStatementUse prepared(statements.Database(), statements.StatementOf(statement));
  prepared.Bind(parameters);
  const CSQLiteRow row(prepared.Get());
  while (prepared.Step() == SQLITE_ROW) reader(row);
}

int32_t CSQLiteConnection::Execute(std::string_view statement, const std::vector<CSqlParameter>& parameters) {
  CTechStatementCache& statements = Statements();
  EndReadTransaction(statements.Database());
  // The data version counts only the changes of other connections.
  ForgetKeptReadValues();
  CTechStatementUse prepared(statements.Database(), statements.StatementOf(statement));
  prepared.Bind(parameters);
  while (prepared.Step() == SQLITE_ROW) {
  }
  return sqlite3_changes(statements.Database());
}

void CSQLiteConnection::BeginTransaction() { Execute("BEGIN"); }

void CSQLiteConnection::CommitTransaction() { Execute("COMMIT"); }

void CSQLiteConnection::RollbackTransaction() { Execute("ROLLBACK"); }

void CSQLiteConnection::KeepReadTransaction(bool keep) {
  m_keepReadTransaction = keep;
  if (!keep && m_connection->Handle() != nullptr) EndReadTransaction(m_connection->Handle());
}

void CSQLiteConnection::OpenKeptReadTransaction(sqlite3* database) {
  // Inside an explicit transaction the reads already share it.
  if (!m_keepReadTransaction || m_readTransactionOpen || sqlite3_get_autocommit(database) == 0) return;
  char* message = nullptr;
  if (sqlite3_exec(database, "BEGIN DEFERRED", nullptr, nullptr, &message) != SQLITE_OK) {
    std::string reason = message != nullptr ? message : sqlite3_errmsg(database);
    sqlite3_free(message);
    RaiseTechDatabaseError(std::move(reason));
  }
  m_readTransactionOpen = true;
}

bool CSQLiteConnection::KeptReadValuesCurrent(CTechStatementCache& statements) {
  OpenKeptReadTransaction(statements.Database());
  if (!m_readTransactionOpen) return false;
  if (!m_keptVersionChecked) {
    // Read in the open transaction, so the version is that of the state its reads see.
    const int64_t version = DataVersion(statements);
    if (version != m_keptDataVersion) ForgetKeptReadValues();
    m_keptDataVersion = version;
    m_keptVersionChecked = true;
  }
  return true;
}

const std::vector<std::string>* CSQLiteConnection::WildcardTypeCodes() {
  CTechStatementCache& statements = Statements();
  if (!KeptReadValuesCurrent(statements)) return nullptr;
  if (!m_wildcardTypeCodesRead) {
    // A range holds tens of rows per stored code. Where the index on the codes is there, the
    // read steps from one distinct code to the next through it, each step one seek, instead of
    // testing every row; the codes come in the index's order either way.
    CTechStatementUse hasIndex(statements.Database(),
                               statements.StatementOf("SELECT 1 FROM sqlite_master WHERE type = 'index' AND "
                                                      "name = 'TECHNISCHEDATEN_CODE'"));
    const bool stepThroughIndex = hasIndex.Step() == SQLITE_ROW;
    CTechStatementUse prepared(
        statements.Database(),
        statements.StatementOf(
            stepThroughIndex
                ? "WITH RECURSIVE codes(code) AS (SELECT min(TYPENSCHLUESSEL) FROM TECHNISCHEDATEN UNION ALL "
                  "SELECT (SELECT min(TYPENSCHLUESSEL) FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL > code) "
                  "FROM codes WHERE code IS NOT NULL) "
                  "SELECT code FROM codes WHERE instr(code, '%') > 0 OR instr(code, '_') > 0"
                : "SELECT DISTINCT TYPENSCHLUESSEL FROM TECHNISCHEDATEN WHERE "
                  "instr(TYPENSCHLUESSEL, '%') > 0 OR "
                  "instr(TYPENSCHLUESSEL, '_') > 0"));
    std::vector<std::string> codes;
    while (prepared.Step() == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(prepared.Get(), 0);
      const int length = sqlite3_column_bytes(prepared.Get(), 0);
      codes.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                         text != nullptr ? static_cast<size_t>(length) : 0);
    }
    m_wildcardTypeCodes = std::move(codes);
    m_wildcardTypeCodesRead = true;
  }
  return &m_wildcardTypeCodes;
}

std::shared_ptr<const CKeptReadValue> CSQLiteConnection::KeptReadValue(
    std::string_view key, const std::function<std::unique_ptr<CKeptReadValue>()>& read) {
  CTechStatementCache& statements = Statements();
  if (!KeptReadValuesCurrent(statements)) return nullptr;
  auto kept = m_keptReadValues.find(key);
  if (kept == m_keptReadValues.end()) {
    // Past the most values it keeps the connection keeps no more: the caller reads as it would
    // without a kept read transaction, and the values handed out before stay valid.
    if (m_keptReadValues.size() >= kMaxKeptReadValues) return nullptr;
    std::unique_ptr<CKeptReadValue> value = read();
    // The read may have ended the transaction (a write on its way); what it made then stands for
    // no kept state.
    if (!m_readTransactionOpen || value == nullptr) return nullptr;
    kept = m_keptReadValues.emplace(std::string(key), std::move(value)).first;
  }
  return kept->second;
}

int64_t CSQLiteConnection::DataVersion(CTechStatementCache& statements) {
  CTechStatementUse prepared(statements.Database(), statements.StatementOf("PRAGMA data_version"));
  if (prepared.Step() != SQLITE_ROW) RaiseTechDatabaseError("no data version");
  return sqlite3_column_int64(prepared.Get(), 0);
}

void CSQLiteConnection::ForgetKeptReadValues() {
  m_wildcardTypeCodesRead = false;
  m_wildcardTypeCodes.clear();
  m_keptReadValues.clear();
}

void CSQLiteConnection::EndReadTransaction(sqlite3* database) {
  // The next read transaction checks whether the file changed meanwhile.
  m_keptVersionChecked = false;
  if (!m_readTransactionOpen) return;
  m_readTransactionOpen = false;
  // Only reads ran in it, so committing changes nothing; a commit SQLite refuses still must not
  // leave the lock held.
  if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogLibraryLine("offline_sqlite",
                   std::string("read transaction not committed: ") + sqlite3_errmsg(database));
    if (sqlite3_get_autocommit(database) == 0) sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}
