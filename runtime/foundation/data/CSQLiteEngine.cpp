// CSQLiteEngine.cpp - the SQLite 3 engine over the system's libsqlite3, the SQLite 2 engine that
// never opens, and the connection that holds one of them.
#include "foundation/data/CSQLiteEngine.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/FoundationLimits.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/IRecSet.h"
#include "foundation/data/internal/SQLiteLibrary.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"

namespace {

// The first bytes of every SQLite 3 database file (the 16th is a NUL, not compared).
constexpr char kSQLite3Header[] = "SQLite format 3";
constexpr size_t kSQLite3HeaderCompared = sizeof(kSQLite3Header) - 1;
constexpr size_t kSQLite3HeaderRead = 16;
// Libraries from this version on serialise their own calls, so the engine lock is not taken.
constexpr int kLockFreeLibraryVersion = 3006000;
// The drive-type code of CD and DVD file systems (GetDriveTypeUtf8).
constexpr int kSQLiteCDRomDriveType = 5;
// The copy from a CD reads in blocks of this size and checks the cancel flag between them.
constexpr size_t kSQLiteCopyBlockSize = 1 << 16;

std::once_flag g_sqliteSharedCacheOnce;

// The bound library. Open returns before any handle exists when it cannot be loaded, so every
// call made on a handle finds it.
const SSQLiteLibrary& SQLiteCalls() { return *SQLiteLibrary(); }

void SQLiteEnableSharedCacheOnce() {
  std::call_once(g_sqliteSharedCacheOnce, [] { SQLiteCalls().EnableSharedCache(1); });
}

// Copies the file (replacing the target), stopping when the cancel flag is set. 0 on success,
// else the system error number (ECANCELED when cancelled).
int SQLiteCopyFile(const CLunexString& source, const CLunexString& target, const std::atomic<bool>& cancel) {
  std::FILE* in = FOpenUtf8(source, "rb");
  if (in == nullptr) return errno != 0 ? errno : EIO;
  std::FILE* out = FOpenUtf8(target, "wb");
  if (out == nullptr) {
    const int error = errno != 0 ? errno : EIO;
    std::fclose(in);
    return error;
  }
  std::vector<char> block(kSQLiteCopyBlockSize);
  int error = 0;
  for (;;) {
    if (cancel.load()) {
      error = ECANCELED;
      break;
    }
    const size_t got = std::fread(block.data(), 1, block.size(), in);
    if (got > 0 && std::fwrite(block.data(), 1, got, out) != got) {
      error = errno != 0 ? errno : EIO;
      break;
    }
    if (got < block.size()) {
      if (std::ferror(in) != 0) error = errno != 0 ? errno : EIO;
      break;
    }
  }
  std::fclose(in);
  if (std::fclose(out) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

// The name of a ":cerod:" or ":see:" form: the path after the colon that ends the key. False
// when the marker is absent or no colon follows it.
bool SQLiteSplitKeyedName(const CLunexString& name, const char* marker, CLunexString& path) {
  const size_t markerAt = name.find(marker);
  if (markerAt == std::string::npos) return false;
  const size_t colon = name.find(':', markerAt + std::strlen(marker));
  if (colon == std::string::npos) return false;
  path = name.substr(colon + 1);
  return true;
}

}  // namespace

// --- CSQLite3DBBase ------------------------------------------------------------------------------

CSQLite3DBBase::CSQLite3DBBase() = default;

CSQLite3DBBase::~CSQLite3DBBase() { Close(); }

bool CSQLite3DBBase::IsSQLite3File(const CLunexString& path, bool strict) {
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return !strict;
  char header[kSQLite3HeaderRead];
  const size_t got = std::fread(header, 1, sizeof(header), file);
  std::fclose(file);
  if (got < kSQLite3HeaderRead) return !strict;
  return std::memcmp(header, kSQLite3Header, kSQLite3HeaderCompared) == 0;
}

bool CSQLite3DBBase::NamesMissingFile(const CLunexString& name) {
  CLunexString keyedPath;
  if (name.empty() || name == ":memory:" || SQLiteSplitKeyedName(name, ":cerod:", keyedPath) ||
      SQLiteSplitKeyedName(name, ":see:", keyedPath)) {
    return false;
  }
  return !PathEntryExists(name);
}

bool CSQLite3DBBase::IsOnCDRomDrive(const CLunexString& path) const {
  return GetDriveTypeUtf8(path) == kSQLiteCDRomDriveType;
}

std::unique_lock<std::mutex> CSQLite3DBBase::LockUnlessFree() {
  return m_lockFree ? std::unique_lock<std::mutex>() : std::unique_lock<std::mutex>(m_lock);
}

bool CSQLite3DBBase::RefuseEncryptedName(const char* extension, const CLunexString& path) {
  m_lastError = CLunexString("the database '") + path +
                "' is not a plain SQLite 3 file; opening it needs the " + extension +
                " encryption extension, which this SQLite build does not have";
  QNLogTrace::GetInstance().GetStream() << "SQLITE3: sqlite3_open error: '" << m_lastError << "'\n";
  return false;
}

bool CSQLite3DBBase::Open(const CLunexString& name) {
  Close();
  m_openName = name;
  m_alternativeName.Empty();
  m_path.Empty();
  m_alternativePath.Empty();
  m_lastError.Empty();

  CLunexString keyedPath;
  if (SQLiteSplitKeyedName(name, ":cerod:", keyedPath)) {
    // Nothing here can read the compressed and encrypted form; a plain file opens as itself.
    if (!IsSQLite3File(keyedPath, true)) return RefuseEncryptedName("CEROD", keyedPath);
    m_openName = keyedPath;
    m_path = keyedPath;
  } else if (SQLiteSplitKeyedName(name, ":see:", keyedPath)) {
    if (!IsSQLite3File(keyedPath, true)) return RefuseEncryptedName("SEE", keyedPath);
    m_openName = keyedPath;
    m_path = keyedPath;
  } else if (name == ":memory:") {
    // No file behind it.
  } else if (IsSQLite3File(name, false)) {
    m_path = name;
  } else {
    return false;
  }

  if (SQLiteLibrary() == nullptr) {
    m_lastError = "the SQLite library cannot be loaded";
    QNLogTrace::GetInstance().GetStream() << "SQLITE3: sqlite3_open error: '" << m_lastError << "'\n";
    return false;
  }
  CopyFromCDRom();
  SQLiteEnableSharedCacheOnce();
  if (!OpenHandle()) return false;

  if (!Exec("select count(*) from sqlite_master", true)) {
    Close();
    return false;
  }
  QNLogTrace::GetInstance().GetStream() << "SQLITE3: database " << m_path << " connected successfully\n";
  // Loading extensions stays off whatever the library's default: a database's content must never
  // bring code into the process.
  SQLiteCalls().EnableLoadExtension(m_handle, 0);
  // Speed settings only: a database that refuses them works as it is.
  (void)Exec("PRAGMA synchronous = 0;", true);
  (void)Exec("PRAGMA temp_store = 0;", true);
  m_lockFree = SQLiteCalls().LibraryVersionNumber() > kLockFreeLibraryVersion;
  return true;
}

void CSQLite3DBBase::CopyFromCDRom() {
  if (m_path.IsEmpty() || !IsOnCDRomDrive(m_path) || !CRuntimeContext::Instance().IsDatabaseCopyEnabled())
    return;
  CTmpFiles* tmpFiles = GetApplicationTmpFiles();
  if (tmpFiles == nullptr) return;
  m_alternativeName = m_openName;
  m_alternativePath = m_path;
  CLunexString target = tmpFiles->CreateTempName(kCopyExtension);
  QNLogTrace::GetInstance().GetStream() << "SQLITE3: copy '" << m_path << "' to '" << target << "'\n";
  const int error =
      target.IsEmpty() ? ENOENT : SQLiteCopyFile(m_path, target, CRuntimeContext::Instance().GetCancelFlag());
  if (error != 0) {
    QNLogTrace::GetInstance().GetStream() << "SQLITE3: copy file error! errorcode = " << error << "\n";
    // Removing the partial copy is clean-up on a failure that is already logged.
    if (!target.IsEmpty()) (void)RemoveFileUtf8(target);
    return;
  }
  QNLogTrace::GetInstance().GetStream() << "SQLITE3: file copied successfully\n";
  m_openName.Replace(m_path.c_str(), target.c_str());
  m_path = target;
  m_copyPath = target;
}

bool CSQLite3DBBase::OpenHandle() {
  // A name that names no file becomes a new database there: a script can connect to a file it
  // is about to fill. The database server decides which names get that far.
  constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int result = SQLiteCalls().Open(m_openName.c_str(), &m_handle, kOpenFlags, nullptr);
  if (result != SQLITE_OK && !m_alternativeName.IsEmpty()) {
    SQLiteCalls().Close(m_handle);
    m_handle = nullptr;
    m_openName = m_alternativeName;
    m_path = m_alternativePath;
    result = SQLiteCalls().Open(m_openName.c_str(), &m_handle, kOpenFlags, nullptr);
  }
  if (result == SQLITE_OK) return true;
  m_lastError = m_handle != nullptr ? SQLiteCalls().ErrorMessage(m_handle) : SQLiteCalls().ErrorText(result);
  QNLogTrace::GetInstance().GetStream() << "SQLITE3: sqlite3_open error: '" << m_lastError << "'\n";
  Close();
  return false;
}

sqlite3_stmt* CSQLite3DBBase::TakeKeptStatement(const CLunexString& sql) {
  std::lock_guard<std::mutex> guard(m_keptLock);
  for (auto entry = m_kept.begin(); entry != m_kept.end(); ++entry) {
    if (entry->first != sql) continue;
    sqlite3_stmt* statement = entry->second;
    m_kept.erase(entry);
    return statement;
  }
  return nullptr;
}

void CSQLite3DBBase::KeepStatement(const CLunexString& sql, sqlite3_stmt* statement) {
  sqlite3_stmt* dropped = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_keptLock);
    m_kept.emplace_front(std::string(sql), statement);
    if (m_kept.size() > kMaxKeptSQLiteStatements) {
      dropped = m_kept.back().second;
      m_kept.pop_back();
    }
  }
  if (dropped == nullptr) return;
  auto lock = LockUnlessFree();
  SQLiteCalls().Finalize(dropped);
}

