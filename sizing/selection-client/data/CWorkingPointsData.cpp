// CWorkingPointsData.cpp - working points, their store layout and the lookup by speed.
#include "selection-client/data/CWorkingPointsData.h"

#include <memory>

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// SetString normalises this column's text and GetValueAtSpeed compares it, so both must use the
// same name.
constexpr const char* kSpeedColumn = "Drehzahl";

void SaveWorkingPoint(const ACOMData& row, const CLunexString& rowPath) {
  // The store refuses a write only for a path through a leaf; the table is then not saved there.
  if (const auto* point = dynamic_cast<const CWorkingPointData*>(&row)) (void)point->Save(rowPath);
}

// The row goes to the caller only after its values have loaded. Otherwise it is deleted here, and
// the null tells the table to drop it.
ACOMData* LoadWorkingPoint(const CLunexString& rowPath) {
  auto point = std::make_unique<CWorkingPointData>();
  return point->Load(rowPath) ? point.release() : nullptr;
}

const ACOMDataArray::CStoreKeys kWorkingPointKeys = {"HEADER_SIZE", "HEADER", "DATA_SIZE", "DATA"};

}  // namespace

void CWorkingPointData::SetString(const CLunexString& name, const CLunexString& text) {
  CLunexString stored = text;
  // The lookup compares texts, so a speed answered as "12,5" must be held as "12.5". Texts of
  // other columns keep their comma.
  if (name == kSpeedColumn) stored.Replace(',', '.');
  m_values.GetValue(name) = CVariant(stored);
}

void CWorkingPointData::SetDouble(const CLunexString& name, double value) {
  m_values.GetValue(name) = CVariant(value);
}

void CWorkingPointData::SetVariant(const CLunexString& name, int32_t value) {
  StoreIntValue(m_values, name, value);
}

CVariant CWorkingPointData::GetValue(const CLunexString& name) const {
  // Searched with find, so asking for a column the row lacks adds no entry to it.
  const auto found = m_values.GetEntries().find(name);
  return found != m_values.GetEntries().end() ? found->second : CVariant(-1);
}

bool CWorkingPointData::Save(const CLunexString& path) const {
  return SetStoreObject(JoinStoreKey(path, "DATA"), &m_values);
}

bool CWorkingPointData::Load(const CLunexString& path) {
  return CopyStoreContainer(JoinStoreKey(path, "DATA"), &m_values);
}

bool CWorkingPointsData::Save(const CLunexString& path) const {
  SaveToStore(path, kWorkingPointKeys, &SaveWorkingPoint);
  return true;
}

bool CWorkingPointsData::Load(const CLunexString& path) {
  return LoadFromStore(path, kWorkingPointKeys, &LoadWorkingPoint);
}

bool CWorkingPointsData::GetValueAtSpeed(const CWorkingPointsData& table, double& value,
                                         const CLunexString& speedText, const CLunexString& columnName) {
  for (int i = 0; i < table.GetRowCount(); ++i) {
    const auto* point = dynamic_cast<const CWorkingPointData*>(table.GetRow(i));
    if (point == nullptr) continue;
    const CLunexString rowSpeed = point->GetValue(kSpeedColumn).ToString(-1);
    // The texts must match exactly: "1500.0" does not find the row "1500". Standstill is the
    // exception, because FormatSpeedKey(0) gives "0.0000000001" while a caller may ask for "0".
    if (rowSpeed == speedText || (speedText == "0" && rowSpeed == kSmallestSpeedText)) {
      value = point->GetValue(columnName).ToDouble();
      return true;
    }
  }
  return false;
}

CLunexString CWorkingPointsData::FormatSpeedKey(double speed) {
  // Negative speeds end here too. 0.005 becomes the smallest speed text, while 0.01 keeps its own;
  // 1234.56789 becomes "1234.5679", cut to eight significant digits.
  if (speed < kSmallestSpeed) return kSmallestSpeedText;
  return FormatGeneralNumber(speed, 8);
}
