// CServoLinearTechnicalTester.cpp - the test of a linear servo drive on the forces of its axis.
#include "motor-search/types/servo-linear/CServoLinearTechnicalTester.h"

#include <atomic>
#include <cmath>
#include <cstdint>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

namespace {

// One set of curve names and reason flags serves the three point checks and the utilisation, so
// the percentages refer to the same curves the drive was tested against.
constexpr SPointCheckCurves kLinearPointCurves = {
    "Servo linear",           "Fd", "FKB", "FMax", kReasonNoContinuousPoint, kReasonLinearShortTimeAboveCurve,
    kReasonLinearInvalidForce};

// Every real candidate's cache key; the search asks from one thread, the number is atomic so that
// two searches never hand out one key twice.
std::atomic<int32_t> g_linearDriveNumber{0};

// The drive's value as a number; a value the row lacks reads as 0.
double ReadLinearDriveValue(const CDrive& drive, const char* name) {
  // A 0 read for a missing rated force becomes a limit of 0, so a drive without that value fails
  // as soon as the axis needs a force above 0.
  return drive.HasAttribute(name) ? drive.GetAttribute(name).ToDouble() : 0.0;
}

// The first of the two names the row has; 0 when it has neither.
double ReadLinearDriveValue(const CDrive& drive, const char* name, const char* otherName) {
  // When the first name is missing the second goes through the overload above, which supplies the
  // 0 if that is missing too.
  return ReadLinearDriveValue(drive, drive.HasAttribute(name) ? name : otherName);
}

// The number given in one unit, in another.
double ConvertLinearValue(double value, const char* fromUnit, const char* toUnit) {
  return CQNTechvalue(fromUnit, value).GetValue(toUnit);
}

// Both conditions are needed because the standstill force is calculated after loading and does not
// pass through the marking of ToLinearLoadValue.
bool IsComparableForce(const CPQCalc& force) { return force.m_valid && !std::isnan(force.m_value); }

// A force that could not be computed fails the drive instead of passing its limit.
[[nodiscard]] bool CheckComparableForce(CSearchReport& report, const CPQCalc& force, const char* what,
                                        int phaseIndex) {
  if (IsComparableForce(force)) return true;
  // A negative index stands for a force of the whole cycle, such as the weight force, which has no
  // phase to name in the log.
  if (phaseIndex < 0) {
    QNLogTrace::GetInstance().Printf(
        "Servo linear tester: the %s is invalid or not a number, the drive fails\n", what);
  } else {
    QNLogTrace::GetInstance().Printf(
        "Servo linear tester: the %s of phase %d is invalid or not a number, the drive fails\n", what,
        phaseIndex);
  }
  report.SetReasonForCurrentDrive(CFailureReasons::kInvalidInputData, kReasonLinearInvalidForce);
  return false;
}

// The number a working point carries: an invalid force becomes not-a-number, which the curve
// checks fail, where its 0 would pass.
double PointValue(const CPQCalc& value) {
  return value.m_valid ? value.m_value : std::numeric_limits<double>::quiet_NaN();
}

// Speed and force are treated alike, so an invalid speed also enters the list as not-a-number.
void AddPoint(SpeedValuePoints& list, const CPQCalc& speed, const CPQCalc& force) {
  list.emplace_back(PointValue(speed), PointValue(force));
}

}  // namespace

CLunexString CServoLinearTechnicalTester::GetDriveId(const CDrive* drive) const {
  if (drive == nullptr) return ACachedTechnicalSearchData::kSimulatedDriveId;
  CLunexString key;
  // The increment comes before the formatting, so the first key is "1". Asking twice for the same
  // drive gives two keys, so a caller must keep the key to find that drive's cache again.
  key.Format("%d", ++g_linearDriveNumber);
  return key;
}

bool CServoLinearTechnicalTester::Test(char& /*optionDigit*/, SpeedPointLists& points,
                                       CWorkingPointsData& table, ABaseTechnicalSearchDataCache* cache,
                                       CSearchReport& report) {
  const auto* filter = dynamic_cast<const CServoLinearFilter*>(m_filter);
  CServoLinearLoad load;
  // The load is read last, after the cheap tests. On this return the points, the table and the
  // report are still untouched.
  if (filter == nullptr || m_drive == nullptr || !ReadServoLinearLoad(load, m_searchData, cache))
    return false;
  return TestLoad(false, load, *filter, points, table, report);
}

bool CServoLinearTechnicalTester::TestCurvesOnly(char& /*optionDigit*/, SpeedPointLists& points,
                                                 CWorkingPointsData& table,
                                                 ABaseTechnicalSearchDataCache* cache,
                                                 CSearchReport& report) {
  const auto* filter = dynamic_cast<const CServoLinearFilter*>(m_filter);
  CServoLinearLoad load;
  if (filter == nullptr || m_drive == nullptr || !ReadServoLinearLoad(load, m_searchData, cache))
    return false;
  return TestLoad(true, load, *filter, points, table, report);
}

