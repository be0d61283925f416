// CServoRotativeMotorSelectionController.cpp - the family's filter, motor list and load torque.
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

#include <array>
#include <memory>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motor-search/types/servo-rotative/CServoRotativeDCBusCalculator.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "platform/framework/CArchive.h"

namespace {

// Supplies a rotary servo search with its filter and DC-bus calculator, and works out the motor
// torque of one phase point. That torque is driven by tables: FindSigns picks six signs from the
// phase's type and direction, and CalculateLoadTorque adds or subtracts the six magnitudes
// accordingly. The sign of the sum becomes the motoring flag and its magnitude the result.
// GetLoadTorque takes the same path with a weight torque of zero.
std::unique_ptr<CObject> CreateServoRotativeMotorSelectionController() {
  return std::make_unique<CServoRotativeMotorSelectionController>();
}

// The sign each torque enters with, in the order MAcc, MFrict, MW, MForce, MDec, MAdd: +1, -1, or
// 0 for a term the phase does not have.
struct CLoadTorqueRow {
  const char* phaseType;
  std::array<int, 6> up;
  // In the rows below, down differs from up only in the third sign, that of MW: the weight loads
  // the motor on the way up and helps it on the way down.
  std::array<int, 6> down;
};

// The first row whose type matches decides; a type without a row gives 0.
constexpr std::array<CLoadTorqueRow, 4> kLoadTorqueRows = {{
    {"ACCELERATE", {1, 1, 1, 1, 0, 1}, {1, 1, -1, 1, 0, 1}},
    {"CONSTANT", {0, 1, 1, 1, 0, 0}, {0, 1, -1, 1, 0, 0}},
    {"STARTER", {0, 1, 1, 1, 0, 0}, {0, 1, -1, 1, 0, 0}},
    {"BRAKE", {0, 1, 1, 1, -1, -1}, {0, 1, -1, 1, -1, -1}},
}};
// At standstill only weight and force count, both positive whatever the direction.
constexpr std::array<int, 6> kWaitSigns = {0, 0, 1, 1, 0, 0};

// Returns a pointer into the constant tables, which the caller must not free. Null means that no
// row fits; the sum then stays 0, which counts as motoring.
const std::array<int, 6>* FindSigns(const CPhaseTechnicalValues& phase) {
  if (phase.IsWaitPhase()) return &kWaitSigns;
  for (const CLoadTorqueRow& row : kLoadTorqueRows)
    if (phase.info.phaseType == row.phaseType) return phase.info.directionUp ? &row.up : &row.down;
  return nullptr;
}

}  // namespace

const CRuntimeClass CServoRotativeMotorSelectionController::kRuntimeClass = {
    "CServoRotativeMotorSelectionController", 1, &CreateServoRotativeMotorSelectionController};

ABaseDCBusCalculator* CServoRotativeMotorSelectionController::CreateDCBusCalculator(
    ABaseTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    ABaseTechnicalSearchDataCache* /*cache*/) {
  return new CServoRotativeDCBusCalculator(drive, GetMotionProfileController(), filter, searchData);
}

ABaseFilter* CServoRotativeMotorSelectionController::CreateFilter() { return new CServoRotativeFilter(); }

// An empty session addresses the bare key; session "S1" addresses "S1." followed by that key.
void CServoRotativeMotorSelectionController::RemoveMotorList(const CLunexString& session) {
  const CLunexString key =
      session.IsEmpty() ? CLunexString(kRotativeMotorListKey) : session + "." + kRotativeMotorListKey;
  if (CQNSStore::Exists(key)) CQNSStore::RemoveIfPresent(key);
}

// A BRAKE phase going up with friction 1, weight 3, deceleration 6 and the rest 0 sums to 1 + 3 -
// 6 = -2, so motoring is false and the result is 2.
CPQCalc& CServoRotativeMotorSelectionController::CalculateLoadTorque(CPQCalc& result, bool& motoring,
                                                                     const CPhaseTechnicalValues& phase,
                                                                     const CPQCalc& mAcc, const CPQCalc& mDec,
                                                                     const CPQCalc& mForce,
                                                                     const CPQCalc& mFrict, const CPQCalc& mW,
                                                                     const CPQCalc& mAdd) {
  CPQCalc sum(0.0);
  if (const std::array<int, 6>* signs = FindSigns(phase)) {
    // This order must match the sign columns, not the parameter list, which has mDec and mForce
    // second and third. A swap would still compile but give terms the wrong sign.
    const std::array<const CPQCalc*, 6> terms = {&mAcc, &mFrict, &mW, &mForce, &mDec, &mAdd};
    for (size_t index = 0; index < terms.size(); ++index) {
      if ((*signs)[index] > 0) sum += terms[index]->Abs();
      if ((*signs)[index] < 0) sum -= terms[index]->Abs();
    }
  }
  // The flag must be taken from the signed sum, before the magnitude drops the sign.
  motoring = sum >= 0.0;
  result = std::as_const(sum).Abs();
  return result;
}

CPQCalc& CServoRotativeMotorSelectionController::GetLoadTorque(CPQCalc& result, bool& motoring,
                                                               const CPhaseTechnicalValues& phase,
                                                               const CPQCalc& mAcc, const CPQCalc& mDec,
                                                               const CPQCalc& mForce, const CPQCalc& mFrict,
                                                               const CPQCalc& mAdd) {
  // Up and down rows differ in the weight alone, so with a weight of zero the direction no longer
  // affects the result.
  return CalculateLoadTorque(result, motoring, phase, mAcc, mDec, mForce, mFrict, CPQCalc(0.0), mAdd);
}
