// CAMImportSteps.h - what the linear and the rotative CAM import do alike: store their table and
// detailed profile, build phases from the table and hand the detailed phases on.
//
// The two imports differ only in their page keys, their profile builder and the page that shows
// their error text; the builder carries the kind's units, so each step here serves both.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"

class ACAMProfileBuilder;
class AMotionPhase;
class CAMTableData;
class CMotionProfile;
class CQNTechvalue;

// Loads the detailed profile below node's "BIG_PROFILE" and the table below "CAM_DATA"; a
// profile that was not stored keeps its defaults. False when the table cannot be read.
[[nodiscard]] bool LoadCAMImportMembers(const CLunexString& node, CMotionProfile& detailedProfile,
                                        CAMTableData& camData);
// Saves both below node; blockSaved says whether the caller's own values were written. False,
// with a log line headed by caller when the values or the profile were not written, when any of
// the three failed.
[[nodiscard]] bool SaveCAMImportMembers(const CLunexString& node, bool blockSaved,
                                        const CMotionProfile& detailedProfile, const CAMTableData& camData,
                                        const char* caller);
// Builds the table's phases over time and distance twice, coarse and at full resolution; on
// success appends the coarse phases to phases, keeps the full ones in detailedProfile and sets
// startSpeed to the table's start speed in the builder's speed unit (0 without one). False,
// phases, detailedProfile and startSpeed unchanged, with the reason in errorText (which may also
// hold a warning on success) and a log line headed by caller.
[[nodiscard]] bool BuildCAMImportPhases(ACAMProfileBuilder& builder, const CQNTechvalue& time,
                                        const CQNTechvalue& distance,
                                        std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                        CMotionProfile& detailedProfile, double& startSpeed,
                                        CLunexString& errorText, const char* caller);
// Empties phases and fills it with copies of the detailed profile's phases.
void CopyCAMImportDetailedPhases(const CMotionProfile& detailedProfile,
                                 std::vector<std::unique_ptr<AMotionPhase>>& phases);