// The rated-value checks run first because they need no curve values, so a drive that fails them
// costs no library request. The effective factor governs the effective force, the weight force,
// long cycles and the continuous points; the maximum factor governs the peak force, short cycles
// and the maximum points.
bool CServoLinearTechnicalTester::TestLoad(bool curvesOnly, const CServoLinearLoad& load,
                                           const CServoLinearFilter& filter, SpeedPointLists& points,
                                           CWorkingPointsData& table, CSearchReport& report) {
  if (m_drive == nullptr) return false;
  const double effectiveFactor = filter.GetEffectiveForceFactor();
  const double maximumFactor = filter.GetMaximumForceFactor();
  if (!curvesOnly && !CheckMaxForce(report, load.peakForce, maximumFactor)) return false;
  if (!CheckEffectiveForce(report, load.effectiveForce, effectiveFactor)) return false;
  if (!curvesOnly) {
    if (!CheckWeightForce(report, load.maxWeightForce, effectiveFactor)) return false;
    if (!CheckStandstillForce(report, load, filter, maximumFactor, effectiveFactor)) return false;
  }
  // Both are emptied only once the force limits hold, so after an earlier failure they still
  // contain what the caller passed in.
  points.Clear();
  table.Clear();
  // This fails only for an axis without a motion profile whose power-on-time data cannot be read;
  // it counts as a calculation error, not as a drive that is too weak.
  if (!BuildWorkingPoints(points, load)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  const CLunexString speeds = points.GetSpeedList();
  // With no speed to look up there is no curve to compare with, and the result rests on the force
  // checks above.
  if (speeds.empty()) return true;
  if (!RequestWorkingPoints(table, speeds)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  // The order decides which reason is reported: a drive above both the continuous and the maximum
  // curve gets the continuous one.
  if (!CheckContinuousPoints(report, table, points.continuous, effectiveFactor, kLinearPointCurves))
    return false;
  if (!curvesOnly && !CheckShortTimePoints(report, table, points.shortTime, filter.GetShortTimeForceFactor(),
                                           kLinearPointCurves))
    return false;
  return CheckMaximumPoints(report, table, points.maximum, maximumFactor, kLinearPointCurves);
}

// Being virtual, this is the place where a derived tester can supply curve values from another
// source. The drive is dereferenced unchecked, which TestLoad's null test allows.
bool CServoLinearTechnicalTester::RequestWorkingPoints(CWorkingPointsData& table,
                                                       const CLunexString& speeds) {
  return RequestServoWorkingPoints(*m_drive, table, speeds);
}

bool CServoLinearTechnicalTester::GetUtilization(double& continuousPercent, double& maximumPercent,
                                                 const SpeedPointLists& points,
                                                 const CWorkingPointsData& table) {
  // The points and the table must come from a test that got as far as filling them. No factor is
  // passed, so the percentages relate to the curves themselves and not to the limits reduced by
  // the filter's factors.
  GetServoCurveUtilization(table, points, kLinearPointCurves, continuousPercent, maximumPercent);
  return true;
}

bool CServoLinearTechnicalTester::CheckMaxForce(CSearchReport& report, const CPQCalc& required,
                                                double factor) const {
  if (m_drive == nullptr) return false;
  // A factor above 1 is a reserve that lowers the limit: with "FMax" 1000 N and factor 1.25 the
  // limit is 800 N, so 790 N passes and 810 N fails.
  const CPQCalc limit = CPQCalc(ReadLinearDriveValue(*m_drive, "FMax", "Fmax")) * (CPQCalc(1.0) / factor);
  // The condition asks for the pass, so a peak force that is not a number compares false and ends
  // in the failure below.
  if (required <= limit) return true;
  report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonLinearPeakAboveMaximum);
  return false;
}

bool CServoLinearTechnicalTester::CheckEffectiveForce(CSearchReport& report, const CPQCalc& required,
                                                      double factor) const {
  if (m_drive == nullptr) return false;
  // The reserve works as for the peak force: a rated force of 500 N with factor 1.25 allows an
  // effective force of 400 N.
  const CPQCalc limit = CPQCalc(ReadLinearDriveValue(*m_drive, "FD", "Fd")) * (CPQCalc(1.0) / factor);
  if (required <= limit) return true;
  report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonLinearEffectiveAboveRated);
  return false;
}

bool CServoLinearTechnicalTester::CheckWeightForce(CSearchReport& report, const CPQCalc& required,
                                                   double factor) const {
  if (m_drive == nullptr) return false;
  // This has to come before the test for a positive force, which a not-a-number also fails and
  // which would then let the drive pass.
  if (!CheckComparableForce(report, required, "largest weight force", -1)) return false;
  // An axis without a weight force passes before any rated value is read, so a drive lacking that
  // value is not rejected for it.
  if (!(required > 0.0)) return true;
  // With a rated force of 1000 N the limit is 670 N at factor 1 and 536 N at factor 1.25.
  const CPQCalc limit = CPQCalc(ReadLinearDriveValue(*m_drive, "Fd", "Fdn")) * kWeightForceShareOfRated *
                        (CPQCalc(1.0) / factor);
  if (required <= limit) return true;
  report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, kReasonLinearWeightAboveRated);
  return false;
}

