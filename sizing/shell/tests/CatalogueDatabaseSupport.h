// CatalogueDatabaseSupport.h - the built sizing catalogue read by the catalogue tests: queries on
// its database, opened read-only, its dictionary and its page templates.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

using CatalogueRow = std::vector<std::string>;

// The rows of a query on the built catalogue database, opened read-only.
inline std::vector<CatalogueRow> QueryCatalogue(const std::string& sql) {
  const std::string path = std::string(MEKASTO_PROGRAM_FOLDER) + "/catalog/mekasto.db";
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, &sqlite3_close);
  EXPECT_EQ(opened, SQLITE_OK) << path;
  std::vector<CatalogueRow> rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(database.get());
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    CatalogueRow row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const unsigned char* text = sqlite3_column_text(statement, column);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

// The dictionary: key -> {German, English}.
inline std::map<std::string, std::pair<std::string, std::string>> CatalogueDictionary() {
  std::map<std::string, std::pair<std::string, std::string>> texts;
  for (const CatalogueRow& row :
       QueryCatalogue("SELECT ID, IFNULL(de, ''), IFNULL(en, '') FROM QNTR_DICTIONARY"))
    texts[row[0]] = {row[1], row[2]};
  return texts;
}

// The page templates of the program folder whose dialog id starts with one of the prefixes, by
// dialog id.
inline std::map<std::string, std::string> CatalogueTemplates(const std::vector<std::string>& prefixes) {
  std::map<std::string, std::string> templates;
  const std::filesystem::path folder = std::string(MEKASTO_PROGRAM_FOLDER) + "/catalog/system/TEMPLATES";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string dialog = entry.path().stem().string();
    bool wanted = false;
    for (const std::string& prefix : prefixes) wanted = wanted || dialog.rfind(prefix, 0) == 0;
    if (!wanted) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    templates[dialog] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return templates;
}

// The dictionary keys the templates name: every placeholder without "*.", except a table
// ("..._CONTENT"), which must have its DLG_IN_VARS row for its dialog.
inline std::set<std::string> TemplateTextKeys(const std::map<std::string, std::string>& templates) {
  std::set<std::pair<std::string, std::string>> tables;
  for (const CatalogueRow& row :
       QueryCatalogue("SELECT DLG_ID, VALUE_CTRL_ID FROM DLG_IN_VARS WHERE PROG_VAR_USAGE = 'table'"))
    tables.emplace(row[0], row[1]);
  std::set<std::string> keys;
  const std::regex placeholder(R"(\$([A-Za-z][A-Za-z0-9_]*)\$)");
  for (const auto& [dialog, text] : templates) {
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
      const std::string key = (*it)[1];
      if (key.size() > 8 && key.compare(key.size() - 8, 8, "_CONTENT") == 0) {
        EXPECT_EQ(tables.count({dialog, key}), 1u)
            << dialog << " names the table " << key << " that it has no DLG_IN_VARS row for";
        continue;
      }
      keys.insert(key);
    }
  }
  return keys;
}

// Every key is in the dictionary with a German and an English text.
inline void ExpectInBothLanguages(const std::set<std::string>& keys) {
  const auto texts = CatalogueDictionary();
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end()) << "not in the dictionary";
    EXPECT_FALSE(found->second.first.empty()) << "no German text";
    EXPECT_FALSE(found->second.second.empty()) << "no English text";
  }
}
