// CSQLiteRecSet.cpp - the in-memory record set over an SQLite result.
#include "foundation/data/CSQLiteRecSet.h"

#include <cstdint>
#include <limits>

#include "foundation/text/NumberText.h"

namespace {

// The text the query is rewritten from, and what takes its place at the end.
constexpr const char* kSQLiteTopOneText = " TOP 1 ";
constexpr const char* kSQLiteLimitOneText = " LIMIT 1";

// Leading blanks, an optional sign and decimal digits, as the C library's atol reads them; 0
// when no digit follows. The value saturates instead of overflowing.
int64_t SQLiteRecSetParseInteger(const CLunexString& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 10;
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (value > kLimit)
      return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

template <typename T>
T SQLiteRecSetClamp(int64_t value) {
  if (value < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  if (value > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

}  // namespace

CSQLiteRecSet::CSQLiteRecSet() = default;

CSQLiteRecSet::~CSQLiteRecSet() = default;

bool CSQLiteRecSet::Open(CDBConnection* connection, bool keepQualifiedNames, const char* query) {
  Clear();
  CLunexString text(query != nullptr ? query : "");
  if (text.find(kSQLiteTopOneText) != std::string::npos) {
    // One blank stays in place of each occurrence, so that a column list after the keyword does
    // not run into the word before it ("SELECT TOP 1 NAME" must not become "SELECTNAME").
    text.Replace(kSQLiteTopOneText, " ");
    text += kSQLiteLimitOneText;
  }
  auto* database = dynamic_cast<CSQLiteDB*>(connection);
  if (database == nullptr || database->GetEngine() == nullptr) return false;
  return database->GetEngine()->Query(text, m_names, m_types, m_rows, keepQualifiedNames);
}

bool CSQLiteRecSet::Open(CDBConnection* connection, const char* query, int /*openType*/,
                         uint32_t /*options*/) {
  return Open(connection, false, query);
}

bool CSQLiteRecSet::Open(int /*openType*/, const char* /*query*/, uint32_t /*options*/) { return true; }

bool CSQLiteRecSet::OpenOnEngine(CSQLiteDBBaseInterface& engine, bool keepQualifiedNames,
                                 const CLunexString& query) {
  m_askedNames.clear();
  m_typeCache.clear();
  return engine.Query(query, m_names, m_types, m_rows, keepQualifiedNames);
}

void CSQLiteRecSet::Move(int32_t n, int16_t direction) {
  m_cursor = MoveCursorRow(m_cursor, GetNumRecs(), n, direction);
}

int16_t CSQLiteRecSet::GetNumFields() {
  return m_rows.empty() ? int16_t{0} : static_cast<int16_t>(m_rows.front().GetSize());
}

void CSQLiteRecSet::Delete() {
  if (HasRow()) m_rows.erase(m_rows.begin() + m_cursor);
}

bool CSQLiteRecSet::IsEof() { return m_rows.empty() || !HasRow(); }

int CSQLiteRecSet::GetFieldNr(const CLunexString& name) {
  if (m_rows.empty()) return -1;
  auto found = m_names.find(name);
  if (found != m_names.end()) return found->second;
  found = m_askedNames.find(name);
  if (found != m_askedNames.end()) return found->second;
  CLunexString upper(name);
  upper.MakeUpper();
  found = m_names.find(upper);
  if (found == m_names.end()) return -1;
  // Remembered apart from the stored names, so that GetFieldName and the copy into the store
  // see each field once, under its stored name.
  m_askedNames[name] = found->second;
  return found->second;
}

CString CSQLiteRecSet::GetFieldName(int index) {
  for (const auto& [name, fieldIndex] : m_names) {
    if (fieldIndex == index) return CString(name);
  }
  return CString();
}

bool CSQLiteRecSet::SetVal(int index, const CLunexString& value) {
  if (!HasRow() || index < 0 || index >= m_rows[static_cast<size_t>(m_cursor)].GetSize()) return false;
  m_rows[static_cast<size_t>(m_cursor)][index] = value;
  return true;
}

bool CSQLiteRecSet::GetVal(int index, CLunexString& value) {
  if (!HasRow() || index < 0 || index >= m_rows[static_cast<size_t>(m_cursor)].GetSize()) {
    value.Empty();
    return false;
  }
  value = m_rows[static_cast<size_t>(m_cursor)][index];
  return true;
}

int CSQLiteRecSet::GetFieldType(int index) {
  if (index < 0 || index >= GetNumFields()) return kFieldTypeNone;
  if (m_typeCache.empty()) m_typeCache.assign(static_cast<size_t>(GetNumFields()), -1);
  int& cached = m_typeCache[static_cast<size_t>(index)];
  if (cached < 0) cached = GetFieldType(CLunexString(GetFieldName(index).Str()));
  return cached;
}

int CSQLiteRecSet::GetFieldType(const CLunexString& name) {
  const auto found = m_types.find(name);
  return found != m_types.end() ? found->second : kFieldTypeNone;
}

bool CSQLiteRecSet::GetBool(int index) {
  const CLunexString& text = GetValueRef(index);
  return text.CompareNoCase("true") == 0 || (!text.empty() && text[0] == '1');
}

char CSQLiteRecSet::GetChar(int index) {
  const CLunexString& text = GetValueRef(index);
  return text.empty() ? '\0' : text[0];
}

int16_t CSQLiteRecSet::GetShort(int index) {
  return SQLiteRecSetClamp<int16_t>(SQLiteRecSetParseInteger(GetValueRef(index)));
}

int CSQLiteRecSet::GetInt(int index) {
  return SQLiteRecSetClamp<int>(SQLiteRecSetParseInteger(GetValueRef(index)));
}

int32_t CSQLiteRecSet::GetLong(int index) {
  return SQLiteRecSetClamp<int32_t>(SQLiteRecSetParseInteger(GetValueRef(index)));
}

float CSQLiteRecSet::GetFloat(int index) { return static_cast<float>(GetDouble(index)); }

double CSQLiteRecSet::GetDouble(int index) { return StrToDouble(GetValueRef(index).c_str()); }

CString CSQLiteRecSet::GetString(int index) { return CString(GetValueRef(index)); }

void CSQLiteRecSet::Clear() {
  m_names.clear();
  m_types.clear();
  m_askedNames.clear();
  m_typeCache.clear();
  m_rows.clear();
  m_cursor = 0;
}

CLunexStringList* CSQLiteRecSet::GetCurrentRow() {
  return HasRow() ? &m_rows[static_cast<size_t>(m_cursor)] : nullptr;
}

const CLunexString& CSQLiteRecSet::GetValueRef(int index) const {
  if (!HasRow()) return m_emptyText;
  const CLunexStringList& row = m_rows[static_cast<size_t>(m_cursor)];
  if (index < 0 || index >= row.GetSize()) return m_emptyText;
  return row[index];
}

const CLunexString& CSQLiteRecSet::GetValueRef(const CLunexString& name) {
  return GetValueRef(GetFieldNr(name));
}