bool CServoLinearTechnicalTester::CheckStandstillForce(CSearchReport& report, const CServoLinearLoad& load,
                                                       const CServoLinearFilter& filter,
                                                       double shortCycleFactor,
                                                       double longCycleFactor) const {
  if (m_drive == nullptr) return false;
  // The motor stands still longer than it takes to accelerate: its standstill limit holds.
  const CPQCalc accelerationTime(
      ConvertLinearValue(CVariant(filter.GetAccelerationTime()).ToDouble(), "17", "16"));
  // The speed is brought to the unit of the phase's average speed. A drive without "v0" gets 0, so
  // a phase moving forward on average is not taken as standstill.
  const CPQCalc standstillSpeed(ConvertLinearValue(ReadLinearDriveValue(*m_drive, "v0"), "21", "20"));
  // The limit, the factor and the reason flag are all chosen by this one comparison and must stay
  // together. A cycle of exactly 600 s is still short; one of 601 s is long.
  const bool shortCycle = load.totalTime <= kLinearShortCycleTime;
  const CPQCalc limit(ReadLinearDriveValue(*m_drive, shortCycle ? "Fkb0" : "Fd0"));
  const double factor = shortCycle ? shortCycleFactor : longCycleFactor;
  const unsigned flag = shortCycle ? kReasonLinearStandstillAboveFkb0 : kReasonLinearStandstillAboveFd0;
  for (size_t i = 0; i < load.phases.size(); ++i) {
    const CServoLinearPhaseLoad& phase = load.phases[i];
    // The time must be strictly longer, so a phase lasting just the acceleration time is skipped,
    // while an average speed equal to "v0" still counts as standstill.
    if (!(phase.phaseTime > accelerationTime) || !(phase.averageSpeed <= standstillSpeed)) continue;
    // For begin and end forces of 200 N and 300 N the mean is 250 N; under a higher-order law the
    // 300 N of the end point is taken.
    CPQCalc force =
        phase.higherOrderLaw ? phase.forceMaxEnd : (phase.forceMaxBegin + phase.forceMaxEnd) / 2.0;
    // Here the factor scales the force and not the limit: 0.8 turns 250 N into 200 N, while 1.25
    // leaves it at 250 N.
    if (factor > 0 && factor < 1) force = force * factor;
    // The comparison below asks for the failure, so a not-a-number would slip through it; it has
    // to be caught first.
    if (!CheckComparableForce(report, force, "standstill force", static_cast<int>(i))) return false;
    if (force > limit) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, flag);
      return false;
    }
  }
  return true;
}

bool CServoLinearTechnicalTester::BuildWorkingPoints(SpeedPointLists& points,
                                                     const CServoLinearLoad& load) const {
  // The phases are used only with a motion profile; otherwise the points come from the controller,
  // and the short-time list stays empty.
  if (load.motionProfile) {
    for (const CServoLinearPhaseLoad& phase : load.phases) {
      AddPoint(points.maximum, phase.speedBegin, phase.forceMaxBegin);
      AddPoint(points.maximum, phase.speedEnd, phase.forceMaxEnd);
      // The force of a higher-order law can peak between its two ends, so the end points alone
      // could miss the largest load.
      if (phase.higherOrderLaw) AddPoint(points.maximum, phase.speedForTMax, phase.forceAtTMax);
    }
    // A drive without "tMmax" takes every phase of positive duration as a short-time load.
    const CPQCalc peakForceTime(
        m_drive != nullptr ? ConvertLinearValue(ReadLinearDriveValue(*m_drive, "tMmax"), "17", "16") : 0.0);
    for (const CServoLinearPhaseLoad& phase : load.phases) {
      // A phase no longer than the motor's peak-force time is judged by the maximum curve alone.
      // With 3 s allowed, a phase of 3 s is skipped here and one of 3.1 s is added.
      if (phase.phaseTime <= peakForceTime) continue;
      if (phase.higherOrderLaw) {
        AddPoint(points.shortTime, phase.speedForTMax, phase.forceMaxEnd);
        AddPoint(points.shortTime, phase.speedEnd, phase.forceEffEnd);
      } else {
        AddPoint(points.shortTime, phase.speedEnd, phase.forceMaxBegin);
        AddPoint(points.shortTime, phase.speedEnd, phase.forceMaxEnd);
      }
    }
  } else {
    SpeedValuePoints loadPoints;
    double standstillForce = 0;
    if (!ReadServoLinearPowerOnTimePoints(loadPoints, standstillForce, m_controller)) return false;
    points.maximum.insert(points.maximum.end(), loadPoints.begin(), loadPoints.end());
    // The load points already hold the standstill with power at speed 0; the standstill without
    // power is delivered separately and is added as a second point there.
    points.maximum.emplace_back(0.0, standstillForce);
  }
  // Both kinds of sizing share this single continuous point, the whole cycle reduced to its
  // average speed and effective force.
  AddPoint(points.continuous, load.averageSpeed, load.effectiveForce);
  return true;
}
