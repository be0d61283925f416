// IRecSet.cpp - the by-name forms of the record-set interface, the owning handle and its iterator.
#include "foundation/data/IRecSet.h"

// --- IRecSet: by-name forms resolve the name, then act by index --------------------------------

bool IRecSet::CheckFieldExist(const CString& name) { return GetFieldNr(CLunexString(name.Str())) >= 0; }
// This form and the next convert the name and end in the CLunexString overload, which is pure
// virtual, so a back end has one lookup to write for all three.
int IRecSet::GetFieldNr(const std::string& name) { return GetFieldNr(CLunexString(name)); }
int IRecSet::GetFieldNr(const char* name) { return GetFieldNr(CLunexString(name)); }
// An unknown name is not caught here: GetFieldNr answers -1 and that goes on as the index. The
// by-index SetVal must therefore take a negative index and answer false.
bool IRecSet::SetVal(const CLunexString& name, const CLunexString& value) {
  return SetVal(GetFieldNr(name), value);
}
bool IRecSet::GetVal(const CLunexString& name, CLunexString& value) {
  return GetVal(GetFieldNr(name), value);
}
// For an unknown name the by-index form gets -1 and has to answer kFieldTypeNone.
int IRecSet::GetFieldType(const CLunexString& name) { return GetFieldType(GetFieldNr(name)); }
// This getter and the ones below add no check of their own. Each looks the name up on every call
// and passes the result on, -1 included, so the neutral value for a missing field comes from the
// back end's by-index getter. A loop over many rows can save the lookups by calling GetFieldNr
// once and reading by index.
bool IRecSet::GetBool(const char* name) { return GetBool(GetFieldNr(name)); }
bool IRecSet::GetBool(const CLunexString& name) { return GetBool(GetFieldNr(name)); }
char IRecSet::GetChar(const char* name) { return GetChar(GetFieldNr(name)); }
char IRecSet::GetChar(const CLunexString& name) { return GetChar(GetFieldNr(name)); }
int16_t IRecSet::GetShort(const char* name) { return GetShort(GetFieldNr(name)); }
int16_t IRecSet::GetShort(const CLunexString& name) { return GetShort(GetFieldNr(name)); }
int IRecSet::GetInt(const char* name) { return GetInt(GetFieldNr(name)); }
int IRecSet::GetInt(const CLunexString& name) { return GetInt(GetFieldNr(name)); }
int32_t IRecSet::GetLong(const char* name) { return GetLong(GetFieldNr(name)); }
int32_t IRecSet::GetLong(const CLunexString& name) { return GetLong(GetFieldNr(name)); }
float IRecSet::GetFloat(const char* name) { return GetFloat(GetFieldNr(name)); }
float IRecSet::GetFloat(const CLunexString& name) { return GetFloat(GetFieldNr(name)); }
double IRecSet::GetDouble(const char* name) { return GetDouble(GetFieldNr(name)); }
double IRecSet::GetDouble(const CLunexString& name) { return GetDouble(GetFieldNr(name)); }
CString IRecSet::GetString(const char* name) { return GetString(GetFieldNr(name)); }
CString IRecSet::GetString(const CLunexString& name) { return GetString(GetFieldNr(name)); }

// Works out the wanted row first and limits it afterwards, so a known direction gives a result
// from -1 to rowCount. With 5 rows, a relative move of 10 from row 3 aims at 13 and gives 5; a
// kMovePrevious from there gives 4, the last row again.
int32_t MoveCursorRow(int32_t row, int32_t rowCount, int32_t n, int16_t direction) {
  // 64 bits hold any sum of two 32-bit values, so row + n cannot overflow before the limits below
  // are applied.
  int64_t target = row;
  switch (direction) {
    case kMoveNext:
      target = int64_t{row} + 1;
      break;
    case kMoveFirst:
      target = 0;
      break;
    // With no rows this gives -1, while kMoveFirst gives 0, which then equals rowCount; neither is
    // a row.
    case kMoveLast:
      target = int64_t{rowCount} - 1;
      break;
    case kMovePrevious:
      target = int64_t{row} - 1;
      break;
    case kMoveAbsolute:
      target = n;
      break;
    case kMoveRelative:
      target = int64_t{row} + n;
      break;
    default:
      // Returns at once, so here the row comes back as given, without the limits below.
      return row;
  }
  if (target < 0) return -1;
  // A target equal to rowCount passes unchanged; it is the end position, one past the last row.
  if (target > rowCount) return rowCount;
  return static_cast<int32_t>(target);
}

// --- CDBRecSet ----------------------------------------------------------------------------------

CDBRecSet::CDBRecSet() = default;

// A record set still held is deleted by the unique_ptr, without the Clear call that DeleteRecSet
// makes first.
CDBRecSet::~CDBRecSet() = default;

