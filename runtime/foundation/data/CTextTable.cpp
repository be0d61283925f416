// CTextTable.cpp - a text-database table and its cursor view.
#include "foundation/data/CTextTable.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "foundation/data/CTextDB.h"
#include "foundation/data/CodeCellText.h"
#include "foundation/text/CBigStringArray.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/TextHelpers.h"

namespace {

std::unique_ptr<CObject> CreateTextTableObject() { return std::make_unique<CTextTable>(); }

// What the standard library's atoi and atol do (glibc: strtol, then narrowed), without the
// undefined behaviour atoi has for a number out of range.
long TextTableToLong(const CString& text) { return std::strtol(text.GetString(), nullptr, 10); }

// Schema of the table class as written in its tag.
constexpr uint16_t kTextTableSchema = 1;

}  // namespace

// Name and schema are part of the tag in the stored file, so changing either one breaks the
// reading of existing files.
const CRuntimeClass CTextTable::kRuntimeClass = {"CTextTable", kTextTableSchema, &CreateTextTableObject};

CTextTable::CTextTable() = default;

CTextTable::~CTextTable() = default;

// Loading reads everything into locals and resets the table only once the archive is known to be
// good, so a failed load leaves the table as it was.
void CTextTable::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteStringArray(m_stringList);
    archive.WriteString(m_name.Str());
    archive.WriteString(m_columnList.Str());
    if (m_rows != nullptr) {
      m_rows->Serialize(archive);
    } else {
      // The loader expects a row array in every table, so a table without one writes an empty
      // array in its place.
      CBigStringArray noRows;
      noRows.Serialize(archive);
    }
    return;
  }

  std::vector<CString> stringList;
  CString name;
  CString columnList;
  auto rows = std::make_unique<CBigStringArray>();
  if (!archive.ReadStringArray(stringList) || !archive.ReadString(name) || !archive.ReadString(columnList))
    return;
  rows->Serialize(archive);
  if (archive.Failed()) return;
  Reset();
  m_stringList = std::move(stringList);
  m_name = name;
  SetColumns(columnList);
  rows->FreeExtra();
  // The owning pointer is set only in a table that holds its own rows. All reading goes through
  // m_rows, which in a view points at the rows of another table.
  m_ownedRows = std::move(rows);
  m_rows = m_ownedRows.get();
  m_rowCount = m_rows->GetCount();
  MakeLoaded();
}

void CTextTable::AssignLoaded(const CString& name, const CString& columnList,
                              const std::vector<CString>& lines) {
  // The big string array is filled the way a file fills it: through its archive form, one chunk.
  CArchive store;
  // Three lines are written as 3, 1, 0 and then the string array, and CBigStringArray reads them
  // back in that order.
  store.WriteInt32(static_cast<int32_t>(lines.size()));
  store.WriteInt32(1);
  store.WriteInt32(0);
  store.WriteStringArray(lines);
  CArchive load(store.GetStoredBytes().data(), store.GetStoredBytes().size());
  auto rows = std::make_unique<CBigStringArray>();
  rows->Serialize(load);
  assert(!load.Failed() && "an archive just written reads back");

  Reset();
  m_name = name;
  SetColumns(columnList);
  m_ownedRows = std::move(rows);
  m_rows = m_ownedRows.get();
  m_rowCount = m_rows->GetCount();
  MakeLoaded();
}

// The cursor starts before the first row with the end flag set, so GetValue gives empty texts
// until MoveTo is called.
void CTextTable::MakeLoaded() {
  m_isLoaded = true;
  m_isOpen = true;
  m_cursor = -1;
  m_isEof = true;
  m_readMode = 0;
  DropParsedRow();
}

void CTextTable::SetColumns(const CString& columnList) {
  m_columnList = columnList;
  SplitToArray(m_columnNames, columnList, ';');
  m_columnCount = static_cast<int>(m_columnNames.size());
}

// The view copies the names and counts but shares the rows, so the source table must outlive it.
// The cursor is not placed on a row; the caller does that next.
bool CTextTable::OpenTable(const CTextDB& database, const CString& name) {
  const CTextTable* source = database.FindTable(name);
  // This test must come before Reset, which would delete the very rows that were to be shared.
  if (source == this) return false;  // a table cannot be a view of itself
  // The old view is dropped before the null check, so asking for an unknown name also closes what
  // was open.
  if (m_isOpen) Reset();
  if (source == nullptr) return false;
  m_name = source->m_name;
  m_stringList = source->m_stringList;
  m_columnList = source->m_columnList;
  m_columnNames = source->m_columnNames;
  m_columnCount = source->m_columnCount;
  m_rows = source->m_rows;
  m_rowCount = source->m_rowCount;
  m_isOpen = true;
  m_readMode = 1;
  DropParsedRow();
  return true;
}

void CTextTable::Reset() {
  m_stringList.clear();
  m_isOpen = false;
  m_isLoaded = false;
  m_name.Empty();
  m_columnList.Empty();
  m_columnNames.clear();
  m_columnCount = 0;
  m_rows = nullptr;
  m_ownedRows.reset();
  m_rowCount = 0;
  m_cursor = -1;
  m_isEof = true;
  m_readMode = 0;
  DropParsedRow();
}

// With duplicate column names the first one wins. The -1 for an unknown name can be passed on to
// the getters by index, which read it as an empty text or 0.
int CTextTable::GetColumnIndex(const char* name, bool ignoreCase) const {
  if (name == nullptr) return -1;
  for (int i = 0; i < m_columnCount; ++i) {
    const CString& column = m_columnNames[static_cast<size_t>(i)];
    if (ignoreCase ? column.CompareNoCase(name) == 0 : column.Compare(name) == 0) return i;
  }
  return -1;
}