void CSQLite3DBBase::FinalizeKeptStatements() {
  std::list<std::pair<std::string, sqlite3_stmt*>> kept;
  {
    std::lock_guard<std::mutex> guard(m_keptLock);
    kept.swap(m_kept);
  }
  auto lock = LockUnlessFree();
  for (const auto& entry : kept) SQLiteCalls().Finalize(entry.second);
}

void CSQLite3DBBase::Close() {
  FinalizeKeptStatements();
  if (m_handle != nullptr) {
    SQLiteCalls().Close(m_handle);
    m_handle = nullptr;
  }
  if (!m_copyPath.IsEmpty()) {
    // The copy is ours to remove; should it stay, the next copy gets a new name.
    (void)SetPathModeCodes(m_copyPath.c_str(), kPathModeReadable | kPathModeWritable);
    (void)RemoveFileUtf8(m_copyPath);
    m_copyPath.Empty();
  }
}

bool CSQLite3DBBase::Exec(const CLunexString& sql, bool logErrors) {
  if (m_handle == nullptr) {
    m_lastError = "no database is open";
    return false;
  }
  char* message = nullptr;
  int result;
  {
    auto lock = LockUnlessFree();
    result = SQLiteCalls().Exec(m_handle, sql.c_str(), nullptr, nullptr, &message);
  }
  if (result == SQLITE_OK) return true;
  m_lastError = message != nullptr ? message : SQLiteCalls().ErrorMessage(m_handle);
  SQLiteCalls().Free(message);
  if (logErrors) {
    QNLogTrace::GetInstance().GetStream()
        << "SQLITE3: sqlite3_exec error: '" << m_lastError << "', sql-statement: " << sql << "\n";
  }
  return false;
}

