// ServoRotativePointChecks.h - the working points of a rotary drive judged against its
// continuous ("Md"), short-time ("MKB") and maximum ("Mmax") torque curves.
//
// Every tester of a rotary servo motor judges its continuous, short-time and maximum points with
// these checks. A point is a speed in 1/min and a torque in Nm; it finds its curve row by its
// speed key (CWorkingPointsData::FormatSpeedKey), so every speed below 0.01 is judged at the
// smallest speed the library was sent. Unlike the direct selection's own point check, no point
// passes unjudged: a torque or curve value that is not a number fails with category 1 flag 0x20,
// and a short-time or maximum point without its row fails the test itself (category 2 flag
// 0x10), each with a log line naming the speed key. Each check returns true for pass; on failure
// it sets one reason for the drive under test in the report and returns false.
#pragma once

#include "selection-client/search/ABaseTechnicalTester.h"

class CSearchReport;
class CWorkingPointsData;

// Failure flags of the curve checks: category 3 (technical limits) unless named otherwise.
inline constexpr unsigned kReasonNoContinuousPoint = 0x1;
inline constexpr unsigned kReasonMaximumAboveCurve = 0x1;
inline constexpr unsigned kReasonContinuousCurveMissing = 0x2;
inline constexpr unsigned kReasonContinuousAboveCurve = 0x4;
inline constexpr unsigned kReasonShortTimeAboveCurve = 0x8;
// Category 2: the test could not be carried out.
inline constexpr unsigned kReasonTestFailed = 0x10;
// Category 1: a torque (not a start-point torque) that is not a number.
inline constexpr unsigned kReasonInvalidTorque = 0x20;

// The continuous points against "Md" with the factor: an empty list fails with 0x1, a point
// whose speed has no "Md" with 0x2, a point whose torque x factor is above "Md" with 0x4.
[[nodiscard]] bool CheckContinuous(CSearchReport& report, const CWorkingPointsData& table,
                                   const SpeedValuePoints& points, double factor);
// The short-time points against "MKB" with the factor (0x8 above it); points whose speed and
// torque are both at or below 0 are not judged.
[[nodiscard]] bool CheckShortTime(CSearchReport& report, const CWorkingPointsData& table,
                                  const SpeedValuePoints& points, double factor);
// The maximum points against "Mmax" with the factor (0x1 above it), skipping as CheckShortTime.
[[nodiscard]] bool CheckMaximum(CSearchReport& report, const CWorkingPointsData& table,
                                const SpeedValuePoints& points, double factor);
