// BuildTechDatabase.cpp - build tool: the SQL script of the technical database to its SQLite file.
//
// Usage: techdb_build [--empty] <script.sql> <output.db3>
// The script runs in one transaction on a new file beside the output; only a script that ran to
// its end replaces the output (rename), so a failed build never leaves a half-filled database
// where the library looks for one. With --empty every row is deleted again after the script has
// run: the file then has all tables of the script and no rows, the fixture of the tests that need
// empty tables. Extension loading stays off. Exit code 0 on success, 1 with a message on stderr.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadScriptFile(const std::string& path, std::string& script) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  script = text.str();
  return !in.bad();
}

bool RunStatements(sqlite3* database, const std::string& statements, const char* what) {
  char* message = nullptr;
  if (sqlite3_exec(database, statements.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::cerr << "techdb_build: " << what << ": " << (message != nullptr ? message : "unknown error") << "\n";
  sqlite3_free(message);
  return false;
}

// "name" with every quote doubled: a table name as an SQL identifier.
std::string QuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char ch : name) {
    quoted += ch;
    if (ch == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

bool DeleteAllRows(sqlite3* database) {
  sqlite3_stmt* statement = nullptr;
  const char* query = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'";
  if (sqlite3_prepare_v2(database, query, -1, &statement, nullptr) != SQLITE_OK) {
    std::cerr << "techdb_build: listing tables: " << sqlite3_errmsg(database) << "\n";
    return false;
  }
  std::vector<std::string> tables;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  for (const std::string& table : tables) {
    if (!RunStatements(database, "DELETE FROM " + QuoteIdentifier(table), "emptying a table")) return false;
  }
  return true;
}

bool BuildDatabase(const std::string& script, const std::string& path, bool empty) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::cerr << "techdb_build: cannot create " << path << ": "
              << (database != nullptr ? sqlite3_errmsg(database) : "out of memory") << "\n";
    sqlite3_close(database);
    return false;
  }
  sqlite3_db_config(database, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  bool built = RunStatements(database, "BEGIN", "starting the transaction") &&
               RunStatements(database, script, "running the script") && (!empty || DeleteAllRows(database)) &&
               RunStatements(database, "COMMIT", "committing");
  if (sqlite3_close(database) != SQLITE_OK) {
    std::cerr << "techdb_build: closing " << path << " failed\n";
    built = false;
  }
  return built;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool empty = false;
  if (!arguments.empty() && arguments.front() == "--empty") {
    empty = true;
    arguments.erase(arguments.begin());
  }
  if (arguments.size() != 2) {
    std::cerr << "usage: techdb_build [--empty] <script.sql> <output.db3>\n";
    return 1;
  }
  const std::string& scriptPath = arguments[0];
  const std::string& outputPath = arguments[1];
  std::string script;
  if (!ReadScriptFile(scriptPath, script)) {
    std::cerr << "techdb_build: cannot read " << scriptPath << "\n";
    return 1;
  }
  std::string buildPath = outputPath + ".part";
  std::remove(buildPath.c_str());
  if (!BuildDatabase(script, buildPath, empty)) {
    std::remove(buildPath.c_str());
    return 1;
  }
  if (std::rename(buildPath.c_str(), outputPath.c_str()) != 0) {
    std::perror(("techdb_build: cannot write " + outputPath).c_str());
    std::remove(buildPath.c_str());
    return 1;
  }
  return 0;
}
