// CSQLiteEngine.h - the SQLite connection of the database server and the engines behind it.
//
// A CSQLiteDB is the connection the database server keeps for an SQLite database. Its work is
// done by an engine: CSQLite3DBBase over the SQLite 3 library, or, when that cannot open the
// name, CSQLite2DBBase, which stands for SQLite 2 files. A query's whole result is read into
// memory (names, types, rows of texts) so the connection is free again when Query returns.
//
// Database names the SQLite 3 engine accepts:
//   a file path         an SQLite 3 file, or a file shorter than 16 bytes or none at all, which
//                       SQLite opens as a new database (creating the file);
//   ""                  a private temporary database;
//   ":memory:"          an empty in-memory database;
//   ":cerod:KEY:PATH"   a compressed and encrypted read-only database, and
//   ":see:KEY:PATH"     an encrypted database. Both need an SQLite build with an encryption
//                       extension, which this platform does not have: when PATH is a plain
//                       SQLite 3 file it is opened as that file without any key; otherwise the
//                       open fails with a last error that names the missing extension, and
//                       nothing is created on disk.
// SQLite 2 libraries do not exist here: the SQLite 2 engine's open always fails, with a log line
// saying so. Extension loading stays off on every connection.
//
// Design notes:
// 1. Each engine has a lock around exec, prepare and finalize, taken only when the library is
//    3.6.0 or older; newer libraries are serialised by SQLite itself (the lock-free flag).
// 2. A database on a CD drive is opened from a temporary copy when the catalogue asks for it
//    (CRuntimeContext::IsDatabaseCopyEnabled); when the copy does not open, the file on the CD
//    is opened instead. The copy lives until the engine is closed, when it is deleted.
// 3. No engine operation throws; failures give false and keep the library's message as the
//    last error text.
// 4. The SQLite 3 engine keeps the queries it prepared, by their text, for their next run (at
//    most kMaxKeptSQLiteStatements, the one used longest ago goes first): a page asks the same
//    few dozen queries at every request. A kept query is taken out while it runs, so a second
//    thread asking the same text prepares its own; it is reset after its last row, so it holds
//    no lock and sees every later change, and SQLite prepares it again by itself when the
//    schema changed. Close finalizes them all.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/CDBConnection.h"
#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"

struct sqlite3;
struct sqlite3_stmt;

// Field name -> field index, or field name -> RecSetFieldType; names as the engine stores them.
using CSQLiteFieldMap = std::map<CLunexString, int>;
// The rows of a result, each one text per field.
using CSQLiteRows = std::vector<CLunexStringList>;

class CSQLiteDBBaseInterface {
public:
  virtual ~CSQLiteDBBaseInterface() = default;

  // Opens the database name (see the header comment). False, with the reason as the last error
  // text where there is one, when it does not open.
  [[nodiscard]] virtual bool Open(const CLunexString& name) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Runs the SQL text without a result. False on an error, which becomes the last error text
  // and, with logErrors, a line in the process log.
  [[nodiscard]] virtual bool Exec(const CLunexString& sql, bool logErrors) = 0;
  // Runs the query and reads its whole result. At the first row the maps and rows are replaced:
  // every column's name is upper-cased and, unless keepQualifiedNames, cut after its last "."
  // ("T.NAME" gives "NAME"); a later column of the same name takes the name over. A column's type
  // is kFieldTypeLong or kFieldTypeDouble when its first-row value is an integer or a real,
  // kFieldTypeText otherwise (NULL included). Every value is kept as text, NULL as "". A query
  // without rows leaves the outputs untouched. False, with a log line, when the query fails.
  [[nodiscard]] virtual bool Query(const CLunexString& sql, CSQLiteFieldMap& names, CSQLiteFieldMap& types,
                                   CSQLiteRows& rows, bool keepQualifiedNames) = 0;
  // The name that was opened.
  virtual const CLunexString& GetName() const = 0;
  virtual const CLunexString& GetLastError() const = 0;
  virtual bool IsLockFree() const = 0;
};

class CSQLite3DBBase : public CSQLiteDBBaseInterface {
public:
  // Where a database on a CD is copied: a temporary file of this extension.
  static constexpr const char* kCopyExtension = "db3";

  CSQLite3DBBase();
  ~CSQLite3DBBase() override;
  CSQLite3DBBase(const CSQLite3DBBase&) = delete;
  CSQLite3DBBase& operator=(const CSQLite3DBBase&) = delete;

