// CTextTable.h - one table of a text database, and a cursor view onto such a table.
//
// A table is a name, a column list ("A;B;C") and rows, each row one line of ";"-separated fields.
// A table read from a file is "loaded": it owns its rows and is the only kind that can be changed.
// A view (OpenTable) shares the rows of a loaded table of a CTextDB without copying them, so the
// view must not outlive the database; changing operations do nothing on a view.
//
// Cursor: -1 before the first move. MoveTo clears the end flag, clamps the index into the rows and
// sets the end flag when it had to clamp at the end (or when there are no rows); the cursor then
// stays on the last row. Reads while the end flag is set, or outside the columns, give empty texts
// and zeros.
//
// Parsing: a field among the first third of the columns is cut straight out of the row's line;
// any other field makes the row be split once into all its fields, kept until the cursor moves or
// the line changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/framework/CArchive.h"
#include "platform/framework/CString.h"

class CBigStringArray;
class CTextDB;

class CTextTable : public CObject {
public:
  // Class name "CTextTable", schema 1, as the tag in front of every table of a file names it.
  static const CRuntimeClass kRuntimeClass;

  // Unopened: no name, no columns, no rows, cursor -1, end flag set.
  CTextTable();
  ~CTextTable() override;
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // Stores or loads the table's fields: its string list, name, column list, then the rows in the
  // big string array's form. A table that loads completely is loaded, open and owns its rows; on
  // broken data the archive's error is set.
  void Serialize(CArchive& archive) override;
  // Makes this a loaded table of the given name, columns and row lines, as Serialize would after
  // reading them; the way a database to be written is filled.
  void AssignLoaded(const CString& name, const CString& columnList, const std::vector<CString>& lines);

  // Makes this a view of the database's table of that name (exact, case-sensitive lookup): shares
  // its rows, cursor -1, read mode 1. An open view is Reset first. False, and nothing opened, when
  // the database has no such table.
  [[nodiscard]] bool OpenTable(const CTextDB& database, const CString& name);
  // Back to the unopened state; a loaded table gives up its rows.
  void Reset();

  const CString& GetName() const { return m_name; }
  const CString& GetColumnList() const { return m_columnList; }
  int32_t GetRowCount() const { return m_rowCount; }
  int32_t GetPosition() const { return m_cursor; }
  int GetColumnCount() const { return m_columnCount; }
  bool IsEof() const { return m_isEof; }
  bool IsOpen() const { return m_isOpen; }
  bool IsLoaded() const { return m_isLoaded; }
  // 1 while a view is open, else 0.
  int GetReadMode() const { return m_readMode; }
  // Whether the current row has been split into its fields.
  bool IsRowParsed() const { return m_isParsed; }

  // The first column with that name (ignoring ASCII case when asked); -1 when none.
  int GetColumnIndex(const char* name, bool ignoreCase) const;
  // The column's name; empty outside the columns.
  CString GetColumnName(int index) const;

  void MoveTo(int32_t index);
  void MoveFirst() { MoveTo(0); }
  void Next() { MoveTo(m_cursor + 1); }
  void MoveLast() { MoveTo(m_rowCount - 1); }

  // The field of the current row as stored (cell codes not decoded); empty outside the columns
  // or when the cursor stands on no row.
  CString GetValue(int column);
  // The standard library's atoi, atol (narrowed to 32 bits) and StrToDouble of GetValue.
  int GetInt(int column);
  int32_t GetLong(int column);
  double GetDouble(int column);
  // The same by column name, found case-sensitively.
  CString GetValue(const char* columnName);
  int GetInt(const char* columnName);
  int32_t GetLong(const char* columnName);
  double GetDouble(const char* columnName);

  // The changing operations act only on a loaded, open table that is not write-locked, not at its
  // end and not empty; otherwise they do nothing and answer false.
  // The current row rebuilt from the columns in order: a column named in the map takes its value,
  // cell-coded (CodeCellText), the others keep theirs; trailing ";" are dropped.
  [[nodiscard]] bool SetValues(const std::map<CString, CString>& values);
  // SetValues with one entry.
  [[nodiscard]] bool SetValue(const CString& columnName, const CString& value);
  // Replaces the current row's line.
  [[nodiscard]] bool SetRowLine(const CString& line);
  // Removes the current row; when the cursor is then past the end it moves to the last row.
  [[nodiscard]] bool DeleteRow();

private:
  bool CanModify() const;
  bool StandsOnRow() const;
  void SetColumns(const CString& columnList);
  void MakeLoaded();
  void DropParsedRow();
  const CString& CurrentLine() const;

  std::vector<CString> m_stringList;
  bool m_isOpen = false;
  bool m_isLoaded = false;
  bool m_isWriteLocked = false;
  CString m_name;
  CString m_columnList;
  int m_columnCount = 0;
  std::vector<CString> m_columnNames;
  // The rows: owned by a loaded table, borrowed from the database's table by a view.
  std::unique_ptr<CBigStringArray> m_ownedRows;
  CBigStringArray* m_rows = nullptr;
  int32_t m_rowCount = 0;
  int32_t m_cursor = -1;
  bool m_isEof = true;
  int m_readMode = 0;
  bool m_isParsed = false;
  std::vector<CString> m_parsedRow;
};
