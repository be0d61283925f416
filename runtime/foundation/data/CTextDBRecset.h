// CTextDBRecset.h - the record set over one table of a text database.
//
// Opened on a text-database connection (CTextDBObj) with a table name as its query; it reads the
// table through a view that shares the database's rows, so it must not outlive the connection's
// database. Every field is text (type 8); numbers are read from the text. The record set is
// read-only: SetVal answers false and Delete does nothing on the view.
#pragma once

#include "foundation/data/CTextTable.h"
#include "foundation/data/IRecSet.h"

class CTextDB;

class CTextDBRecset : public IRecSet {
public:
  using IRecSet::GetBool;
  using IRecSet::GetChar;
  using IRecSet::GetDouble;
  using IRecSet::GetFieldNr;
  using IRecSet::GetFieldType;
  using IRecSet::GetFloat;
  using IRecSet::GetInt;
  using IRecSet::GetLong;
  using IRecSet::GetShort;
  using IRecSet::GetString;
  using IRecSet::GetVal;

  CTextDBRecset();
  ~CTextDBRecset() override;

  // The connection must be a CTextDBObj holding a database; the query is a table name (exact
  // case). When the table is found the cursor goes to its first row. False when the connection
  // is of another kind or empty, or the table is not there.
  [[nodiscard]] bool Open(CDBConnection* connection, bool keepQualifiedNames, const char* query) override;
  [[nodiscard]] bool Open(CDBConnection* connection, const char* query, int openType,
                          uint32_t options) override;
  // Nothing to reopen; true.
  [[nodiscard]] bool Open(int openType, const char* query, uint32_t options) override;
  // To row n, whatever the direction.
  void Move(int32_t n, int16_t direction) override;
  int32_t GetCount() override;
  int32_t GetNumRecs() override;
  // The cursor; -1 when the table has no rows.
  int32_t GetPosition() override;
  int16_t GetNumFields() override;
  void GoTop() override;
  void MoveNext() override;
  void Next() override;
  // To row n.
  void Skip(int32_t n) override;
  void Delete() override;
  bool IsEof() override;
  // Case-sensitive.
  int GetFieldNr(const CLunexString& name) override;
  CString GetFieldName(int index) override;
  // Always false: the table cannot be changed through a record set.
  [[nodiscard]] bool SetVal(int index, const CLunexString& value) override;
  // Finds the column ignoring case, then false as above.
  [[nodiscard]] bool SetVal(const CLunexString& name, const CLunexString& value) override;
  [[nodiscard]] bool GetVal(int index, CLunexString& value) override;
  // kFieldTypeText for a column, kFieldTypeNone otherwise.
  int GetFieldType(int index) override;
  // Always false.
  bool GetBool(int index) override;
  // The first character of the value; 0 when it is empty.
  char GetChar(int index) override;
  // atoi of the value, narrowed to 16 bits.
  int16_t GetShort(int index) override;
  int GetInt(int index) override;
  // atol of the value, narrowed to 32 bits.
  int32_t GetLong(int index) override;
  // StrToDouble of the value (narrowed for GetFloat).
  float GetFloat(int index) override;
  double GetDouble(int index) override;
  CString GetString(int index) override;
  // Nothing: the view stays as it is.
  void Clear() override;
  // None: the rows are not held as lists of texts.
  CLunexStringList* GetCurrentRow() override;

private:
  CTextDB* m_database = nullptr;
  CTextTable m_view;
};
