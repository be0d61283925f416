// CRotaryKnifeTechnicalTester.cpp - the test of a rotary servo drive on a rotary knife.
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalTester.h"

#include <algorithm>
#include <cmath>

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

// The technical value in the unit as a checked number; not a number is invalid.
CPQCalc KnifeCheckedValue(const CQNTechvalue& value, const char* unit) {
  CPQCalc result(value.GetValue(unit));
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

// The plain number for the diagram-style point lists. Unlike KnifeCheckedValue it carries no
// validity mark, so a value that is not a number reaches the point as it is.
double KnifeInUnit(const CQNTechvalue& value, const char* unit) { return value.GetValue(unit); }

void FailKnifeAsInvalid(CSearchReport& report, unsigned flag, const char* what, int phaseIndex) {
  // The phase index counts from 0; -1 stands for the whole cycle, where no single phase is
  // concerned.
  QNLogTrace::GetInstance().Printf(
      "Rotary knife slow-phase check: %s of phase %d is invalid or not a number, the drive fails\n", what,
      phaseIndex);
  report.SetReasonForCurrentDrive(CFailureReasons::kInvalidInputData, flag);
}

}  // namespace

void CRotaryKnifeTechnicalTester::StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) {
  auto* knife = dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(cache);
  if (knife == nullptr || drive == nullptr) return;
  // A failed brake lookup is only logged. The inertia ratio below is still stored, so the drive
  // keeps its result even without brake values.
  if (m_filter != nullptr && !m_filter->GetHoldingBrakeOption().GetBrakeValues(
                                 drive->GetBrakeValues(), drive->GetMotor(), CQNTechvalue("37", 0))) {
    QNLogTrace::GetInstance().Printf("Rotary knife tester: no holding brake for the motor %s\n",
                                     drive->GetMotor().c_str());
  }
  // Only the maximal format's ratio is written, although Test judges the ratios of both formats.
  drive->SetString(
      "JExt/JM", FormatTechValueText(knife->GetMaxInertiaFactor(false), GetUnitFormatTable(), false, false));
}

bool CRotaryKnifeTechnicalTester::Test(char&, SpeedPointLists& points, CWorkingPointsData& table,
                                       ABaseTechnicalSearchDataCache* cache, CSearchReport& report) {
  // The three casts make sure that the data, the motor's cache and the filter belong together
  // before anything is judged. A null or foreign object ends the test without setting a reason.
  const auto* searchData = dynamic_cast<const CRotaryKnifeTechnicalSearchData*>(m_searchData);
  const auto* knife = dynamic_cast<const CRotaryKnifeTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CServoRotativeFilter*>(m_filter);
  if (searchData == nullptr || knife == nullptr || filter == nullptr || m_drive == nullptr) return false;
  // Each limit is judged for both formats before the next limit is looked at. A maximal format
  // with too much torque is therefore reported ahead of a minimal format with a bad inertia ratio.
  // Keep this order, as it decides which reason the drive gets.
  for (const bool minimal : {true, false}) {
    if (!CheckMaxTorque(&report, *m_drive, KnifeCheckedValue(knife->GetMMax(minimal), "37"),
                        filter->GetMaximumTorqueFactor()))
      return false;
  }
  for (const bool minimal : {true, false}) {
    if (!CheckInertiaRatio(report, *filter, KnifeCheckedValue(knife->GetMaxInertiaFactor(minimal), "1")))
      return false;
  }
  for (const bool minimal : {true, false}) {
    if (!CheckStandstillTorque(report, knife->GetPhases(minimal), searchData->GetPhases(minimal),
                               searchData->GetTAll(minimal), *m_drive, filter->GetMaximumTorqueFactor(),
                               filter->GetEffectiveTorqueFactor()))
      return false;
  }
  // The lists are emptied once, ahead of both formats. Clearing them between the two calls below
  // would lose the minimal format's points.
  points.Clear();
  // The maximal format is collected and tested only when the minimal one has passed, so after an
  // early failure the lists hold minimal points alone.
  return TestWorkingPoints(points, table, *filter, *knife, *searchData, true, report) &&
         TestWorkingPoints(points, table, *filter, *knife, *searchData, false, report);
}

