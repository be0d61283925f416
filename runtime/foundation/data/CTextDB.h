// CTextDB.h - a text database loaded from its ".dtx" file, and the connection that holds one.
//
// A text database is a read-only set of named tables (CTextTable) whose rows are lines of
// ";"-separated fields. On disk it is the window framework's archive of a CTextDB inside the
// scrambled file (CCryptedFile). Archive layout:
//   schema        32 bits, always 5
//   kept value    32 bits, read and written back, not otherwise used
//   string list   string array
//   table count   count
//   each table    object tag ("CTextTable", schema 1, in full before the first table, 0x8001
//                 before the others), then the table's fields (CTextTable::Serialize)
// Tables are found by exact, case-sensitive name; of two tables with one name the later wins.
//
// Loading never trusts the file: every count and length is checked against the bytes left, and a
// file that is damaged anywhere loads no table at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/CDBConnection.h"
#include "foundation/text/CLunexString.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CString.h"

class CTextTable;

class CTextDB : public CObject {
public:
  // The schema number every text database's archive starts with.
  static constexpr int32_t kSchema = 5;

  CTextDB();
  ~CTextDB() override;
  CTextDB(const CTextDB&) = delete;
  CTextDB& operator=(const CTextDB&) = delete;

  // Remembers the name and loads the file, replacing what was held. False, with the reason in
  // the process log and no tables held, when the file cannot be read, is damaged, has a wrong
  // header word or a wrong schema.
  [[nodiscard]] bool Load(const CLunexString& fileName);
  // Load from the bytes of a whole ".dtx" file held in memory; fileName only names it in the log.
  [[nodiscard]] bool LoadFromMemory(const void* fileBytes, size_t length, const CLunexString& fileName);
  // Writes the database as a ".dtx" file; false, with the reason logged, when it was not written
  // completely.
  [[nodiscard]] bool Save(const CLunexString& fileName);
  // Stores the archive layout above, or loads it; loading sets the archive's error on broken
  // data (Generic for a wrong schema or a missing table) and then holds no table.
  void Serialize(CArchive& archive) override;

  // Files every table under its name; a later table of the same name replaces an earlier one.
  void BuildTableMap();
  // The table of that exact name; null when there is none.
  CTextTable* FindTable(const CString& name) const;
  int GetTableCount() const { return static_cast<int>(m_tables.size()); }
  // The tables in file order; null outside 0 .. GetTableCount()-1.
  CTextTable* GetTable(int index) const;
  // Adds a loaded table made of the name, columns and row lines (to fill a database that is
  // then saved) and files it under its name.
  CTextTable* AddTable(const CString& name, const CString& columnList, const std::vector<CString>& lines);
  // Drops every table and the string list.
  void Clear();

  bool IsLoaded() const { return m_isLoaded; }
  const CLunexString& GetFileName() const { return m_fileName; }
  int32_t GetKeptValue() const { return m_keptValue; }

private:
  [[nodiscard]] bool LoadArchive(const std::vector<uint8_t>& archiveBytes);

  std::vector<CString> m_stringList;
  bool m_isLoaded = false;
  CLunexString m_fileName;
  std::vector<std::unique_ptr<CTextTable>> m_tables;
  int32_t m_keptValue = 0;
  std::map<std::string, CTextTable*> m_tableMap;
};

// The connection the database server keeps for a "TEXTDB;" connect string: it holds one loaded
// database (empty when it was created) until it is closed.
class CTextDBObj : public CDBConnection {
public:
  CTextDBObj();
  ~CTextDBObj() override;

  // OpenFile of the connect string (the server has removed "TEXTDB;" from it).
  [[nodiscard]] bool Open(const CLunexString& connect) override { return OpenFile(connect); }
  // Loads the file into the held database; false when it does not load or the connection was
  // closed.
  [[nodiscard]] bool OpenFile(const CLunexString& fileName);
  // Deletes the held database; the connection does not open again.
  void Close() override;
  // Whether a database is held (loaded or not).
  bool IsOpen() const override { return m_database != nullptr; }
  // The held database, null after Close.
  CTextDB* GetDatabase() const { return m_database.get(); }

private:
  std::unique_ptr<CTextDB> m_database;
};
