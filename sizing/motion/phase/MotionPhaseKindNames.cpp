// MotionPhaseKindNames.cpp - the names and units of the two phase kinds.
#include "motion/phase/MotionPhaseKindNames.h"

namespace {

// Supplies the two constant tables that let one phase implementation serve both axis kinds, and
// picks one of them by kind number. The entries are positional and must follow the field order of
// MotionPhaseKindNames: the kind, six value names, then seven unit ids. All but the first are
// plain texts, so two swapped entries would still compile and values would be stored under the
// wrong name or unit.
constexpr MotionPhaseKindNames kLinearPhaseNames = {1,
                                                    "ID_DISTANCE",
                                                    "ID_ACCELERATION",
                                                    "ID_FEED_FORCE",
                                                    "ID_ADDITIONAL_MASS",
                                                    "ID_DISTANCE_CHECKED",
                                                    "ID_ACCELERATION_CHECKED",
                                                    "16",
                                                    "3",
                                                    "20",
                                                    "81",
                                                    "61",
                                                    "33",
                                                    "28"};

// Shares only the time unit "16" with the linear table, the unit in which AMotionPhase also
// creates ID_TIME.
constexpr MotionPhaseKindNames kRotativePhaseNames = {2,
                                                      "ID_ANGLE",
                                                      "ID_ANGULAR_ACCELERATION",
                                                      "ID_TORQUE",
                                                      "ID_ADDITIONAL_INERTIA",
                                                      "ID_ANGLE_CHECKED",
                                                      "ID_ANGULAR_ACCELERATION_CHECKED",
                                                      "16",
                                                      "70",
                                                      "63",
                                                      "85",
                                                      "120",
                                                      "37",
                                                      "69"};

}  // namespace

// Kinds 0, 1 and 3 all give the linear table, so the result is valid for any number. The reference
// points to a constant with static lifetime, and callers may keep it.
const MotionPhaseKindNames& GetMotionPhaseKindNames(int kind) {
  return kind == 2 ? kRotativePhaseNames : kLinearPhaseNames;
}
