// ACOMDataArray.cpp - result tables and their conversion from the library's arrays.
#include "selection-client/data/ACOMDataArray.h"

#include <cstddef>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "selection-client/SelectionClientLimits.h"

namespace {

// The element at (row, column), read in place; null when it cannot be read. Only arrays of
// VARIANTs are read: the library sends no other kind, and an element of another type would not
// be a VARIANT.
const VARIANT* ResultElement(SAFEARRAY* array, int32_t row, int32_t column) {
  VARTYPE elementType = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(array, &elementType)) || elementType != VT_VARIANT) return nullptr;
  const int32_t indices[2] = {row, column};
  void* element = nullptr;
  if (FAILED(SafeArrayPtrOfIndex(array, indices, &element))) return nullptr;
  return static_cast<const VARIANT*>(element);
}

// A stored count the load may follow; a larger one is logged and refused.
bool IsStoredTableCountInRange(const CLunexString& key, int count) {
  if (count <= kMaxStoredTableEntries) return true;
  QNLogTrace::GetInstance().GetStream() << "[ACOMDataArray: " << key << " = " << count << " above "
                                        << kMaxStoredTableEntries << ", table not loaded]\n";
  return false;
}

}  // namespace

// The array's elements lie at offsets linear in their indices, so with the row's first and last
// element readable every element of the row is, one stride apart. Without them (a row outside the
// bounds, an array of another type) each element is looked up on its own, as ResultElement does.
ACOMDataArray::CResultRow::CResultRow(SAFEARRAY* array, int32_t row, int32_t columnCount)
    : m_array(array), m_row(row) {
  const VARIANT* first = ResultElement(array, row, 0);
  const VARIANT* last = columnCount > 0 ? ResultElement(array, row, columnCount - 1) : nullptr;
  if (first == nullptr || last == nullptr) return;
  m_first = reinterpret_cast<const unsigned char*>(first);
  m_stride =
      columnCount > 1 ? (reinterpret_cast<const unsigned char*>(last) - m_first) / (columnCount - 1) : 0;
}

ACOMDataArray::CResultRows::CResultRows(SAFEARRAY* array, int32_t lastRow, int32_t columnCount)
    : m_array(array), m_columnCount(columnCount) {
  if (lastRow < 1) return;
  const CResultRow first(array, 1, columnCount);
  const CResultRow last(array, lastRow, columnCount);
  if (first.m_first == nullptr || last.m_first == nullptr || first.m_stride != last.m_stride) return;
  const std::ptrdiff_t span = last.m_first - first.m_first;
  if (lastRow > 1 && span % (lastRow - 1) != 0) return;
  m_firstRow = first.m_first;
  m_rowStride = lastRow > 1 ? span / (lastRow - 1) : 0;
  m_stride = first.m_stride;
}

ACOMDataArray::CResultRow ACOMDataArray::CResultRows::Row(int32_t row) const {
  if (m_firstRow == nullptr) return CResultRow(m_array, row, m_columnCount);
  return CResultRow(m_array, row, m_firstRow + static_cast<std::ptrdiff_t>(row - 1) * m_rowStride, m_stride);
}

const VARIANT* ACOMDataArray::CResultRow::LookUp(int32_t column) const {
  return ResultElement(m_array, m_row, column);
}

ACOMDataArray::ACOMDataArray(const ACOMDataArray& other) : m_headers(other.m_headers) { AppendClones(other); }

ACOMDataArray::~ACOMDataArray() = default;

bool ACOMDataArray::FromSafeArray(SAFEARRAY* array, int32_t listType, bool append) {
  if (array == nullptr) return false;
  if (!append) Clear();
  if (SafeArrayGetDim(array) != 2) return false;
  int32_t rowLower = -1;
  int32_t rowUpper = -1;
  int32_t columnLower = -1;
  int32_t columnUpper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &rowLower)) || FAILED(SafeArrayGetUBound(array, 1, &rowUpper)) ||
      FAILED(SafeArrayGetLBound(array, 2, &columnLower)) ||
      FAILED(SafeArrayGetUBound(array, 2, &columnUpper))) {
    return false;
  }
  if (rowLower != 0 || columnLower != 0 || rowUpper < 1 || columnUpper <= 0) return false;
  const int32_t columnCount = columnUpper + 1;

  CLunexStringList headers;
  if (ReadHeaders(headers, array, columnCount)) m_headers = headers;
  ConvertRows(array, headers, listType, rowUpper, columnCount);
  return !m_rows.empty();
}

void ACOMDataArray::ConvertRows(SAFEARRAY* array, const CLunexStringList& headers, int32_t listType,
                                int32_t lastRow, int32_t columnCount) {
  for (int32_t rowIndex = 1; rowIndex <= lastRow; ++rowIndex) {
    std::unique_ptr<ACOMData> row(CreateRow());
    if (row != nullptr && FillRowFromSafeArray(headers, *row, array, listType, rowIndex, columnCount)) {
      m_rows.push_back(std::move(row));
    }
  }
}

