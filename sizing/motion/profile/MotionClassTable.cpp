// MotionClassTable.cpp - the phase kinds and assistant ids with the classes they create.
#include "motion/profile/MotionClassTable.h"

#include <atomic>

#include "motion/assistants/CStandInLinearTrapezeAssistent.h"
#include "motion/phase/StandInPhaseKinds.h"

namespace {

// Instantiated per class, this gives a plain function pointer of the type the table's create
// column holds. The new object is handed out as an AMotionPhase pointer, with ownership going to
// the caller.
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
// A row's position is also its slot in g_registeredPhases, so registration and creation walk the
// rows by index.
constexpr PhaseKindEntry kPhaseKinds[] = {
    {1, "LINEAR_MOTION_PHASE", &CreateTablePhase<CStandInLinearMotionPhase>},
    {2, "ROTATIVE_MOTION_PHASE", &CreateTablePhase<CStandInRotativeMotionPhase>},
};

// In the order the ids are compared; a null entry is an id whose assistant is not built yet.
struct AssistentIdEntry {
  const char* id;
  AMotionProfileAssistent* (*create)();
};
// An id with a null entry creates nothing until a factory is registered for it; from then on it
// works like the others.
constexpr AssistentIdEntry kAssistentIds[] = {
    {"LINEAR_TRAPEZE", &CreateTableAssistent<CStandInLinearTrapezeAssistent>},
    {"LINEAR_ONETHIRD_TRAPEZE", nullptr},
    {"LINEAR_TRIANGLE", nullptr},
    {"ROTATIVE_TRAPEZE", nullptr},
    {"ROTATIVE_ONETHIRD_TRAPEZE", nullptr},
    {"ROTATIVE_TRIANGLE", nullptr},
    {"LINEAR_CAM_IMPORT", nullptr},
    {"ROTATIVE_CAM_IMPORT", nullptr},
};

// Both counts come from the tables themselves, so a new row gets its registration slot without a
// second edit.
constexpr int kPhaseKindCount = sizeof(kPhaseKinds) / sizeof(kPhaseKinds[0]);
constexpr int kAssistentIdCount = sizeof(kAssistentIds) / sizeof(kAssistentIds[0]);

// The registered classes, by the index of their entry; null leaves the entry's stand-in. Atomic,
// so a test's registration and a worker's creation never race.
std::atomic<MotionPhaseFactory> g_registeredPhases[kPhaseKindCount];
// Static storage makes these slots null before initialiser code runs, so a registration made
// during start-up is not wiped.
std::atomic<MotionProfileAssistentFactory> g_registeredAssistents[kAssistentIdCount];

}  // namespace

bool RegisterMotionPhaseKind(int kind, MotionPhaseFactory create) {
  if (create == nullptr) return false;
  for (int i = 0; i < kPhaseKindCount; ++i) {
    if (kPhaseKinds[i].kind != kind) continue;
    g_registeredPhases[i].store(create);
    return true;
  }
  return false;
}

bool RegisterMotionProfileAssistent(const CLunexString& id, MotionProfileAssistentFactory create) {
  if (create == nullptr) return false;
  for (int i = 0; i < kAssistentIdCount; ++i) {
    if (id != kAssistentIds[i].id) continue;
    g_registeredAssistents[i].store(create);
    return true;
  }
  return false;
}

CLunexString GetPhaseKindText(int kind) {
  for (const PhaseKindEntry& entry : kPhaseKinds) {
    if (entry.kind == kind) return entry.text;
  }
  return CLunexString();
}

// 0 can stand for no match because the table's kinds are 1 and 2.
int GetPhaseKindFromText(const CLunexString& text) {
  for (const PhaseKindEntry& entry : kPhaseKinds) {
    if (text == entry.text) return entry.kind;
  }
  return 0;
}

AMotionPhase* CreateMotionPhaseOfKind(int kind) {
  for (int i = 0; i < kPhaseKindCount; ++i) {
    if (kPhaseKinds[i].kind != kind) continue;
    // Read once into a local, so the null test and the call see the same pointer even when another
    // thread registers in between.
    const MotionPhaseFactory registered = g_registeredPhases[i].load();
    return registered != nullptr ? registered() : kPhaseKinds[i].create();
  }
  return nullptr;
}

AMotionProfileAssistent* CreateMotionProfileAssistentOfId(const CLunexString& id) {
  for (int i = 0; i < kAssistentIdCount; ++i) {
    if (id != kAssistentIds[i].id) continue;
    const MotionProfileAssistentFactory registered = g_registeredAssistents[i].load();
    if (registered != nullptr) return registered();
    return kAssistentIds[i].create != nullptr ? kAssistentIds[i].create() : nullptr;
  }
  return nullptr;
}
