// MotionClassTable.h - the one table from which the motion core creates concrete phases and
// profile assistants by their stored kind or id.
//
// Projects store a phase by its kind text and an assistant by its id, so these texts are fixed.
// A kind or id whose class is not built into the table creates nothing.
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
