// ABaseTechnicalTester.cpp - test dispatch and the curve checks of working points.
#include "selection-client/search/ABaseTechnicalTester.h"

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CSpeedPointSet.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/search/ABaseSearchData.h"

namespace {

// Both parts must be at or below 0: a holding torque at standstill, such as (0, 5), is still
// judged.
bool IsSkippedWorkingPoint(const SpeedValuePoint& point) { return point.first <= 0 && point.second <= 0; }

// The curve value at the point's speed key; false when the table has no row for it.
bool FindCurveValue(const CWorkingPointsData& table, const SpeedValuePoint& point,
                    const CLunexString& curveName, double& curveValue) {
  // The row is found by the formatted speed text, with no interpolation here between neighbouring
  // speeds, so the table has to be requested for the same speeds as the points.
  return table.GetValueAtSpeed(curveValue, CWorkingPointsData::FormatSpeedKey(point.first), curveName);
}

}  // namespace

void SpeedPointLists::Clear() {
  maximum.clear();
  shortTime.clear();
  continuous.clear();
}

CLunexString SpeedPointLists::GetSpeedList() const {
  CSpeedPointSet set;
  for (const SpeedValuePoint& point : maximum) set.AddPoint1({point.first, point.second});
  for (const SpeedValuePoint& point : shortTime) set.AddPoint2({point.first, point.second});
  for (const SpeedValuePoint& point : continuous) set.AddPoint3({point.first, point.second});
  return CLunexString(set.GetSpeedList().Str());
}

ABaseTechnicalTester::ABaseTechnicalTester(CMotorSelectionController* controller, ABaseFilter* filter,
                                           ABaseTechnicalSearchData* searchData)
    : m_controller(controller), m_filter(filter), m_searchData(searchData) {}

// An empty default lets a motor family without results to store leave this out.
void ABaseTechnicalTester::StoreResultValues(CDrive* /*drive*/, ABaseTechnicalSearchDataCache* /*cache*/) {}

bool ABaseTechnicalTester::TestDrive(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                     CDrive* drive, ABaseTechnicalSearchDataCache* cache,
                                     CSearchReport& report) {
  if (m_searchData == nullptr) return false;
  // The drive is set before the dispatch because neither test method takes it as a parameter; it
  // stays set after the test, whatever the result.
  m_drive = drive;
  if (m_searchData->MotionProfileFlag()) return Test(optionDigit, points, table, cache, report);
  return TestCurvesOnly(optionDigit, points, table, cache, report);
}

bool ABaseTechnicalTester::GetUtilizationFactors(double& continuousPercent, double& maximumPercent,
                                                 const SpeedPointLists& points,
                                                 const CWorkingPointsData& table) {
  // Clearing first means that a GetUtilization that gives up early does not leave the previous
  // drive's percentages in the caller's variables.
  continuousPercent = 0;
  maximumPercent = 0;
  return GetUtilization(continuousPercent, maximumPercent, points, table);
}

double ABaseTechnicalTester::GetMaxUtilization(const CWorkingPointsData& table,
                                               const SpeedValuePoints& points,
                                               const CLunexString& curveName) {
  // Starting at 0 also sets the lower limit: points with negative utilisation do not show in the
  // result.
  double result = 0;
  for (const SpeedValuePoint& point : points) {
    if (IsSkippedWorkingPoint(point)) continue;
    double curveValue = 0;
    if (!FindCurveValue(table, point, curveName, curveValue)) continue;
    // This guards the division below. CheckPointsBelowCurve has no such exception: there a
    // positive value with a positive factor fails against a curve value of 0.
    if (curveValue == 0) {
      QNLogTrace::GetInstance().Printf(
          "ABaseTechnicalTester::GetMaxUtilization(): curve %s is 0 at speed %s, the point is not judged\n",
          curveName.c_str(), CWorkingPointsData::FormatSpeedKey(point.first).c_str());
      continue;
    }
    // A torque of 30 Nm under a curve value of 40 Nm gives 75 percent; above 100 the point lies
    // over the curve.
    const double utilization = point.second * 100 / curveValue;
    if (utilization > result) result = utilization;
  }
  return result;
}

bool ABaseTechnicalTester::CheckPointsBelowCurve(CSearchReport& report, const CWorkingPointsData& table,
                                                 const SpeedValuePoints& points,
                                                 const CLunexString& curveName, unsigned reasonFlag,
                                                 double factor) {
  for (const SpeedValuePoint& point : points) {
    if (IsSkippedWorkingPoint(point)) continue;
    double curveValue = 0;
    if (!FindCurveValue(table, point, curveName, curveValue)) continue;
    // The factor scales the demand, not the curve: 10 Nm with factor 1.5 counts as 15 Nm, which
    // passes at a curve value of 15 and fails at 14.
    if (point.second * factor > curveValue) {
      // The reason goes to the drive the report holds as current, so that has to be set to the
      // tested candidate before this check runs.
      report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, reasonFlag);
      return false;
    }
  }
  // An empty list, or one whose points were all skipped or had no row, also ends here, so true
  // does not prove that a point was compared.
  return true;
}