bool CRotaryKnifeTechnicalTester::CheckStandstillTorque(
    CSearchReport& report, const std::vector<CRotaryKnifeTechnicalSearchDataCachePhaseData>& cachePhases,
    const std::vector<CRotaryKnifeTechnicalSearchDataPhaseData>& searchPhases, const CQNTechvalue& totalTime,
    const CDrive& drive, double mkb0Factor, double md0Factor) const {
  // The cycle time selects the limit for all phases, so it is checked before the loop. A bad one
  // fails the drive even when there are no phases.
  const CPQCalc cycleTime = KnifeCheckedValue(totalTime, "16");
  if (!IsUsableNumber(cycleTime)) {
    FailKnifeAsInvalid(report, kReasonInvalidPhaseTime, "the cycle time", -1);
    return false;
  }
  const CPQCalc lowSpeed = ReadDriveValue(drive, "n0");
  const CPQCalc maximumTime = GetTMMax();
  // The choice is made once per cycle, not per phase. A cycle of exactly 600 s still counts as
  // short and is held against Mkb0; one of 601 s is held against Md0. Limit name, factor and
  // reason flag have to switch together.
  const bool shortCycle = cycleTime <= kShortCycleTime;
  const char* limitName = shortCycle ? "Mkb0" : "Md0";
  const double factor = shortCycle ? mkb0Factor : md0Factor;
  const unsigned flag = shortCycle ? kReasonSlowPhaseAboveMkb0 : kReasonSlowPhaseAboveMd0;
  // Both lists are read with one index, so the shorter one sets the end.
  const size_t count = std::min(cachePhases.size(), searchPhases.size());
  for (size_t i = 0; i < count; ++i) {
    const CRotaryKnifeTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CRotaryKnifeTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    const int index = static_cast<int>(i);
    const CPQCalc phaseTime = KnifeCheckedValue(phase.PhaseTime, "16");
    if (!IsUsableNumber(phaseTime)) {
      FailKnifeAsInvalid(report, kReasonInvalidPhaseTime, "the phase time", index);
      return false;
    }
    // tMmax is checked inside the loop, so it can only fail a drive that has at least one phase to
    // judge.
    if (!IsUsableNumber(maximumTime)) {
      FailKnifeAsInvalid(report, kReasonInvalidTime, "tMmax", index);
      return false;
    }
    // Only long and slow phases are judged. With a tMmax of 3 s and an n0 of 5, a phase of 4 s at
    // an average speed of 2 counts, while one of exactly 3 s or one at speed 6 is passed over.
    if (!(phaseTime > maximumTime) || !(KnifeCheckedValue(phase.AverageSpeed, "64") <= lowSpeed)) continue;
    const CPQCalc begin = KnifeCheckedValue(result.MResultMaxBegin, "37");
    const CPQCalc end = KnifeCheckedValue(result.MResultMaxEnd, "37");
    // A higher-order phase takes its end torque alone, so its begin torque is not needed and may
    // be unusable.
    if (!phase.HigherOrderLaw && !IsUsableNumber(begin)) {
      FailKnifeAsInvalid(report, kReasonInvalidBeginTorque, "MResultMaxBegin", index);
      return false;
    }
    // For example, begin 10 and end 14 give a mean of 12, and a factor of 0.5 lowers that to 6. A
    // higher-order phase with the same values starts from 14 and ends at 7. A factor of 0, of 1 or
    // above leaves the torque as it is.
    CPQCalc torque = phase.HigherOrderLaw ? end : (begin + end) / 2.0;
    if (factor > 0 && factor < 1) torque = torque * factor;
    // The limit is read only once a phase counts, so a drive without a usable limit value still
    // passes when it has no long, slow phase.
    const CPQCalc limit = ReadDriveValue(drive, limitName);
    // When both are unusable the log names the limit. The reason flag is the same in either case.
    if (!IsUsableNumber(torque) || !IsUsableNumber(limit)) {
      FailKnifeAsInvalid(report, kReasonInvalidTorque, IsUsableNumber(limit) ? "MResultMaxEnd" : limitName,
                         index);
      return false;
    }
    // A torque equal to the limit passes. The first phase above it ends the check, so later phases
    // are not looked at.
    if (torque > limit) {
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, flag);
      return false;
    }
  }
  return true;
}

