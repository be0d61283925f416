// CDrive.cpp - the drive record: its values, parameters for follow-up requests, store layout and
// XML description.
#include "selection-client/data/CDrive.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/data/internal/CDriveColumns.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/internal/SearchSettings.h"

namespace {

// The record's version: 1.1 added the flags and utilisation, 2.0 the brake values.
constexpr double kDriveVersion = 2.0;
constexpr double kFlagsVersion = 1.1;

// Below this the motor inertia keeps eight decimals instead of five.
constexpr double kSmallInertia = 0.000001;

// The acceleration-time columns of the list kinds, in the order they are looked for.
constexpr const char* kAccelerationTimeColumns[] = {"tMmax", "tMMax", "tFmax"};

bool IsCombinationColumn(const CLunexString& name) {
  return name == "Motor" || name == "Regelgeraet" || name == "Versorgung" || name == "Zusatz";
}

// Values of the search's own bookkeeping that a description leaves out.
bool IsInternalValueName(const CLunexString& name) {
  return name.Find("_CACHE_") >= 0 || name.Find("_SUITABILITY") >= 0 || name.Find("DRIVE_INVALID") >= 0;
}

const CQNTechvalue* AsTechvalue(const CVariant& value) {
  return dynamic_cast<const CQNTechvalue*>(value.GetObject());
}

// A list's values are plain texts: for two of them the comparison below compares their texts, so
// they are compared in place, without the copies the general comparison makes.
constexpr uint32_t kPlainTextTag = CVariant::kFlagPresent | CVariant::kTypeString;

// A list column's number is kept as the DOUBLE value until its text is first read (no setter
// leaves a DOUBLE in a slot otherwise): most candidates of a search are never tested, and their
// numbers are read, if at all, only to compare them with a candidate of the same combination.
bool IsNumberWithoutText(const CVariant& value) { return value.GetType() == CVariant::kTypeDouble; }

CLunexString ListNumberText(double value) { return FormatGeneralNumber(value, 8); }

void MakeNumberText(CVariant& value) {
  if (IsNumberWithoutText(value)) value = CVariant(ListNumberText(value.ToDouble()));
}

// Two numbers whose "%.8g" texts are equal lie within 1e-7 of the larger magnitude of each other
// (each is within half a unit of the eighth digit of the common text); ten times that apart, the
// texts surely differ without being made. Equal bits give equal texts. Anything else (near
// neighbours, zeros of both signs, subnormals, infinities, NaN) compares the texts.
constexpr double kSurelyDifferentTexts = 1e-6;

bool NumberTextsEqual(double mine, double theirs) {
  if (std::bit_cast<uint64_t>(mine) == std::bit_cast<uint64_t>(theirs)) return true;
  const double scale = std::max(std::fabs(mine), std::fabs(theirs));
  if (std::isfinite(mine) && std::isfinite(theirs) && scale >= std::numeric_limits<double>::min() &&
      std::fabs(mine - theirs) > scale * kSurelyDifferentTexts) {
    return false;
  }
  return ListNumberText(mine) == ListNumberText(theirs);
}

bool DriveValuesEqual(const CVariant& mine, const CVariant& theirs) {
  if (mine.GetTagWord() == kPlainTextTag && theirs.GetTagWord() == kPlainTextTag)
    return mine.GetText() == theirs.GetText();
  const CQNTechvalue* myTechvalue = AsTechvalue(mine);
  const CQNTechvalue* theirTechvalue = AsTechvalue(theirs);
  if (myTechvalue != nullptr && theirTechvalue != nullptr) return *myTechvalue == *theirTechvalue;
  if (myTechvalue != nullptr || theirTechvalue != nullptr) return false;
  return mine == theirs;
}

}  // namespace

CDrive::CDrive(std::shared_ptr<const CDriveColumns> columns, std::shared_ptr<const CDCBusValues> dcBusValues)
    : m_columns(std::move(columns)), m_dcBusValues(), m_dcBusSource(std::move(dcBusValues)) {
  if (m_dcBusSource == nullptr) m_dcBusValues.emplace();
  if (m_columns != nullptr) m_columnValues.resize(static_cast<size_t>(m_columns->GetSlotCount()));
}

CDrive* CDrive::CreateSimulatedDrive() {
  auto* drive = new CDrive();
  drive->m_simulated = true;
  drive->m_calculatedWithPreferredTypes = UsePreferredTypesSetting();
  return drive;
}

