// ServoRotativePointChecks.h - the working points of a servo drive judged against its continuous,
// short-time and maximum curves: for rotary motors "Md", "MKB" and "Mmax" (torques over speed),
// for linear motors "Fd", "FKB" and "FMax" (forces over velocity).
//
// Every servo tester asks the library for its working points and judges its continuous,
// short-time and maximum points with these checks, each family with its curve names and flags
// (SPointCheckCurves). A point finds its curve row by its
// speed key (CWorkingPointsData::FormatSpeedKey), so every speed below 0.01 is judged at the
// smallest speed the library was sent. Unlike the direct selection's own point check, no point
// passes unjudged: a value or curve value that is not a number fails with the family's
// category 1 flag, and a short-time or maximum point without its row fails the test itself
// (category 2 flag 0x10), each with a log line naming the speed key. Each check returns true for
// pass; on failure it sets one reason for the drive under test in the report and returns false.
#pragma once

#include "selection-client/search/ABaseTechnicalTester.h"

class CDrive;
class CSearchReport;
class CWorkingPointsData;

// Failure flags of the rotary curve checks: category 3 (technical limits) unless named otherwise.
inline constexpr unsigned kReasonNoContinuousPoint = 0x1;
inline constexpr unsigned kReasonMaximumAboveCurve = 0x1;
inline constexpr unsigned kReasonContinuousCurveMissing = 0x2;
inline constexpr unsigned kReasonContinuousAboveCurve = 0x4;
inline constexpr unsigned kReasonShortTimeAboveCurve = 0x8;
// Category 2: the test could not be carried out.
inline constexpr unsigned kReasonTestFailed = 0x10;
// Category 1: a torque (not a start-point torque) that is not a number.
inline constexpr unsigned kReasonInvalidTorque = 0x20;

// What one family's checks judge against and report. The empty continuous list fails with
// kReasonNoContinuousPoint and a maximum point above its curve with kReasonMaximumAboveCurve, a
// continuous point above its curve with kReasonContinuousAboveCurve, in every family.
struct SPointCheckCurves {
  const char* family;  // names the family in the log lines
  const char* continuousCurve;
  const char* shortTimeCurve;
  const char* maximumCurve;
  unsigned continuousCurveMissing;  // category 3: a continuous point without its row
  unsigned shortTimeAboveCurve;     // category 3
  unsigned invalidValue;            // category 1: a value or curve value that is not a number
};

inline constexpr SPointCheckCurves kRotaryPointCurves = {
    "Servo rotative",    "Md", "MKB", "Mmax", kReasonContinuousCurveMissing, kReasonShortTimeAboveCurve,
    kReasonInvalidTorque};

// The continuous points against the continuous curve with the factor: an empty list fails with
// 0x1, a point whose speed has no row with the family's flag, a point whose value x factor is
// above the curve with 0x4.
[[nodiscard]] bool CheckContinuousPoints(CSearchReport& report, const CWorkingPointsData& table,
                                         const SpeedValuePoints& points, double factor,
                                         const SPointCheckCurves& curves);
// The short-time points against the short-time curve with the factor (the family's flag above
// it); points whose speed and value are both at or below 0 are not judged.
[[nodiscard]] bool CheckShortTimePoints(CSearchReport& report, const CWorkingPointsData& table,
                                        const SpeedValuePoints& points, double factor,
                                        const SPointCheckCurves& curves);
// The maximum points against the maximum curve with the factor (0x1 above it), skipping as the
// short-time check.
[[nodiscard]] bool CheckMaximumPoints(CSearchReport& report, const CWorkingPointsData& table,
                                      const SpeedValuePoints& points, double factor,
                                      const SPointCheckCurves& curves);

// The rotary checks: the three above with kRotaryPointCurves.
[[nodiscard]] bool CheckContinuous(CSearchReport& report, const CWorkingPointsData& table,
                                   const SpeedValuePoints& points, double factor);
[[nodiscard]] bool CheckShortTime(CSearchReport& report, const CWorkingPointsData& table,
                                  const SpeedValuePoints& points, double factor);
[[nodiscard]] bool CheckMaximum(CSearchReport& report, const CWorkingPointsData& table,
                                const SpeedValuePoints& points, double factor);

// Asks the library for the drive's working points at the speeds (a list of
// SpeedPointLists::GetSpeedList) with the drive's settings, motor, controller, supply and list
// type; false when the library gives none.
[[nodiscard]] bool RequestServoWorkingPoints(const CDrive& drive, CWorkingPointsData& table,
                                             const CLunexString& speeds);
// The highest utilisation in percent of the continuous points against the family's continuous
// curve and of the maximum points against its maximum curve (GetMaxUtilization).
void GetServoCurveUtilization(const CWorkingPointsData& table, const SpeedPointLists& points,
                              const SPointCheckCurves& curves, double& continuousPercent,
                              double& maximumPercent);
