// CServoRotativeTechnicalTester.cpp - the test of a rotary servo drive on a linear load.
#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"

#include <cmath>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveId.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

namespace {

// The technical value in the unit as a checked number; not a number is invalid.
CPQCalc ToCheckedValue(const CQNTechvalue& value, const char* unit) {
  // Decides whether a rotary servo drive can move a linear load, and collects the speed and torque
  // points that show it. Test first runs the checks that need no curve data, then has
  // PrepareCurveChecks build the points and request the drive's values at their speeds, and
  // finally compares each point list with its curve. The first failing check ends the test. Points
  // and table are filled as a pair and must be read together. Values to be compared are read as
  // checked numbers, in which not-a-number becomes invalid, so that a comparison cannot quietly
  // work with it.
  CPQCalc result(value.GetValue(unit));
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

// Gives the bare number for building points; unlike ToCheckedValue it carries no validity mark.
double InUnit(const CQNTechvalue& value, const char* unit) { return value.GetValue(unit); }

// Logs and records the reason only; the caller still has to return false itself. The phase index
// counts from 0.
void FailAsInvalid(CSearchReport& report, unsigned flag, const char* what, int phaseIndex) {
  QNLogTrace::GetInstance().Printf(
      "Servo rotative slow-phase check: %s of phase %d is invalid or not a number, the drive fails\n", what,
      phaseIndex);
  report.SetReasonForCurrentDrive(CFailureReasons::kInvalidInputData, flag);
}

}  // namespace

CLunexString CServoRotativeTechnicalTester::GetDriveId(const CDrive* drive) const {
  return GetServoRotativeDriveId(drive);
}

void CServoRotativeTechnicalTester::StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) {
  const auto* linearLoad = dynamic_cast<const CLinearLoadTechnicalSearchDataCache*>(cache);
  if (linearLoad == nullptr || drive == nullptr) return;
  // The brake option writes its choice into the drive's own brake values, picked for the motor and
  // the largest weight torque. Finding no brake is only logged, and the inertia ratio below is
  // stored all the same.
  if (m_filter != nullptr && !m_filter->GetHoldingBrakeOption().GetBrakeValues(
                                 drive->GetBrakeValues(), drive->GetMotor(), linearLoad->maxMW)) {
    QNLogTrace::GetInstance().Printf("Servo rotative tester: no holding brake for the motor %s\n",
                                     drive->GetMotor().c_str());
  }
  drive->SetString("JExt/JM",
                   FormatTechValueText(linearLoad->maxInertiaFactor, GetUnitFormatTable(), false, false));
}

bool CServoRotativeTechnicalTester::Test(char& optionDigit, SpeedPointLists& points,
                                         CWorkingPointsData& table, ABaseTechnicalSearchDataCache* cache,
                                         CSearchReport& report) {
  const auto* searchData = dynamic_cast<const CLinearLoadTechnicalSearchData*>(m_searchData);
  const auto* linearLoad = dynamic_cast<const CLinearLoadTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CServoRotativeFilter*>(m_filter);
  // A cache, filter or search data of another class ends the test with false and without a reason
  // in the report.
  if (searchData == nullptr || linearLoad == nullptr || filter == nullptr || m_drive == nullptr) return false;
  if (!CheckMaxTorque(&report, *m_drive, ToCheckedValue(linearLoad->mMax, "37"),
                      filter->GetMaximumTorqueFactor()))
    return false;
  if (!CheckInertiaRatio(report, *filter, ToCheckedValue(linearLoad->maxInertiaFactor, "1"))) return false;
  if (!CheckWeightTorque(report, *m_drive, ToCheckedValue(linearLoad->maxMW, "37"),
                         filter->GetEffectiveTorqueFactor()))
    return false;
  // Slow phases are judged here from the phase torques and the drive's standstill values, before
  // any curve values are requested.
  if (!CheckLowSpeedPhases(report, linearLoad->GetPhases(), searchData->GetPhases(),
                           searchData->GetTotalTime(), *m_drive, filter->GetMaximumTorqueFactor(),
                           filter->GetEffectiveTorqueFactor()))
    return false;
  bool passed = false;
  // False does not mean failure here, it means that the answer is already settled in passed, so
  // passed must be returned and not a fixed false.
  if (!PrepareCurveChecks(passed, optionDigit, points, table, *filter, *linearLoad, *searchData, report))
    return passed;
  // The operators stop at the first curve that fails, so the later curves are not judged and add
  // nothing to the report.
  return CheckContinuous(report, table, points.continuous, filter->GetEffectiveTorqueFactor()) &&
         CheckShortTime(report, table, points.shortTime, filter->GetShortTimeTorqueFactor()) &&
         CheckMaximum(report, table, points.maximum, filter->GetMaximumTorqueFactor());
}