// The old record set is gone before the new one is stored, so the argument must not be the one
// already held. It must come from new, since the unique_ptr will delete it.
void CDBRecSet::SetRecSet(IRecSet* recSet) {
  DeleteRecSet();
  m_recSet.reset(recSet);
}

void CDBRecSet::DeleteRecSet() {
  // Makes the call harmless on an empty handle, which SetRecSet relies on for its first record
  // set.
  if (m_recSet == nullptr) return;
  m_recSet->Clear();
  m_recSet.reset();
}

// The iterator keeps a reference to this handle, not to the record set, so it goes on working with
// whatever record set the handle holds later.
CQNTRowIterator* CDBRecSet::CreateIterator() { return new CQNTRowIterator(*this); }

int CDBRecSet::Count() { return GetNumRecs(); }

// Opening does not create a record set: one must have been put in with SetRecSet, else the answer
// is false and no query runs.
bool CDBRecSet::Open(CDBConnection* connection, bool keepQualifiedNames, const char* query) {
  return m_recSet != nullptr && m_recSet->Open(connection, keepQualifiedNames, query);
}

bool CDBRecSet::Open(CDBConnection* connection, const char* query, int openType, uint32_t options) {
  return m_recSet != nullptr && m_recSet->Open(connection, query, openType, options);
}

bool CDBRecSet::Open(int openType, const char* query, uint32_t options) {
  return m_recSet != nullptr && m_recSet->Open(openType, query, options);
}

void CDBRecSet::Move(int32_t n, int16_t direction) {
  if (m_recSet != nullptr) m_recSet->Move(n, direction);
}

int32_t CDBRecSet::GetCount() { return m_recSet != nullptr ? m_recSet->GetCount() : 0; }
int32_t CDBRecSet::GetNumRecs() { return m_recSet != nullptr ? m_recSet->GetNumRecs() : 0; }
int32_t CDBRecSet::GetPosition() { return m_recSet != nullptr ? m_recSet->GetPosition() : 0; }
int16_t CDBRecSet::GetNumFields() { return m_recSet != nullptr ? m_recSet->GetNumFields() : 0; }

bool CDBRecSet::SetVal(int index, const CLunexString& value) {
  return m_recSet != nullptr && m_recSet->SetVal(index, value);
}

// Passes the name on instead of resolving it here, so that a back end's own by-name override takes
// effect. The other by-name forms of the handle do the same.
bool CDBRecSet::SetVal(const CLunexString& name, const CLunexString& value) {
  return m_recSet != nullptr && m_recSet->SetVal(name, value);
}

bool CDBRecSet::GetVal(int index, CLunexString& value) {
  if (m_recSet != nullptr) return m_recSet->GetVal(index, value);
  // Emptied so that the caller does not go on with a text left from an earlier read, as IRecSet
  // promises for a missing field or row.
  value.Empty();
  return false;
}

bool CDBRecSet::GetVal(const CLunexString& name, CLunexString& value) {
  if (m_recSet != nullptr) return m_recSet->GetVal(name, value);
  value.Empty();
  return false;
}

// The 0 of an empty handle is kFieldTypeNone, the same answer as for an unknown field.
int CDBRecSet::GetFieldType(int index) { return m_recSet != nullptr ? m_recSet->GetFieldType(index) : 0; }
int CDBRecSet::GetFieldType(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetFieldType(name) : 0;
}

void CDBRecSet::GoTop() {
  if (m_recSet != nullptr) m_recSet->GoTop();
}

void CDBRecSet::MoveNext() {
  if (m_recSet != nullptr) m_recSet->MoveNext();
}

void CDBRecSet::Next() {
  if (m_recSet != nullptr) m_recSet->Next();
}

void CDBRecSet::Skip(int32_t n) {
  if (m_recSet != nullptr) m_recSet->Skip(n);
}

void CDBRecSet::Delete() {
  if (m_recSet != nullptr) m_recSet->Delete();
}

// An empty handle counts as being at its end, so a loop that runs until IsEof stops before its
// first pass.
bool CDBRecSet::IsEof() { return m_recSet == nullptr || m_recSet->IsEof(); }

bool CDBRecSet::CheckFieldExist(const CString& name) {
  return m_recSet != nullptr && m_recSet->CheckFieldExist(name);
}
// The -1 matches "unknown name"; 0 would be a valid field index.
int CDBRecSet::GetFieldNr(const std::string& name) {
  return m_recSet != nullptr ? m_recSet->GetFieldNr(name) : -1;
}
int CDBRecSet::GetFieldNr(const char* name) { return m_recSet != nullptr ? m_recSet->GetFieldNr(name) : -1; }
int CDBRecSet::GetFieldNr(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetFieldNr(name) : -1;
}
CString CDBRecSet::GetFieldName(int index) {
  return m_recSet != nullptr ? m_recSet->GetFieldName(index) : CString();
}