  [[nodiscard]] bool Open(const CLunexString& name) override;
  // Closes the handle; deletes the CD copy when one was made.
  void Close() override;
  bool IsOpen() const override { return m_handle != nullptr; }
  [[nodiscard]] bool Exec(const CLunexString& sql, bool logErrors) override;
  [[nodiscard]] bool Query(const CLunexString& sql, CSQLiteFieldMap& names, CSQLiteFieldMap& types,
                           CSQLiteRows& rows, bool keepQualifiedNames) override;
  const CLunexString& GetName() const override { return m_openName; }
  const CLunexString& GetLastError() const override { return m_lastError; }
  bool IsLockFree() const override { return m_lockFree; }
  // Whether the SQL text prepares as exactly one statement that cannot write the database: only
  // blanks and ";" may follow it. Nothing is run. False without an open database.
  [[nodiscard]] bool IsSingleReadOnlyStatement(const CLunexString& sql);

  // The file the open used (empty for ":memory:"); the copy's path when a CD copy is open.
  const CLunexString& GetPath() const { return m_path; }
  // The temporary copy of a database on a CD; empty when none was made.
  const CLunexString& GetCopyPath() const { return m_copyPath; }

  // Whether the file starts with the 15 bytes "SQLite format 3" (16 bytes read). A file that
  // cannot be opened or holds fewer than 16 bytes gives false when strict, else true (so an
  // empty file is handed to SQLite).
  static bool IsSQLite3File(const CLunexString& path, bool strict);
  // Whether the name is a plain file path (none of "", ":memory:", ":cerod:" or ":see:") that
  // names nothing on disk, so that opening it would create a new database.
  static bool NamesMissingFile(const CLunexString& name);

protected:
  // Whether the file lies on a CD drive; a test seam for the copy.
  virtual bool IsOnCDRomDrive(const CLunexString& path) const;

private:
  // Refuses a name that needs the encryption extension: last error, log line, false.
  bool RefuseEncryptedName(const char* extension, const CLunexString& path);
  void CopyFromCDRom();
  [[nodiscard]] bool OpenHandle();
  std::unique_lock<std::mutex> LockUnlessFree();
  // The kept statement of the query text, taken out of the list; nullptr when none is kept.
  sqlite3_stmt* TakeKeptStatement(const CLunexString& sql);
  // Keeps the statement (reset already) for the next run of the text.
  void KeepStatement(const CLunexString& sql, sqlite3_stmt* statement);
  void FinalizeKeptStatements();

  CLunexString m_openName;
  CLunexString m_alternativeName;
  CLunexString m_path;
  CLunexString m_alternativePath;
  CLunexString m_copyPath;
  CLunexString m_lastError;
  sqlite3* m_handle = nullptr;
  bool m_lockFree = false;
  std::mutex m_lock;
  std::mutex m_keptLock;                                    // guards m_kept
  std::list<std::pair<std::string, sqlite3_stmt*>> m_kept;  // used last first
};

// The engine for SQLite 2 files. This platform has no SQLite 2 library, so it never opens: Open
// logs "SQLITE2: sqlite_open error: '<reason>'" and fails.
class CSQLite2DBBase : public CSQLiteDBBaseInterface {
public:
  static constexpr const char* kNotAvailableText =
      "SQLite 2 databases cannot be opened: this build has no SQLite 2 library";

  [[nodiscard]] bool Open(const CLunexString& name) override;
  void Close() override {}
  bool IsOpen() const override { return false; }
  // False: there is no open database.
  [[nodiscard]] bool Exec(const CLunexString& sql, bool logErrors) override;
  [[nodiscard]] bool Query(const CLunexString& sql, CSQLiteFieldMap& names, CSQLiteFieldMap& types,
                           CSQLiteRows& rows, bool keepQualifiedNames) override;
  const CLunexString& GetName() const override { return m_name; }
  const CLunexString& GetLastError() const override { return m_lastError; }
  bool IsLockFree() const override { return false; }

private:
  CLunexString m_name;
  CLunexString m_lastError;
};

// The connection the database server keeps for an SQLite database: exactly the engine that
// opened, owned.
class CSQLiteDB : public CDBConnection {
public:
  CSQLiteDB();
  ~CSQLiteDB() override;

  // OpenEx of the connect string.
  [[nodiscard]] bool Open(const CLunexString& connect) override { return OpenEx(connect); }
  // Closes what is open, then tries the SQLite 3 engine and, when that fails, the SQLite 2
  // engine; the engine that opened stays. False when neither opens; GetLastError then tells why
  // (the SQLite 3 engine's reason when it gave one, else the SQLite 2 engine's).
  [[nodiscard]] bool OpenEx(const CLunexString& name);
  // Deletes the engine.
  void Close() override;
  bool IsOpen() const override { return m_engine != nullptr && m_engine->IsOpen(); }
  // The engine's Exec with error logging; false without an engine.
  [[nodiscard]] bool ExecuteSQL(const CLunexString& sql);
  // The engine, null while closed.
  CSQLiteDBBaseInterface* GetEngine() const { return m_engine.get(); }
  // The engine's last error text, or the reason the last OpenEx failed.
  CLunexString GetLastError() const;

private:
  std::unique_ptr<CSQLiteDBBaseInterface> m_engine;
  CLunexString m_openError;
};
