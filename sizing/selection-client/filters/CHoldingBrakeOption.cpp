// CHoldingBrakeOption.cpp - the brake choice's store record and its tests of a motor.
#include "selection-client/filters/CHoldingBrakeOption.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/CBrakeValues.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

CHoldingBrakeOption::CSpecialPairs& SpecialPairs() {
  static CHoldingBrakeOption::CSpecialPairs pairs;
  return pairs;
}

}  // namespace

void CHoldingBrakeOption::SetSpecialPairs(CSpecialPairs pairs) { SpecialPairs() = std::move(pairs); }

bool CHoldingBrakeOption::Reset() {
  m_kind = kNone;
  m_value = kDefaultValue;
  return true;
}

bool CHoldingBrakeOption::Save(const CLunexString& path) const {
  // The store refuses a write only for a path through a leaf; the option is then not saved there.
  (void)CQNSStore::SetString(JoinStoreKey(path, "HOLDINGBRAKE_TYPE"), m_kind);
  (void)CQNSStore::SetDouble(JoinStoreKey(path, "HOLDINGBRAKE_VALUE"), m_value);
  return true;
}

bool CHoldingBrakeOption::Load(const CLunexString& path) {
  CLunexString kind;
  m_kind = CQNSStore::GetString(JoinStoreKey(path, "HOLDINGBRAKE_TYPE"), kind) && !kind.IsEmpty()
               ? kind
               : CLunexString(kNone);
  double value = 0.0;
  m_value = CQNSStore::GetDouble(JoinStoreKey(path, "HOLDINGBRAKE_VALUE"), value) && value > 0.0
                ? value
                : kDefaultValue;
  return true;
}

bool CHoldingBrakeOption::WriteToDialog(const CLunexString& dialogPath) const {
  SetStoreText(JoinStoreKey(dialogPath, "HOLDINGBRAKE"), m_kind);
  const CLunexString edit = IsSet() ? FormatTechValueText(CQNTechvalue(CBrakeValues::kTorqueUnit, m_value),
                                                          GetUnitFormatTable(), false, false)
                                    : CLunexString();
  SetStoreText(JoinStoreKey(dialogPath, "HOLDINGBRAKE_EDIT"), edit);
  return true;
}

bool CHoldingBrakeOption::ReadFromDialog(const CLunexString& dialogPath) {
  if (IsSet()) m_value = CVariant(GetStoreText(JoinStoreKey(dialogPath, "HOLDINGBRAKE_EDIT"))).ToDouble();
  m_kind = GetStoreText(JoinStoreKey(dialogPath, "HOLDINGBRAKE"));
  return true;
}

bool CHoldingBrakeOption::FillItems(CQNSStore& root, const CLunexString& dialogPath,
                                    const CLunexString& motorFamily, bool weightMomentAllowed) const {
  const CLunexString listKey = dialogPath + ".HOLDINGBRAKE_ITEMS";
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(listKey, root)) (void)CQNSStore::Remove(listKey, root);
  std::vector<const char*> kinds{kNone};
  if (IsBrakeAllowed(motorFamily)) {
    kinds.push_back(kAtLeast);
    if (weightMomentAllowed) kinds.push_back(kWeightMoment);
  }
  for (size_t index = 0; index < kinds.size(); ++index) {
    const CLunexString item = MakeIndexedKey(listKey, static_cast<int>(index));
    // A page variable the store refuses (a path through a leaf) is only missing from the page.
    (void)CQNSStore::SetString(item + ".id", kinds[index], root);
    (void)CQNSStore::SetString(item + ".text", GetAppText(kinds[index]), root);
  }
  const bool choice = kinds.size() > 1;
  // A page variable the store refuses (a path through a leaf) is only missing from the page.
  (void)CQNSStore::SetString(dialogPath + ".HOLDINGBRAKE_COMBO_DISABLED", StoreFlagText(!choice), root);
  (void)CQNSStore::SetString(dialogPath + ".HOLDINGBRAKE_EDIT_DISABLED", StoreFlagText(!choice || !IsSet()),
                             root);
  return true;
}

double CHoldingBrakeOption::RequiredTorque(const CQNTechvalue& weightMoment) const {
  return m_kind == kWeightMoment ? m_value * weightMoment.GetValue(CBrakeValues::kTorqueUnit) : m_value;
}

bool CHoldingBrakeOption::IsSpecialMotor(const CLunexString& motorType, const CLunexString& controllerType) {
  const CSpecialPairs& pairs = SpecialPairs();
  if (pairs.controller.empty() || pairs.motorFamily.empty()) return false;
  if (controllerType.find(pairs.controller) == std::string::npos) return false;
  if (motorType.find(pairs.motorFamily) == std::string::npos) return false;
  for (const std::string& size : pairs.sizes) {
    if (!size.empty() && motorType.find(size) != std::string::npos) return true;
  }
  return false;
}

bool CHoldingBrakeOption::IsSatisfied(char& digit, const CQNTechvalue& weightMoment,
                                      const CLunexString& motorType,
                                      const CLunexString& controllerType) const {
  if (!IsSet()) return true;
  if (IsSpecialMotor(motorType, controllerType)) return false;
  return HasBrakeHolding(digit, motorType, RequiredTorque(weightMoment));
}

bool CHoldingBrakeOption::HasBrakeHolding(char& digit, const CLunexString& motorType, double required) {
  CQNTechvalue torque(CBrakeValues::kTorqueUnit, 0.0);
  CQNTechvalue inertia(CBrakeValues::kInertiaUnit, 0.0);
  if (!CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType, required)) return false;
  return torque.GetValue(CBrakeValues::kTorqueUnit) >= required;
}

bool CHoldingBrakeOption::CheckMotor(char& digit, const CLunexString& motorType,
                                     const CLunexString& controllerType) const {
  if (!IsSet()) return true;
  if (IsSpecialMotor(motorType, controllerType)) return false;
  if (m_kind == kWeightMoment) return true;
  return HasBrakeHolding(digit, motorType, m_value);
}

bool CHoldingBrakeOption::FindBrake(CQNTechvalue& inertia, CQNTechvalue& torque,
                                    const CLunexString& motorType, const CQNTechvalue& weightMoment) const {
  if (!IsSet()) {
    inertia.SetValue(0.0);
    torque.SetValue(0.0);
    return true;
  }
  char digit = '0';
  return CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType,
                                                     RequiredTorque(weightMoment));
}

bool CHoldingBrakeOption::GetBrakeValues(CBrakeValues& brake, const CLunexString& motorType,
                                         const CQNTechvalue& weightMoment) const {
  if (!IsSet()) {
    brake.selected = false;
    return true;
  }
  CQNTechvalue torque(CBrakeValues::kTorqueUnit, 0.0);
  CQNTechvalue inertia(CBrakeValues::kInertiaUnit, 0.0);
  char digit = 0;
  if (!CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType,
                                                   RequiredTorque(weightMoment))) {
    return false;
  }
  brake.torque = torque.GetValue(CBrakeValues::kTorqueUnit);
  brake.inertia = inertia.GetValue(CBrakeValues::kInertiaUnit);
  brake.selected = brake.inertia > 0.0;
  brake.digit = digit;
  return true;
}
