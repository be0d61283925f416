// ProfileClasses.cpp - the classes this library enters into the motion class table.
#include "profiles/ProfileClasses.h"

#include <cassert>

#include "motion/profile/MotionClassTable.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

AMotionPhase* CreateProfilesLinearPhase() { return new CLinearMotionPhase(); }

}  // namespace

void RegisterProfileClasses() {
  [[maybe_unused]] const bool phaseRegistered = RegisterMotionPhaseKind(1, &CreateProfilesLinearPhase);
  assert(phaseRegistered && "the class table has the linear kind");
}
