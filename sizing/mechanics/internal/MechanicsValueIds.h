// MechanicsValueIds.h - the value ids that more than one source file of the library names.
//
// An id names a stored value and the page line that shows it; each is written once here, so
// that loading, the page lines and the report rows cannot come to name different values.
#pragma once

// The counterbalance choice line of a mechanics controller: 0 the factor, 1 the weight.
inline constexpr const char* kCounterbalanceChoice =
    "MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT";

// The values of a connection element.
inline constexpr const char* kElementTypeName = "MID_TYPENAME";
inline constexpr const char* kElementInertia = "MID_MOMENT_OF_INERTIA";
inline constexpr const char* kElementGearRatio = "MID_GEAR_RATIO";
inline constexpr const char* kElementEfficiency = "MID_EFFICIENCY";