bool CSQLite3DBBase::IsSingleReadOnlyStatement(const CLunexString& sql) {
  if (m_handle == nullptr) return false;
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  auto lock = LockUnlessFree();
  if (SQLiteCalls().Prepare(m_handle, sql.c_str(), -1, &statement, &tail) != SQLITE_OK ||
      statement == nullptr) {
    SQLiteCalls().Finalize(statement);
    return false;
  }
  const bool readOnly = SQLiteCalls().StatementReadOnly(statement) != 0;
  SQLiteCalls().Finalize(statement);
  // A second statement behind the first would run unchecked.
  for (; tail != nullptr && *tail != '\0'; ++tail) {
    if (*tail != ';' && std::isspace(static_cast<unsigned char>(*tail)) == 0) return false;
  }
  return readOnly;
}

bool CSQLite3DBBase::Query(const CLunexString& sql, CSQLiteFieldMap& names, CSQLiteFieldMap& types,
                           CSQLiteRows& rows, bool keepQualifiedNames) {
  if (m_handle == nullptr) {
    m_lastError = "no database is open";
    return false;
  }
  sqlite3_stmt* statement = TakeKeptStatement(sql);
  int result = SQLITE_OK;
  if (statement == nullptr) {
    auto lock = LockUnlessFree();
    result = SQLiteCalls().Prepare(m_handle, sql.c_str(), -1, &statement, nullptr);
  }
  bool success = true;
  if (result != SQLITE_OK) {
    m_lastError = SQLiteCalls().ErrorMessage(m_handle);
    QNLogTrace::GetInstance().GetStream()
        << "SQLITE3: sqlite3_prepare error: '" << m_lastError << "', sql-statement: " << sql << "\n";
    success = false;
  } else if (statement != nullptr) {
    // The columns are counted at the first row: a kept statement that SQLite prepared again in
    // its first step (the schema changed) may have more or fewer than before.
    int columnCount = 0;
    bool firstRow = true;
    while (SQLiteCalls().Step(statement) == SQLITE_ROW) {
      if (firstRow) {
        columnCount = SQLiteCalls().ColumnCount(statement);
        names.clear();
        types.clear();
        rows.clear();
        for (int column = 0; column < columnCount; ++column) {
          const char* rawName = SQLiteCalls().ColumnName(statement, column);
          CLunexString fieldName(rawName != nullptr ? rawName : "");
          fieldName.MakeUpper();
          if (!keepQualifiedNames) {
            const size_t dot = fieldName.rfind('.');
            if (dot != std::string::npos) fieldName.erase(0, dot + 1);
          }
          const int columnType = SQLiteCalls().ColumnType(statement, column);
          types[fieldName] = columnType == SQLITE_INTEGER ? kFieldTypeLong
                             : columnType == SQLITE_FLOAT ? kFieldTypeDouble
                                                          : kFieldTypeText;
          names[fieldName] = column;
        }
        firstRow = false;
      }
      CLunexStringList& row = rows.emplace_back();
      for (int column = 0; column < columnCount; ++column) {
        const unsigned char* text = SQLiteCalls().ColumnText(statement, column);
        const int bytes = SQLiteCalls().ColumnBytes(statement, column);
        if (text != nullptr && bytes >= 1) {
          row.Add(CLunexString(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)));
        } else {
          row.Add(CLunexString());
        }
      }
    }
  }
  // A failed step shows in the result of the reset, as in that of finalize. Only a statement that
  // ran through is kept; one that failed is finalized, and a text that holds no statement (blanks,
  // a comment) prepared none.
  bool failedHere = false;
  if (success && statement != nullptr) {
    {
      auto lock = LockUnlessFree();
      result = SQLiteCalls().Reset(statement);
    }
    if (result == SQLITE_OK) {
      KeepStatement(sql, statement);
      return true;
    }
    m_lastError = SQLiteCalls().ErrorMessage(m_handle);
    failedHere = true;
  }
  {
    auto lock = LockUnlessFree();
    const int finalized = SQLiteCalls().Finalize(statement);
    if (success && !failedHere && finalized != SQLITE_OK) {
      m_lastError = SQLiteCalls().ErrorMessage(m_handle);
      failedHere = true;
    }
  }
  if (failedHere) {
    QNLogTrace::GetInstance().GetStream() << "SQLITE3: sqlite3_finalize error: '" << m_lastError << "'\n";
    success = false;
  }
  return success;
}

