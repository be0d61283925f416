// CSQLiteRecSet.h - the record set over an SQLite query's whole result, held in memory.
//
// Open runs the query on an SQLite connection's engine and keeps every row as texts, with a map
// from field name to index and one from field name to type code (kFieldTypeLong, kFieldTypeDouble
// or kFieldTypeText, fixed by the first row). After the query the record set no longer touches
// the engine, so the cursor moves freely: it may even stand before the first row (-1, ...), where
// it stands on no row like at the end.
//
// Field names are stored upper-cased. GetFieldNr finds a name as asked, else upper-cased, so
// "id" finds the field "ID"; GetFieldType by name knows only the stored spelling. A result without
// rows has no fields at all: GetNumFields is 0 and GetFieldNr -1 whatever the query named.
//
// Values convert by text: GetBool is true for "true" in any case or a text starting with "1";
// the integer getters read leading blanks, a sign and digits (0 when there are none), clamped to
// their type; GetFloat and GetDouble use StrToDouble.
#pragma once

#include <map>

#include "foundation/data/CSQLiteEngine.h"
#include "foundation/data/IRecSet.h"

class CSQLiteRecSet : public IRecSet {
public:
  using IRecSet::GetBool;
  using IRecSet::GetChar;
  using IRecSet::GetDouble;
  using IRecSet::GetFieldNr;
  using IRecSet::GetFloat;
  using IRecSet::GetInt;
  using IRecSet::GetLong;
  using IRecSet::GetShort;
  using IRecSet::GetString;
  using IRecSet::GetVal;
  using IRecSet::SetVal;

  CSQLiteRecSet();
  ~CSQLiteRecSet() override;

  // Clear, then runs the query on the connection's engine. A query holding " TOP 1 " runs with
  // every such text replaced by one blank and " LIMIT 1" appended ("SELECT TOP 1 NAME FROM T"
  // runs as "SELECT NAME FROM T LIMIT 1"). False when the connection is no open CSQLiteDB or the query fails.
  [[nodiscard]] bool Open(CDBConnection* connection, bool keepQualifiedNames, const char* query) override;
  // Open (connection, false, query).
  [[nodiscard]] bool Open(CDBConnection* connection, const char* query, int openType,
                          uint32_t options) override;
  // Nothing to reopen; true.
  [[nodiscard]] bool Open(int openType, const char* query, uint32_t options) override;
  // The engine's Query into this record set, without Clear and without the " TOP 1 " rewriting.
  [[nodiscard]] bool OpenOnEngine(CSQLiteDBBaseInterface& engine, bool keepQualifiedNames,
                                  const CLunexString& query);

  // All six RecSetMoveDirection values; any other does nothing.
  void Move(int32_t n, int16_t direction) override;
  int32_t GetCount() override { return GetNumRecs(); }
  int32_t GetNumRecs() override { return static_cast<int32_t>(m_rows.size()); }
  int32_t GetPosition() override { return m_cursor; }
  // The number of texts of the first row; 0 without rows.
  int16_t GetNumFields() override;
  void GoTop() override { m_cursor = 0; }
  void MoveNext() override { Move(0, kMoveNext); }
  void Next() override { Move(0, kMoveNext); }
  void Skip(int32_t n) override { Move(n, kMoveRelative); }
  // Removes the row under the cursor; the cursor then stands on the row that followed it.
  void Delete() override;
  // True when the cursor stands on no row (before the first, at or past the end) or there are
  // no rows.
  bool IsEof() override;
  int GetFieldNr(const CLunexString& name) override;
  // The field's stored name; empty for an unknown index and for a column whose name a later
  // column took over.
  CString GetFieldName(int index) override;
  [[nodiscard]] bool SetVal(int index, const CLunexString& value) override;
  [[nodiscard]] bool GetVal(int index, CLunexString& value) override;
  // The type of the field's stored name; kFieldTypeNone outside the columns and for a column
  // without a name.
  int GetFieldType(int index) override;
  // The type recorded for exactly that name (stored upper-cased); kFieldTypeNone otherwise.
  int GetFieldType(const CLunexString& name) override;
  bool GetBool(int index) override;
  // The text's first byte; 0 for an empty text.
  char GetChar(int index) override;
  int16_t GetShort(int index) override;
  int GetInt(int index) override;
  int32_t GetLong(int index) override;
  float GetFloat(int index) override;
  double GetDouble(int index) override;
  CString GetString(int index) override;
  // Drops rows, maps and type cache; the cursor goes to 0.
  void Clear() override;
  // The row under the cursor; null outside the rows.
  CLunexStringList* GetCurrentRow() override;

  // The text of the field in the current row; an empty text when there is no such row or field.
  const CLunexString& GetValueRef(int index) const;
  const CLunexString& GetValueRef(const CLunexString& name);

  // Stored field name -> index, in name order.
  const CSQLiteFieldMap& GetNameMap() const { return m_names; }

private:
  bool HasRow() const { return m_cursor >= 0 && m_cursor < static_cast<int>(m_rows.size()); }

  CSQLiteFieldMap m_names;
  CSQLiteFieldMap m_types;
  // Other spellings GetFieldNr was asked for, with the index they found.
  CSQLiteFieldMap m_askedNames;
  // Type codes by field index, computed on first request; -1 not yet known.
  std::vector<int> m_typeCache;
  CSQLiteRows m_rows;
  int m_cursor = 0;
  const CLunexString m_emptyText{};
};
