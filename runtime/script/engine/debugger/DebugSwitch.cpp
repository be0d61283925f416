// DebugSwitch.cpp - the hook switch, the attached client and the debugger's handlers.
#include "script/engine/debugger/DebugSwitch.h"

#include <atomic>

namespace QNB {

namespace {

// Holds the process-wide hook switch, client pointer and handler pair, and forwards debug
// statements and recorded calls to the installed handlers. The switch and the pointer are
// independent atomics, so a reader that needs both may see one change before the other.
std::atomic<bool> g_debugHookSwitch{false};
std::atomic<QNBDebugger*> g_attachedDebugger{nullptr};
// A plain struct copied without a lock, so installing handlers must not overlap a forwarded call.
SDebuggerHandlers g_debuggerHandlers;

}  // namespace

bool IsDebugHookSwitchOn() noexcept { return g_debugHookSwitch.load(); }
void SetDebugHookSwitch(bool on) noexcept { g_debugHookSwitch.store(on); }

QNBDebugger* GetAttachedDebugger() noexcept { return g_attachedDebugger.load(); }
void SetAttachedDebugger(QNBDebugger* debugger) noexcept { g_attachedDebugger.store(debugger); }

void SetDebuggerHandlers(const SDebuggerHandlers& handlers) noexcept { g_debuggerHandlers = handlers; }

void DebugStatement(QNBExecContext& context, bool on, bool run) {
  if (g_debuggerHandlers.statement != nullptr) g_debuggerHandlers.statement(context, on, run);
}

void DebuggerRecordCall(QNBExecContext& context, Symt& activation) {
  if (g_debuggerHandlers.recordCall != nullptr) g_debuggerHandlers.recordCall(context, activation);
}

}  // namespace QNB