void CDrive::ApplyToParameters(CCorvaneParameters& parameters) const {
  const CLunexString rowNumber = ValueText("ZeilenNummer");
  parameters.rowNumber = rowNumber.IsEmpty() ? 1 : CVariant(rowNumber).ToInt();
  parameters.listKind = GetListType();
  if (parameters.directSelection) return;
  const CLunexString additionalComponent = ValueText("Zusatz");
  parameters.withAdditionalComponent = !additionalComponent.IsEmpty();
  if (!additionalComponent.IsEmpty()) parameters.SetAdditionalComponent(additionalComponent);
  const CLunexString accelerationTime = AccelerationTimeText();
  if (!accelerationTime.IsEmpty()) parameters.SetAccelerationTime(accelerationTime);
}

void CDrive::SetMotorOptionDigit(const ABaseFilter& filter, char digit) {
  if (m_uiMotor.IsEmpty()) m_uiMotor = GetMotor();
  const int position = GetBrakeDigitPosition(filter.GetMotorFamily());
  if (position >= 1 && static_cast<size_t>(position) <= m_uiMotor.size()) {
    m_uiMotor[static_cast<size_t>(position) - 1] = digit;
  }
  filter.AdaptTypeCode(m_uiMotor);
}

void CDrive::SetString(const CLunexString& name, const CLunexString& text) {
  ValueToSet(name) = CVariant(text);
}

void CDrive::SetDouble(const CLunexString& name, double value) {
  CLunexString text;
  if (name != "J" && m_columns != nullptr) {
    const int slot = m_columns->FindSlot(name, m_nextColumnPosition);
    if (slot >= 0) {
      m_columnValues[static_cast<size_t>(slot)] = CVariant(value);
      return;
    }
  }
  if (name == "J") {
    text = FormatFixedNumber(value, value < kSmallInertia ? 8 : 5);
  } else {
    text = FormatGeneralNumber(value, 8);
  }
  SetString(name, text);
}

void CDrive::SetVariant(const CLunexString& name, int32_t value) {
  ValueToSet(name) = CVariant(static_cast<int>(value));
}

void CDrive::SetColumnString(int32_t column, const CLunexString& name, const CLunexString& text) {
  const int slot = ColumnSlot(column, name);
  if (slot < 0) return SetString(name, text);
  m_columnValues[static_cast<size_t>(slot)] = CVariant(text);
}

void CDrive::SetColumnDouble(int32_t column, const CLunexString& name, double value) {
  const int slot = ColumnSlot(column, name);
  // The inertia's text has a form of its own, made at once.
  if (slot < 0 || m_columns->IsInertiaSlot(slot)) return SetDouble(name, value);
  m_columnValues[static_cast<size_t>(slot)] = CVariant(value);
}

void CDrive::SetColumnVariant(int32_t column, const CLunexString& name, int32_t value) {
  const int slot = ColumnSlot(column, name);
  if (slot < 0) return SetVariant(name, value);
  m_columnValues[static_cast<size_t>(slot)] = CVariant(static_cast<int>(value));
}

CVariant CDrive::GetAttribute(const CLunexString& name) const {
  if (const CVariant* value = FindValue(name)) return *value;
  if (IsCombinationColumn(name)) return CVariant(GetAppText("DRIVE_WITHOUT"));
  return CVariant("-");
}

bool CDrive::HasAttribute(const CLunexString& name) const { return FindValue(name) != nullptr; }

// GetAttribute as text, read in place when the drive has the value: the search asks this of every
// candidate.
CLunexString CDrive::AttributeText(const CLunexString& name) const {
  if (const CVariant* value = FindValue(name)) return value->ToString(-1);
  return GetAttribute(name).ToString(-1);
}

void CDrive::AppendAttributeText(const CLunexString& name, std::string& text) const {
  const CVariant* value = FindValue(name);
  if (value != nullptr && value->GetTagWord() == kPlainTextTag) {
    text += value->GetText();
  } else {
    text += AttributeText(name);
  }
}

CLunexString CDrive::GetMotor() const { return AttributeText("Motor"); }

CLunexString CDrive::GetRegulator() const { return AttributeText("Regelgeraet"); }

CLunexString CDrive::GetSupply() const { return AttributeText("Versorgung"); }

CLunexString CDrive::GetAdditionalComponents() const { return AttributeText("Zusatz"); }

CLunexString CDrive::GetMotorOrUIMotor() const { return m_uiMotor.IsEmpty() ? GetMotor() : m_uiMotor; }

bool CDrive::HasParallelMotors() const {
  const CLunexString motor = GetMotor();
  if (motor.IsEmpty()) return m_settings.linearArrangement;
  int position = motor.Find("2x");
  if (position < 0) position = motor.Find("2 x");
  // The marker leads the type code, after at most one character.
  return position == 0 || position == 1;
}

