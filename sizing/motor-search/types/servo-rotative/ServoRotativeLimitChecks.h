// ServoRotativeLimitChecks.h - a rotary servo drive's torque and inertia limits, judged before its
// working points: the largest required torque against "Mmax", the inertia ratio against the
// filter's range and the weight torque a holding motor must carry against its standstill torque.
//
// Torques are in Nm ("37"); the drive's values are read from its row, where an absent or
// non-numeric value is invalid. Each check returns true for pass; on failure it sets one reason
// for the drive under test in the report and returns false. A weight torque that is invalid or
// not a number, or a standstill torque that is when the weight torque is above 0, fails with
// category 1 flag 0x20 and a log line, so that no drive passes a limit that could not be compared.
#pragma once

#include "foundation/text/CPQCalc.h"

class ATorqueFilter;
class CDrive;
class CSearchReport;

// Category 3 flags of the limit checks.
inline constexpr unsigned kReasonMaxTorqueAboveMmax = 0x10;
inline constexpr unsigned kReasonInertiaRatioOutOfRange = 0x40;
inline constexpr unsigned kReasonWeightTorqueAboveM0 = 0x4000;
// The share of the standstill torque "M0" a weight torque may take.
inline constexpr double kWeightTorqueShareOfM0 = 0.67;

// Valid and a number: a value a limit can be compared with.
bool IsUsableNumber(const CPQCalc& value);
// The drive's value as a number: a row text parsed (empty or not a number: invalid), a number
// as it is.
CPQCalc ReadDriveValue(const CDrive& drive, const char* name);

// Passes when required x factor is at most the drive's "Mmax"; an invalid value on either side
// fails. The reason (category 3 flag 0x10) is set only when a report is given.
[[nodiscard]] bool CheckMaxTorque(CSearchReport* report, const CDrive& drive, const CPQCalc& required,
                                  double factor);
// The filter's range test of the ratio of load to motor inertia (category 3 flag 0x40).
[[nodiscard]] bool CheckInertiaRatio(CSearchReport& report, const ATorqueFilter& filter,
                                     const CPQCalc& ratio);
// A weight torque not above 0 passes. Otherwise it is multiplied by the factor when that lies
// strictly between 0 and 1, and fails (category 3 flag 0x4000) above 0.67 x "M0".
[[nodiscard]] bool CheckWeightTorque(CSearchReport& report, const CDrive& drive, const CPQCalc& weight,
                                     double factor);
