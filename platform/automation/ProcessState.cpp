// ProcessState.cpp - this copy's own process state, and joining server libraries to it.
#include "platform/automation/internal/ProcessState.h"

#include "platform/automation/RegistrationStore.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

// Holds the error slot, the machine file path and the redirection flag of this library copy, and
// reaches them through a table of function pointers. The rest of the layer calls whatever table
// the active pointer names, at first the copy's own. When a library is opened, its exported join
// function receives the opener's active table and stores it, after which both copies work on the
// same state. The error slot is per thread, the path is guarded by a mutex, and the flag and
// pointer are atomic.
struct CThreadErrorSlot {
  bool filled = false;
  CErrorInformation record;
};

CThreadErrorSlot& OwnThreadErrorSlot() {
  static thread_local CThreadErrorSlot slot;
  return slot;
}

void OwnSetErrorInfo(std::string_view source, std::string_view description) {
  CThreadErrorSlot& slot = OwnThreadErrorSlot();
  slot.record.source.assign(source);
  slot.record.description.assign(description);
  // Set after both texts are stored, so an assign that throws on an empty slot leaves it marked
  // empty.
  slot.filled = true;
}

bool OwnTakeErrorInfo(CErrorInformation& info) {
  CThreadErrorSlot& slot = OwnThreadErrorSlot();
  if (!slot.filled) {
    info = CErrorInformation();
    return false;
  }
  info = std::move(slot.record);
  // Moved-from strings have an unspecified value, so the record is reset explicitly.
  slot.record = CErrorInformation();
  slot.filled = false;
  return true;
}

void OwnClearErrorInfo() {
  CThreadErrorSlot& slot = OwnThreadErrorSlot();
  slot.record = CErrorInformation();
  slot.filled = false;
}

struct CRegistrationSettings {
  std::mutex lock;
  std::string machineFile;
};

CRegistrationSettings& OwnRegistrationSettings() {
  // Built on first call, so it also works when static initialisers of other files get here early.
  static CRegistrationSettings settings;
  return settings;
}

std::atomic<bool> g_ownRedirected{false};

void OwnSetMachineRegistrationFile(std::string_view path) {
  CRegistrationSettings& settings = OwnRegistrationSettings();
  std::lock_guard<std::mutex> guard(settings.lock);
  settings.machineFile.assign(path);
}

std::string OwnGetMachineRegistrationFile() {
  CRegistrationSettings& settings = OwnRegistrationSettings();
  std::lock_guard<std::mutex> guard(settings.lock);
  // The result is a copy made under the lock; a reference could be changed by another thread while
  // being read.
  return settings.machineFile.empty() ? std::string(kDefaultMachineRegistrationFile) : settings.machineFile;
}

void OwnSetRegistrationRedirected(bool redirected) { g_ownRedirected.store(redirected); }
bool OwnIsRegistrationRedirected() { return g_ownRedirected.load(); }

// The order must match the fields of CAutomationProcessState. Being a constant, the table is ready
// before any dynamic initialisation runs.
constexpr CAutomationProcessState kOwnProcessState = {
    kAutomationProcessStateLayout,
    sizeof(CAutomationProcessState),
    OwnSetErrorInfo,
    OwnTakeErrorInfo,
    OwnClearErrorInfo,
    OwnSetMachineRegistrationFile,
    OwnGetMachineRegistrationFile,
    OwnSetRegistrationRedirected,
    OwnIsRegistrationRedirected,
};

std::atomic<const CAutomationProcessState*> g_activeProcessState{&kOwnProcessState};

}  // namespace

// The table lives in the library copy that supplied it, so that copy must stay loaded while joined
// ones use it.
const CAutomationProcessState& ActiveAutomationProcessState() { return *g_activeProcessState.load(); }

void JoinLibraryToAutomationProcess(void* libraryHandle) {
  if (libraryHandle == nullptr) return;
  void* symbol = dlsym(libraryHandle, kAutomationJoinExport);
  // A library without the export has nothing to join and is left as it is.
  if (symbol == nullptr) return;
  auto join = reinterpret_cast<void (*)(const CAutomationProcessState*)>(symbol);
  // A library that is this very copy (the program opening itself) needs no join.
  if (join == &MekastoAutomationJoinProcess) return;
  // Passes the active table, not this copy's own: if a program opens library A and A opens B, B
  // receives the program's table and all three share one state.
  join(&ActiveAutomationProcessState());
}

extern "C" __attribute__((visibility("default"))) void MekastoAutomationJoinProcess(
    const CAutomationProcessState* state) {
  // Version and size are checked before any function pointer is used, since a table of another
  // layout would be read at wrong offsets. A refused copy keeps its present state.
  if (state == nullptr || state->layoutVersion != kAutomationProcessStateLayout ||
      state->layoutSize != sizeof(CAutomationProcessState)) {
    return;
  }
  g_activeProcessState.store(state);
}