bool ACOMDataArray::ReadHeaders(CLunexStringList& headers, SAFEARRAY* array, int32_t columnCount) {
  headers.Clear();
  for (int32_t column = 0; column < columnCount; ++column) {
    const VARIANT* element = ResultElement(array, 0, column);
    if (element == nullptr || element->vt != VT_BSTR) continue;
    headers.Add(CLunexString(BstrToUtf8(element->bstrVal)));
  }
  return headers.GetSize() > 0;
}

bool ACOMDataArray::FillRowFromSafeArray(const CLunexStringList& headers, ACOMData& row, SAFEARRAY* array,
                                         int32_t listType, int32_t rowIndex, int32_t columnCount) {
  if (headers.GetSize() == 0 || headers.GetSize() != columnCount) return false;
  row.SetListType(listType);
  const CResultRow elements(array, rowIndex, columnCount);
  for (int32_t column = 0; column < columnCount; ++column) {
    const VARIANT* element = elements.Element(column);
    if (element == nullptr) continue;
    const VARIANT& value = *element;
    const CLunexString& name = headers[column];
    switch (value.vt) {
      case VT_BSTR:
        row.SetColumnString(column, name, CLunexString(BstrToUtf8(value.bstrVal)));
        break;
      case VT_R8:
        row.SetColumnDouble(column, name, value.dblVal);
        break;
      case VT_R4:
        row.SetColumnDouble(column, name, static_cast<double>(value.fltVal));
        break;
      case VT_I4:
        row.SetColumnVariant(column, name, value.lVal);
        break;
      case VT_I2:
        row.SetColumnVariant(column, name, static_cast<int32_t>(value.iVal));
        break;
      default:
        break;
    }
  }
  return true;
}

void ACOMDataArray::Assign(const ACOMDataArray& other) {
  if (&other == this) return;
  m_headers = other.m_headers;
  Clear();
  AppendClones(other);
}

void ACOMDataArray::AppendClones(const ACOMDataArray& other) {
  // Counted first, so appending a table to itself copies each row once.
  const size_t count = other.m_rows.size();
  for (size_t i = 0; i < count; ++i) AppendRow(other.m_rows[i]->Clone());
}

void ACOMDataArray::Clear() { m_rows.clear(); }

void ACOMDataArray::GetHeaders(CLunexStringList& headers) const { headers = m_headers; }

void ACOMDataArray::SetHeaders(const CLunexStringList& headers) {
  if (headers.GetSize() > 0) m_headers = headers;
}

ACOMData* ACOMDataArray::GetRow(int index) const {
  if (index < 0 || index >= GetRowCount()) return nullptr;
  return m_rows[static_cast<size_t>(index)].get();
}

void ACOMDataArray::AppendRow(ACOMData* row) {
  if (row != nullptr) m_rows.emplace_back(row);
}

void ACOMDataArray::InsertRowAtFront(ACOMData* row) {
  if (row != nullptr) m_rows.emplace(m_rows.begin(), row);
}

void ACOMDataArray::EraseRowsFrom(int index) {
  if (index < 0 || index >= GetRowCount()) return;
  m_rows.erase(m_rows.begin() + index, m_rows.end());
}

void ACOMDataArray::SaveToStore(const CLunexString& path, const CStoreKeys& keys,
                                SaveRowFunction saveRow) const {
  // The store refuses a write only for a path through a leaf; the table is then not saved there.
  (void)CQNSStore::SetInt(JoinStoreKey(path, keys.headerCount), m_headers.GetSize());
  for (int i = 0; i < m_headers.GetSize(); ++i) {
    // The store refuses a write only for a path through a leaf; the table is then not saved there.
    (void)CQNSStore::SetString(JoinStoreKey(path, MakeIndexedKey(keys.header, i)), m_headers[i]);
  }
  // As above: a refused write leaves the table unsaved at this path.
  (void)CQNSStore::SetInt(JoinStoreKey(path, keys.rowCount), GetRowCount());
  for (int i = 0; i < GetRowCount(); ++i)
    saveRow(*m_rows[static_cast<size_t>(i)], JoinStoreKey(path, MakeIndexedKey(keys.row, i)));
}

bool ACOMDataArray::LoadFromStore(const CLunexString& path, const CStoreKeys& keys, LoadRowFunction loadRow) {
  m_headers.Clear();
  Clear();
  int headerCount = 0;
  const CLunexString headerCountKey = JoinStoreKey(path, keys.headerCount);
  if (!CQNSStore::GetInt(headerCountKey, headerCount)) return true;
  if (!IsStoredTableCountInRange(headerCountKey, headerCount)) return false;
  for (int i = 0; i < headerCount; ++i) {
    // A header the record lacks reads as the empty text.
    m_headers.Add(CQNSStore::GetStringOr(JoinStoreKey(path, MakeIndexedKey(keys.header, i)), ""));
  }
  int rowCount = 0;
  const CLunexString rowCountKey = JoinStoreKey(path, keys.rowCount);
  if (!CQNSStore::GetInt(rowCountKey, rowCount)) return true;
  if (!IsStoredTableCountInRange(rowCountKey, rowCount)) return false;
  for (int i = 0; i < rowCount; ++i) AppendRow(loadRow(JoinStoreKey(path, MakeIndexedKey(keys.row, i))));
  return !m_rows.empty();
}