// --- CSQLite2DBBase ------------------------------------------------------------------------------

bool CSQLite2DBBase::Open(const CLunexString& name) {
  m_name = name;
  m_lastError = kNotAvailableText;
  QNLogTrace::GetInstance().GetStream() << "SQLITE2: sqlite_open error: '" << m_lastError << "'\n";
  return false;
}

bool CSQLite2DBBase::Exec(const CLunexString& /*sql*/, bool /*logErrors*/) {
  m_lastError = kNotAvailableText;
  return false;
}

bool CSQLite2DBBase::Query(const CLunexString& /*sql*/, CSQLiteFieldMap& /*names*/,
                           CSQLiteFieldMap& /*types*/, CSQLiteRows& /*rows*/, bool /*keepQualifiedNames*/) {
  m_lastError = kNotAvailableText;
  return false;
}

// --- CSQLiteDB -----------------------------------------------------------------------------------

CSQLiteDB::CSQLiteDB() = default;

CSQLiteDB::~CSQLiteDB() { Close(); }

bool CSQLiteDB::OpenEx(const CLunexString& name) {
  Close();
  m_openError.Empty();
  auto sqlite3Engine = std::make_unique<CSQLite3DBBase>();
  if (sqlite3Engine->Open(name)) {
    m_engine = std::move(sqlite3Engine);
    return true;
  }
  m_openError = sqlite3Engine->GetLastError();
  sqlite3Engine.reset();
  auto sqlite2Engine = std::make_unique<CSQLite2DBBase>();
  if (sqlite2Engine->Open(name)) {
    m_engine = std::move(sqlite2Engine);
    return true;
  }
  if (m_openError.IsEmpty()) m_openError = sqlite2Engine->GetLastError();
  return false;
}

void CSQLiteDB::Close() { m_engine.reset(); }

bool CSQLiteDB::ExecuteSQL(const CLunexString& sql) {
  return m_engine != nullptr && m_engine->Exec(sql, true);
}

CLunexString CSQLiteDB::GetLastError() const {
  return m_engine != nullptr ? m_engine->GetLastError() : m_openError;
}
