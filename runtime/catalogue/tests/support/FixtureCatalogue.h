// FixtureCatalogue.h - a fresh demo catalogue database for tests, built from the SQL scripts.
//
// Every "*.sql" file of the fixture folder (MEKASTO_CATALOGUE_FIXTURE_DIR) is applied, in name
// order, through the foundation's SQLite engine to a new database file in a private temporary
// folder (mode 0700, unpredictable name). The folder and the file go when the object goes, so
// each test sees the catalogue exactly as the scripts write it. Open binds the file to a name of
// the test's database server.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLiteEngine.h"
#include "foundation/text/CLunexString.h"
#include "platform/tests/support/TempFolder.h"

#ifndef MEKASTO_CATALOGUE_FIXTURE_DIR
#error "MEKASTO_CATALOGUE_FIXTURE_DIR must name the folder of the fixture catalogue's SQL scripts"
#endif

class CFixtureCatalogue {
public:
  CFixtureCatalogue() = default;
  CFixtureCatalogue(const CFixtureCatalogue&) = delete;
  CFixtureCatalogue& operator=(const CFixtureCatalogue&) = delete;

  // The scripts of the fixture folder, in name order.
  static std::vector<std::string> ScriptPaths() {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(MEKASTO_CATALOGUE_FIXTURE_DIR, error)) {
      if (entry.is_regular_file() && entry.path().extension() == ".sql")
        paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // Creates the database in the folder and applies every script. False, with the reason in
  // error, when there is no script or a script fails.
  bool Build(std::string& error) {
    m_path = m_folder + "/catalogue.db";
    const std::vector<std::string> scripts = ScriptPaths();
    if (scripts.empty()) {
      error = "no *.sql script in " MEKASTO_CATALOGUE_FIXTURE_DIR;
      return false;
    }
    CSQLite3DBBase engine;
    if (!engine.Open(CLunexString(m_path))) {
      error = "cannot open " + m_path + ": " + std::string(engine.GetLastError());
      return false;
    }
    for (const std::string& script : scripts) {
      std::ifstream in(script, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!engine.Exec(CLunexString(text), true)) {
        error = script + ": " + std::string(engine.GetLastError());
        engine.Close();
        return false;
      }
    }
    engine.Close();
    return true;
  }

  // Binds the built database to the name on the server; null when it does not open.
  CDBConnection* Open(CDBServer& server, const CLunexString& name) const {
    return server.InitDB(CLunexString("SQLITE;" + m_path), name);
  }

  const std::string& GetPath() const { return m_path; }
  const std::string& GetFolder() const { return m_folder; }

private:
  CTempFolder m_tempFolder{"fixture-catalogue"};
  std::string m_folder = m_tempFolder.Path();
  std::string m_path;
};

// Builds the fixture and opens it on the server as the standard connection (cached there, as the
// host does after start-up). Fails the calling test when either step fails.
inline void OpenFixtureCatalogue(CFixtureCatalogue& fixture, CDBServer& server,
                                 const CLunexString& name = CLunexString(CDBServer::kStandardName)) {
  std::string error;
  ASSERT_TRUE(fixture.Build(error)) << error;
  CDBConnection* connection = fixture.Open(server, name);
  ASSERT_NE(connection, nullptr) << "cannot open " << fixture.GetPath();
  if (name == CDBServer::kStandardName) server.SetStandardDB(connection);
}