bool CDrive::IsValid() const {
  const CVariant* invalid = FindValue("DRIVE_INVALID");
  return invalid == nullptr || invalid->ToString(-1).CompareNoCase("true") != 0;
}

void CDrive::SetCacheDataId(const CLunexString& id) { SetString("DRIVE_CACHE_DATA_ID", id); }

void CDrive::SetUtilizationFactors(double continuousPercent, double maximumPercent) {
  m_continuousUtilization = continuousPercent;
  m_maximumUtilization = maximumPercent;
}

void CDrive::SetCharacteristicCurvesIfEmpty(const CCharacteristicCurveTable& curves) {
  if (m_curves.GetPoints().empty()) m_curves = curves;
}

bool CDrive::IsEqual(const CDrive* other) const {
  if (other == nullptr) return false;
  if (m_columns != nullptr && m_columns == other->m_columns) {
    // Drives of one conversion share their columns: a name with a slot is found in the other's
    // same slot, and every other name in its container, so each value is compared where the
    // look-up by name would find its counterpart (the order of the comparisons decides nothing).
    for (const auto& [name, value] : m_values.GetEntries()) {
      const CVariant* theirs = other->FindValue(name);
      if (theirs == nullptr || !DriveValuesEqual(value, *theirs)) return false;
    }
    for (size_t slot = 0; slot < m_columnValues.size(); ++slot) {
      CVariant& value = m_columnValues[slot];
      if (value.GetType() == CVariant::kTypeNone) continue;
      CVariant* theirs = slot < other->m_columnValues.size() ? &other->m_columnValues[slot] : nullptr;
      if (theirs == nullptr || theirs->GetType() == CVariant::kTypeNone) return false;
      if (IsNumberWithoutText(value) && IsNumberWithoutText(*theirs)) {
        if (!NumberTextsEqual(value.ToDouble(), theirs->ToDouble())) return false;
        continue;
      }
      MakeNumberText(value);
      MakeNumberText(*theirs);
      if (!DriveValuesEqual(value, *theirs)) return false;
    }
    return m_brakeValues == other->m_brakeValues;
  }
  for (const auto& [name, value] : ValuesInNameOrder()) {
    const CVariant* theirs = other->FindValue(*name);
    if (theirs == nullptr || !DriveValuesEqual(*value, *theirs)) return false;
  }
  return m_brakeValues == other->m_brakeValues;
}

bool CDrive::ListNumbersCompareEqual(double mine, double theirs) { return NumberTextsEqual(mine, theirs); }

bool CDrive::IsEqualBothWays(const CDrive* other) const {
  if (other == nullptr) return false;
  if (m_columns == nullptr || m_columns != other->m_columns) return IsEqual(other) && other->IsEqual(this);
  // Neither container holds a name with a slot, so each of my names is looked for in theirs, and
  // once all are found, equal counts leave no name only they have. Every value compared below is
  // compared both ways where the comparison could tell the two apart.
  const auto equalBothWays = [](const CVariant& mine, const CVariant& theirs) {
    if (mine.GetTagWord() == kPlainTextTag && theirs.GetTagWord() == kPlainTextTag)
      return mine.GetText() == theirs.GetText();
    return DriveValuesEqual(mine, theirs) && DriveValuesEqual(theirs, mine);
  };
  const CQNContainer::CEntryMap& theirEntries = other->m_values.GetEntries();
  if (m_values.GetEntries().size() != theirEntries.size()) return false;
  for (const auto& [name, value] : m_values.GetEntries()) {
    const auto theirs = theirEntries.find(name);
    if (theirs == theirEntries.end() || !equalBothWays(value, theirs->second)) return false;
  }
  // A slot past the end of either drive's values counts as one without a value.
  const size_t slots = std::max(m_columnValues.size(), other->m_columnValues.size());
  for (size_t slot = 0; slot < slots; ++slot) {
    const bool mineNone =
        slot >= m_columnValues.size() || m_columnValues[slot].GetType() == CVariant::kTypeNone;
    const bool theirsNone =
        slot >= other->m_columnValues.size() || other->m_columnValues[slot].GetType() == CVariant::kTypeNone;
    if (mineNone || theirsNone) {
      if (mineNone != theirsNone) return false;
      continue;
    }
    CVariant& value = m_columnValues[slot];
    CVariant& theirs = other->m_columnValues[slot];
    if (IsNumberWithoutText(value) && IsNumberWithoutText(theirs)) {
      if (!NumberTextsEqual(value.ToDouble(), theirs.ToDouble())) return false;
      continue;
    }
    MakeNumberText(value);
    MakeNumberText(theirs);
    if (!equalBothWays(value, theirs)) return false;
  }
  return m_brakeValues == other->m_brakeValues;
}

