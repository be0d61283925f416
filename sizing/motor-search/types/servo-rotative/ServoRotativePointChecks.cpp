// ServoRotativePointChecks.cpp - the three curve checks of a rotary drive's working points.
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"

#include <cmath>

#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

bool IsSkippedPoint(const SpeedValuePoint& point) { return point.first <= 0 && point.second <= 0; }

// Fails the drive with category 1 when the value is not a number.
[[nodiscard]] bool CheckIsNumber(CSearchReport& report, double value, const char* what,
                                 const CLunexString& curve, const CLunexString& speedKey) {
  if (!std::isnan(value)) return true;
  QNLogTrace::GetInstance().Printf(
      "Servo rotative point check: the %s at speed %s against %s is not a number\n", what, speedKey.c_str(),
      curve.c_str());
  report.SetReasonForCurrentDrive(CFailureReasons::kInvalidInputData, kReasonInvalidTorque);
  return false;
}

// Every judged point must have a row and numbers before the comparison, which the tester base
// makes: there a point without a row, or a not-a-number torque, would pass unjudged.
[[nodiscard]] bool CheckPointsAgainstCurve(CSearchReport& report, const CWorkingPointsData& table,
                                           const SpeedValuePoints& points, const CLunexString& curve,
                                           unsigned reasonFlag, double factor) {
  for (const SpeedValuePoint& point : points) {
    if (IsSkippedPoint(point)) continue;
    const CLunexString speedKey = CWorkingPointsData::FormatSpeedKey(point.first);
    if (!CheckIsNumber(report, point.second, "torque", curve, speedKey)) return false;
    double curveValue = 0;
    if (!table.GetValueAtSpeed(curveValue, speedKey, curve)) {
      QNLogTrace::GetInstance().Printf("Servo rotative point check: no %s row at speed %s\n", curve.c_str(),
                                       speedKey.c_str());
      report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
      return false;
    }
    if (!CheckIsNumber(report, curveValue, "curve value", curve, speedKey)) return false;
  }
  return ABaseTechnicalTester::CheckPointsBelowCurve(report, table, points, curve, reasonFlag, factor);
}

}  // namespace

bool CheckContinuous(CSearchReport& report, const CWorkingPointsData& table, const SpeedValuePoints& points,
                     double factor) {
  if (points.empty()) {
    report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonNoContinuousPoint);
    return false;
  }
  static const CLunexString kCurve = "Md";
  for (const SpeedValuePoint& point : points) {
    const CLunexString speedKey = CWorkingPointsData::FormatSpeedKey(point.first);
    if (!CheckIsNumber(report, point.second, "torque", kCurve, speedKey)) return false;
    double curveValue = 0;
    if (!table.GetValueAtSpeed(curveValue, speedKey, kCurve)) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonContinuousCurveMissing);
      return false;
    }
    if (!CheckIsNumber(report, curveValue, "curve value", kCurve, speedKey)) return false;
    if (point.second * factor > curveValue) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonContinuousAboveCurve);
      return false;
    }
  }
  return true;
}

bool CheckShortTime(CSearchReport& report, const CWorkingPointsData& table, const SpeedValuePoints& points,
                    double factor) {
  return CheckPointsAgainstCurve(report, table, points, "MKB", kReasonShortTimeAboveCurve, factor);
}

bool CheckMaximum(CSearchReport& report, const CWorkingPointsData& table, const SpeedValuePoints& points,
                  double factor) {
  return CheckPointsAgainstCurve(report, table, points, "Mmax", kReasonMaximumAboveCurve, factor);
}