// A shorter test for callers that want the curves judged: it leaves out the peak torque, weight
// torque and slow-phase checks. The short-time points are still built by PrepareCurveChecks but
// not compared.
bool CServoRotativeTechnicalTester::TestCurvesOnly(char& optionDigit, SpeedPointLists& points,
                                                   CWorkingPointsData& table,
                                                   ABaseTechnicalSearchDataCache* cache,
                                                   CSearchReport& report) {
  const auto* searchData = dynamic_cast<const CLinearLoadTechnicalSearchData*>(m_searchData);
  const auto* linearLoad = dynamic_cast<const CLinearLoadTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CServoRotativeFilter*>(m_filter);
  if (searchData == nullptr || linearLoad == nullptr || filter == nullptr || m_drive == nullptr) return false;
  if (!CheckInertiaRatio(report, *filter, ToCheckedValue(linearLoad->maxInertiaFactor, "1"))) return false;
  bool passed = false;
  if (!PrepareCurveChecks(passed, optionDigit, points, table, *filter, *linearLoad, *searchData, report))
    return passed;
  return CheckContinuous(report, table, points.continuous, filter->GetEffectiveTorqueFactor()) &&
         CheckMaximum(report, table, points.maximum, filter->GetMaximumTorqueFactor());
}

// Returns true when points and table are ready to be compared. On false the test is over and
// passed holds its result, which is true only for an empty speed list.
bool CServoRotativeTechnicalTester::PrepareCurveChecks(bool& passed, char& optionDigit,
                                                       SpeedPointLists& points, CWorkingPointsData& table,
                                                       const CServoRotativeFilter& filter,
                                                       const CLinearLoadTechnicalSearchDataCache& cache,
                                                       const CLinearLoadTechnicalSearchData& searchData,
                                                       CSearchReport& report) {
  passed = false;
  // Checked before the lists are cleared, so a drive rejected for its holding brake leaves points
  // and table as they were.
  if (!filter.GetHoldingBrakeOption().IsSatisfied(optionDigit, cache.maxMW, m_drive->GetMotor(),
                                                  m_drive->GetRegulator())) {
    report.SetReasonForCurrentDrive(CFailureReasons::kFilterCauses, kReasonHoldingBrakeMissing);
    return false;
  }
  // BuildWorkingPoints only appends, so points left from an earlier drive would otherwise be
  // tested again with this one.
  points.Clear();
  table.Clear();
  if (!BuildWorkingPoints(points, cache, searchData, cache.GetPhases(), searchData.GetPhases())) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  const CLunexString speeds = points.GetSpeedList();
  // Without speeds there is nothing to request or compare, and the drive passes.
  if (speeds.empty()) {
    passed = true;
    return false;
  }
  if (!RequestWorkingPoints(table, speeds)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  return true;
}

bool CServoRotativeTechnicalTester::RequestWorkingPoints(CWorkingPointsData& table,
                                                         const CLunexString& speeds) {
  return RequestServoWorkingPoints(*m_drive, table, speeds);
}

// Needs the points and table of the same test run. The percentages come back through the two
// references, and the answer is always true.
bool CServoRotativeTechnicalTester::GetUtilization(double& continuousPercent, double& maximumPercent,
                                                   const SpeedPointLists& points,
                                                   const CWorkingPointsData& table) {
  GetServoCurveUtilization(table, points, kRotaryPointCurves, continuousPercent, maximumPercent);
  return true;
}

// Converts the drive's "tMmax" from unit "17" to "16", the unit in which the phase times are
// compared with it.
CPQCalc CServoRotativeTechnicalTester::GetTMMax() const {
  if (m_drive == nullptr) return CPQCalc(CLunexString());
  const CPQCalc milliseconds = ReadDriveValue(*m_drive, "tMmax");
  // An unusable value is handed back unconverted, so callers can still recognise it as unusable.
  if (!IsUsableNumber(milliseconds)) return milliseconds;
  const CQNTechvalue time("17", milliseconds.m_value);
  return CPQCalc(time.GetValue("16"));
}

// Looks for phases in which the motor turns slowly for longer than tMmax and compares their torque
// with a standstill limit of the drive. One phase above the limit fails the drive; without phases
// the check passes.
bool CServoRotativeTechnicalTester::CheckLowSpeedPhases(
    CSearchReport& report, const std::vector<CLinearLoadTechnicalSearchDataCachePhaseData>& cachePhases,
    const std::vector<CLinearLoadTechnicalSearchDataPhaseData>& searchPhases, const CQNTechvalue& totalTime,
    const CDrive& drive, double mkb0Factor, double md0Factor) const {
  const CPQCalc lowSpeed = ReadDriveValue(drive, "n0");
  const CPQCalc maximumTime = GetTMMax();
  // The length of the whole cycle, not of the phase, picks the limit: up to kShortCycleTime it is
  // Mkb0 with the first factor, beyond that Md0 with the second. Name, factor and failure flag
  // must change together, or the report would name the wrong limit.
  const bool shortCycle = ToCheckedValue(totalTime, "16") <= kShortCycleTime;
  const char* limitName = shortCycle ? "Mkb0" : "Md0";
  const double factor = shortCycle ? mkb0Factor : md0Factor;
  const unsigned flag = shortCycle ? kReasonSlowPhaseAboveMkb0 : kReasonSlowPhaseAboveMd0;
  const size_t count = std::min(cachePhases.size(), searchPhases.size());
  for (size_t i = 0; i < count; ++i) {
    const CLinearLoadTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CLinearLoadTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    const int index = static_cast<int>(i);
    const CPQCalc phaseTime = ToCheckedValue(phase.phaseTime, "16");
    // Both times are checked for each phase reached, even a fast one, so an unusable tMmax already
    // fails the drive at phase 0.
    if (!IsUsableNumber(phaseTime) || !IsUsableNumber(maximumTime)) {
      FailAsInvalid(report, kReasonInvalidTime, IsUsableNumber(phaseTime) ? "tMmax" : "the phase time",
                    index);
      return false;
    }
    // With tMmax 0.2 and n0 100, a phase of 0.5 at average speed 50 is checked; at average speed
    // 150, or lasting only 0.1, it is skipped.
    if (!(phaseTime > maximumTime) || !(ToCheckedValue(phase.averageSpeed, "64") <= lowSpeed)) continue;
    const CPQCalc begin = ToCheckedValue(result.mResultMaxBegin, "37");
    const CPQCalc end = ToCheckedValue(result.mResultMaxEnd, "37");
    // Only the mean below uses the begin torque, so a higher-order phase is not rejected for an
    // unusable one.
    if (!phase.higherOrderLaw && !IsUsableNumber(begin)) {
      FailAsInvalid(report, kReasonInvalidBeginTorque, "MResultMaxBegin", index);
      return false;
    }
    // Begin 4 and end 8 give a mean of 6; a higher-order phase takes its end torque alone.
    CPQCalc torque = phase.higherOrderLaw ? end : (begin + end) / 2.0;
    // Only a factor strictly between 0 and 1 acts: 0.8 turns 6 into 4.8, while 0, 1 or 1.5 leave
    // the torque as it is.
    if (factor > 0 && factor < 1) torque = torque * factor;
    const CPQCalc limit = ReadDriveValue(drive, limitName);
    // The begin torque has already been checked where it is used, so an unusable torque with a
    // usable limit is put down to MResultMaxEnd.
    if (!IsUsableNumber(torque) || !IsUsableNumber(limit)) {
      FailAsInvalid(report, kReasonInvalidTorque, IsUsableNumber(limit) ? "MResultMaxEnd" : limitName, index);
      return false;
    }
    // A torque equal to the limit still passes.
    if (torque > limit) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, flag);
      return false;
    }
  }
  return true;
}

