// DatabaseSetup.cpp - SQLite connections of the technical database, made per thread.
#include "selection-library/interface/DatabaseSetup.h"

#include "platform/automation/ClassRegistry.h"

#include <sqlite3.h>

#include <cassert>

// Ties each SQLite connection to one thread and builds the paths to open. The thread's factory
// stamps its thread id on the connections it makes; Handle, and Close on an open database, assert
// that id. A connection starts closed, so Handle gives null until Open succeeds.
CDatabaseConnection::~CDatabaseConnection() { Close(); }

bool CDatabaseConnection::Open(std::string_view path) {
  Close();
  m_path.assign(path);
  m_openError.clear();
  sqlite3* database = nullptr;
  constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(m_path.c_str(), &database, kOpenFlags, nullptr);
  if (rc != SQLITE_OK) {
    m_openError = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(rc);
    // SQLite usually hands back a handle even on failure; it is closed only after its message is
    // copied.
    sqlite3_close(database);
    return false;
  }
  sqlite3_db_config(database, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  m_database = database;
  return true;
}

void CDatabaseConnection::Close() {
  // Returning before the assert lets a closed connection be destroyed on another thread.
  if (m_database == nullptr) return;
  assert(m_owner == std::this_thread::get_id() && "a connection is closed by the thread that made it");
  // With statements still unfinalized, the v2 close defers freeing until the last one is
  // finalized.
  sqlite3_close_v2(m_database);
  m_database = nullptr;
}

sqlite3* CDatabaseConnection::Handle() const {
  assert(m_owner == std::this_thread::get_id() && "a connection is used by the thread that made it");
  return m_database;
}

CDatabaseFactory& CDatabaseFactory::OfCurrentThread() {
  static thread_local CDatabaseFactory factory;
  return factory;
}

std::unique_ptr<CDatabaseConnection> CDatabaseFactory::NewConnection() const {
  return std::unique_ptr<CDatabaseConnection>(new CDatabaseConnection(m_owner));
}

const std::string& GetApplicationFolder() {
  static thread_local std::string folder;
  if (folder.empty()) {
    std::string libraryPath = GetModulePath(reinterpret_cast<const void*>(&GetApplicationFolder));
    size_t slash = libraryPath.rfind('/');
    // "/opt/app/lib.so" gives "/opt/app"; without a slash the folder stays empty and the next call
    // asks again.
    if (slash != std::string::npos) folder = libraryPath.substr(0, slash);
  }
  return folder;
}

std::string MakeDatabasePath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '/';
  for (char ch : name) path += ch == '\\' ? '/' : ch;
  return path;
}
