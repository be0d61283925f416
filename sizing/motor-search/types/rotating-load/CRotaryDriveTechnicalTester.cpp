// CRotaryDriveTechnicalTester.cpp - the test of a rotary servo drive on a rotary table.
#include "motor-search/types/rotating-load/CRotaryDriveTechnicalTester.h"

#include <algorithm>
#include <cmath>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/RotativeCalc.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

namespace {

// Gives a plain double, the form std::fabs and the point lists are fed with here.
double RotaryDriveInUnit(const CQNTechvalue& value, const char* unit) { return value.GetValue(unit); }

}  // namespace

// Puts the inertia ratio on the drive as formatted text. A cache of another type or a missing
// drive leaves the drive untouched.
void CRotaryDriveTechnicalTester::StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) {
  const auto* rotative = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(cache);
  if (rotative == nullptr || drive == nullptr) return;
  // The brake lookup is skipped without a filter. A failed lookup is only logged: it does not
  // reject the drive, and the ratio below is stored all the same.
  if (m_filter != nullptr && !m_filter->GetHoldingBrakeOption().GetBrakeValues(
                                 drive->GetBrakeValues(), drive->GetMotor(), CQNTechvalue("37", 0))) {
    QNLogTrace::GetInstance().Printf("Rotary drive tester: no holding brake for the motor %s\n",
                                     drive->GetMotor().c_str());
  }
  drive->SetString("JExt/JM", FormatTechValueText(rotative->JExtJM, GetUnitFormatTable(), false, false));
}

// Runs the checks that need only stored values first and asks for the curves last. Each check ends
// the test at its first failure, so a drive rejected for its torque, inertia ratio or slow phases
// never causes a curve request. The option digit is not used.
bool CRotaryDriveTechnicalTester::Test(char& /*optionDigit*/, SpeedPointLists& points,
                                       CWorkingPointsData& table, ABaseTechnicalSearchDataCache* cache,
                                       CSearchReport& report) {
  const auto* searchData = dynamic_cast<const CRotativeTechnicalSearchData*>(m_searchData);
  const auto* rotative = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CServoRotativeFilter*>(m_filter);
  // One wrong or missing input fails the drive before the report, the points or the table are
  // touched.
  if (searchData == nullptr || rotative == nullptr || filter == nullptr || m_drive == nullptr) return false;
  if (!CheckMaxTorque(&report, *m_drive, RotativeInUnit(rotative->MMax, "37"),
                      filter->GetMaximumTorqueFactor()))
    return false;
  if (!CheckInertiaRatio(report, *filter, RotativeInUnit(rotative->JExtJM, "1"))) return false;
  if (!CheckLongPhases(report, rotative->PhaseData, searchData->PhaseData, searchData->GetTotalTime(),
                       *m_drive, filter->GetMaximumTorqueFactor(), filter->GetEffectiveTorqueFactor()))
    return false;
  bool passed = false;
  // When the preparation returns false the outcome is already decided and stands in passed. Only
  // when it returns true do points and table hold what the three checks below compare.
  if (!PrepareCurves(passed, points, table, *rotative, *searchData, report)) return passed;
  // The && chain stops at the first curve that fails, so the order continuous, short-time, maximum
  // decides which check is the last to run.
  return CheckContinuous(report, table, points.continuous, filter->GetEffectiveTorqueFactor()) &&
         CheckShortTime(report, table, points.shortTime, filter->GetShortTimeTorqueFactor()) &&
         CheckMaximum(report, table, points.maximum, filter->GetMaximumTorqueFactor());
}

// The shorter test: it leaves out the maximum torque, inertia ratio and slow phase checks as well
// as the short-time curve, and compares only the continuous and maximum curves. It rebuilds points
// and table itself, so it does not depend on an earlier Test call.
bool CRotaryDriveTechnicalTester::TestCurvesOnly(char& /*optionDigit*/, SpeedPointLists& points,
                                                 CWorkingPointsData& table,
                                                 ABaseTechnicalSearchDataCache* cache,
                                                 CSearchReport& report) {
  const auto* searchData = dynamic_cast<const CRotativeTechnicalSearchData*>(m_searchData);
  const auto* rotative = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CServoRotativeFilter*>(m_filter);
  if (searchData == nullptr || rotative == nullptr || filter == nullptr || m_drive == nullptr) return false;
  bool passed = false;
  if (!PrepareCurves(passed, points, table, *rotative, *searchData, report)) return passed;
  return CheckContinuous(report, table, points.continuous, filter->GetEffectiveTorqueFactor()) &&
         CheckMaximum(report, table, points.maximum, filter->GetMaximumTorqueFactor());
}