bool CDBRecSet::GetBool(int index) { return m_recSet != nullptr && m_recSet->GetBool(index); }
bool CDBRecSet::GetBool(const char* name) { return m_recSet != nullptr && m_recSet->GetBool(name); }
bool CDBRecSet::GetBool(const CLunexString& name) { return m_recSet != nullptr && m_recSet->GetBool(name); }
char CDBRecSet::GetChar(int index) { return m_recSet != nullptr ? m_recSet->GetChar(index) : '\0'; }
char CDBRecSet::GetChar(const char* name) { return m_recSet != nullptr ? m_recSet->GetChar(name) : '\0'; }
char CDBRecSet::GetChar(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetChar(name) : '\0';
}
int16_t CDBRecSet::GetShort(int index) { return m_recSet != nullptr ? m_recSet->GetShort(index) : 0; }
int16_t CDBRecSet::GetShort(const char* name) { return m_recSet != nullptr ? m_recSet->GetShort(name) : 0; }
int16_t CDBRecSet::GetShort(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetShort(name) : 0;
}
int CDBRecSet::GetInt(int index) { return m_recSet != nullptr ? m_recSet->GetInt(index) : 0; }
int CDBRecSet::GetInt(const char* name) { return m_recSet != nullptr ? m_recSet->GetInt(name) : 0; }
int CDBRecSet::GetInt(const CLunexString& name) { return m_recSet != nullptr ? m_recSet->GetInt(name) : 0; }
int32_t CDBRecSet::GetLong(int index) { return m_recSet != nullptr ? m_recSet->GetLong(index) : 0; }
int32_t CDBRecSet::GetLong(const char* name) { return m_recSet != nullptr ? m_recSet->GetLong(name) : 0; }
int32_t CDBRecSet::GetLong(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetLong(name) : 0;
}
float CDBRecSet::GetFloat(int index) { return m_recSet != nullptr ? m_recSet->GetFloat(index) : 0.0F; }
float CDBRecSet::GetFloat(const char* name) { return m_recSet != nullptr ? m_recSet->GetFloat(name) : 0.0F; }
float CDBRecSet::GetFloat(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetFloat(name) : 0.0F;
}
double CDBRecSet::GetDouble(int index) { return m_recSet != nullptr ? m_recSet->GetDouble(index) : 0.0; }
double CDBRecSet::GetDouble(const char* name) {
  return m_recSet != nullptr ? m_recSet->GetDouble(name) : 0.0;
}
double CDBRecSet::GetDouble(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetDouble(name) : 0.0;
}
CString CDBRecSet::GetString(int index) {
  return m_recSet != nullptr ? m_recSet->GetString(index) : CString();
}
CString CDBRecSet::GetString(const char* name) {
  return m_recSet != nullptr ? m_recSet->GetString(name) : CString();
}
CString CDBRecSet::GetString(const CLunexString& name) {
  return m_recSet != nullptr ? m_recSet->GetString(name) : CString();
}

void CDBRecSet::Clear() {
  if (m_recSet != nullptr) m_recSet->Clear();
}

// Null has two causes, an empty handle or a back end that keeps no text rows, so callers must test
// for it even when HasRecSet is true.
CLunexStringList* CDBRecSet::GetCurrentRow() {
  return m_recSet != nullptr ? m_recSet->GetCurrentRow() : nullptr;
}

// --- CQNTRowIterator ----------------------------------------------------------------------------

bool CQNTRowIterator::First() {
  // The steps of the iterator move the handle's own cursor. Two iterators over one handle, or
  // direct moves on it, therefore disturb each other.
  m_handle.GoTop();
  return !m_handle.IsEof();
}

bool CQNTRowIterator::Next() {
  m_handle.Next();
  return !m_handle.IsEof();
}

bool CQNTRowIterator::GoTo(int n) {
  // Counts from the current row, not from row 0: from row 2, an n of 3 aims at row 5 and a
  // negative n goes back.
  m_handle.Move(n, kMoveRelative);
  return !m_handle.IsEof();
}

bool CQNTRowIterator::Previous() {
  // A step back from row 0 leaves the rows, so the answer depends on the record set's IsEof being
  // true there too, not only past the last row.
  m_handle.Move(-1, kMoveRelative);
  return !m_handle.IsEof();
}

bool CQNTRowIterator::Last() {
  const int count = m_handle.Count();
  // Covers the empty handle as well, whose count is 0, and keeps the move below from aiming at row
  // -1.
  if (count <= 0) return false;
  // Rows are numbered from 0, so with 5 rows this goes to row 4.
  m_handle.Move(count - 1, kMoveAbsolute);
  return true;
}

// Can be const although IsEof is not, because m_handle is a reference and constness of the
// iterator does not extend to the handle.
bool CQNTRowIterator::IsEnd() const { return !m_handle.HasRecSet() || m_handle.IsEof(); }
