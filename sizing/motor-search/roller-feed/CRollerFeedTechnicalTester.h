// CRollerFeedTechnicalTester.h - whether a rotary servo drive carries the intermittent roll feed
// in every one of its load cases.
//
// The rotary servo test made once per profile record of the roll feed's search data, on record k
// of the drive's cache: maximum torque, inertia ratio, the loop's weight against "M0", the slow
// phases, the holding brake, then the record's working points asked of the library and judged
// against the curves. The first failing step of any record sets the drive's one reason and ends
// the test. A roll feed is always sized from its detailed profiles.
#pragma once

#include <vector>

#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"

class CRollerFeedTechnicalSearchData;
class CRollerFeedTechnicalSearchDataCache;
class CRollerFeedTechnicalSearchDataCachePhaseData;
class CRollerFeedTechnicalSearchDataPhaseData;
struct RollerFeedProfileCacheData;

class CRollerFeedTechnicalTester : public CServoRotativeTechnicalTester {
public:
  using CServoRotativeTechnicalTester::CServoRotativeTechnicalTester;

  // For a roller-feed cache and a drive: the drive's brake values from the filter's holding-brake
  // option with the largest weight torque of all records (when there is a filter), then
  // "JExt/JM", the largest inertia ratio of all records in its display format.
  void StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) override;
  // Every record in order; true without records, without asking the library. False without a
  // reason when the search data, cache or filter are not the roll feed's or there is no drive.
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  [[nodiscard]] bool TestCurvesOnly(char&, SpeedPointLists&, CWorkingPointsData&,
                                    ABaseTechnicalSearchDataCache*, CSearchReport&) override {
    return false;
  }

  // Record k's points: maximum points at the begin and end of every phase (and at the speed for
  // TMax for a higher-order law), two short-time points for every phase longer than "tMmax", the
  // continuous point (average speed, effective torque). False without a detailed motion profile.
  [[nodiscard]] bool BuildWorkingPoints(SpeedPointLists& points,
                                        const CRollerFeedTechnicalSearchDataCache& cache,
                                        const CRollerFeedTechnicalSearchData& searchData, int k) const;
  // The slow-phase check of one record (CheckLowSpeedPhases on its phases and duration).
  [[nodiscard]] bool CheckLongPhases(
      CSearchReport& report, const RollerFeedProfileCacheData& cacheRecord,
      const std::vector<CRollerFeedTechnicalSearchDataPhaseData>& phaseDataList,
      const CQNTechvalue& totalTime, const CDrive& drive, double factorMax, double factorEff) const;
};
