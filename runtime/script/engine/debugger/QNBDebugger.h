// QNBDebugger.h - QNBDebugger, the engine's client of the outside script debugger.
//
// While the statement hook is on, the evaluator hands the client every node with a source
// position; the client decides from its mode, its breakpoints and the position of its last
// stop whether to stop there. A stop reports the position, the variables and the call stack
// over channel 1 and executes the debugger's commands until one resumes the script; commands
// that arrive over the web server (channel 2) go through HandleHttpCommand.
//
// Design notes:
//  1. Everything runs under the client's lock: an HTTP command waits while a script is in the
//     hook, and so runs after the command loop of a stop has ended. An HTTP "EVAL" alone is
//     evaluated outside that lock, in an execution context of its own: the stopped script's
//     context belongs to another thread, and the evaluation needs the global script lock,
//     which a running script holds while it waits for the client's lock.
//  2. While the client executes a command (an "EVAL" runs statements through the hook) it is
//     busy, and the hook returns at once.
//  3. Debugging works only while "CATALOG.SOCKETSERVER.ENABLE_DEBUGGER" is "true": otherwise no
//     client is made, the hook stays off and nothing connects. Switched on, both channels require
//     the debugger's token (DebuggerToken.h): a peer that does not send it first is closed before
//     the engine sends anything, and the web server refuses a request without it.
//  4. An "EVAL" of either channel runs under a deadline ("CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT"
//     seconds, EvalDeadline.h): it holds the script lock, and every page waits while it runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/engine/debugger/DebugSwitch.h"
#include "script/engine/debugger/DebuggerConnection.h"
#include "script/engine/debugger/DebuggerProtocol.h"

namespace QNB {
class OBVal;
}  // namespace QNB
class QNBExecContext;
class QNBExecuter;
class Symt;
class TreeNode;

class QNBDebugger {
public:
  // The modes: what a statement on a new row does.
  enum EMode : int {
    kModeBreakAll = 0,  // stop
    kModeWait = 1,      // stop
    kModeStepOver = 2,  // stop back in the step's scope, in a caller or out of a nested run
    kModeStepInto = 3,  // stop
    kModeDetached = 4,  // stop only at breakpoints
    kModeRun = 5,       // stop at breakpoints and at failing `breakpoint` statements
    kModeSet = 6,       // transient while a variable is set
    kModeRuntimeUpdate = 7,
  };

  // Reset; reads the program file's path and folder.
  explicit QNBDebugger(QNBExecuter& executer);
  ~QNBDebugger();
  QNBDebugger(const QNBDebugger&) = delete;
  QNBDebugger& operator=(const QNBDebugger&) = delete;

  // Forgets all scripts and positions; mode 1, protocol version 0, text limit 4000, web server
  // port 0, the last runtime update now.
  void Reset();

  // The stop check before a node with a source position. False when debugging must end (the
  // first connect or exchange failed).
  [[nodiscard]] bool StatementHook(TreeNode& node, QNBExecContext& context);
  // Stores the current script and row at the context's call depth, with the activation's table.
  void RecordCall(QNBExecContext& context, Symt& activation);
  // Sends the error message "SHOW MESSAGE" (connecting when needed); true when it went out.
  [[nodiscard]] bool ShowMessage(const CLunexString& text, const CLunexString& command);
  // Executes a command of the web server (channel 2) and fills the reply: the command itself,
  // the "EVAL" reply, or "FAILED" for a failed evaluation or an unknown command.
  void HandleHttpCommand(const CLunexString& data, const CLunexString& command, CLunexString& reply);

  int GetMode() const;
  void SetMode(int mode);

private:
  struct CScriptRecord {
    CLunexString name;
    CLunexString source;
    std::vector<CLunexString> rows;
  };
  struct CCallRecord {
    int32_t scriptKey = 0;
    int row = -1;
    int32_t scopeId = 0;
  };
  using Clock = std::chrono::steady_clock;

  CScriptRecord& EnterScript(int32_t scriptKey, QNBExecContext& context);
  int RowOf(int32_t scriptKey, int32_t position);
  void Report(TreeNode& node, QNBExecContext& context);
  int CommandLoop(TreeNode& node, QNBExecContext& context, bool answersRuntimeUpdate);
  // One command of the loop: the mode that resumes the script, or -1 to read on.
  int ExecuteCommand(const CLunexString& body, TreeNode& node, QNBExecContext& context,
                     bool answersRuntimeUpdate);
  [[nodiscard]] bool Reply(const CLunexString& body);
  void ReplaceBreakpoints(const CLunexString& list);

  CLunexString BuildStopMessage(TreeNode& node, QNBExecContext& context, bool listScripts);
  CLunexString BuildRuntimeUpdateMessage(QNBExecContext& context);
  CLunexString DumpVariables(Symt* table, QNBExecContext& context);
  CLunexString DumpCallStack(QNBExecContext& context);
  CLunexString DumpStore(const CLunexString& path, QNBExecContext& context);
  CLunexString ValueText(const QNB::OBVal& value, QNBExecContext& context);
  CLunexString ScriptListLines();
  void SetVariable(Symt* table, const CLunexString& name, const CLunexString& value, QNBExecContext& context);
  CLunexString SymtableReply(const CLunexString& body, QNBExecContext& context, bool& hasBody);
  // Evaluates an "EVAL" source in the context and builds the reply; false when the evaluation
  // failed. With markBusy the hook ignores the statements it runs (the stopped script's own
  // context).
  [[nodiscard]] bool Evaluate(const CLunexString& request, QNBExecContext& context, bool markBusy,
                              CLunexString& reply);

  QNBExecuter& m_executer;
  mutable std::recursive_mutex m_lock;
  QNB::CDebuggerConnection m_connection;
  std::atomic<bool> m_busy{false};
  int m_mode = kModeWait;
  int32_t m_currentScript = 0;
  bool m_scriptChanged = false;
  int m_currentRow = -1;
  bool m_atBreakpoint = false;
  bool m_atBreakpointStatement = false;
  bool m_keepDebugging = true;
  bool m_firstMessage = true;
  bool m_hasLastStop = false;
  std::pair<int, int32_t> m_lastStop{-1, 0};
  std::map<int32_t, CScriptRecord> m_scripts;
  QNB::DebuggerBreakpoints m_breakpoints;
  std::vector<CCallRecord> m_calls;
  // The step-over context (none while m_stepSet is false).
  bool m_stepSet = false;
  Symt* m_stepScope = nullptr;
  int m_stepDepth = 0;
  int m_stepRunning = 0;
  int32_t m_stepScript = 0;
  Clock::time_point m_lastRuntimeUpdate;
  int m_waitsInRow = 0;
  size_t m_listedScriptCount = 0;
  CLunexString m_programFile;
  CLunexString m_programFolder;
  int m_protocolVersion = 0;
  size_t m_textLimit = 4000;
  int m_serverPort = 0;
};

namespace QNB {

// Whether "CATALOG.SOCKETSERVER.ENABLE_DEBUGGER" is "true" now.
bool IsDebuggerEnabled();
// A debugger request of the web server: when enabled, hands the command to the client
// (attached in mode 5 when none exists) and switches the hook on; the reply for the response
// body. False when the debugger is disabled (the request is then refused).
[[nodiscard]] bool HandleDebuggerRequest(const CLunexString& data, const CLunexString& command,
                                         CLunexString& reply);

}  // namespace QNB
