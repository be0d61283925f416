// ValueRuntime.cpp - the process and thread state the script values share.
//
// The thread state is split in two: plain pointers that stay readable until the thread ends,
// and one guard object whose destructor runs the thread clean-up when the thread ends. Values
// that are destroyed after that (the process-wide constants at exit) find the clean-up done
// and free their texts at once instead of keeping them.
#include "script/engine/values/ValueRuntime.h"

#include <atomic>

#include "foundation/text/CLunexString.h"
#include "script/engine/values/CritSection.h"

namespace QNB {

namespace {

std::atomic<QNBExecuter*> g_vrtExecuter{nullptr};
std::atomic<int32_t> g_vrtRunningScripts{0};

std::mutex& VrtLocaleLock() {
  static std::mutex lock;
  return lock;
}
locale_t g_vrtCLocale = nullptr;
locale_t g_vrtUserLocale = nullptr;

thread_local QNBExecContext* t_vrtCurrentContext = nullptr;
thread_local uint32_t t_vrtScriptFlags = 0;
thread_local CLunexString* t_vrtKeptText = nullptr;
thread_local IThreadDebugObject* t_vrtDebugObject = nullptr;
thread_local bool t_vrtThreadEnded = false;

// Runs the clean-up when the thread ends; constructed on the thread's first kept text or
// debugger object.
struct CVrtThreadGuard {
  ~CVrtThreadGuard() {
    ThreadCleanUp();
    t_vrtThreadEnded = true;
  }
  void Touch() {}
};
thread_local CVrtThreadGuard t_vrtThreadGuard;

locale_t VrtNewLocale(const char* name) {
  return newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
}

// The caller holds the locale lock. The "C" locale is built in; the user's locale reads the
// system's locale files, so it is made only when asked for.
void VrtEnsureCLocaleLocked() {
  if (g_vrtCLocale == nullptr) g_vrtCLocale = VrtNewLocale("C");
}

void VrtEnsureLocalesLocked() {
  VrtEnsureCLocaleLocked();
  if (g_vrtUserLocale == nullptr) {
    g_vrtUserLocale = VrtNewLocale("");
    if (g_vrtUserLocale == nullptr) g_vrtUserLocale = VrtNewLocale("C");
  }
}

}  // namespace

void StartValueRuntime(QNBExecuter* executer) { g_vrtExecuter.store(executer); }

void ShutDownValueRuntime() {
  g_vrtExecuter.store(nullptr);
  ThreadCleanUp();
  std::lock_guard<std::mutex> hold(VrtLocaleLock());
  if (g_vrtUserLocale != nullptr) freelocale(g_vrtUserLocale);
  if (g_vrtCLocale != nullptr) freelocale(g_vrtCLocale);
  g_vrtUserLocale = nullptr;
  g_vrtCLocale = nullptr;
}

QNBExecuter* GetValueRuntimeExecuter() noexcept { return g_vrtExecuter.load(); }

CritSection& GetScriptLock() noexcept {
  static CritSection lock;
  return lock;
}

CritSection& GetScriptCacheLock() noexcept {
  static CritSection lock;
  return lock;
}

CritSection& GetBindingLock() noexcept {
  static CritSection lock;
  return lock;
}

locale_t GetCLocale() {
  std::lock_guard<std::mutex> hold(VrtLocaleLock());
  VrtEnsureCLocaleLocked();
  return g_vrtCLocale;
}

locale_t GetUserLocale() {
  std::lock_guard<std::mutex> hold(VrtLocaleLock());
  VrtEnsureLocalesLocked();
  return g_vrtUserLocale;
}

bool SetUserLocale(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  locale_t locale = VrtNewLocale(name);
  if (locale == nullptr) return false;
  std::lock_guard<std::mutex> hold(VrtLocaleLock());
  if (g_vrtUserLocale != nullptr) freelocale(g_vrtUserLocale);
  g_vrtUserLocale = locale;
  return true;
}

QNBExecContext* GetCurrentContext() noexcept { return t_vrtCurrentContext; }

void SetCurrentContext(QNBExecContext* context) noexcept { t_vrtCurrentContext = context; }

uint32_t EnterScriptThread(uint32_t flags) noexcept {
  g_vrtRunningScripts.fetch_add(1);
  const uint32_t previous = t_vrtScriptFlags;
  t_vrtScriptFlags = flags;
  return previous;
}

void LeaveScriptThread(uint32_t previousFlags) noexcept {
  g_vrtRunningScripts.fetch_sub(1);
  t_vrtScriptFlags = previousFlags;
}

uint32_t GetThreadScriptFlags() noexcept { return t_vrtScriptFlags; }

int32_t GetRunningScriptCount() noexcept { return g_vrtRunningScripts.load(); }

IThreadDebugObject* GetThreadDebugObject() noexcept { return t_vrtDebugObject; }

void SetThreadDebugObject(std::unique_ptr<IThreadDebugObject> object) noexcept {
  if (!t_vrtThreadEnded) t_vrtThreadGuard.Touch();
  delete t_vrtDebugObject;
  t_vrtDebugObject = object.release();
}

void KeepReleasedText(CLunexString* text) noexcept {
  if (t_vrtThreadEnded) {
    delete text;
    return;
  }
  t_vrtThreadGuard.Touch();
  CLunexString* previous = t_vrtKeptText;
  t_vrtKeptText = text;
  delete previous;
}

void ThreadCleanUp() noexcept {
  delete t_vrtDebugObject;
  t_vrtDebugObject = nullptr;
  delete t_vrtKeptText;
  t_vrtKeptText = nullptr;
}

}  // namespace QNB
