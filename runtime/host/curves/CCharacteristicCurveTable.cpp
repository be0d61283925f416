// CCharacteristicCurveTable.cpp - import from the selection library's array and CSV export.
#include "host/curves/CCharacteristicCurveTable.h"

#include <locale.h>
#include <clocale>

#include <algorithm>
#include <stdexcept>

#include "foundation/files/FileUtil.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "platform/text/Unicode.h"

namespace {

// The number a data cell gives: its value for the four number types, 0 for every other type.
double CurveCellNumber(const VARIANT& cell) {
  switch (cell.vt) {
    case VT_R8:
      return cell.dblVal;
    case VT_R4:
      return cell.fltVal;
    case VT_I4:
      return cell.lVal;
    case VT_I2:
      return cell.iVal;
    default:
      return 0.0;
  }
}

// Reads one cell (row, column) into cell, which is cleared by the caller's next read or the
// VariantClear after it. False when the array does not give it.
bool ReadCurveCell(SAFEARRAY* array, int32_t row, int32_t column, VARIANT& cell) {
  const int32_t indices[2] = {row, column};
  return SUCCEEDED(SafeArrayGetElement(array, indices, &cell));
}

bool AnyCurveValueAboveZero(const CharacteristicPoint& point) {
  return std::any_of(point.values.begin() + 1, point.values.end(), [](double value) { return value > 0.0; });
}

// The "C" number rules on the calling thread while it lives, whatever locale the thread uses.
class CCurveCLocaleScope {
public:
  CCurveCLocaleScope() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale != static_cast<locale_t>(nullptr)) m_previous = uselocale(cLocale);
  }
  ~CCurveCLocaleScope() {
    if (m_previous != static_cast<locale_t>(nullptr)) uselocale(m_previous);
  }
  CCurveCLocaleScope(const CCurveCLocaleScope&) = delete;
  CCurveCLocaleScope& operator=(const CCurveCLocaleScope&) = delete;

private:
  locale_t m_previous = static_cast<locale_t>(nullptr);
};

}  // namespace

CCharacteristicCurveTable& CCharacteristicCurveTable::operator=(const CCharacteristicCurveTable& source) {
  if (this != &source) {
    m_points = source.m_points;
    m_names = source.m_names;
  }
  return *this;
}

bool CCharacteristicCurveTable::LoadFromSafeArray(SAFEARRAY* array) {
  if (array == nullptr) return false;
  m_points.clear();
  m_names.Clear();
  if (SafeArrayGetDim(array) != 2) return false;
  int32_t rowLower = -1;
  int32_t rowUpper = -1;
  int32_t columnLower = -1;
  int32_t columnUpper = -1;
  // The array has two dimensions (checked above), so both bounds are read.
  (void)SafeArrayGetLBound(array, 1, &rowLower);
  (void)SafeArrayGetUBound(array, 1, &rowUpper);
  (void)SafeArrayGetLBound(array, 2, &columnLower);
  (void)SafeArrayGetUBound(array, 2, &columnUpper);
  if (rowLower != 0 || columnLower != 0 || rowUpper < 1 || columnUpper < 1) return false;

  VARIANT cell;
  for (int32_t column = 0; column <= columnUpper; ++column) {
    VariantInit(&cell);
    if (!ReadCurveCell(array, 0, column, cell)) continue;
    if (cell.vt == VT_BSTR) {
      const char16_t* text = cell.bstrVal != nullptr ? cell.bstrVal : u"";
      m_names.Add(CLunexString(Utf16ToUtf8(std::u16string_view(text, SysStringLen(cell.bstrVal)))));
    }
    // Clearing a cell read from the array always succeeds.
    (void)VariantClear(&cell);
  }
  for (int32_t row = 1; row <= rowUpper; ++row) {
    CharacteristicPoint point;
    for (int32_t column = 0; column <= columnUpper; ++column) {
      VariantInit(&cell);
      if (!ReadCurveCell(array, row, column, cell)) continue;
      if (column < static_cast<int32_t>(point.values.size()))
        point.values[static_cast<size_t>(column)] = CurveCellNumber(cell);
      // Clearing a cell read from the array always succeeds.
      (void)VariantClear(&cell);
    }
    if (row == 1 && point.values[0] > 0.0) {
      CharacteristicPoint atStandstill = point;
      atStandstill.values[0] = 0.0;
      m_points.push_back(atStandstill);
    }
    m_points.push_back(point);
    if (row == rowUpper && AnyCurveValueAboveZero(point)) {
      CharacteristicPoint closing;
      closing.values[0] = point.values[0];
      m_points.push_back(closing);
    }
  }
  return !m_points.empty();
}

bool CCharacteristicCurveTable::ExportCsv(const CLunexString& path) const {
  try {
    CLunexString text;
    for (int i = 0; i < m_names.GetSize(); ++i) {
      if (i > 0) text += ";";
      text += m_names[i];
    }
    text += "\r\n";
    const int valueCount = std::min(m_names.GetSize(), 6);
    {
      CCurveCLocaleScope cNumbers;
      CLunexString number;
      for (const CharacteristicPoint& point : m_points) {
        for (int k = 0; k < valueCount; ++k) {
          number.Format("%f", point.values[static_cast<size_t>(k)]);
          number.Replace(".", ",");
          if (k > 0) text += ";";
          text += number;
        }
        text += "\r\n";
      }
    }
    return WriteTextFile(text, path);
  } catch (const std::exception&) {
    return false;
  }
}

bool CCharacteristicCurveTable::HasColumn(int32_t index) const {
  return index >= 0 && index < m_names.GetSize() && !m_names[index].IsEmpty();
}

bool CCharacteristicCurveTable::IsTorqueOrForceColumn(int32_t index) const {
  if (!HasColumn(index)) return false;
  const char first = m_names[index][0];
  return first == 'M' || first == 'm' || first == 'F' || first == 'f';
}