// Builds the load points and fetches the drive's curve values at their speeds. The return value
// says whether the curve checks can go on; passed is the test's result and counts only when false
// is returned.
bool CRotaryDriveTechnicalTester::PrepareCurves(bool& passed, SpeedPointLists& points,
                                                CWorkingPointsData& table,
                                                const CRotativeTechnicalSearchDataCache& cache,
                                                const CRotativeTechnicalSearchData& searchData,
                                                CSearchReport& report) {
  passed = false;
  // Both containers belong to the caller and may hold the previous drive's values. They are
  // emptied before anything can fail, so a failed drive does not leave with old points.
  points.Clear();
  table.Clear();
  if (!BuildWorkingPoints(points, cache, searchData, cache.PhaseData, searchData.PhaseData)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  const CLunexString speeds = points.GetSpeedList();
  // Without speeds there is nothing to compare with a curve, so the drive passes. This is the one
  // path that returns false with passed set to true.
  if (speeds.empty()) {
    passed = true;
    return false;
  }
  // Needs the speed list of the finished points, hence its place after BuildWorkingPoints. The
  // checks later read the table it fills.
  if (!RequestWorkingPoints(table, speeds)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  return true;
}

// Sorts the load into three lists, one per curve: maximum, short-time and continuous. The
// motion-profile flag chooses the source: the quick profile's loads, or the phases with speeds
// from the search data and torques from the cache. The quick profile adds no short-time points.
bool CRotaryDriveTechnicalTester::BuildWorkingPoints(
    SpeedPointLists& points, const CRotativeTechnicalSearchDataCache& cache,
    const CRotativeTechnicalSearchData& searchData,
    const std::vector<CRotativeTechnicalSearchDataCachePhaseData>& cachePhases,
    const std::vector<CRotativeTechnicalSearchDataPhaseData>& searchPhases) const {
  if (!searchData.MotionProfileFlag()) {
    if (!BuildQuickProfilePoints(points, cache)) return false;
  } else {
    // Speeds and torques of a phase lie in two lists under the same index, so only indexes present
    // in both can give a point.
    const size_t count = std::min(cachePhases.size(), searchPhases.size());
    for (size_t i = 0; i < count; ++i) {
      const CRotativeTechnicalSearchDataPhaseData& phase = searchPhases[i];
      const CRotativeTechnicalSearchDataCachePhaseData& result = cachePhases[i];
      // Each phase adds its begin and its end, a higher-order law one point more: three plain
      // phases and one higher-order phase give 4 * 2 + 1 = 9 points.
      points.maximum.emplace_back(RotaryDriveInUnit(phase.BeginSpeed, "64"),
                                  RotaryDriveInUnit(result.MResultMaxBegin, "37"));
      points.maximum.emplace_back(RotaryDriveInUnit(phase.EndSpeed, "64"),
                                  RotaryDriveInUnit(result.MResultMaxEnd, "37"));
      // The law's own torque is the one at the speed of its largest torque.
      if (phase.HigherOrderLaw)
        points.maximum.emplace_back(RotaryDriveInUnit(phase.SpeedForTMax, "64"),
                                    RotaryDriveInUnit(result.MResultLawEff, "37"));
    }
    const CPQCalc maximumTime = GetTMMax();
    for (size_t i = 0; i < count; ++i) {
      const CRotativeTechnicalSearchDataPhaseData& phase = searchPhases[i];
      const CRotativeTechnicalSearchDataCachePhaseData& result = cachePhases[i];
      // Only phases longer than the limit from GetTMMax count for the short-time curve; one
      // lasting exactly that long is left out. Shorter phases are still held against the maximum
      // curve through the loop above.
      if (!(RotativeInUnit(phase.PhaseTime, "16") > maximumTime)) continue;
      // Either branch adds two points. They differ in the first speed, the law's SpeedForTMax in
      // place of the begin speed, and in the torques that go with it.
      if (phase.HigherOrderLaw) {
        points.shortTime.emplace_back(RotaryDriveInUnit(phase.SpeedForTMax, "64"),
                                      RotaryDriveInUnit(result.MResultMaxEnd, "37"));
        points.shortTime.emplace_back(RotaryDriveInUnit(phase.EndSpeed, "64"),
                                      RotaryDriveInUnit(result.MResultEffEnd, "37"));
      } else {
        points.shortTime.emplace_back(RotaryDriveInUnit(phase.BeginSpeed, "64"),
                                      RotaryDriveInUnit(result.MResultMaxBegin, "37"));
        points.shortTime.emplace_back(RotaryDriveInUnit(phase.EndSpeed, "64"),
                                      RotaryDriveInUnit(result.MResultMaxEnd, "37"));
      }
    }
  }
  // The single continuous point, average speed with effective torque, is added for a motion
  // profile and a quick profile alike.
  points.continuous.emplace_back(RotaryDriveInUnit(searchData.NAvg, "64"),
                                 RotaryDriveInUnit(cache.MEff, "37"));
  return true;
}

// Turns the quick profile into six maximum points. It returns false without the right controller
// or profile page, which PrepareCurves reports as a calculation error.
bool CRotaryDriveTechnicalTester::BuildQuickProfilePoints(
    SpeedPointLists& points, const CRotativeTechnicalSearchDataCache& cache) const {
  const auto* controller = dynamic_cast<const CPOTMotorSelectionController*>(m_controller);
  const APOTData* data = controller != nullptr ? controller->GetPOTData() : nullptr;
  // A dynamic_cast of a null pointer gives null, so this one test covers a missing controller,
  // missing data and data of another kind.
  if (dynamic_cast<const APOTServoRotativeData*>(data) == nullptr) return false;
  double speedGearSpeed = 0, workSpeed = 0;
  // The two profile pages keep the same two speeds under different field names, so the page's type
  // must be known before reading. Any other page ends in false rather than in points at speed 0.
  if (dynamic_cast<const CPOTRotativeData*>(data) != nullptr) {
    speedGearSpeed = data->GetDouble("ID_SPEED_GEAR_VELOCITY", "64");
    workSpeed = data->GetDouble("ID_WORK_VELOCITY", "64");
  } else if (dynamic_cast<const CPOTRotaryDriveData*>(data) != nullptr) {
    speedGearSpeed = data->GetDouble("ID_SPEED_GEAR_SPEED", "64");
    workSpeed = data->GetDouble("ID_WORK_SPEED", "64");
  } else {
    return false;
  }
  // Every call below fills onTime as well, but only the loads are used. The variable is
  // overwritten from call to call and carries nothing on.
  double onTime = 0;
  double speedGearLoad = 0, workLoad = 0, waitWithPowerLoad = 0, waitWithoutPowerLoad = 0;
  data->GetSpeedGearLoad(onTime, speedGearLoad);
  data->GetWorkLoad(onTime, workLoad);
  data->GetWaitWithPowerLoad(onTime, waitWithPowerLoad);
  data->GetWaitWithoutPowerLoad(onTime, waitWithoutPowerLoad);
  // Acceleration and brake are both placed at the speed-gear speed. They are taken by magnitude,
  // so a braking torque of -8 is compared as 8.
  points.maximum.emplace_back(speedGearSpeed, std::fabs(RotaryDriveInUnit(cache.MaxMAcc, "37")));
  points.maximum.emplace_back(speedGearSpeed, std::fabs(RotaryDriveInUnit(cache.MaxMDec, "37")));
  points.maximum.emplace_back(speedGearSpeed, speedGearLoad);
  points.maximum.emplace_back(workSpeed, workLoad);
  // Both waiting loads belong to standstill, so they are entered at speed 0.
  points.maximum.emplace_back(0.0, waitWithPowerLoad);
  points.maximum.emplace_back(0.0, waitWithoutPowerLoad);
  return true;
}

// Looks at phases that last longer than the GetTMMax limit while turning no faster on average than
// the drive's "n0", and compares their torque with a standstill limit of the drive. The first
// phase above the limit sets the reason and ends the check. An empty phase list passes.
bool CRotaryDriveTechnicalTester::CheckLongPhases(
    CSearchReport& report, const std::vector<CRotativeTechnicalSearchDataCachePhaseData>& cachePhases,
    const std::vector<CRotativeTechnicalSearchDataPhaseData>& searchPhases, const CQNTechvalue& totalTime,
    const CDrive& drive, double factorMax, double factorEff) const {
  const CPQCalc maximumTime = GetTMMax();
  const CPQCalc lowSpeed = ReadDriveValue(drive, "n0");
  // The cycle's total time selects limit, factor and reason together, once for all phases. A cycle
  // of exactly kShortCycleTime still counts as short and is measured against "Mkb0"; a longer one
  // against "Md0".
  const bool shortCycle = RotativeInUnit(totalTime, "16") <= kShortCycleTime;
  const CPQCalc limit = ReadDriveValue(drive, shortCycle ? "Mkb0" : "Md0");
  const double factor = shortCycle ? factorMax : factorEff;
  const unsigned flag = shortCycle ? kReasonSlowPhaseAboveMkb0 : kReasonSlowPhaseAboveMd0;
  const size_t count = std::min(cachePhases.size(), searchPhases.size());
  for (size_t i = 0; i < count; ++i) {
    const CRotativeTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CRotativeTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    // Both conditions must hold for a phase to be examined. The bounds differ: the time must
    // exceed its limit, while an average speed equal to "n0" is still included.
    if (!(RotativeInUnit(phase.PhaseTime, "16") > maximumTime) ||
        !(RotativeInUnit(phase.AverageSpeed, "64") <= lowSpeed))
      continue;
    const CPQCalc end = RotativeInUnit(result.MResultMaxEnd, "37");
    // A plain law is judged by the mean of its begin and end torque, so 10 and 6 give 8. A
    // higher-order law is judged by its end value alone.
    CPQCalc torque = phase.HigherOrderLaw ? end : (RotativeInUnit(result.MResultMaxBegin, "37") + end) / 2.0;
    if (factor > 0 && factor < 1) torque = torque * factor;
    if (torque > limit) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, flag);
      return false;
    }
  }
  return true;
}
