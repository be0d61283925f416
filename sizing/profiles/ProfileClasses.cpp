// ProfileClasses.cpp - the classes this library enters into the motion class table.
#include "profiles/ProfileClasses.h"

#include <cassert>

#include "motion/profile/MotionClassTable.h"
#include "profiles/assistants/CLinearCAMImportAssistent.h"
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"
#include "profiles/assistants/CLinearTrapezeAssistent.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"
#include "profiles/assistants/CRotativeCAMImportAssistent.h"
#include "profiles/assistants/CRotativeProfileAssistents.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/phase/CRotativeMotionPhase.h"

namespace {

// Enters this library's creators into the motion core's class table: two phase kinds first, then
// eight assistants by their ids. Each entry is a function pointer instantiated from one of two
// small templates, so the table can create an object without knowing its class. The entries are
// independent of each other, and a refused one trips an assert in a debug build.
template <typename Phase>
AMotionPhase* CreateProfilesPhase() {
  return new Phase();
}

// A bare pointer from new leaves this function; nothing here keeps or deletes the object.
template <typename Assistent>
AMotionProfileAssistent* CreateProfilesAssistent() {
  return new Assistent();
}

}  // namespace

void RegisterProfileClasses() {
  // The registration stands outside the assert because a build with NDEBUG drops the assert's
  // whole argument, and the call with it. The variable is then unread, hence maybe_unused.
  [[maybe_unused]] const bool linearRegistered =
      RegisterMotionPhaseKind(1, &CreateProfilesPhase<CLinearMotionPhase>);
  assert(linearRegistered && "the class table has the linear kind");
  [[maybe_unused]] const bool rotativeRegistered =
      RegisterMotionPhaseKind(2, &CreateProfilesPhase<CRotativeMotionPhase>);
  assert(rotativeRegistered && "the class table has the rotative kind");
  // The array lives only for this call, but the ids are string literals and the creators are
  // functions, so both stay valid afterwards.
  const struct {
    const char* id;
    MotionProfileAssistentFactory create;
  } assistents[] = {
      {"LINEAR_TRAPEZE", &CreateProfilesAssistent<CLinearTrapezeAssistent>},
      {"LINEAR_ONETHIRD_TRAPEZE", &CreateProfilesAssistent<CLinearOnethirdTrapezeAssistent>},
      {"LINEAR_TRIANGLE", &CreateProfilesAssistent<CLinearTriangleAssistent>},
      {"LINEAR_CAM_IMPORT", &CreateProfilesAssistent<CLinearCAMImportAssistent>},
      {"ROTATIVE_TRAPEZE", &CreateProfilesAssistent<CRotativeTrapezeAssistent>},
      {"ROTATIVE_ONETHIRD_TRAPEZE", &CreateProfilesAssistent<CRotativeOnethirdTrapezeAssistent>},
      {"ROTATIVE_TRIANGLE", &CreateProfilesAssistent<CRotativeTriangleAssistent>},
      {"ROTATIVE_CAM_IMPORT", &CreateProfilesAssistent<CRotativeCAMImportAssistent>},
  };
  for (const auto& assistent : assistents) {
    [[maybe_unused]] const bool registered = RegisterMotionProfileAssistent(assistent.id, assistent.create);
    assert(registered && "the class table has every assistant id");
  }
}