CString CTextTable::GetColumnName(int index) const {
  if (index < 0 || index >= m_columnCount) return CString();
  return m_columnNames[static_cast<size_t>(index)];
}

// The index is clamped to the rows. With three rows, -5 goes to row 0, while 3 leaves the cursor
// on row 2 with the end flag set; a following MoveTo(2) clears the flag and stands on that row
// again.
void CTextTable::MoveTo(int32_t index) {
  m_isEof = false;
  if (index != m_cursor) {
    if (index < 0) index = 0;
    if (index >= m_rowCount) {
      m_isEof = true;
      index = m_rowCount - 1;
    }
    // Clamping may have led back to the current row, whose split fields are then still right and
    // are kept.
    if (index != m_cursor) {
      m_cursor = index;
      DropParsedRow();
    }
  }
  // With no rows there is nothing to stand on, whichever index was asked for.
  if (m_cursor < 0 || m_cursor >= m_rowCount) m_isEof = true;
}

// A view copied its row count when it was opened, and the shared array may have shrunk since, so
// the cursor is checked against both counts.
bool CTextTable::StandsOnRow() const {
  return !m_isEof && m_rows != nullptr && m_cursor >= 0 && m_cursor < m_rowCount &&
         m_cursor < m_rows->GetCount();
}

// Checks nothing itself: callers must have made sure that StandsOnRow is true.
const CString& CTextTable::CurrentLine() const { return m_rows->GetAt(m_cursor); }

// Must follow every change of the cursor or of the line under it, or GetValue would go on
// answering from the old fields.
void CTextTable::DropParsedRow() {
  m_isParsed = false;
  m_parsedRow.clear();
}

CString CTextTable::GetValue(int column) {
  if (column < 0 || column >= m_columnCount || !StandsOnRow()) return CString();
  // A column in the first third is cut straight from the line, and the others split the whole row
  // once and keep it. With nine columns, 0 to 2 are cut directly; with two columns, 2 / 3 is 0 and
  // the row is always split.
  if (!m_isParsed && column < m_columnCount / 3) return GetSemicolonField(CurrentLine(), column);
  if (!m_isParsed) {
    SplitToArray(m_parsedRow, CurrentLine(), ';');
    // A line may hold fewer fields than there are columns. With four columns "7;Axe" becomes "7",
    // "Axe" and two empty texts, so the index below stays in range.
    m_parsedRow.resize(static_cast<size_t>(m_columnCount));
    m_isParsed = true;
  }
  return m_parsedRow[static_cast<size_t>(column)];
}

int CTextTable::GetInt(int column) { return static_cast<int>(TextTableToLong(GetValue(column))); }
int32_t CTextTable::GetLong(int column) { return static_cast<int32_t>(TextTableToLong(GetValue(column))); }
double CTextTable::GetDouble(int column) { return StrToDouble(GetValue(column).GetString()); }
CString CTextTable::GetValue(const char* columnName) { return GetValue(GetColumnIndex(columnName, false)); }
int CTextTable::GetInt(const char* columnName) { return GetInt(GetColumnIndex(columnName, false)); }
int32_t CTextTable::GetLong(const char* columnName) { return GetLong(GetColumnIndex(columnName, false)); }
double CTextTable::GetDouble(const char* columnName) { return GetDouble(GetColumnIndex(columnName, false)); }

// A view is never marked as loaded, so it fails here and cannot change the rows it shares.
bool CTextTable::CanModify() const {
  return m_isLoaded && m_isOpen && !m_isWriteLocked && !m_isEof && m_rowCount > 0 && StandsOnRow();
}

// Rebuilds the whole line: columns named in the map take the new value and the others keep their
// current one. Names that match no column are passed over.
bool CTextTable::SetValues(const std::map<CString, CString>& values) {
  if (!CanModify()) return false;
  CString line;
  for (int c = 0; c < m_columnCount; ++c) {
    CString field;
    auto found = values.find(m_columnNames[static_cast<size_t>(c)]);
    if (found != values.end()) {
      field = found->second;
      CodeCellText(field, false);
    } else {
      field = GetValue(c);
    }
    if (c > 0) line += ';';
    line += field;
  }
  // Empty fields at the end need not be stored, since GetValue fills them in again.
  TrimTrailingSemicolons(line);
  return SetRowLine(line);
}

bool CTextTable::SetValue(const CString& columnName, const CString& value) {
  return SetValues(std::map<CString, CString>{{columnName, value}});
}

bool CTextTable::SetRowLine(const CString& line) {
  if (!CanModify() || !m_rows->SetAt(m_cursor, line)) return false;
  DropParsedRow();
  return true;
}

bool CTextTable::DeleteRow() {
  // The row count is lowered only when the array confirms that exactly one line went, which keeps
  // the two in step.
  if (!CanModify() || m_rows->RemoveAt(m_cursor, 1) != 1) return false;
  --m_rowCount;
  // The line under the cursor is another one now, even where the cursor stays.
  DropParsedRow();
  // Deleting the last of three rows moves the cursor from 2 to 1. Deleting the only row calls
  // MoveTo(-1), which ends at cursor -1 with the end flag set.
  if (m_cursor >= m_rowCount) MoveTo(m_rowCount - 1);
  return true;
}