bool CDrive::Save(const CLunexString& path) const {
  const auto key = [&path](const char* name) { return JoinStoreKey(path, name); };
  // The store refuses a write only for a path through a leaf; the record is then not saved there.
  (void)CQNSStore::SetDouble(key("__VERSION__"), kDriveVersion);
  (void)CQNSStore::SetDouble(key("UTILIZATION_FACTOR_CONT"), m_continuousUtilization);
  (void)CQNSStore::SetDouble(key("UTILIZATION_FACTOR_MAX"), m_maximumUtilization);
  (void)CQNSStore::SetString(key("SIMULATED_DRIVE"), StoreFlagText(m_simulated));
  (void)CQNSStore::SetString(key("CALCULATED_WITH_PREFERRED_TYPES"),
                             StoreFlagText(m_calculatedWithPreferredTypes));
  // As above: a refused write leaves the record unsaved at this path.
  (void)CQNSStore::SetString(key("UI_MOTOR"), m_uiMotor);
  (void)CQNSStore::SetInt(key("LIST_TYPE"), GetListType());
  (void)m_settings.Save(key("SETTINGS"));
  (void)m_workingPoints.Save(key("WORKING_POINTS"));
  (void)DCBusValues().Save(key("DCBUS_VALUES"));
  (void)m_brakeValues.Save(key("BRAKE_VALUES"));
  if (m_columns == nullptr) {
    // As above: a refused write leaves the record unsaved at this path.
    (void)SetStoreObject(key("BASE_DATA"), &m_values);
  } else {
    const CQNContainer values = CopyValues();
    // As above: a refused write leaves the record unsaved at this path.
    (void)SetStoreObject(key("BASE_DATA"), &values);
  }
  return true;
}

bool CDrive::Load(const CLunexString& path) {
  const auto key = [&path](const char* name) { return JoinStoreKey(path, name); };
  // The base data decide whether the record loads at all; without them nothing is taken over, so
  // a drive that fails to load keeps what it held (a new drive its defaults).
  CQNContainer baseData;
  if (!CopyStoreContainer(key("BASE_DATA"), &baseData)) {
    QNLogTrace::GetInstance().GetStream() << "CDrive::Load(): no drive values at " << path << "\n";
    return false;
  }
  double version = 0.0;
  // Without a stored version the record is the oldest form (0).
  (void)CQNSStore::GetDouble(key("__VERSION__"), version);
  if (CQNSStore::Exists(key("UI_MOTOR"))) m_uiMotor = CQNSStore::GetStringOr(key("UI_MOTOR"), "");
  // Without a stored list type the first kind (0) is taken.
  SetListType(CQNSStore::GetIntOr(key("LIST_TYPE"), 0));
  // Parts the record lacks keep their defaults; the base data decide the answer.
  (void)m_settings.Load(key("SETTINGS"));
  (void)m_workingPoints.Load(key("WORKING_POINTS"));
  (void)DCBusValues().Load(key("DCBUS_VALUES"));
  m_columns.reset();
  m_columnValues.clear();
  // The container's assignment adds to what it holds, so the old values go first.
  m_values.Clear();
  m_values = baseData;
  if (version < kFlagsVersion) {
    m_simulated = false;
    m_calculatedWithPreferredTypes = false;
  } else {
    m_continuousUtilization = 0.0;
    m_maximumUtilization = 0.0;
    // Values the record lacks stay 0.
    (void)CQNSStore::GetDouble(key("UTILIZATION_FACTOR_CONT"), m_continuousUtilization);
    (void)CQNSStore::GetDouble(key("UTILIZATION_FACTOR_MAX"), m_maximumUtilization);
    m_simulated = ReadStoreFlag(key("SIMULATED_DRIVE"));
    m_calculatedWithPreferredTypes = ReadStoreFlag(key("CALCULATED_WITH_PREFERRED_TYPES"));
  }
  const CLunexString accelerationTime = AccelerationTimeText();
  if (!accelerationTime.IsEmpty()) m_settings.SetAccelerationTime(accelerationTime);
  if (version < kDriveVersion) {
    m_brakeValues.selected = false;
  } else {
    // A brake record the drive lacks keeps the defaults.
    (void)m_brakeValues.Load(key("BRAKE_VALUES"));
  }
  return true;
}

