// CServoLinearTechnicalTester.h - whether a drive with a linear servo motor carries the forces of
// an axis: its peak, effective, weight and standstill forces against the motor's rated values,
// then its working points against the motor's continuous ("Fd"), short-time ("FKB") and maximum
// ("FMax") force curves.
//
// The tester reads the linear-drive search data (motor-independent), the drive's cache (what its
// motor adds: its moved mass, its attraction force) and the linear filter's factors. A test stops
// at the first failing step, which sets one reason for the drive under test in the report. The
// curve values come from the selection library through the drive-selection worker, which
// interpolates the motor's curves for linear motors. Every linear candidate gets a cache of its
// own: the forces depend on more of the motor than one property.
//
// No force passes a limit it could not be compared with: a weight, standstill or working-point
// force that is invalid or not a number fails the drive with category 1 flag 0x100 and a log
// line, where its 0 would pass; the working points share the curve checks of the servo families
// (ServoRotativePointChecks.h), so a short-time or maximum point without its row fails the test
// itself (category 2 flag 0x10).
#pragma once

#include "foundation/text/CPQCalc.h"
#include "motor-search/types/servo-linear/CServoLinearLoad.h"
#include "selection-client/search/ABaseTechnicalTester.h"

class CServoLinearFilter;

// Category 3 flags of the force limits.
inline constexpr unsigned kReasonLinearEffectiveAboveRated = 0x4;
inline constexpr unsigned kReasonLinearPeakAboveMaximum = 0x8;
inline constexpr unsigned kReasonLinearWeightAboveRated = 0x4000;
inline constexpr unsigned kReasonLinearStandstillAboveFkb0 = 0x8000;
inline constexpr unsigned kReasonLinearStandstillAboveFd0 = 0x10000;
// Category 3: a short-time point above "FKB".
inline constexpr unsigned kReasonLinearShortTimeAboveCurve = 0x20000;
// Category 1: a force of the load that is invalid or not a number ("REASON_INVALID_FRESULT").
inline constexpr unsigned kReasonLinearInvalidForce = 0x100;
// The share of the rated force a weight force may take.
inline constexpr double kWeightForceShareOfRated = 0.67;
// A cycle up to this long (s) is judged against "Fkb0", a longer one against "Fd0".
inline constexpr double kLinearShortCycleTime = 600;

class CServoLinearTechnicalTester : public ABaseTechnicalTester {
public:
  // Controller, the search's CServoLinearFilter and its CLinearDriveTechnicalSearchData; none is
  // owned.
  using ABaseTechnicalTester::ABaseTechnicalTester;

  // A new running number ("1", "2", ...) for every real drive, the simulated drive's key for null
  // (which takes no number).
  CLunexString GetDriveId(const CDrive* drive) const override;
  // The full test: peak, effective, weight and standstill force, then the working points against
  // the three curves. False without a reason when the search data, cache or filter are not of
  // this family or there is no drive under test.
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // The test of power-on-time sizing: the effective force, then the continuous and maximum points.
  [[nodiscard]] bool TestCurvesOnly(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                    ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // The continuous points' largest share of "Fd" and the maximum points' of "FMax", in percent.
  [[nodiscard]] bool GetUtilization(double& continuousPercent, double& maximumPercent,
                                    const SpeedPointLists& points, const CWorkingPointsData& table) override;

protected:
  // The library's curve values at the speeds into the table, for the drive under test.
  [[nodiscard]] virtual bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds);

private:
  // The steps of both tests on a load already read; curvesOnly selects TestCurvesOnly's steps.
  [[nodiscard]] bool TestLoad(bool curvesOnly, const CServoLinearLoad& load, const CServoLinearFilter& filter,
                              SpeedPointLists& points, CWorkingPointsData& table, CSearchReport& report);

  // The limit checks of the drive under test, each true for pass; a failure sets its reason.
  // Required force at most "FMax" (else "Fmax") x 1/factor (0x8).
  [[nodiscard]] bool CheckMaxForce(CSearchReport& report, const CPQCalc& required, double factor) const;
  // Required force at most "FD" (else "Fd") x 1/factor (0x4).
  [[nodiscard]] bool CheckEffectiveForce(CSearchReport& report, const CPQCalc& required, double factor) const;
  // A weight force above 0 at most "Fd" (else "Fdn") x 0.67 x 1/factor (0x4000); one that is
  // invalid or not a number fails (category 1, 0x100).
  [[nodiscard]] bool CheckWeightForce(CSearchReport& report, const CPQCalc& required, double factor) const;
  // Every phase longer than the filter's acceleration time at an average speed up to "v0" keeps
  // its force (the end force of a higher-order law, else the mean of begin and end, times the
  // factor when that lies strictly between 0 and 1) at or below "Fkb0" for a cycle of at most
  // 600 s (first factor, 0x8000), else "Fd0" (second factor, 0x10000). A standstill force that is
  // invalid or not a number fails (category 1, 0x100).
  [[nodiscard]] bool CheckStandstillForce(CSearchReport& report, const CServoLinearLoad& load,
                                          const CServoLinearFilter& filter, double shortCycleFactor,
                                          double longCycleFactor) const;
  // The points filled in from the phases with a detailed motion profile, from the controller's
  // power-on-time data without one (false when they are missing or not linear).
  [[nodiscard]] bool BuildWorkingPoints(SpeedPointLists& points, const CServoLinearLoad& load) const;
};
