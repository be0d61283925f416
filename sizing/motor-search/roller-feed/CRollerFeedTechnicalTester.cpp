// CRollerFeedTechnicalTester.cpp - the rotary servo test of every load case of the roll feed.
#include "motor-search/roller-feed/CRollerFeedTechnicalTester.h"

#include <algorithm>
#include <cmath>

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

// Judges a rotary servo drive against each load case of a roll feed and stores the resulting
// values on the drive. Test runs the checks that need only cached values first, then has
// BuildWorkingPoints turn the case's phases into speed and torque points, requests the table for
// those speeds and compares the points with it. The point lists and the table are shared by all
// cases and belong to the caller, so they are emptied before each case is built. Torques are read
// in unit "37" and speeds in unit "64" throughout, which keeps points and limits comparable.
CPQCalc Checked(const CQNTechvalue& value, const char* unit) {
  CPQCalc result(value.GetValue(unit));
  // NaN is turned into an explicit invalid mark, because an ordinary comparison with NaN is simply
  // false and would not show that the value is missing.
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

double InUnit(const CQNTechvalue& value, const char* unit) { return value.GetValue(unit); }

}  // namespace

void CRollerFeedTechnicalTester::StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) {
  const auto* feed = dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(cache);
  if (feed == nullptr || drive == nullptr) return;
  // Without a filter the lookup is skipped. A failed lookup is only logged, and the inertia ratio
  // below is stored all the same.
  if (m_filter != nullptr && !m_filter->GetHoldingBrakeOption().GetBrakeValues(
                                 drive->GetBrakeValues(), drive->GetMotor(), feed->GetMaxWeightTorque())) {
    QNLogTrace::GetInstance().Printf("Roller feed tester: no holding brake for the motor %s\n",
                                     drive->GetMotor().c_str());
  }
  drive->SetString("JExt/JM",
                   FormatTechValueText(feed->GetMaxInertiaFactor(), GetUnitFormatTable(), false, false));
}

bool CRollerFeedTechnicalTester::Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                      ABaseTechnicalSearchDataCache* cache, CSearchReport& report) {
  const auto* searchData = dynamic_cast<const CRollerFeedTechnicalSearchData*>(m_searchData);
  const auto* feed = dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CServoRotativeFilter*>(m_filter);
  if (searchData == nullptr || feed == nullptr || filter == nullptr || m_drive == nullptr) return false;
  // Emptied here as well as in the loop, so that with no load cases, or a failure in the first
  // case's early checks, the caller does not get points from an earlier drive.
  points.Clear();
  table.Clear();
  for (int k = 0; k < searchData->GetProfileCount(); ++k) {
    const RollerFeedProfileCacheData& record = feed->GetProfile(k);
    if (!CheckMaxTorque(&report, *m_drive, Checked(record.maxTorque, "37"), filter->GetMaximumTorqueFactor()))
      return false;
    if (!CheckInertiaRatio(report, *filter, Checked(record.maxInertiaFactor, "1"))) return false;
    // The weight is judged with the effective torque factor, the same one as the continuous point
    // further down, not with the maximum factor of the first check.
    if (!CheckWeightTorque(report, *m_drive, Checked(record.maxWeightTorque, "37"),
                           filter->GetEffectiveTorqueFactor()))
      return false;
    if (!CheckLongPhases(report, record, searchData->GetPhaseDataList(k), searchData->GetTotalTime(k),
                         *m_drive, filter->GetMaximumTorqueFactor(), filter->GetEffectiveTorqueFactor()))
      return false;
    // IsSatisfied does not receive the report, so the reason has to be set here, unlike for the
    // checks above.
    if (!filter->GetHoldingBrakeOption().IsSatisfied(optionDigit, record.maxWeightTorque, m_drive->GetMotor(),
                                                     m_drive->GetRegulator())) {
      report.SetReasonForCurrentDrive(CFailureReasons::kFilterCauses, kReasonHoldingBrakeMissing);
      return false;
    }
    // BuildWorkingPoints only appends. Without this step the second of two cases with four
    // ordinary phases each would be judged on 16 maximum points instead of its own 8. A case that
    // fails before this line leaves the previous case's points and table in place.
    points.Clear();
    table.Clear();
    if (!BuildWorkingPoints(points, *feed, *searchData, k)) {
      report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
      return false;
    }
    const CLunexString speeds = points.GetSpeedList();
    // With no speeds there is nothing to request, so the case counts as passed and the loop goes
    // on to the next one.
    if (speeds.empty()) continue;
    if (!RequestWorkingPoints(table, speeds)) {
      report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kReasonTestFailed);
      return false;
    }
    // Each group of points has its own torque factor. The || chain stops at the first failing
    // group, so the order decides which reason is reported when several would fail.
    if (!CheckContinuous(report, table, points.continuous, filter->GetEffectiveTorqueFactor()) ||
        !CheckShortTime(report, table, points.shortTime, filter->GetShortTimeTorqueFactor()) ||
        !CheckMaximum(report, table, points.maximum, filter->GetMaximumTorqueFactor()))
      return false;
  }
  return true;
}

