// ProfileClasses.cpp - the classes this library enters into the motion class table.
#include "profiles/ProfileClasses.h"

#include <cassert>

#include "motion/profile/MotionClassTable.h"
#include "profiles/assistants/CLinearCAMImportAssistent.h"
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"
#include "profiles/assistants/CLinearTrapezeAssistent.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

AMotionPhase* CreateProfilesLinearPhase() { return new CLinearMotionPhase(); }

template <typename Assistent>
AMotionProfileAssistent* CreateProfilesAssistent() {
  return new Assistent();
}

}  // namespace

void RegisterProfileClasses() {
  [[maybe_unused]] const bool phaseRegistered = RegisterMotionPhaseKind(1, &CreateProfilesLinearPhase);
  assert(phaseRegistered && "the class table has the linear kind");
  const struct {
    const char* id;
    MotionProfileAssistentFactory create;
  } assistents[] = {
      {"LINEAR_TRAPEZE", &CreateProfilesAssistent<CLinearTrapezeAssistent>},
      {"LINEAR_ONETHIRD_TRAPEZE", &CreateProfilesAssistent<CLinearOnethirdTrapezeAssistent>},
      {"LINEAR_TRIANGLE", &CreateProfilesAssistent<CLinearTriangleAssistent>},
      {"LINEAR_CAM_IMPORT", &CreateProfilesAssistent<CLinearCAMImportAssistent>},
  };
  for (const auto& assistent : assistents) {
    [[maybe_unused]] const bool registered = RegisterMotionProfileAssistent(assistent.id, assistent.create);
    assert(registered && "the class table has every linear assistant id");
  }
}