// Appends the points of all three curves. A search from a motion profile takes them from its
// phases, any other from the power-on-time data. False means that no such data was found, which
// the caller reports as a calculation error.
bool CServoRotativeTechnicalTester::BuildWorkingPoints(
    SpeedPointLists& points, const CLinearLoadTechnicalSearchDataCache& cache,
    const CLinearLoadTechnicalSearchData& searchData,
    const std::vector<CLinearLoadTechnicalSearchDataCachePhaseData>& cachePhases,
    const std::vector<CLinearLoadTechnicalSearchDataPhaseData>& searchPhases) const {
  if (!searchData.MotionProfileFlag()) return BuildPowerOnTimePoints(points, cache, searchData);
  const size_t count = std::min(cachePhases.size(), searchPhases.size());
  for (size_t i = 0; i < count; ++i) {
    const CLinearLoadTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CLinearLoadTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    points.maximum.emplace_back(InUnit(phase.beginSpeed, "64"), InUnit(result.mResultMaxBegin, "37"));
    points.maximum.emplace_back(InUnit(phase.endSpeed, "64"), InUnit(result.mResultMaxEnd, "37"));
    // A higher-order phase can peak between its ends, so it adds a third point at the speed of
    // greatest torque. Three phases, one of them higher-order, give 2 + 2 + 3 = 7 maximum points.
    if (phase.higherOrderLaw)
      points.maximum.emplace_back(InUnit(phase.speedForTMax, "64"), InUnit(result.mResultMaxAccEnd, "37"));
  }
  const CPQCalc maximumTime = GetTMMax();
  // Only phases longer than tMmax get short-time points; with tMmax 0.2 a phase of exactly 0.2 is
  // left to the maximum curve alone.
  for (size_t i = 0; i < count; ++i) {
    const CLinearLoadTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CLinearLoadTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    // A phase whose time cannot be compared is judged as a long one.
    if (ToCheckedValue(phase.phaseTime, "16") <= maximumTime) continue;
    if (phase.higherOrderLaw) {
      points.shortTime.emplace_back(InUnit(phase.speedForTMax, "64"), InUnit(result.mResultMaxEnd, "37"));
      points.shortTime.emplace_back(InUnit(phase.endSpeed, "64"), InUnit(result.mResultEffEnd, "37"));
    } else {
      points.shortTime.emplace_back(InUnit(phase.beginSpeed, "64"), InUnit(result.mResultMaxBegin, "37"));
      points.shortTime.emplace_back(InUnit(phase.endSpeed, "64"), InUnit(result.mResultMaxEnd, "37"));
    }
  }
  // The continuous curve is tested with one point for the whole cycle, the effective torque at the
  // average speed.
  points.continuous.emplace_back(InUnit(searchData.GetNAvg(), "64"), InUnit(cache.mEff, "37"));
  return true;
}