bool CRollerFeedTechnicalTester::BuildWorkingPoints(SpeedPointLists& points,
                                                    const CRollerFeedTechnicalSearchDataCache& cache,
                                                    const CRollerFeedTechnicalSearchData& searchData,
                                                    int k) const {
  // Tested before anything is appended, so a false result leaves the lists as they were.
  if (!searchData.MotionProfileFlag()) return false;
  const auto& searchPhases = searchData.GetPhaseDataList(k);
  const RollerFeedProfileCacheData& record = cache.GetProfile(k);
  const auto& cachePhases = record.phaseData;
  // Entry i of both lists describes the same phase, so only indices present in both are used.
  const size_t count = std::min(cachePhases.size(), searchPhases.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& phase = searchPhases[i];
    const auto& result = cachePhases[i];
    // Two maximum points per phase and a third for a higher-order law: four phases, one of them
    // higher-order, give nine.
    points.maximum.emplace_back(InUnit(phase.beginSpeed, "64"), InUnit(result.mResultMaxBegin, "37"));
    points.maximum.emplace_back(InUnit(phase.endSpeed, "64"), InUnit(result.mResultMaxEnd, "37"));
    if (phase.higherOrderLaw)
      points.maximum.emplace_back(InUnit(phase.speedForTMax, "64"), InUnit(result.mResultMaxAccEnd, "37"));
  }
  const CPQCalc maximumTime = GetTMMax();
  for (size_t i = 0; i < count; ++i) {
    const auto& phase = searchPhases[i];
    const auto& result = cachePhases[i];
    // The comparison is strict, so a phase exactly as long as the limit adds no short-time points.
    // With a limit of 0.5, phases of 0.2, 0.5 and 0.8 leave only the last.
    if (!(Checked(phase.phaseTime, "16") > maximumTime)) continue;
    if (phase.higherOrderLaw) {
      points.shortTime.emplace_back(InUnit(phase.speedForTMax, "64"), InUnit(result.mResultMaxEnd, "37"));
      points.shortTime.emplace_back(InUnit(phase.endSpeed, "64"), InUnit(result.mResultEffEnd, "37"));
    } else {
      points.shortTime.emplace_back(InUnit(phase.beginSpeed, "64"), InUnit(result.mResultMaxBegin, "37"));
      points.shortTime.emplace_back(InUnit(phase.endSpeed, "64"), InUnit(result.mResultMaxEnd, "37"));
    }
  }
  // Added once per case outside the loops, so it is there even when no phase exceeds the limit.
  points.continuous.emplace_back(InUnit(searchData.GetAverageSpeed(k), "64"),
                                 InUnit(record.effectiveTorque, "37"));
  return true;
}

bool CRollerFeedTechnicalTester::CheckLongPhases(
    CSearchReport& report, const RollerFeedProfileCacheData& cacheRecord,
    const std::vector<CRollerFeedTechnicalSearchDataPhaseData>& phaseDataList, const CQNTechvalue& totalTime,
    const CDrive& drive, double factorMax, double factorEff) const {
  // A vector of one element type cannot be passed as a vector of another, even where the elements
  // convert, so both lists are rebuilt element by element in the linear-load types that
  // CheckLowSpeedPhases is given. They are copies, so the cache record and the search data stay
  // unchanged.
  const std::vector<CLinearLoadTechnicalSearchDataCachePhaseData> cachePhases(cacheRecord.phaseData.begin(),
                                                                              cacheRecord.phaseData.end());
  const std::vector<CLinearLoadTechnicalSearchDataPhaseData> searchPhases(phaseDataList.begin(),
                                                                          phaseDataList.end());
  return CheckLowSpeedPhases(report, cachePhases, searchPhases, totalTime, drive, factorMax, factorEff);
}
