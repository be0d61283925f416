// TechDataServerFixture.h - the fixture of the tests that reach TechData by ProgID from libcorvane.so.
//
// The library is opened by path and registers into a temporary per-user file; the objects are
// created by ProgID and reached only through _TechData. The databases are the ones the build
// made beside the library (the invented range, and the same tables without rows), or a private
// copy in a temporary folder, named relative to the library's folder, for the cases that need
// rows the range does not have.
#pragma once

#include "selection-library/techdata/TechDataInterface.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/automation/RegistrationStore.h"
#include "platform/automation/SafeArray.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline std::string TakeTechDataErrorText() {
  CErrorInformation info;
  if (!GetErrorInfo(info)) return "<none>";
  return info.source + "|" + info.description;
}

// The texts of an all-rows array, row by row, each row's columns joined by "|".
inline std::vector<std::string> RowsOfTechArray(const SAFEARRAY* array) {
  std::vector<std::string> rows;
  int32_t lastColumn = -1, lastRow = -1;
  if (SafeArrayGetDim(array) != 2 || FAILED(SafeArrayGetUBound(array, 1, &lastColumn)) ||
      FAILED(SafeArrayGetUBound(array, 2, &lastRow))) {
    rows.push_back("<not a two-dimensional array>");
    return rows;
  }
  for (int32_t row = 0; row <= lastRow; ++row) {
    std::string text;
    for (int32_t column = 0; column <= lastColumn; ++column) {
      int32_t indices[2] = {column, row};
      CVariantValue element;
      if (FAILED(SafeArrayGetElement(array, indices, element.Ptr()))) return {"<bad element>"};
      if (column > 0) text += "|";
      text += ToText(element.Get());
    }
    rows.push_back(text);
  }
  return rows;
}

inline std::vector<std::string> RowsOfTechVariant(const CVariantValue& value) {
  if (value.Type() != (VT_ARRAY | VT_VARIANT)) return {"<no array>"};
  return RowsOfTechArray(value.Get().parray);
}

using TextRows = std::vector<std::string>;

// The expected text with the library's separator in place of ".": the library took it from the
// locale of the environment the tests run in.
inline std::string WithLibrarySeparator(std::string text) {
  const char separator = LocaleDecimalSeparator();
  for (char& ch : text) {
    if (ch == '.') ch = separator;
  }
  return text;
}
inline TextRows WithLibrarySeparator(TextRows rows) {
  for (std::string& row : rows) row = WithLibrarySeparator(row);
  return rows;
}

// The rows of a query on a database file, each row's columns joined by "|" (NULL as "<null>").
inline TextRows QueryTechDatabaseFile(const std::string& path, const char* query) {
  sqlite3* database = nullptr;
  TextRows rows;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return {"<cannot open>"};
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, query, -1, &statement, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("<bad query: ") + sqlite3_errmsg(database) + ">");
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        if (column > 0) row += "|";
        const unsigned char* text = sqlite3_column_text(statement, column);
        row += text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return rows;
}

class TechDataServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_configHome.emplace("XDG_CONFIG_HOME", m_folder);
    SetMachineRegistrationFile(m_folder + "/machine/classes.ini");
    SetRegistrationRedirectedToUser(true);
    std::string error;
    ASSERT_TRUE(m_library.Open(CORVANE_LIBRARY_PATH, error)) << error;
    auto registerServer =
        reinterpret_cast<DllRegisterServerFunction>(m_library.FindExport("DllRegisterServer"));
    m_unregister = reinterpret_cast<DllUnregisterServerFunction>(m_library.FindExport("DllUnregisterServer"));
    ASSERT_NE(nullptr, registerServer);
    ASSERT_NE(nullptr, m_unregister);
    ASSERT_EQ(S_OK, registerServer());
    // The databases of the build lie beside the library.
    m_libraryFolder = std::filesystem::path(CORVANE_LIBRARY_PATH).parent_path();
    ASSERT_EQ(m_libraryFolder, std::filesystem::path(CORVANE_TECHDB_PATH).parent_path());
    ASSERT_EQ(m_libraryFolder, std::filesystem::path(CORVANE_TECHDB_EMPTY_PATH).parent_path());
  }

  void TearDown() override {
    if (m_unregister != nullptr) {
      EXPECT_EQ(S_OK, m_unregister());
    }
    SetRegistrationRedirectedToUser(false);
    SetMachineRegistrationFile("");
    m_configHome.reset();
  }

  // A TechData object by ProgID, opened on the database named relative to the library folder.
  CInterfacePtr<_TechData> OpenTechData(const std::string& databaseName) {
    CInterfacePtr<_TechData> techData;
    EXPECT_EQ(S_OK, CreateInstanceByName(kProgIdTechData, techData.Receive()));
    if (!techData) return techData;
    CBstr name = CBstr::FromUtf8(databaseName);
    EXPECT_EQ(S_OK, techData->put_Datenbankname(name.Get()));
    EXPECT_EQ(S_OK, techData->offline_sqlite()) << TakeTechDataErrorText();
    return techData;
  }
  CInterfacePtr<_TechData> OpenBuiltDatabase() {
    return OpenTechData(std::filesystem::path(CORVANE_TECHDB_PATH).filename().string());
  }
  CInterfacePtr<_TechData> OpenEmptyDatabase() {
    return OpenTechData(std::filesystem::path(CORVANE_TECHDB_EMPTY_PATH).filename().string());
  }
  // A copy of the built database in the temporary folder with the statements run on it.
  CInterfacePtr<_TechData> OpenChangedCopy(const char* statements, const char* copyName = "changed.db3") {
    std::string copy = m_folder + "/" + copyName;
    std::filesystem::copy_file(CORVANE_TECHDB_PATH, copy);
    ChangeCopy(statements, copyName);
    return OpenTechData(std::filesystem::relative(copy, m_libraryFolder).string());
  }
  // Runs the statements on the copy through a connection of their own, as another program
  // changing the file would.
  void ChangeCopy(const char* statements, const char* copyName = "changed.db3") {
    sqlite3* database = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open(CopyPath(copyName).c_str(), &database));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(database, statements, nullptr, nullptr, nullptr))
        << sqlite3_errmsg(database);
    sqlite3_close(database);
  }

  // The file of a copy OpenChangedCopy made.
  std::string CopyPath(const char* copyName = "changed.db3") const { return m_folder + "/" + copyName; }

  static std::string Translate(_TechData& techData, const char* language, const char* key) {
    CBstr languageText = CBstr::FromUtf8(language), keyText = CBstr::FromUtf8(key);
    BSTR rawLanguage = languageText.Get(), rawKey = keyText.Get();
    CBstr text;
    EXPECT_EQ(S_OK, techData.translation(&rawLanguage, &rawKey, text.Receive()));
    return text.ToUtf8();
  }

  CTempFolder m_tempFolder{"techdata-server"};
  const std::string m_folder = m_tempFolder.Path();
  std::filesystem::path m_libraryFolder;
  std::optional<CScopedEnvironment> m_configHome;
  CServerLibrary m_library;
  DllUnregisterServerFunction m_unregister = nullptr;
};
