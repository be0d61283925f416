// CRotaryDriveTechnicalTester.h - whether a rotary servo drive turns a rotary table: its maximum
// torque, the inertia ratio, the thermal limit of long slow phases and its characteristic curves
// at the working points, from the rotative search data and the drive's rotative cache.
//
// The working points come from the phases of a detailed motion profile, or from the quick profile
// of relative power-on times that the controller's profile page keeps; their curve values come
// from the selection library through the drive-selection worker. A test stops at the first
// failing step, which sets one reason for the drive under test. Unlike the linear-load test,
// there is no holding-brake and no standstill check: a table holds no weight.
#pragma once

#include <vector>

#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"

class CRotativeTechnicalSearchData;
class CRotativeTechnicalSearchDataCache;
class CRotativeTechnicalSearchDataCachePhaseData;
class CRotativeTechnicalSearchDataPhaseData;

class CRotaryDriveTechnicalTester : public CServoRotativeTechnicalTester {
public:
  using CServoRotativeTechnicalTester::CServoRotativeTechnicalTester;

  // For a rotative cache and a drive: the drive's brake values from the filter's holding-brake
  // option for its motor (when there is a filter), then "JExt/JM", the inertia ratio in its
  // display format without unit.
  void StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) override;
  // Maximum torque, inertia ratio, long phases, then the continuous, short-time and maximum
  // curves. False without a reason for inputs of another family or without a drive; the option
  // digit stays untouched.
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // The test of a quick-profile axis: the continuous and the maximum curve only.
  [[nodiscard]] bool TestCurvesOnly(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                    ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;

  // The points of the phases (motion profile) or of the quick profile, and the continuous point
  // (NAvg, MEff). False when a quick profile is missing or of another kind.
  [[nodiscard]] bool BuildWorkingPoints(
      SpeedPointLists& points, const CRotativeTechnicalSearchDataCache& cache,
      const CRotativeTechnicalSearchData& searchData,
      const std::vector<CRotativeTechnicalSearchDataCachePhaseData>& cachePhases,
      const std::vector<CRotativeTechnicalSearchDataPhaseData>& searchPhases) const;
  // A phase longer than "tMmax" whose average speed is at most "n0" must keep its torque (the
  // end torque of a higher-order law, else the mean of begin and end, times the factor when that
  // lies strictly between 0 and 1) at or below "Mkb0" for a cycle of at most 600 s (factorMax,
  // category 3 flag 0x8000), else "Md0" (factorEff, 0x10000).
  [[nodiscard]] bool CheckLongPhases(
      CSearchReport& report, const std::vector<CRotativeTechnicalSearchDataCachePhaseData>& cachePhases,
      const std::vector<CRotativeTechnicalSearchDataPhaseData>& searchPhases, const CQNTechvalue& totalTime,
      const CDrive& drive, double factorMax, double factorEff) const;

private:
  // Working points, library request: the steps both tests share. Set when the test may go on to
  // the curve checks; false (with the result in passed) when it ends here.
  [[nodiscard]] bool PrepareCurves(bool& passed, SpeedPointLists& points, CWorkingPointsData& table,
                                   const CRotativeTechnicalSearchDataCache& cache,
                                   const CRotativeTechnicalSearchData& searchData, CSearchReport& report);
  [[nodiscard]] bool BuildQuickProfilePoints(SpeedPointLists& points,
                                             const CRotativeTechnicalSearchDataCache& cache) const;
};