// Builds the points when there is no motion profile and the load is given as operating states. It
// adds six maximum points and one continuous point; the short-time list stays empty.
bool CServoRotativeTechnicalTester::BuildPowerOnTimePoints(
    SpeedPointLists& points, const CLinearLoadTechnicalSearchDataCache& cache,
    const CLinearLoadTechnicalSearchData& searchData) const {
  const auto* controller = dynamic_cast<const CPOTMotorSelectionController*>(m_controller);
  const APOTData* data = controller != nullptr ? controller->GetPOTData() : nullptr;
  if (dynamic_cast<const APOTServoRotativeData*>(data) == nullptr) return false;
  double speedGearSpeed = 0;
  double workSpeed = 0;
  // The two kinds of data keep the same two speeds under different keys, so the class must be
  // known before reading. A further kind would need its own branch here, since the last one
  // returns false.
  if (dynamic_cast<const CPOTRotativeData*>(data) != nullptr) {
    speedGearSpeed = data->GetDouble("ID_SPEED_GEAR_VELOCITY", "64");
    workSpeed = data->GetDouble("ID_WORK_VELOCITY", "64");
  } else if (dynamic_cast<const CPOTRotaryDriveData*>(data) != nullptr) {
    speedGearSpeed = data->GetDouble("ID_SPEED_GEAR_SPEED", "64");
    workSpeed = data->GetDouble("ID_WORK_SPEED", "64");
  } else {
    return false;
  }
  double onTime = 0;
  double speedGearLoad = 0, workLoad = 0, waitWithPowerLoad = 0, waitWithoutPowerLoad = 0;
  // Each of the four calls writes onTime anew and nothing here reads it; only the loads go into
  // the points.
  data->GetSpeedGearLoad(onTime, speedGearLoad);
  data->GetWorkLoad(onTime, workLoad);
  data->GetWaitWithPowerLoad(onTime, waitWithPowerLoad);
  data->GetWaitWithoutPowerLoad(onTime, waitWithoutPowerLoad);
  // Acceleration and deceleration torques are entered by magnitude, so a negative braking torque
  // is compared with the curve like a driving one. Both are placed at the speed-gear speed.
  points.maximum.emplace_back(speedGearSpeed, std::fabs(InUnit(cache.maxMAcc, "37")));
  points.maximum.emplace_back(speedGearSpeed, std::fabs(InUnit(cache.maxMDec, "37")));
  points.maximum.emplace_back(speedGearSpeed, speedGearLoad);
  points.maximum.emplace_back(workSpeed, workLoad);
  // Waiting happens at standstill, so both waiting loads are tested at speed 0.
  points.maximum.emplace_back(0.0, waitWithPowerLoad);
  points.maximum.emplace_back(0.0, waitWithoutPowerLoad);
  points.continuous.emplace_back(InUnit(searchData.GetNAvg(), "64"), InUnit(cache.mEff, "37"));
  return true;
}
