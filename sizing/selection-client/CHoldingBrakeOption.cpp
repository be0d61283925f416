// CHoldingBrakeOption.cpp - the brake choice's store record and its tests of a motor.
#include "selection-client/CHoldingBrakeOption.h"

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/CBrakeValues.h"
#include "selection-client/CPreselectionTable.h"

namespace {

// Keeps a brake choice as a kind and a value, stores it below a path and tests motors against it.
// A choice that is set is turned into a required torque, with which the shared preselection table
// is searched for a brake of the motor type; without one, motors pass and no search is made.
// IsSatisfied and CheckMotor refuse the special pairs before searching, while FindBrake and
// GetBrakeValues do not look at them. The pairs are a single static set shared by all options,
// empty until SetSpecialPairs fills it.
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
  (void)CQNSStore::SetString(JoinStoreKey(path, "HOLDINGBRAKE_TYPE"), m_kind);
  (void)CQNSStore::SetDouble(JoinStoreKey(path, "HOLDINGBRAKE_VALUE"), m_value);
  return true;
}

// Both fields are overwritten in every case, so nothing of the earlier choice survives a load. A
// kind text that is not one of the constants is kept and counts as set.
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

// With the value 1.5 and a weight moment of 20, the weight-moment kind requires 30; any other kind
// requires 1.5 whatever the load.
double CHoldingBrakeOption::RequiredTorque(double weightMoment) const {
  return m_kind == kWeightMoment ? m_value * weightMoment : m_value;
}

bool CHoldingBrakeOption::IsSpecialMotor(const CLunexString& motorType, const CLunexString& controllerType) {
  const CSpecialPairs& pairs = SpecialPairs();
  // An empty code would be found in every text, so without this test missing catalogue data could
  // make ordinary motors special. Empty sizes are skipped below for the same reason.
  if (pairs.controller.empty() || pairs.motorFamily.empty()) return false;
  if (controllerType.find(pairs.controller) == std::string::npos) return false;
  if (motorType.find(pairs.motorFamily) == std::string::npos) return false;
  for (const std::string& size : pairs.sizes) {
    if (!size.empty() && motorType.find(size) != std::string::npos) return true;
  }
  return false;
}

bool CHoldingBrakeOption::IsSatisfied(char& digit, double weightMoment, const CLunexString& motorType,
                                      const CLunexString& controllerType) const {
  if (!IsSet()) return true;
  if (IsSpecialMotor(motorType, controllerType)) return false;
  const double required = RequiredTorque(weightMoment);
  double torque = 0.0;
  double inertia = 0.0;
  if (!CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType, required)) return false;
  // The torque found is compared once more, so a weaker brake from the table does not satisfy the
  // option.
  return torque >= required;
}

bool CHoldingBrakeOption::CheckMotor(char& digit, const CLunexString& motorType,
                                     const CLunexString& controllerType) const {
  if (!IsSet()) return true;
  if (IsSpecialMotor(motorType, controllerType)) return false;
  // The required torque cannot be worked out without the load, so the motor passes for now and
  // digit keeps the caller's value.
  if (m_kind == kWeightMoment) return true;
  double torque = 0.0;
  double inertia = 0.0;
  if (!CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType, m_value)) return false;
  return torque >= m_value;
}

bool CHoldingBrakeOption::FindBrake(double& inertia, double& torque, const CLunexString& motorType,
                                    double weightMoment) const {
  if (!IsSet()) {
    inertia = 0.0;
    torque = 0.0;
    return true;
  }
  // The table search needs a place for the digit; it is dropped here because the caller asks only
  // for inertia and torque.
  char digit = '0';
  return CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType,
                                                     RequiredTorque(weightMoment));
}

bool CHoldingBrakeOption::GetBrakeValues(CBrakeValues& brake, const CLunexString& motorType,
                                         double weightMoment) const {
  if (!IsSet()) {
    // Only the flag is cleared; torque, inertia and digit keep what they held.
    brake.selected = false;
    return true;
  }
  // The search fills locals first, so a failed one leaves the caller's record as it was.
  double torque = 0.0;
  double inertia = 0.0;
  char digit = 0;
  if (!CPreselectionTable::GetInstance().FindBrake(digit, inertia, torque, motorType,
                                                   RequiredTorque(weightMoment))) {
    return false;
  }
  brake.torque = torque;
  brake.inertia = inertia;
  // An entry with inertia 0 counts as no brake, although the call still succeeds and copies its
  // values.
  brake.selected = inertia > 0.0;
  brake.digit = digit;
  return true;
}
