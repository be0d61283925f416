// CServoRotativeTechnicalTester.h - whether a rotary servo drive carries a linear load that
// reaches it through a mechanism: its torque, inertia and standstill limits, the thermal limit
// of slow phases, the holding brake and its characteristic curves at the working points.
//
// The tester reads the linear-load search data (motor-independent), the drive's linear-load cache
// (what its motor adds) and the rotary filter's factors. A test stops at the first failing step,
// which sets one reason for the drive under test in the report. The working points come from
// the detailed motion profile, or from the power-on-time data of the controller's profile page
// when the search data have no detailed profile; their curve values come from the selection
// library through the drive-selection worker.
#pragma once

#include <vector>

#include "foundation/text/CPQCalc.h"
#include "selection-client/search/ABaseTechnicalTester.h"

class CLinearLoadTechnicalSearchData;
class CLinearLoadTechnicalSearchDataCache;
class CLinearLoadTechnicalSearchDataCachePhaseData;
class CLinearLoadTechnicalSearchDataPhaseData;
class CQNTechvalue;
class CServoRotativeFilter;

// Category 3 flags of the thermal check of slow phases.
inline constexpr unsigned kReasonSlowPhaseAboveMkb0 = 0x8000;
inline constexpr unsigned kReasonSlowPhaseAboveMd0 = 0x10000;
// Category 1 flags of the slow-phase check's values that cannot be compared: a start-of-phase
// torque, and a phase time or the motor's "tMmax" (the report names both under one line).
inline constexpr unsigned kReasonInvalidBeginTorque = 0x10;
inline constexpr unsigned kReasonInvalidTime = 0x8;
// Category 0: the filter's holding brake is not available for the motor.
inline constexpr unsigned kReasonHoldingBrakeMissing = 0x100;
// A cycle up to this long (s) is judged against "Mkb0", a longer one against "Md0".
inline constexpr double kShortCycleTime = 600;

class CServoRotativeTechnicalTester : public ABaseTechnicalTester {
public:
  using ABaseTechnicalTester::ABaseTechnicalTester;

  // GetServoRotativeDriveId.
  CLunexString GetDriveId(const CDrive* drive) const override;
  // For a linear-load cache and a drive: the drive's brake values from the filter's holding-brake
  // option for its motor and the largest weight torque (when there is a filter), then "JExt/JM",
  // the inertia ratio in its display format without unit.
  void StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) override;
  // The full test. False without a reason when the search data, cache or filter are not of this
  // family or there is no drive under test. The option digit is the holding brake's.
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // The test of power-on-time sizing: the inertia ratio, the holding brake and the continuous and
  // maximum points only.
  [[nodiscard]] bool TestCurvesOnly(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                    ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // The continuous points' largest share of "Md" and the maximum points' of "Mmax", in percent.
  [[nodiscard]] bool GetUtilization(double& continuousPercent, double& maximumPercent,
                                    const SpeedPointLists& points, const CWorkingPointsData& table) override;

  // The thermal check of slow phases: a phase longer than "tMmax" whose average speed is at most
  // "n0" must keep its torque (the end torque of a higher-order law, else the mean of begin and
  // end, times the factor when that lies strictly between 0 and 1) at or below "Mkb0" for a
  // cycle of at most 600 s (first factor, 0x8000), else "Md0" (second factor, 0x10000). A phase
  // time or "tMmax" that is invalid fails with category 1 flag 0x40, a torque or limit of a
  // counted phase that is invalid with 0x10 (begin torque) or 0x20, each with a log line.
  [[nodiscard]] bool CheckLowSpeedPhases(
      CSearchReport& report, const std::vector<CLinearLoadTechnicalSearchDataCachePhaseData>& cachePhases,
      const std::vector<CLinearLoadTechnicalSearchDataPhaseData>& searchPhases, const CQNTechvalue& totalTime,
      const CDrive& drive, double mkb0Factor, double md0Factor) const;
  // The points filled in: from the phases with a detailed motion profile, from the controller's
  // power-on-time data without one. False when power-on-time data are missing or of another kind.
  [[nodiscard]] bool BuildWorkingPoints(
      SpeedPointLists& points, const CLinearLoadTechnicalSearchDataCache& cache,
      const CLinearLoadTechnicalSearchData& searchData,
      const std::vector<CLinearLoadTechnicalSearchDataCachePhaseData>& cachePhases,
      const std::vector<CLinearLoadTechnicalSearchDataPhaseData>& searchPhases) const;
  // The drive's "tMmax" (ms, "17") as a time in s ("16"); invalid when the drive has none.
  CPQCalc GetTMMax() const;

protected:
  // The library's curve values at the speeds into the table, for the drive under test.
  [[nodiscard]] virtual bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds);

private:
  // Holding brake, working points, library request: the steps both tests share. Set when the
  // test may go on to the curve checks; false (with the result in passed) when it ends here.
  [[nodiscard]] bool PrepareCurveChecks(bool& passed, char& optionDigit, SpeedPointLists& points,
                                        CWorkingPointsData& table, const CServoRotativeFilter& filter,
                                        const CLinearLoadTechnicalSearchDataCache& cache,
                                        const CLinearLoadTechnicalSearchData& searchData,
                                        CSearchReport& report);
  [[nodiscard]] bool BuildPowerOnTimePoints(SpeedPointLists& points,
                                            const CLinearLoadTechnicalSearchDataCache& cache,
                                            const CLinearLoadTechnicalSearchData& searchData) const;
};
