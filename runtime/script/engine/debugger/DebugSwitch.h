// DebugSwitch.h - the process-wide state through which the evaluator reaches the debugger client.
//
// The evaluator and the execution context see only this: the hook switch, the attached client
// and the handlers of the statement debug(on, run) and of script calls, which the client's code
// installs when the script manager is made. Without handlers, debug() does nothing.
#pragma once

class QNBDebugger;
class QNBExecContext;
class Symt;

namespace QNB {

// The hook switch: new execution contexts start with the hook on while it is set and a client is
// attached. Read and written without a lock.
bool IsDebugHookSwitchOn() noexcept;
void SetDebugHookSwitch(bool on) noexcept;

// The attached client (set by the client itself while it lives), or null.
QNBDebugger* GetAttachedDebugger() noexcept;
void SetAttachedDebugger(QNBDebugger* debugger) noexcept;

struct SDebuggerHandlers {
  void (*statement)(QNBExecContext& context, bool on, bool run) = nullptr;
  void (*recordCall)(QNBExecContext& context, Symt& activation) = nullptr;
};
void SetDebuggerHandlers(const SDebuggerHandlers& handlers) noexcept;

// The statement debug(on, run) through its handler; nothing without one.
void DebugStatement(QNBExecContext& context, bool on, bool run);
// A script call while the context's hook is on, through its handler.
void DebuggerRecordCall(QNBExecContext& context, Symt& activation);

}  // namespace QNB
