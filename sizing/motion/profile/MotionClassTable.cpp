// MotionClassTable.cpp - the phase kinds and assistant ids with the classes they create.
#include "motion/profile/MotionClassTable.h"

#include "motion/assistants/CLinearTrapezeAssistent.h"
#include "motion/phase/CLinearMotionPhase.h"

namespace {

template <typename Phase>
AMotionPhase* CreateTablePhase() {
  return new Phase();
}

template <typename Assistent>
AMotionProfileAssistent* CreateTableAssistent() {
  return new Assistent();
}

struct PhaseKindEntry {
  int kind;
  const char* text;
  AMotionPhase* (*create)();
};
constexpr PhaseKindEntry kPhaseKinds[] = {
    {1, "LINEAR_MOTION_PHASE", &CreateTablePhase<CLinearMotionPhase>},
    {2, "ROTATIVE_MOTION_PHASE", &CreateTablePhase<CRotativeMotionPhase>},
};

// In the order the ids are compared; a null entry is an id whose assistant is not built yet.
struct AssistentIdEntry {
  const char* id;
  AMotionProfileAssistent* (*create)();
};
constexpr AssistentIdEntry kAssistentIds[] = {
    {"LINEAR_TRAPEZE", &CreateTableAssistent<CLinearTrapezeAssistent>},
    {"LINEAR_ONETHIRD_TRAPEZE", nullptr},
    {"LINEAR_TRIANGLE", nullptr},
    {"ROTATIVE_TRAPEZE", nullptr},
    {"ROTATIVE_ONETHIRD_TRAPEZE", nullptr},
    {"ROTATIVE_TRIANGLE", nullptr},
    {"LINEAR_CAM_IMPORT", nullptr},
    {"ROTATIVE_CAM_IMPORT", nullptr},
};

}  // namespace

CLunexString GetPhaseKindText(int kind) {
  for (const PhaseKindEntry& entry : kPhaseKinds) {
    if (entry.kind == kind) return entry.text;
  }
  return CLunexString();
}

int GetPhaseKindFromText(const CLunexString& text) {
  for (const PhaseKindEntry& entry : kPhaseKinds) {
    if (text == entry.text) return entry.kind;
  }
  return 0;
}

AMotionPhase* CreateMotionPhaseOfKind(int kind) {
  for (const PhaseKindEntry& entry : kPhaseKinds) {
    if (entry.kind == kind) return entry.create();
  }
  return nullptr;
}

AMotionProfileAssistent* CreateMotionProfileAssistentOfId(const CLunexString& id) {
  for (const AssistentIdEntry& entry : kAssistentIds) {
    if (id == entry.id) return entry.create != nullptr ? entry.create() : nullptr;
  }
  return nullptr;
}
