// CTextDBRecset.cpp - the record set over a text-database table view.
#include "foundation/data/CTextDBRecset.h"

#include <cfloat>
#include <cmath>

#include "foundation/data/CTextDB.h"

namespace {

// The double narrowed to float; values beyond float's range become infinite, as IEEE rounding
// would make them, rather than being left to an undefined conversion.
float TextRecsetToFloat(double value) {
  if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX)) {
    return value > 0 ? HUGE_VALF : -HUGE_VALF;
  }
  return static_cast<float>(value);
}

}  // namespace

CTextDBRecset::CTextDBRecset() = default;

CTextDBRecset::~CTextDBRecset() = default;

bool CTextDBRecset::Open(CDBConnection* connection, bool, const char* query) {
  auto* textConnection = dynamic_cast<CTextDBObj*>(connection);
  m_database = textConnection != nullptr ? textConnection->GetDatabase() : nullptr;
  if (m_database == nullptr || query == nullptr) {
    m_view.Reset();
    return false;
  }
  if (!m_view.OpenTable(*m_database, query)) return false;
  m_view.MoveFirst();
  return true;
}

bool CTextDBRecset::Open(CDBConnection* connection, const char* query, int, uint32_t) {
  return Open(connection, false, query);
}

bool CTextDBRecset::Open(int, const char*, uint32_t) { return true; }

void CTextDBRecset::Move(int32_t n, int16_t) { m_view.MoveTo(n); }
int32_t CTextDBRecset::GetCount() { return m_view.GetRowCount(); }
int32_t CTextDBRecset::GetNumRecs() { return m_view.GetRowCount(); }
int32_t CTextDBRecset::GetPosition() { return m_view.GetPosition(); }
int16_t CTextDBRecset::GetNumFields() { return static_cast<int16_t>(m_view.GetColumnCount()); }
void CTextDBRecset::GoTop() { m_view.MoveFirst(); }
void CTextDBRecset::MoveNext() { m_view.Next(); }
void CTextDBRecset::Next() { m_view.Next(); }
void CTextDBRecset::Skip(int32_t n) { m_view.MoveTo(n); }
// The record set's Delete has no result; a row that cannot be deleted stays.
void CTextDBRecset::Delete() { (void)m_view.DeleteRow(); }
bool CTextDBRecset::IsEof() { return m_view.IsEof(); }
int CTextDBRecset::GetFieldNr(const CLunexString& name) { return m_view.GetColumnIndex(name.c_str(), false); }
CString CTextDBRecset::GetFieldName(int index) { return m_view.GetColumnName(index); }
bool CTextDBRecset::SetVal(int, const CLunexString&) { return false; }

bool CTextDBRecset::SetVal(const CLunexString& name, const CLunexString& value) {
  return SetVal(m_view.GetColumnIndex(name.c_str(), true), value);
}

bool CTextDBRecset::GetVal(int index, CLunexString& value) {
  value.Empty();
  // No field there, or no row to read it from: the interface's "no such field or row".
  if (index < 0 || index >= m_view.GetColumnCount() || m_view.IsEof()) return false;
  value = m_view.GetValue(index).Str();
  return true;
}

int CTextDBRecset::GetFieldType(int index) {
  return index >= 0 && index < m_view.GetColumnCount() ? kFieldTypeText : kFieldTypeNone;
}

bool CTextDBRecset::GetBool(int) { return false; }
char CTextDBRecset::GetChar(int index) { return m_view.GetValue(index).GetAt(0); }
int16_t CTextDBRecset::GetShort(int index) { return static_cast<int16_t>(m_view.GetInt(index)); }
int CTextDBRecset::GetInt(int index) { return m_view.GetInt(index); }
int32_t CTextDBRecset::GetLong(int index) { return m_view.GetLong(index); }
float CTextDBRecset::GetFloat(int index) { return TextRecsetToFloat(m_view.GetDouble(index)); }
double CTextDBRecset::GetDouble(int index) { return m_view.GetDouble(index); }
CString CTextDBRecset::GetString(int index) { return m_view.GetValue(index); }
void CTextDBRecset::Clear() {}
CLunexStringList* CTextDBRecset::GetCurrentRow() { return nullptr; }
