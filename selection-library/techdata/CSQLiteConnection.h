// CSQLiteConnection.h - the access layer of the technical database: connection and materialised record sets.
//
// The technical-data code reaches its SQLite file only through these two classes. A statement
// is always prepared with its values bound as parameters ("?" placeholders): no SQL text is
// ever built from a value that came from a caller or from the database. A record set holds every
// row of its result, read in one pass when it is opened, so its record count is exact, it can go
// back to its first row, and all of it can be handed out as one (column, row) array; fields are
// reached by 0-based position or by column name without regard to ASCII letter case.
//
// A connection prepares each statement text once and keeps it: a list run asks the same few
// statements thousands of times with other values. A kept statement is reset after every use,
// finished or failed, so it holds no lock between uses and the next use starts afresh; the kept
// statements are finalised when the connection opens another file or goes.
//
// While a read transaction is kept (KeepReadTransaction), the first read opens one deferred
// transaction and the reads after it run in it, so SQLite takes its shared lock, checks for a
// hot journal and validates its page cache once instead of at every statement. The reads see
// one state of the file. Writes are not part of it: Execute ends the open read transaction
// first, so every write and every explicit transaction is committed as it would be without one;
// the next read outside an explicit transaction opens a new read transaction.
//
// Failures raise CBasicError (runtime-kit/BasicRuntime.h) with kErrorTechDatabase, the source
// kSourceTechDatabase and SQLite's own message as description, so a COM member passes them on
// unchanged. A connection belongs to the thread whose factory made it (interface/DatabaseSetup.h).
#pragma once

#include "platform/automation/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CDatabaseConnection;
class CTechStatementCache;
struct SAFEARRAY;
struct sqlite3;
struct sqlite3_stmt;

// The number and source of every failure of the database layer.
inline constexpr int32_t kErrorTechDatabase = static_cast<int32_t>(0x80004005u);  // E_FAIL
inline constexpr const char* kSourceTechDatabase = "Corvane.SQLite";

// One value bound to a "?" of a statement: SQL NULL, a whole number, a double or a UTF-8 text.
using CSqlParameter = std::variant<std::monostate, int64_t, double, std::string>;
// A text parameter from a COM text.
CSqlParameter SqlText(std::u16string_view text);

// A value as SQLite compares it when it orders rows under the BINARY collation: its storage
// class first (NULL, number, text, blob), then numbers by value and texts and blobs byte by byte.
struct SSqliteSortValue {
  int storageClass = 0;
  bool real = false;
  int64_t whole = 0;
  double number = 0.0;
  std::string bytes;
};
// <0, 0, >0 as SQLite's comparison of the two values.
int CompareSqliteSortValues(const SSqliteSortValue& a, const SSqliteSortValue& b);

// The storage class of a value of a row.
enum class ESqliteType { kNull, kInteger, kReal, kText, kBlob };

// The current row of a statement as SQLite gives it, for a reader that takes its values itself
// instead of through a record set. Texts are views into SQLite's memory, valid only while the
// row is the current one.
class CSQLiteRow {
public:
  explicit CSQLiteRow(sqlite3_stmt* statement) : m_statement(statement) {}

  int ColumnCount() const;
  ESqliteType Type(int column) const;
  // The whole number of an integer value.
  int64_t Whole(int column) const;
  // The UTF-8 bytes of a text value.
  std::string_view Text(int column) const;
  // The value as a record set holds it (CSQLiteRecordSet::Field).
  CVariantValue Value(int column) const;
  SSqliteSortValue SortValue(int column) const;

private:
  sqlite3_stmt* m_statement;
};

// The values one connection keeps for a state of its file (CSQLiteConnection::KeptReadValue):
// the readers keep one for each filter on items and each type-code prefix they meet, a few dozen;
// the bound only keeps ever new type codes from growing the set without end.
inline constexpr size_t kMaxKeptReadValues = 4096;

// Something made of what the reads of a kept read transaction see (CSQLiteConnection::KeptReadValue).
class CKeptReadValue {
public:
  virtual ~CKeptReadValue() = default;
};

class CSQLiteRecordSet {
public:
  CSQLiteRecordSet(std::vector<std::string> columnNames, std::vector<std::vector<CVariantValue>> rows);

  // The number of rows of the result.
  int32_t RecordCount() const { return static_cast<int32_t>(m_rows.size()); }
  // At-beginning and at-end are both true when the result has no rows; at-end is true after
  // MoveNext has left the last row.
  bool IsBOF() const { return m_rows.empty(); }
  bool IsEOF() const { return m_current >= m_rows.size(); }
  // To the next row; raises when already at the end.
  void MoveNext();
  // Back to the first row (at the end when there are none).
  void MoveFirst() { m_current = 0; }

  int32_t FieldCount() const { return static_cast<int32_t>(m_columnNames.size()); }
  const std::string& FieldName(int32_t position) const;
  // The value of the current row's field: VT_NULL for SQL NULL, VT_I4 or VT_R8 for numbers,
  // VT_BSTR for texts. Raises when there is no current row or no such column.
  const VARIANT& Field(int32_t position) const;
  const VARIANT& Field(std::string_view name) const;
  // A Variant position (a number) or name (a text), references resolved.
  const VARIANT& Field(const VARIANT& positionOrName) const;
  // The position Field(name) reads, for a reader that reads the same names row after row;
  // raises when there is no such column.
  int32_t FieldPosition(std::string_view name) const { return PositionOfName(name); }