bool CRotaryKnifeTechnicalTester::BuildWorkingPoints(SpeedPointLists& points,
                                                     const CRotaryKnifeTechnicalSearchDataCache& cache,
                                                     const CRotaryKnifeTechnicalSearchData& searchData,
                                                     bool minimal) const {
  // This is asked before the first append, so a refusal leaves the lists with just the points they
  // already had.
  if (!searchData.MotionProfileFlag()) return false;
  const auto& searchPhases = searchData.GetPhases(minimal);
  const auto& cachePhases = cache.GetPhases(minimal);
  const size_t count = std::min(cachePhases.size(), searchPhases.size());
  for (size_t i = 0; i < count; ++i) {
    const CRotaryKnifeTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CRotaryKnifeTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    // Speeds come from the motor-independent load record and torques from the motor's cache record
    // of the same index. Each torque has to stay with the speed at which it acts.
    points.maximum.emplace_back(KnifeInUnit(phase.BeginSpeed, "64"),
                                KnifeInUnit(result.MResultMaxBegin, "37"));
    points.maximum.emplace_back(KnifeInUnit(phase.EndSpeed, "64"), KnifeInUnit(result.MResultMaxEnd, "37"));
    if (phase.HigherOrderLaw)
      points.maximum.emplace_back(KnifeInUnit(phase.SpeedForTMax, "64"),
                                  KnifeInUnit(result.MResultMaxEnd, "37"));
  }
  const CPQCalc maximumTime = GetTMMax();
  for (size_t i = 0; i < count; ++i) {
    const CRotaryKnifeTechnicalSearchDataPhaseData& phase = searchPhases[i];
    const CRotaryKnifeTechnicalSearchDataCachePhaseData& result = cachePhases[i];
    // A phase whose time cannot be compared is judged as a long one.
    if (KnifeCheckedValue(phase.PhaseTime, "16") <= maximumTime) continue;
    // A higher-order phase has its largest torque at SpeedForTMax, so the maximal end torque is
    // placed there and the effective one at the end speed. Other phases use their maximal torques
    // at begin and end.
    if (phase.HigherOrderLaw) {
      points.shortTime.emplace_back(KnifeInUnit(phase.SpeedForTMax, "64"),
                                    KnifeInUnit(result.MResultMaxEnd, "37"));
      points.shortTime.emplace_back(KnifeInUnit(phase.EndSpeed, "64"),
                                    KnifeInUnit(result.MResultEffEnd, "37"));
    } else {
      points.shortTime.emplace_back(KnifeInUnit(phase.BeginSpeed, "64"),
                                    KnifeInUnit(result.MResultMaxBegin, "37"));
      points.shortTime.emplace_back(KnifeInUnit(phase.EndSpeed, "64"),
                                    KnifeInUnit(result.MResultMaxEnd, "37"));
    }
  }
  // One point stands for the whole cycle. After both formats have been collected the continuous
  // list therefore holds two points, the minimal format's first.
  points.continuous.emplace_back(KnifeInUnit(searchData.GetNAvg(minimal), "64"),
                                 KnifeInUnit(cache.GetMEff(minimal), "37"));
  return true;
}

bool CRotaryKnifeTechnicalTester::TestWorkingPoints(SpeedPointLists& points, CWorkingPointsData& table,
                                                    const ATorqueFilter& filter,
                                                    const CRotaryKnifeTechnicalSearchDataCache& cache,
                                                    const CRotaryKnifeTechnicalSearchData& searchData,
                                                    bool minimal, CSearchReport& report) {
  if (!BuildWorkingPoints(points, cache, searchData, minimal)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  const CLunexString speeds = points.GetSpeedList();
  if (speeds.empty()) return true;
  // The request answers every speed collected so far; rows of an earlier request would be twins.
  table.Clear();
  if (!RequestWorkingPoints(table, speeds)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
    return false;
  }
  // The three lists still hold the minimal format's points when the maximal format is tested, so
  // those are judged again, against the rows of the new request. The checks stop at the first
  // failure, continuous before short-time before maximum.
  return CheckContinuous(report, table, points.continuous, filter.GetEffectiveTorqueFactor()) &&
         CheckShortTime(report, table, points.shortTime, filter.GetShortTimeTorqueFactor()) &&
         CheckMaximum(report, table, points.maximum, filter.GetMaximumTorqueFactor());
}
