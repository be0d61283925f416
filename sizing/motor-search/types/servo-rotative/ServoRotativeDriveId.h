// ServoRotativeDriveId.h - the key under which a rotary servo drive's per-motor cache is filed.
//
// The cache holds what depends on the motor alone (its inertia, its brake), so every drive of one
// motor shares it, whatever its controller or supply. The key is the motor's inertia "J" as its
// default text, "|" and the motor: the inertia text alone would not do, since its six decimals
// make small inertias such as 4e-7 and 3e-7 both "0" and different motors would share the first
// one's cache.
#pragma once

#include "foundation/text/CLunexString.h"

class CDrive;

// The drive's cache key; ACachedTechnicalSearchData::kSimulatedDriveId for null (the simulated
// drive).
CLunexString GetServoRotativeDriveId(const CDrive* drive);
