// CRotaryKnifeTechnicalTester.h - whether a rotary servo drive carries a rotary knife at both
// its minimal and its maximal format length.
//
// The rotary servo test made twice: every limit is judged for the minimal, then for the maximal
// format, on the two halves of the knife's search data and of the motor's cache, and the first
// failing step sets the drive's one reason. The working points are collected without emptying
// the lists between the formats, so the second library request carries the points of both. A
// knife holds no weight: there is no holding-brake check and no check against "M0".
#pragma once

#include <vector>

#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"

class ATorqueFilter;
class CRotaryKnifeTechnicalSearchData;
class CRotaryKnifeTechnicalSearchDataCache;
class CRotaryKnifeTechnicalSearchDataCachePhaseData;
class CRotaryKnifeTechnicalSearchDataPhaseData;

// Category 1: a phase time or the cycle time that cannot be compared.
inline constexpr unsigned kReasonInvalidPhaseTime = 0x40;

class CRotaryKnifeTechnicalTester : public CServoRotativeTechnicalTester {
public:
  using CServoRotativeTechnicalTester::CServoRotativeTechnicalTester;

  // For a knife cache and a drive: the drive's brake values from the filter's holding-brake option
  // with no torque to hold (when there is a filter), then "JExt/JM", the maximal format's inertia
  // ratio in its display format without unit.
  void StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) override;
  // Maximum torque, inertia ratio and slow phases, each for the minimal then the maximal format,
  // then the working points of both. False without a reason when the search data, cache or filter
  // are not the knife's or there is no drive under test. The option digit is not touched.
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // A knife is sized from its detailed profiles only: always false.
  [[nodiscard]] bool TestCurvesOnly(char&, SpeedPointLists&, CWorkingPointsData&,
                                    ABaseTechnicalSearchDataCache*, CSearchReport&) override {
    return false;
  }

  // The thermal check of one format's slow phases: a phase longer than "tMmax" whose average speed
  // is at most "n0" must keep its torque (the end torque of a higher-order law, else the mean of
  // begin and end, times the factor when that lies strictly between 0 and 1) at or below "Mkb0"
  // for a cycle of at most 600 s (first factor, category 3 flag 0x8000), else "Md0" (second factor,
  // 0x10000). Values that cannot be compared fail with category 1 and a log line: the cycle or a
  // phase time 0x40, "tMmax" 0x8, the begin torque of a counted phase 0x10, its torque or the
  // limit 0x20.
  [[nodiscard]] bool CheckStandstillTorque(
      CSearchReport& report, const std::vector<CRotaryKnifeTechnicalSearchDataCachePhaseData>& cachePhases,
      const std::vector<CRotaryKnifeTechnicalSearchDataPhaseData>& searchPhases,
      const CQNTechvalue& totalTime, const CDrive& drive, double mkb0Factor, double md0Factor) const;
  // One format's points appended: maximum points at the begin and end of every phase (and at
  // SpeedForTMax for a higher-order law), two short-time points for every phase not at most
  // "tMmax" long, the continuous point (NAvg, MEff). False, nothing appended, without a detailed
  // motion profile.
  [[nodiscard]] bool BuildWorkingPoints(SpeedPointLists& points,
                                        const CRotaryKnifeTechnicalSearchDataCache& cache,
                                        const CRotaryKnifeTechnicalSearchData& searchData,
                                        bool minimal) const;
  // One format's points added and, with the points collected so far, asked of the library and
  // judged against "Md", "MKB" and "Mmax". No point with a speed or value above 0: true without a
  // request. No points or a failed request: category 2 flag 0x10.
  [[nodiscard]] bool TestWorkingPoints(SpeedPointLists& points, CWorkingPointsData& table,
                                       const ATorqueFilter& filter,
                                       const CRotaryKnifeTechnicalSearchDataCache& cache,
                                       const CRotaryKnifeTechnicalSearchData& searchData, bool minimal,
                                       CSearchReport& report);
};
