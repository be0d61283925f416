// MotionClassTable.h - the one table from which the motion core creates concrete phases and
// profile assistants by their stored kind or id.
//
// Projects store a phase by its kind text and an assistant by its id, so these texts are fixed.
// The motion core fills the table with its stand-ins (a linear and a rotative phase, the linear
// trapeze); the library of the profile editors registers its classes at start-up, before any
// profile is loaded, and they replace the stand-ins. A kind or id without a class creates nothing.
#pragma once

#include "foundation/text/CLunexString.h"

class AMotionPhase;
class AMotionProfileAssistent;

// "LINEAR_MOTION_PHASE" for 1, "ROTATIVE_MOTION_PHASE" for 2, else "".
CLunexString GetPhaseKindText(int kind);
// The kind of the text, 0 for any other text.
int GetPhaseKindFromText(const CLunexString& text);
// A new empty phase of the kind; null for an other kind. The caller owns it.
[[nodiscard]] AMotionPhase* CreateMotionPhaseOfKind(int kind);
// A new assistant of the id ("LINEAR_TRAPEZE", ...), compared exactly; null for an other id or
// one whose class is not in the table. The caller owns it.
[[nodiscard]] AMotionProfileAssistent* CreateMotionProfileAssistentOfId(const CLunexString& id);

using MotionPhaseFactory = AMotionPhase* (*)();
using MotionProfileAssistentFactory = AMotionProfileAssistent* (*)();
// Kind 1 or 2, or one of the eight assistant ids, then creates through the factory; false, the
// table unchanged, for another kind or id or a null factory.
[[nodiscard]] bool RegisterMotionPhaseKind(int kind, MotionPhaseFactory create);
[[nodiscard]] bool RegisterMotionProfileAssistent(const CLunexString& id,
                                                  MotionProfileAssistentFactory create);
