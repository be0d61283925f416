// ServoRotativePointChecks.cpp - the three curve checks of a servo drive's working points.
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"

#include <cmath>

#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

// Both numbers must be at or below 0: a torque of 5 at speed 0 is still judged, and so is a torque
// of -3 at speed 100. A not-a-number makes the test false, so such a point is not skipped and
// reaches the number check.
bool IsSkippedPoint(const SpeedValuePoint& point) { return point.first <= 0 && point.second <= 0; }

// Fails the drive with the family's category 1 flag when the value is not a number.
[[nodiscard]] bool CheckIsNumber(CSearchReport& report, double value, const char* what,
                                 const SPointCheckCurves& curves, const char* curve,
                                 const CLunexString& speedKey) {
  // Callers must make this test before they compare, because a not-a-number is never above a curve
  // and would look like a pass.
  if (!std::isnan(value)) return true;
  QNLogTrace::GetInstance().Printf("%s point check: the %s at speed %s against %s is not a number\n",
                                   curves.family, what, speedKey.c_str(), curve);
  report.SetReasonForCurrentDrive(CFailureReasons::kInvalidInputData, curves.invalidValue);
  return false;
}

// Every judged point must have a row and numbers before the comparison, which the tester base
// makes: there a point without a row, or a not-a-number value, would pass unjudged.
[[nodiscard]] bool CheckPointsAgainstCurve(CSearchReport& report, const CWorkingPointsData& table,
                                           const SpeedValuePoints& points, const SPointCheckCurves& curves,
                                           const char* curve, unsigned reasonFlag, double factor) {
  // This pass only establishes that each judged point can be compared; the factor and the curve
  // limit come in the call after it. A missing row at the last point is therefore reported even
  // when the first point lies above its curve.
  for (const SpeedValuePoint& point : points) {
    // The skip stands before the lookup, so a point at rest needs no row in the table.
    if (IsSkippedPoint(point)) continue;
    const CLunexString speedKey = CWorkingPointsData::FormatSpeedKey(point.first);
    if (!CheckIsNumber(report, point.second, "value", curves, curve, speedKey)) return false;
    double curveValue = 0;
    if (!table.GetValueAtSpeed(curveValue, speedKey, curve)) {
      QNLogTrace::GetInstance().Printf("%s point check: no %s row at speed %s\n", curves.family, curve,
                                       speedKey.c_str());
      // The missing row is reported as a calculation error, not as a technical limit, because it
      // says nothing about whether the drive is strong enough.
      report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
      return false;
    }
    if (!CheckIsNumber(report, curveValue, "curve value", curves, curve, speedKey)) return false;
  }
  return ABaseTechnicalTester::CheckPointsBelowCurve(report, table, points, curve, reasonFlag, factor);
}

}  // namespace

bool CheckContinuousPoints(CSearchReport& report, const CWorkingPointsData& table,
                           const SpeedValuePoints& points, double factor, const SPointCheckCurves& curves) {
  // Without this test an empty list would run through the loop below and pass.
  // CheckPointsAgainstCurve has no such test of its own.
  if (points.empty()) {
    report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonNoContinuousPoint);
    return false;
  }
  const char* curve = curves.continuousCurve;
  // Each point is looked up and compared in one go, so the first failing point decides the reason.
  // No point is skipped here: one with speed 0 and value 0 needs its row as well.
  for (const SpeedValuePoint& point : points) {
    const CLunexString speedKey = CWorkingPointsData::FormatSpeedKey(point.first);
    if (!CheckIsNumber(report, point.second, "value", curves, curve, speedKey)) return false;
    double curveValue = 0;
    if (!table.GetValueAtSpeed(curveValue, speedKey, curve)) {
      // Unlike the short-time and maximum checks, a missing row counts here as a technical limit
      // of the drive, with the flag of the family.
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, curves.continuousCurveMissing);
      return false;
    }
    if (!CheckIsNumber(report, curveValue, "curve value", curves, curve, speedKey)) return false;
    // The factor raises the requirement and leaves the curve as it is. A value of 10 with factor
    // 1.5 passes at a curve value of 15 and fails at 14.9.
    if (point.second * factor > curveValue) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonContinuousAboveCurve);
      return false;
    }
  }
  return true;
}

bool CheckShortTimePoints(CSearchReport& report, const CWorkingPointsData& table,
                          const SpeedValuePoints& points, double factor, const SPointCheckCurves& curves) {
  // The flag for a point above the curve comes from the family here, while the maximum check uses
  // one constant for all families.
  return CheckPointsAgainstCurve(report, table, points, curves, curves.shortTimeCurve,
                                 curves.shortTimeAboveCurve, factor);
}

bool CheckMaximumPoints(CSearchReport& report, const CWorkingPointsData& table,
                        const SpeedValuePoints& points, double factor, const SPointCheckCurves& curves) {
  return CheckPointsAgainstCurve(report, table, points, curves, curves.maximumCurve, kReasonMaximumAboveCurve,
                                 factor);
}

bool CheckContinuous(CSearchReport& report, const CWorkingPointsData& table, const SpeedValuePoints& points,
                     double factor) {
  return CheckContinuousPoints(report, table, points, factor, kRotaryPointCurves);
}

bool CheckShortTime(CSearchReport& report, const CWorkingPointsData& table, const SpeedValuePoints& points,
                    double factor) {
  return CheckShortTimePoints(report, table, points, factor, kRotaryPointCurves);
}

bool CheckMaximum(CSearchReport& report, const CWorkingPointsData& table, const SpeedValuePoints& points,
                  double factor) {
  return CheckMaximumPoints(report, table, points, factor, kRotaryPointCurves);
}

bool RequestServoWorkingPoints(const CDrive& drive, CWorkingPointsData& table, const CLunexString& speeds) {
  // The worker takes addresses, so the parameters and the three names are kept as locals that live
  // until the call returns.
  const CCorvaneParameters parameters(drive.GetSettings());
  const CLunexString motor = drive.GetMotor();
  const CLunexString controller = drive.GetRegulator();
  const CLunexString supply = drive.GetSupply();
  // The checks and the utilisation look their curve values up in this table, so it has to be
  // filled before they run, with speeds that cover their points.
  return CCorvaneWorker::GetWorkingPointData(&table, &speeds, &parameters, &motor, &controller, &supply,
                                             drive.GetListType());
}

void GetServoCurveUtilization(const CWorkingPointsData& table, const SpeedPointLists& points,
                              const SPointCheckCurves& curves, double& continuousPercent,
                              double& maximumPercent) {
  // Neither call takes a factor, so the percentages describe the bare points. A drive at 80
  // percent can still fail a check made with factor 1.5, since 80 x 1.5 = 120. Short-time points
  // do not enter either figure.
  continuousPercent =
      ABaseTechnicalTester::GetMaxUtilization(table, points.continuous, curves.continuousCurve);
  maximumPercent = ABaseTechnicalTester::GetMaxUtilization(table, points.maximum, curves.maximumCurve);
}
