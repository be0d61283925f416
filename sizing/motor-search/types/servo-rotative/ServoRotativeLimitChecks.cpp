// ServoRotativeLimitChecks.cpp - the torque and inertia limits of a rotary servo drive.
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"

#include <cmath>

#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/ATorqueFilter.h"

namespace {

// Significant digits of a number read from the row: a double survives the text unchanged.
constexpr int kExactDigits = -17;

}  // namespace

// A value can be valid and still hold a not-a-number. Such a value makes every ordered comparison
// false, so a limit written as "fail when above" would let it pass; hence both tests.
bool IsUsableNumber(const CPQCalc& value) { return value.m_valid && !std::isnan(value.m_value); }

CPQCalc ReadDriveValue(const CDrive& drive, const char* name) {
  return CPQCalc(drive.GetAttribute(name).ToString(kExactDigits));
}

bool CheckMaxTorque(CSearchReport* report, const CDrive& drive, const CPQCalc& required, double factor) {
  // The comparison is the pass condition, so anything that does not compare as true falls through
  // to the failure. Equality passes: 20 x 1.5 = 30 is accepted by an "Mmax" of 30 and rejected by
  // 29.
  if (required * factor <= ReadDriveValue(drive, "Mmax")) return true;
  if (report != nullptr)
    report->SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonMaxTorqueAboveMmax);
  return false;
}

bool CheckInertiaRatio(CSearchReport& report, const ATorqueFilter& filter, const CPQCalc& ratio) {
  // Validity is tested first, so the number inside an invalid ratio never reaches the filter.
  if (ratio.m_valid && filter.IsInertiaRatioInRange(ratio.m_value)) return true;
  report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonInertiaRatioOutOfRange);
  // A ratio that could not be worked out says nothing about how far the drives are off.
  if (ratio.m_valid)
    report.NoteRejectedInertiaRatio(ratio.m_value, filter.GetMinimumInertiaRatio(),
                                    filter.GetMaximumInertiaRatio());
  return false;
}

bool CheckWeightTorque(CSearchReport& report, const CDrive& drive, const CPQCalc& weight, double factor) {
  const bool weightUsable = IsUsableNumber(weight);
  // This comes before "M0" is read, so a drive without a usable standstill torque still passes
  // when there is no weight to hold.
  if (weightUsable && !(weight > 0.0)) return true;
  const CPQCalc standstill = ReadDriveValue(drive, "M0");
  if (!weightUsable || !IsUsableNumber(standstill)) {
    QNLogTrace::GetInstance().Printf(
        "Servo rotative weight-torque check: %s is invalid or not a number, the drive %s fails\n",
        weightUsable ? "M0" : "MaxMW", drive.GetMotor().c_str());
    report.SetReasonForCurrentDrive(CFailureReasons::kInvalidInputData, kReasonInvalidTorque);
    return false;
  }
  CPQCalc torque = weight;
  // A factor of 0, below 0, or of 1 and more leaves the weight torque unreduced. With 20, factor
  // 0.5 and "M0" 14, 10 is compared with 9.38 and fails; with "M0" 15 the limit is 10.05 and it
  // passes.
  if (factor > 0 && factor < 1) torque = weight * factor;
  if (torque > kWeightTorqueShareOfM0 * standstill) {
    report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonWeightTorqueAboveM0);
    return false;
  }
  return true;
}