bool CDrive::WriteLongDescription(std::ostream& out, const CLunexString& indentation) const {
  out << indentation << "<LongDescription>" << std::endl;
  for (const auto& [name, value] : ValuesInNameOrder()) {
    if (IsInternalValueName(*name)) continue;
    // Catalogue texts such as "<ohne>" or "A & B" must not break the exported document.
    out << indentation << "\t<DataItem><Name>" << CQNSirrXMLManager::EscapeStoreText(*name)
        << "</Name><Value>" << CQNSirrXMLManager::EscapeStoreText(value->ToString(-1))
        << "</Value></DataItem>" << std::endl;
  }
  out << indentation << "</LongDescription>" << std::endl;
  return DCBusValues().WriteXML(indentation, out);
}

CDCBusValues& CDrive::DCBusValues() const {
  if (!m_dcBusValues) {
    m_dcBusValues.emplace(*m_dcBusSource);
    m_dcBusSource.reset();
  }
  return *m_dcBusValues;
}

const CQNContainer& CDrive::GetValues() const {
  if (m_columns != nullptr) MoveColumnValuesIntoContainer();
  return m_values;
}

CQNContainer CDrive::CopyValues() const {
  CQNContainer values(m_values);
  if (m_columns != nullptr) {
    MakeColumnNumberTexts();
    for (int slot = 0; slot < m_columns->GetSlotCount(); ++slot) {
      const CVariant& value = m_columnValues[static_cast<size_t>(slot)];
      if (value.GetType() != CVariant::kTypeNone) values.GetValue(m_columns->GetName(slot)) = value;
    }
  }
  return values;
}

const CVariant* CDrive::FindValue(const CLunexString& name) const {
  if (m_columns != nullptr) {
    int position = -1;
    const int slot = m_columns->FindSlot(name, position);
    if (slot >= 0) {
      CVariant& value = m_columnValues[static_cast<size_t>(slot)];
      MakeNumberText(value);
      return value.GetType() != CVariant::kTypeNone ? &value : nullptr;
    }
  }
  const auto found = m_values.GetEntries().find(name);
  return found != m_values.GetEntries().end() ? &found->second : nullptr;
}

CVariant& CDrive::ValueToSet(const CLunexString& name) {
  if (m_columns != nullptr) {
    const int slot = m_columns->FindSlot(name, m_nextColumnPosition);
    if (slot >= 0) return m_columnValues[static_cast<size_t>(slot)];
    if (name.Find('.') >= 0) MoveColumnValuesIntoContainer();
  }
  return m_values.GetValue(name);
}

int CDrive::ColumnSlot(int32_t column, const CLunexString& name) const {
  if (m_columns == nullptr) return -1;
  const int slot = m_columns->GetSlotOfHeader(column);
  assert((slot < 0 || m_columns->GetName(slot) == name) && "a list drive is filled by its own headers");
  (void)name;
  return slot;
}

void CDrive::MakeColumnNumberTexts() const {
  for (CVariant& value : m_columnValues) MakeNumberText(value);
}

void CDrive::MoveColumnValuesIntoContainer() const {
  MakeColumnNumberTexts();
  for (int slot = 0; slot < m_columns->GetSlotCount(); ++slot) {
    CVariant& value = m_columnValues[static_cast<size_t>(slot)];
    if (value.GetType() != CVariant::kTypeNone)
      m_values.GetValue(m_columns->GetName(slot)) = std::move(value);
  }
  m_columns.reset();
  m_columnValues.clear();
}

std::vector<CDrive::CNamedValue> CDrive::ValuesInNameOrder() const {
  std::vector<CNamedValue> values;
  values.reserve(m_values.GetEntries().size() + m_columnValues.size());
  for (const auto& [name, value] : m_values.GetEntries()) values.emplace_back(&name, &value);
  if (m_columns == nullptr) return values;
  MakeColumnNumberTexts();
  const size_t containerCount = values.size();
  for (const int slot : m_columns->SlotsInNameOrder()) {
    const CVariant& value = m_columnValues[static_cast<size_t>(slot)];
    if (value.GetType() != CVariant::kTypeNone) values.emplace_back(&m_columns->GetName(slot), &value);
  }
  // Both runs are in name order, and no name is in both.
  std::inplace_merge(
      values.begin(), values.begin() + static_cast<std::ptrdiff_t>(containerCount), values.end(),
      [](const CNamedValue& left, const CNamedValue& right) { return *left.first < *right.first; });
  return values;
}

CLunexString CDrive::ValueText(const CLunexString& name) const {
  const CVariant* value = FindValue(name);
  return value != nullptr ? value->ToString(-1) : CLunexString();
}

CLunexString CDrive::AccelerationTimeText() const {
  for (const char* column : kAccelerationTimeColumns) {
    if (HasAttribute(column)) return ValueText(column);
  }
  return CLunexString();
}
