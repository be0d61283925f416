// ValueRuntime.h - the process and thread state the script values share.
//
// Process-wide: the executer the values serve, the three locks of the script layer (the
// global script lock around running and evaluating scripts, the script manager's cache lock,
// the binding layer's lock), the two locales (the "C" locale for every number text, the user
// locale for locale-aware case mapping and comparison) and the count of running scripts.
// Per thread: the current execution context, the thread's script flags, the text object
// released last (OBVal.h, invariant 3) and the debugger client's per-thread object.
//
// The locks are recursive because a script evaluates nested scripts on the same thread, and a
// script thread takes them in the name of the thread it runs for (CritSection.h).
// Nothing here touches the process-wide locale: the locales are locale_t objects that callers
// pass explicitly (the *_l functions, or uselocale on the calling thread).
#pragma once

#include <locale.h>

#include <cstdint>
#include <memory>
#include <mutex>

class CLunexString;
class QNBExecContext;
class QNBExecuter;

namespace QNB {

class CritSection;

// Starts the value runtime once for the executer: remembers it. Both locales are made on their
// first use (the user locale from the environment's locale, falling back to "C" when the system
// has none). Shut-down forgets the executer, runs the thread clean-up and frees the locales.
void StartValueRuntime(QNBExecuter* executer);
void ShutDownValueRuntime();
QNBExecuter* GetValueRuntimeExecuter() noexcept;

// The three locks of the script layer; they exist for the whole process.
CritSection& GetScriptLock() noexcept;
CritSection& GetScriptCacheLock() noexcept;
CritSection& GetBindingLock() noexcept;

// The "C" locale and the user locale, created on first use when the runtime has not started.
locale_t GetCLocale();
locale_t GetUserLocale();
// Replaces the user locale by the named one; false (and the user locale unchanged) when the
// name is empty or the system does not know it.
[[nodiscard]] bool SetUserLocale(const char* name);

// The thread's current execution context (null outside scripts).
QNBExecContext* GetCurrentContext() noexcept;
void SetCurrentContext(QNBExecContext* context) noexcept;

// Entering a context on the thread: counts a running script and stores the context's flags as
// the thread's script flags, returning the previous flags for LeaveScriptThread.
uint32_t EnterScriptThread(uint32_t flags) noexcept;
void LeaveScriptThread(uint32_t previousFlags) noexcept;
uint32_t GetThreadScriptFlags() noexcept;
int32_t GetRunningScriptCount() noexcept;

// The debugger client's per-thread object; the thread clean-up deletes it.
class IThreadDebugObject {
public:
  virtual ~IThreadDebugObject() = default;
};
IThreadDebugObject* GetThreadDebugObject() noexcept;
// Takes the object over; an object held before is deleted.
void SetThreadDebugObject(std::unique_ptr<IThreadDebugObject> object) noexcept;

// Hands a text object that a value lets go of to the thread, which keeps the one released last
// and frees the one it kept before (OBVal.h, invariant 3). After the thread's own clean-up at
// thread end, texts are freed at once.
void KeepReleasedText(CLunexString* text) noexcept;

// Called when a worker thread ends and at shut-down: deletes the thread's debugger object and
// frees the text object the thread keeps.
void ThreadCleanUp() noexcept;

}  // namespace QNB
