// DatabaseSetup.h - the connection to the technical database, the per-thread factory, the library's folder.
//
// The technical database is an SQLite file in the library's own folder. Connections are made by
// the factory of the calling thread; each thread that uses the library has its own factory and
// its own cached folder, filled on first use and kept for the thread's life. A connection belongs
// to the thread whose factory made it: it is opened without SQLite's own mutex, which is sound
// only because the selection objects that hold connections are called by one thread (the sizing
// program's drive-selection worker). Extension loading stays off on every connection.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;

class CDatabaseConnection {
public:
  CDatabaseConnection(const CDatabaseConnection&) = delete;
  CDatabaseConnection& operator=(const CDatabaseConnection&) = delete;
  ~CDatabaseConnection();

  // Opens the database file for reading and writing; a file that does not exist is not created
  // (a missing database is an error, never an empty new one). A database opened before is closed
  // first. False, with SQLite's reason in OpenError, when the file cannot be opened.
  [[nodiscard]] bool Open(std::string_view path);
  void Close();
  bool IsOpen() const { return m_database != nullptr; }
  // The path of the last Open, and why it failed ("" after a successful one).
  const std::string& Path() const { return m_path; }
  const std::string& OpenError() const { return m_openError; }
  // The open database for statements; null when not open. Only for the owning thread.
  sqlite3* Handle() const;

private:
  friend class CDatabaseFactory;
  explicit CDatabaseConnection(std::thread::id owner) : m_owner(owner) {}

  std::thread::id m_owner;
  sqlite3* m_database = nullptr;
  std::string m_path;
  std::string m_openError;
};

class CDatabaseFactory {
public:
  CDatabaseFactory(const CDatabaseFactory&) = delete;
  CDatabaseFactory& operator=(const CDatabaseFactory&) = delete;

  // The factory of the calling thread, made on first use; every object on one thread shares it.
  static CDatabaseFactory& OfCurrentThread();

  // A new, closed connection owned by this factory's thread.
  std::unique_ptr<CDatabaseConnection> NewConnection() const;

private:
  CDatabaseFactory() : m_owner(std::this_thread::get_id()) {}

  std::thread::id m_owner;
};

// The folder of the library file that holds this code, without a trailing separator; cached per
// thread. Empty when the system cannot tell where the library lies.
const std::string& GetApplicationFolder();

// The full path of a database file named relative to a folder: folder, "/", name, with every "\"
// of the name turned into "/". An empty name gives the folder followed by "/", which names no
// database file.
std::string MakeDatabasePath(std::string_view folder, std::string_view name);