  // A new array of VARIANTs of every column of every row, indexed (column, row) from 0; the
  // caller owns it. An empty result gives an array with no rows.
  SAFEARRAY* AllRows() const;

private:
  int32_t PositionOfName(std::string_view name) const;

  // A name asked for before, by where its text lies: a reader asks for the same few names row
  // after row, so a name asked for again at the same place is checked against the column found
  // for it instead of against every column.
  struct SNameLookup {
    const char* data = nullptr;
    size_t size = 0;
    int32_t position = 0;
  };

  std::vector<std::string> m_columnNames;
  // For each column the first column of the same name (ASCII letters without case).
  std::vector<int32_t> m_firstOfName;
  std::vector<std::vector<CVariantValue>> m_rows;
  size_t m_current = 0;
  mutable std::array<SNameLookup, 16> m_nameLookups;
};

class CSQLiteConnection {
public:
  explicit CSQLiteConnection(std::unique_ptr<CDatabaseConnection> connection);
  CSQLiteConnection(const CSQLiteConnection&) = delete;
  CSQLiteConnection& operator=(const CSQLiteConnection&) = delete;
  ~CSQLiteConnection();

  // Opens the existing database file (a missing file is an error, never a new database).
  void Open(std::string_view path);
  bool IsOpen() const;
  // The connection it wraps (its path and why it failed to open).
  const CDatabaseConnection& Database() const { return *m_connection; }

  // Runs a query and reads all of its rows.
  std::unique_ptr<CSQLiteRecordSet> OpenRecordSet(std::string_view statement,
                                                  const std::vector<CSqlParameter>& parameters = {});
  // Runs a query without ORDER BY whose last keyCount columns are its sort keys, and reads its
  // rows in the order "ORDER BY <those columns>" gives, as SQLite orders values with the BINARY
  // collation (NULL first, then numbers by value, texts and blobs byte by byte); the record set
  // holds the other columns. For a reader whose keys end with a rowid, so no two rows tie: a
  // few rows are put in order here for less than the database's sorter costs.
  std::unique_ptr<CSQLiteRecordSet> OpenRecordSetOrderedByLastColumns(
      std::string_view statement, const std::vector<CSqlParameter>& parameters, int keyCount);
  // Runs a query and hands each of its rows to the reader, in the order SQLite steps through them;
  // raises as OpenRecordSet raises, and what the reader raises.
  void ReadRows(std::string_view statement, const std::vector<CSqlParameter>& parameters,
                const std::function<void(const CSQLiteRow&)>& reader);
  // Runs an UPDATE, INSERT or DELETE; the number of rows it changed.
  int32_t Execute(std::string_view statement, const std::vector<CSqlParameter>& parameters = {});

  void BeginTransaction();
  void CommitTransaction();
  void RollbackTransaction();

  // Whether reads share one read transaction (see above). Turning it off ends the open one; that
  // never raises (a failed end is rolled back and logged).
  void KeepReadTransaction(bool keep);

  // The distinct stored type codes that hold a wildcard ("%" or "_"), for a pattern filter that
  // names its candidates instead of probing every prefix of a code, as of the state the reads of
  // the kept read transaction see: read at the first call in such a transaction and kept for the
  // next ones while the file stays as it was, which the first call of each transaction checks
  // (no other connection committed a change, PRAGMA data_version). A write through Execute and
  // Open forget them. Null when no read transaction is kept; raises what the read raises.
  const std::vector<std::string>* WildcardTypeCodes();
  // What read made of the file under the key, kept as the wildcard codes are: made at the first
  // call in a kept read transaction and handed out again while the file stays as it was; a write
  // through Execute and Open forget it. Null when no read transaction is kept; a read that raises
  // keeps nothing and its failure passes on. Null as well, without a read, once it keeps
  // kMaxKeptReadValues values. A value handed out stays valid for its holder after the
  // connection forgot it.
  std::shared_ptr<const CKeptReadValue> KeptReadValue(
      std::string_view key, const std::function<std::unique_ptr<CKeptReadValue>()>& read);

private:
  // Opens the read transaction before a read when one is kept and none is open.
  void OpenKeptReadTransaction(sqlite3* database);
  // Ends the open read transaction, if any.
  void EndReadTransaction(sqlite3* database);
  // PRAGMA data_version of the file, read in the open read transaction.
  int64_t DataVersion(CTechStatementCache& statements);
  // Opens the kept read transaction if none is open and, at its first call in it, forgets what
  // was kept when the file changed since; false when no read transaction is kept.
  bool KeptReadValuesCurrent(CTechStatementCache& statements);
  void ForgetKeptReadValues();

  sqlite3* Handle() const;
  // The kept statements of the open database, made on first use.
  CTechStatementCache& Statements();

  std::unique_ptr<CDatabaseConnection> m_connection;
  std::unique_ptr<CTechStatementCache> m_statements;
  bool m_keepReadTransaction = false;
  bool m_readTransactionOpen = false;
  // What WildcardTypeCodes and KeptReadValue read, the data version of the file they were read
  // in, and whether the open read transaction has checked that version yet.
  std::vector<std::string> m_wildcardTypeCodes;
  bool m_wildcardTypeCodesRead = false;
  std::map<std::string, std::shared_ptr<const CKeptReadValue>, std::less<>> m_keptReadValues;
  int64_t m_keptDataVersion = 0;
  bool m_keptVersionChecked = false;
};
