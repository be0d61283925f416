// ProfileEvaluation.h - a motion profile turned into the motor search's per-phase records, the
// values computed over such records, their report dump and the page's phase cells.
//
// Only linear phases give records. Technical values come in fixed units: accelerations "81",
// speeds "20", distances "3", times "16", masses "28".
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"

class CBaseController;
class CSearchReport;

// Of the phase-list profile of a motion-profile controller, as the motor search copies it: while
// the controller's jerk limitation is effective, phases whose jerk-limited peak acceleration is
// not below 1e-8 give three records (ramp up, hold, ramp down), the others one. The profile's
// start speed is not used. False for a controller without a phase list or when no record results.
[[nodiscard]] bool EvaluateJerkLimitedPhaseValues(std::vector<CPhaseTechnicalValues>& records,
                                                  const CBaseController* controller);
// The phase table of a controller with a phase-list profile: the records emptied, then one per
// phase of that profile (CMotionProfile::EvaluatePhaseValues). False for any other controller or
// when no record results.
[[nodiscard]] bool BuildPhaseTable(std::vector<CPhaseTechnicalValues>& records,
                                   const CBaseController* controller);
// " Motionprofile is detailed.", " Motion Phases:", then per record "  Phase Nr: <n>" and its lines.
void TraceMotionProfile(CSearchReport& report, const std::vector<CPhaseTechnicalValues>& records);
// The span between the highest and the lowest position the records reach from 0.
CQNTechvalue GetProfileTravelRange(const std::vector<CPhaseTechnicalValues>& records);
CQNTechvalue GetMaxAdditionalMass(const std::vector<CPhaseTechnicalValues>& records);
// The mass plus the largest additional mass.
CQNTechvalue GetMaximalMovedMass(const std::vector<CPhaseTechnicalValues>& records, const CQNTechvalue& mass);
// The largest signed begin or end acceleration, at least 0: braking never raises it.
CQNTechvalue GetMaxPhaseAcceleration(const std::vector<CPhaseTechnicalValues>& records);
CQNTechvalue GetMaxPhaseSpeed(const std::vector<CPhaseTechnicalValues>& records);

// The cell writers store the value's number in the unit's display format at key.<cell>; nothing
// for a null value. The signed ones put "+" (up) or "-" (down) before a value above 0.
void WritePhaseAccelerationCell(const CQNTechvalue* value, const CLunexString& key);
void WritePhaseDistanceCell(const CQNTechvalue* value, const CLunexString& key, bool directionUp);
void WritePhaseTimeCell(const CQNTechvalue* value, const CLunexString& key);
void WritePhaseStartSpeedCell(const CQNTechvalue* value, const CLunexString& key, bool directionUp,
                              const CLunexString& unit);
void WritePhaseEndSpeedCell(const CQNTechvalue* value, const CLunexString& key, bool directionUp,
                            const CLunexString& unit);
