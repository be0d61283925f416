// QNBDebugger.cpp - the stop check, the messages and the command loop of the debugger client.
#include "script/engine/debugger/QNBDebugger.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "script/ScriptLimits.h"
#include "script/engine/debugger/DebuggerToken.h"
#include "script/engine/eval/EvalDeadline.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/manager/ScriptErrorReport.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/CritSection.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"
#include "script/engine/values/ValueRuntime.h"

using QNB::OBVal;

namespace {

// Set by the first ignored debug(true). DebuggerStatementHandler uses exchange, so of several
// threads arriving together just one sees false and writes the log line.
std::atomic<bool> g_disabledLogged{false};

// The text limit before and after the debugger announced version 2.
constexpr size_t kDebuggerWideTextLimit = 4000;
// Counted in characters of the raw text; ValueText and DumpStore cut to the current limit before
// they escape, so an escaped value may come out longer than this.
constexpr size_t kDebuggerNarrowTextLimit = 128;
// Lines of a variable dump before it jumps to the table's last member.
constexpr size_t kDebuggerDumpLines = 500;
// Call levels listed in a call-stack dump.
constexpr int kDebuggerCallLevels = 20;
// Longest gap between runtime updates while statements run. StatementHook applies it in whatever
// mode the client is, and each update or received breakpoint list restarts the interval.
constexpr auto kDebuggerRuntimeUpdateInterval = std::chrono::seconds(31);

// The tags passed in include their "\r\n", so "STORAGE GET\r\n" does not match a body that begins
// with "STORAGE GET TYPE\r\n". A text shorter than the tag compares unequal.
bool DebuggerStartsWith(const CLunexString& text, const char* tag) {
  return text.compare(0, std::char_traits<char>::length(tag), tag) == 0;
}

CLunexString DebuggerNumber(long long number) { return CLunexString(std::to_string(number)); }

// Drops the fraction, so comparing two results tells whether a second boundary lies between them,
// not whether a full second passed: 12.998 and 13.003 give 12 and 13.
int64_t DebuggerWholeSeconds(std::chrono::steady_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Turns the hook off for a context and the process.
void DebuggerSwitchOff(QNBExecContext& context) {
  context.SetDebugHook(false);
  QNB::SetDebugHookSwitch(false);
}

// The enter hook while a client is attached: the context's current node, then the stop check.
void DebuggerEnterHook(QNBExecContext& context, TreeNode& node) {
  // Recorded ahead of the checks below, so the current node stays up to date even for statements
  // the debugger does not look at.
  context.SetCurrentNode(&node);
  if (!context.IsDebugHookOn() || node.GetRow() <= 0) return;
  // The attached client, never one the context remembers: the script manager may have replaced it.
  QNBDebugger* debugger = QNB::GetAttachedDebugger();
  if (debugger == nullptr) return;
  context.SetDebugger(debugger);
  // False from the stop check means that debugging has ended; the hook then goes off so that later
  // statements skip the check.
  if (!debugger->StatementHook(node, context)) DebuggerSwitchOff(context);
}

bool DebuggerDeliverError(const CLunexString& report, const CLunexString& editorCommand) {
  QNBDebugger* debugger = QNB::GetAttachedDebugger();
  return debugger != nullptr && QNB::IsDebuggerEnabled() && debugger->ShowMessage(report, editorCommand);
}

// Both keys are interned once, on the first call. Temporary scripts are recorded without source
// text and StatementHook does not stop in them.
bool IsTemporaryScriptKey(int32_t key) {
  static const int32_t temporary = QNB::InternKey("__TEMP_SCRIPT__");
  static const int32_t temporarySafe = QNB::InternKey("__TEMP_SCRIPT_SAFE__");
  return key == temporary || key == temporarySafe;
}

// The names the global object of a fresh context holds: left out of variable dumps.
const std::set<int32_t>& BuiltinGlobalNames() {
  // Built once per process from a throwaway context, because the set is needed for every variable
  // dump and creating a context each time would be wasteful. Only the keys are kept, so nothing
  // refers to the context after it is gone.
  static const std::set<int32_t> names = [] {
    std::set<int32_t> keys;
    QNBExecContext fresh(nullptr, "", nullptr, "");
    if (Symt* global = fresh.GetGlobalTable()) {
      Symt::EnumerationMap members;
      (void)global->Enumerate(members, false, false);
      for (const auto& member : members) keys.insert(member.first);
    }
    return keys;
  }();
  return names;
}

// The object a scope belongs to when it is not the scope's `this`: the scope a closure was
// defined in. Null when the table has no such object.
const OBVal* ClosureObjectOf(const Symt& table) {
  const OBVal* outer = table.GetOuter();
  if (outer == nullptr || !outer->IsObject() || outer->GetObject() == nullptr) return nullptr;
  const OBVal* self = table.GetSpecial(Symt::kSlotThis);
  // When both refer to the same object the table belongs to a method call, and the object already
  // appears in the dump under "this".
  if (self != nullptr && self->IsObject() && self->GetObject() == outer->GetObject()) return nullptr;
  return outer;
}

// A line of decimal digits (a table identity rather than a name).
bool IsDebuggerIdentity(const CLunexString& line) {
  return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The time limit of an "EVAL": "CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT" seconds, at least one.
int DebuggerEvalSeconds() {
  const int seconds = CQNSStore::GetIntOr("CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT", QNB::kDefaultDebugEvalSeconds);
  // A setting of 0 or -5 is replaced by the default rather than raised to 1.
  return seconds >= 1 ? seconds : QNB::kDefaultDebugEvalSeconds;
}

// Prefixes a store path with the context's session: session "S1" and path "A.B" give "S1.A.B".
// When either part is empty the other is returned alone, so no stray dot appears.
CLunexString DebuggerSessionJoin(const QNBExecContext& context, const CLunexString& path) {
  const CLunexString& session = context.GetSessionPath();
  if (session.empty()) return path;
  if (path.empty()) return session;
  return CLunexString(session + "." + path);
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

QNBDebugger::QNBDebugger(QNBExecuter& executer) : m_executer(executer) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) m_programFile = program.string();
  m_programFolder = CRuntimeContext::Instance().GetDirectory(false);
  Reset();
  QNB::SetAttachedDebugger(this);
  QNB::SetScriptErrorDelivery(&DebuggerDeliverError);
  QNB::SetNodeEnterHook(&DebuggerEnterHook);
}

QNBDebugger::~QNBDebugger() {
  // Taken back first, so that hooks and error reports that look up the client from here on find
  // null and do nothing. The node hook returns to the plain context hook instead of null, which
  // keeps ordinary execution going.
  QNB::SetAttachedDebugger(nullptr);
  QNB::SetNodeEnterHook(&QNB::ContextEnterHook);
  QNB::SetScriptErrorDelivery(nullptr);
  m_connection.Close();
}

// Back to the state before any script was seen. m_currentScript is cleared together with
// m_scripts, so the next statement counts as a script change and enters its script again; RowOf
// depends on that record. The connection, m_firstMessage and m_keepDebugging are not touched.
void QNBDebugger::Reset() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_scripts.clear();
  m_breakpoints.clear();
  m_calls.clear();
  m_currentScript = 0;
  m_scriptChanged = false;
  m_currentRow = -1;
  m_atBreakpoint = false;
  m_atBreakpointStatement = false;
  m_hasLastStop = false;
  m_mode = kModeWait;
  m_lastRuntimeUpdate = Clock::now();
  m_stepSet = false;
  m_protocolVersion = 0;
  m_textLimit = kDebuggerWideTextLimit;
  m_serverPort = 0;
}

int QNBDebugger::GetMode() const {
  // The mutex is recursive because a stopped script's thread holds it through the whole command
  // loop and may come back in, for example through RecordCall during an evaluation. Other threads
  // wait here until the script is resumed.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_mode;
}

void QNBDebugger::SetMode(int mode) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_mode = mode;
}

// ---- Scripts and rows ------------------------------------------------------------------------

QNBDebugger::CScriptRecord& QNBDebugger::EnterScript(int32_t scriptKey, QNBExecContext& context) {
  auto found = m_scripts.find(scriptKey);
  if (found != m_scripts.end()) return found->second;
  CScriptRecord& record = m_scripts[scriptKey];
  record.name = m_executer.GetScriptStore().ScriptPathOfKey(scriptKey);
  const CLunexString node = DebuggerSessionJoin(context, "DEBUGGER");
  CQNSStore::RemoveIfPresent(DebuggerSessionJoin(context, "DEBUGGER.SOURCE"));
  (void)CQNSStore::SetString(node + ".CURRENT_SCRIPT", record.name);
  // The text held by the script store is tried first and the script is loaded only if that fails.
  // A temporary script skips both, which leaves its source empty.
  if (!IsTemporaryScriptKey(scriptKey) &&
      !m_executer.GetScriptStore().ScriptTextOfKey(scriptKey, record.source)) {
    (void)m_executer.LoadScriptText(record.name, true, record.source);
  }
  // Rows end with "\n" (a "\r" before it is not part of the row's text).
  size_t rowStart = 0;
  // "a\r\nb\n" gives the rows "a", "b" and "". There is always one row more than there are "\n"
  // characters, so every value RowOf can count is a valid index into rows.
  while (rowStart <= record.source.size()) {
    size_t rowEnd = record.source.find('\n', rowStart);
    const bool last = rowEnd == std::string::npos;
    if (last) rowEnd = record.source.size();
    size_t textEnd = rowEnd;
    if (textEnd > rowStart && record.source[textEnd - 1] == '\r') --textEnd;
    record.rows.emplace_back(record.source.substr(rowStart, textEnd - rowStart));
    if (last) break;
    rowStart = rowEnd + 1;
  }
  return record;
}

// Turns a text position into a row counted from zero by counting the "\n" before it: in "ab\ncd"
// position 3 has one before it and gives row 1. Positions of zero or less, positions past the end
// and scripts not yet entered give -1. It does not load anything, so EnterScript must have run for
// the key.
int QNBDebugger::RowOf(int32_t scriptKey, int32_t position) {
  if (position <= 0) return -1;
  auto found = m_scripts.find(scriptKey);
  if (found == m_scripts.end()) return -1;
  const CLunexString& source = found->second.source;
  if (static_cast<size_t>(position) > source.size()) return -1;
  return static_cast<int>(std::count(source.begin(), source.begin() + position, '\n'));
}

// ---- The stop check --------------------------------------------------------------------------

bool QNBDebugger::StatementHook(TreeNode& node, QNBExecContext& context) {
  // An evaluation started from the command loop or for a breakpoint condition runs nodes that
  // reach this hook again. They must pass at once, or the evaluation would stop inside itself.
  if (m_busy) return true;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_busy) return true;
  bool allowStop = m_mode <= kModeStepInto;
  int32_t scriptKey = node.FindSource();
  // A node that has no source of its own is counted to the script the context is running.
  if (scriptKey == 0) scriptKey = context.GetScriptKey();
  if (scriptKey != m_currentScript) {
    m_currentScript = scriptKey;
    m_scriptChanged = true;
    int port = 0;
    // The port is read again only when execution moves to another script; 0 stands for a port that
    // is not set.
    m_serverPort = CQNSStore::GetInt("CATALOG.PORT", port) ? port : 0;
    (void)EnterScript(scriptKey, context);
  }
  m_currentRow = RowOf(scriptKey, node.GetRow());
  m_atBreakpoint = false;
  m_atBreakpointStatement = false;
  // The position is a row and a script, not a node, so several statements on one row count as one
  // place and cause one stop.
  const std::pair<int, int32_t> position(m_currentRow, scriptKey);
  // In run mode the last stop is forgotten as soon as another position is reached. After a stop on
  // row 4, row 5 clears it, and a loop that returns to row 4 stops there again; without this the
  // breakpoint would work once.
  if (m_mode == kModeRun && m_hasLastStop && m_lastStop != position) m_hasLastStop = false;
  const bool newPosition = !m_hasLastStop || m_lastStop != position;
  if (newPosition) {
    if (m_breakpoints.count(position) != 0) {
      m_atBreakpoint = true;
      allowStop = true;
    } else if (m_mode == kModeRun && node.GetEvaluatorMember() == QNB::NodeKind::Node_Breakpoint) {
      TreeNode* condition = node.GetChild(1);
      // The condition is evaluated with m_busy set, because its nodes pass through this hook too.
      // A condition that holds lets the script go on; a missing one or one that yields false stops
      // it.
      m_busy = true;
      const bool holds = condition != nullptr && TreeNode::EvalTake(condition, &context).ToBool();
      m_busy = false;
      if (!holds) {
        m_atBreakpointStatement = true;
        allowStop = true;
      }
    }
  }
  // A step over ends when a script has finished, when execution is back in the same scope, or when
  // the call level has dropped. Stepping at depth 3 passes over a called function at depth 4 in
  // its own scope, then stops at the next statement of depth 3, or at depth 2 if the function
  // returned.
  const bool stepDone = m_mode == kModeStepOver && m_stepSet &&
                        (m_executer.GetRunningCount() < m_stepRunning ||
                         context.GetScopeTable() == m_stepScope || context.GetCallDepth() < m_stepDepth);
  if (allowStop && newPosition && !IsTemporaryScriptKey(scriptKey) && m_currentRow >= 0 &&
      (m_atBreakpoint || m_atBreakpointStatement || m_mode == kModeBreakAll || m_mode == kModeWait ||
       m_mode == kModeStepInto || stepDone)) {
    // Cleared before the report, since the debugger may answer with another "STEP OVER" that sets
    // it again; clearing it afterwards would lose that step.
    m_stepSet = false;
    Report(node, context);
    m_lastStop = position;
    m_hasLastStop = true;
  } else if (m_mode == kModeRun && (m_protocolVersion < 5 || m_serverPort == 0) && m_keepDebugging &&
             (m_firstMessage ||
              (m_connection.IsOpen() && Clock::now() - m_lastRuntimeUpdate >= std::chrono::seconds(1)))) {
    m_lastRuntimeUpdate = Clock::now();
    // Report chooses the message by m_mode, so the mode is switched for the length of the call.
    m_mode = kModeRuntimeUpdate;
    Report(node, context);
    // "BREAK ALL" is the one answer that outlives an update; it takes effect at the next statement
    // at a new position. After any other answer the script keeps running.
    if (m_mode != kModeBreakAll) m_mode = kModeRun;
  }
  // The slower update applies to every mode and protocol version. If the branch above has just
  // sent one, the time stamp is fresh and this does not fire.
  if (m_keepDebugging && Clock::now() - m_lastRuntimeUpdate >= kDebuggerRuntimeUpdateInterval) {
    m_lastRuntimeUpdate = Clock::now();
    const int previous = m_mode;
    m_mode = kModeRuntimeUpdate;
    Report(node, context);
    if (m_mode != kModeBreakAll) m_mode = previous;
  }
  const bool keep = m_keepDebugging;
  m_keepDebugging = true;  // a later debug(true) starts afresh
  return keep;
}

// Remembers where a call was made, for DumpCallStack. Script and row are those of the last
// statement StatementHook looked at, which is the calling one while the new activation is being
// entered.
void QNBDebugger::RecordCall(QNBExecContext& context, Symt& activation) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const int depth = context.GetCallDepth();
  if (depth <= 0) return;
  // Depth 1 is stored at index 0. An index past the end enlarges the table to the next multiple of
  // ten: index 12 gives (12 / 10 + 1) * 10 = 20 entries.
  const auto index = static_cast<size_t>(depth - 1);
  // The tables grow in steps of ten entries.
  if (index >= m_calls.size()) m_calls.resize((index / 10 + 1) * 10);
  m_calls[index] = CCallRecord{m_currentScript, m_currentRow, activation.GetObjectId()};
}

// ---- Reports ---------------------------------------------------------------------------------

void QNBDebugger::Report(TreeNode& node, QNBExecContext& context) {
  // Taken before anything is sent, because commands handled in the loop change m_mode.
  const bool runtimeUpdate = m_mode == kModeRuntimeUpdate;
  bool opened = false;
  if (!m_connection.IsOpen()) {
    if (!m_connection.Open(m_executer.GetDebugTimeout())) {
      // With no debugger to connect to, debugging ends and the script continues. m_firstMessage
      // stays set, so the next attempt still counts as the first.
      m_keepDebugging = false;
      return;
    }
    opened = true;
  }
  // The script list goes out with a new connection, and again at a breakpoint statement when the
  // number of cached scripts differs from the number last listed.
  const bool listScripts =
      opened || (m_atBreakpointStatement && m_executer.GetCachedScriptPaths().size() != m_listedScriptCount);
  const CLunexString body =
      runtimeUpdate ? BuildRuntimeUpdateMessage(context) : BuildStopMessage(node, context, listScripts);
  if (m_connection.Send(body, m_executer.GetDebugTimeout())) {
    // Blocks the script's thread until a command resumes it or the connection gives up.
    m_mode = CommandLoop(node, context, runtimeUpdate);
  } else if (opened) {
    // A failed send ends debugging only on a connection opened for this very report. On an older
    // one the mode stays as it is and the script goes on.
    m_keepDebugging = false;
  }
  if (m_firstMessage) {
    if (m_keepDebugging) QNB::SetShowErrorsFlag(true);
    m_firstMessage = false;
  }
}

CLunexString QNBDebugger::ScriptListLines() {
  CLunexString lines;
  const std::set<CLunexString>& paths = m_executer.GetCachedScriptPaths();
  for (const CLunexString& path : paths) lines += path + "\r\n";
  // Report compares this number with the current one to see whether the list has to be sent again.
  m_listedScriptCount = paths.size();
  return lines;
}

// The body is a series of tag lines, each followed by its values. m_protocolVersion is 0 until a
// "PROTOCOL" command arrives, so the first message has the form for the oldest debuggers: with a
// source path where one exists and without the server port.
CLunexString QNBDebugger::BuildStopMessage(TreeNode& node, QNBExecContext& context, bool listScripts) {
  const CScriptRecord& script = EnterScript(m_currentScript, context);
  CLunexString body("DEBUG\r\n");
  body += script.name + "\r\n" + DebuggerNumber(getpid()) + "\r\n";
  body += "PROTOCOL\r\n" + DebuggerNumber(QNB::kDebuggerProtocolVersion) + "\r\n";
  body += "APP DIR\r\n" + m_programFolder + "\r\n";
  if (m_protocolVersion >= 5) {
    body += "APP DIR\r\n" + m_programFile + "\r\n";
    body += "SERVER PORT\r\n" + DebuggerNumber(m_serverPort) + "\r\n";
  }
  std::error_code error;
  // The overload with an error code does not throw; a name that cannot be examined counts as no
  // file and the path is left out.
  if (m_protocolVersion < 3 && std::filesystem::is_regular_file(std::string(script.name), error)) {
    body += "SOURCE PATH\r\n" + script.name + "\r\n";
  }
  // Rows are counted from zero inside the client and from one in this line, so row 0 is sent as 1.
  body += "ROW\r\n" + DebuggerNumber(m_currentRow + 1) + "\r\nDATA\r\n";
  // The first message is marked as a breakpoint even if none was hit. A breakpoint statement sends
  // its own value as text, and a stop by stepping or break all carries no such tag.
  if (m_atBreakpoint || m_firstMessage) {
    body += "BREAKPOINT\r\nDYN\r\n";
  } else if (m_atBreakpointStatement) {
    body += "BREAKPOINT\r\n" + node.GetValue().GetString(&context) + "\r\n";
  }
  body += "VARS\r\n" + DumpVariables(context.GetScopeTable(), context);
  if (listScripts) body += "BREAKPOINTS\r\n" + ScriptListLines();
  body += "CALLSTACK\r\n" + DumpCallStack(context);
  return body;
}

// Carries neither row nor variables, because the script is not meant to stop for it.
CLunexString QNBDebugger::BuildRuntimeUpdateMessage(QNBExecContext& context) {
  CLunexString body("RUNTIME UPDATE\r\n");
  body += DebuggerNumber(getpid()) + "\r\n";
  if (m_protocolVersion >= 5) {
    body += "APP DIR\r\n" + m_programFile + "\r\n";
    body += "SERVER PORT\r\n" + DebuggerNumber(m_serverPort) + "\r\n";
  }
  body += "CALLSTACK\r\n" + DumpCallStack(context);
  return body;
}

// Opens the connection if necessary and sends the message without waiting for an answer or
// changing the mode. False tells the error delivery that the report did not reach a debugger.
bool QNBDebugger::ShowMessage(const CLunexString& text, const CLunexString& command) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_connection.IsOpen() && !m_connection.Open(m_executer.GetDebugTimeout())) return false;
  const CLunexString body = "SHOW MESSAGE\r\nCOMMAND\r\n" + QNB::EscapeDebuggerText(command) +
                            "\r\nTEXT\r\n" + QNB::EscapeDebuggerText(text) + "\r\n";
  return m_connection.Send(body, m_executer.GetDebugTimeout());
}

// ---- Dumps -----------------------------------------------------------------------------------

CLunexString QNBDebugger::ValueText(const OBVal& value, QNBExecContext& context) {
  CLunexString text;
  const int kind = value.GetKind();
  const bool plain = kind == OBVal::kKindUndefined || kind == OBVal::kKindNull ||
                     kind == OBVal::kKindBoolean || kind == OBVal::kKindString || kind == OBVal::kKindNumber;
  if (!plain && value.IsObjectOrFunction() && value.HasFunction() &&
      value.GetFunction()->GetNode() != nullptr) {
    TreeNode* definition = value.GetFunction()->GetNode();
    int32_t scriptKey = definition->FindSource();
    if (scriptKey == 0) scriptKey = context.GetScriptKey();
    // The function may come from a script that has not been entered yet, and RowOf below needs its
    // record.
    const CScriptRecord& script = EnterScript(scriptKey, context);
    char line[32];
    std::snprintf(line, sizeof(line), ":%d (function)", RowOf(scriptKey, definition->GetRow()));
    text = script.name + line;
  } else {
    std::ostringstream stream;
    QNB::WriteValueForLog(stream, value);
    text = stream.str();
  }
  // Cut before escaping, so the cut cannot fall inside an escape sequence.
  if (text.size() > m_textLimit) text.resize(m_textLimit);
  return QNB::EscapeDebuggerText(text);
}

// Lists a table as "name, tab, =, tab, value" lines: the members sorted by name, then the special
// slots. A null table gives an empty text.
CLunexString QNBDebugger::DumpVariables(Symt* table, QNBExecContext& context) {
  if (table == nullptr) return CLunexString();
  Symt::EnumerationMap members;
  (void)table->Enumerate(members, false, false);
  const std::set<int32_t>& builtins = BuiltinGlobalNames();
  std::vector<std::pair<CLunexString, const OBVal*>> lines;
  for (const auto& [key, value] : members) {
    // Keys below zero are interned names, the others are array indexes. Only names are checked
    // against the built-in ones, so an index is always listed.
    if (key < 0 && builtins.count(key) != 0) continue;
    char name[24];
    // The zeros make text order equal to number order up to 9999: "[0002]" sorts before "[0010]",
    // where "[2]" would come after "[10]".
    if (key >= 0) std::snprintf(name, sizeof(name), "[%04d]", key);
    lines.emplace_back(key >= 0 ? CLunexString(name) : QNB::KeyName(key), value);
  }
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Keeps the first 500 lines and the last one: of 600 lines, those at index 500 to 598 are erased
  // and 501 remain. Exactly 501 lines stay whole, as there would be nothing to drop.
  if (lines.size() > kDebuggerDumpLines + 1) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kDebuggerDumpLines), lines.end() - 1);
  }
  CLunexString dump;
  for (const auto& [name, value] : lines) dump += name + "\t=\t" + ValueText(*value, context) + "\r\n";
  // The special slots follow as lines of their own. The scope a closure was defined in is the
  // table's outer object; a method's outer object is its `this`, which has a line of its own.
  if (const OBVal* closure = ClosureObjectOf(*table)) {
    dump += "closure_object\t=\t" + ValueText(*closure, context) + "\r\n";
  }
  // A prototype that is the root object of every object says nothing.
  static const int32_t rootKey = QNB::InternKey("root_object");
  const OBVal* root = context.GetGlobalTable() != nullptr
                          ? context.GetGlobalTable()->FindOwn(rootKey, Symt::kOwnOnly)
                          : nullptr;
  const std::pair<Symt::ESpecialSlot, const char*> specials[] = {{Symt::kSlotConstructor, "constructor"},
                                                                 {Symt::kSlotPrototype, "prototype"},
                                                                 {Symt::kSlotParent, "_parent"},
                                                                 {Symt::kSlotThis, "this"}};
  for (const auto& [slot, name] : specials) {
    const OBVal* value = table->GetSpecial(slot);
    // Slots that are absent or merely undefined give no line; a value that reports undefined but
    // still holds an object or function does.
    if (value == nullptr || (value->IsUndefined() && !value->IsObjectOrFunction())) continue;
    if (slot == Symt::kSlotPrototype && root != nullptr && root->GetObject() == value->GetObject()) continue;
    dump += CLunexString(name) + "\t=\t" + ValueText(*value, context) + "\r\n";
  }
  return dump;
}

// Starts with the call depth and an entry for the global context, then lists the levels from the
// outermost inwards. Every entry has four lines: table identity, row text, script name and row.
// The depth is the real one even if only the first 20 levels follow.
CLunexString QNBDebugger::DumpCallStack(QNBExecContext& context) {
  const int levels = context.GetCallDepth();
  CLunexString dump = DebuggerNumber(levels) + "\r\n";
  Symt* global = context.GetGlobalTable();
  dump += DebuggerNumber(global != nullptr ? global->GetObjectId() : 0) + "\r\nGlobal context\r\n_\r\n-1\r\n";
  for (int level = 0; level < levels && level < kDebuggerCallLevels; ++level) {
    // A level for which no call was recorded, for instance after Reset, is filled from an empty
    // record so that the entries still line up with the depth.
    const CCallRecord call =
        static_cast<size_t>(level) < m_calls.size() ? m_calls[static_cast<size_t>(level)] : CCallRecord{};
    const CScriptRecord& script = EnterScript(call.scriptKey, context);
    // The row text comes from the split rows and so contains no "\n"; an embedded one would shift
    // all the lines after it. An unknown row gives an empty line.
    const CLunexString rowText = call.row >= 0 && static_cast<size_t>(call.row) < script.rows.size()
                                     ? script.rows[static_cast<size_t>(call.row)]
                                     : CLunexString();
    dump += DebuggerNumber(call.scopeId) + "\r\n" + rowText + "\r\n" + script.name + "\r\n" +
            DebuggerNumber(call.row) + "\r\n";
  }
  return dump;
}

// Lists one level of the store. An object gives its name, an array one line per element such as
// "items[0000]", and any other value its text, as in color."red". To look deeper the debugger asks
// again with a longer path. A path that is neither object nor array gives no lines.
CLunexString QNBDebugger::DumpStore(const CLunexString& path, QNBExecContext& context) {
  const CLunexString full = DebuggerSessionJoin(context, path);
  CLunexString lines;
  const int kind = CQNSStore::GetKind(full);
  if (kind != kNodeObject && kind != kNodeArray) return lines;
  const int count = CQNSStore::GetCount(full);
  for (int i = 0; i < count; ++i) {
    CLunexString name;
    if (!CQNSStore::GetKeyAt(full, i, name)) continue;
    const CLunexString child = full + "." + name;
    const int childKind = CQNSStore::GetKind(child);
    if (childKind == kNodeObject) {
      lines += name + "\r\n";
    } else if (childKind == kNodeArray) {
      const int elements = CQNSStore::GetCount(child);
      for (int element = 0; element < elements; ++element) {
        char index[24];
        std::snprintf(index, sizeof(index), "[%04d]", element);
        lines += name + index + "\r\n";
      }
    } else {
      CLunexString value;
      (void)CQNSStore::GetString(child, value);
      if (value.size() > m_textLimit) value.resize(m_textLimit);
      lines += name + ".\"" + QNB::EscapeDebuggerText(value) + "\"\r\n";
    }
  }
  return lines;
}

// ---- The command loop ------------------------------------------------------------------------

bool QNBDebugger::Reply(const CLunexString& body) {
  return m_connection.Send(body, m_executer.GetDebugTimeout());
}

// Replaces the whole set; breakpoints missing from the new list are gone. Script names are turned
// into keys, so that entries can be compared directly with the position in StatementHook. The
// lambda captures nothing and receives the executer through the user pointer.
void QNBDebugger::ReplaceBreakpoints(const CLunexString& list) {
  m_breakpoints = QNB::ParseDebuggerBreakpoints(
      list,
      [](const CLunexString& name, void* user) { return static_cast<QNBExecuter*>(user)->ScriptKey(name); },
      &m_executer);
}

// Reads and executes commands until one of them yields a mode to resume with. The script's thread
// stays in here, holding m_lock, for as long as the script is stopped.
int QNBDebugger::CommandLoop(TreeNode& node, QNBExecContext& context, bool answersRuntimeUpdate) {
  auto lastAnswer = Clock::now();
  const auto timeout = std::chrono::seconds(m_executer.GetDebugTimeout());
  m_waitsInRow = 0;
  for (;;) {
    if (CRuntimeContext::Instance().GetCancelFlag().load()) {
      // The application closes: the script is let go and debugging ends.
      m_connection.Close();
      m_keepDebugging = false;
      return kModeDetached;
    }
    CLunexString body;
    const QNB::CDebuggerConnection::EAnswer answer = m_connection.Read(body);
    // A broken connection lets the script run on; m_keepDebugging is unchanged, so a later report
    // may connect again.
    if (answer == QNB::CDebuggerConnection::EAnswer::Failed) return kModeRun;
    if (body.empty()) {
      // The timeout counts from the last body with content. Empty bodies do not extend it, yet
      // they are still passed on below, where they are treated like "WAIT" and answered.
      if (Clock::now() - lastAnswer > timeout) return kModeRun;
    } else {
      lastAnswer = Clock::now();
    }
    const int resumed = ExecuteCommand(body, node, context, answersRuntimeUpdate);
    if (resumed >= 0) return resumed;
  }
}

// Handles one command. A result of zero or more is the mode in which the script resumes; -1 keeps
// it stopped and makes the loop read the next command.
int QNBDebugger::ExecuteCommand(const CLunexString& body, TreeNode& node, QNBExecContext& context,
                                bool answersRuntimeUpdate) {
  if (body.empty() || DebuggerStartsWith(body, "WAIT\r\n")) {
    // Consecutive waits slow the exchange down: the pause is 5 ms until the count passes 3 and 50
    // ms after that. Any other command sets the count back, so the debugger gets quick answers
    // while it is in use.
    m_waitsInRow = m_mode == kModeWait ? m_waitsInRow + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(m_waitsInRow > 3 ? 50 : 5));
    m_mode = kModeWait;
    // Once the clock is in another second than the last update, the answer asks for a new
    // breakpoint list instead of another wait. The debugger's "RUNTIME UPDATE" command delivers
    // the list and renews the time stamp.
    const bool moved = DebuggerWholeSeconds(Clock::now()) != DebuggerWholeSeconds(m_lastRuntimeUpdate);
    return Reply(moved ? "RUNTIME UPDATE\r\n" : "WAIT\r\n") ? -1 : kModeRun;
  }
  m_waitsInRow = 0;
  if (DebuggerStartsWith(body, "BREAK ALL\r\n")) return kModeBreakAll;
  if (DebuggerStartsWith(body, "STEP INTO\r\n")) return kModeStepInto;
  if (DebuggerStartsWith(body, "STEP OVER\r\n")) {
    // Records the starting point that StatementHook compares with to find the end of the step. The
    // scope is kept as a pointer for comparison.
    m_stepSet = true;
    m_stepScope = context.GetScopeTable();
    m_stepDepth = context.GetCallDepth();
    m_stepRunning = m_executer.GetRunningCount();
    m_stepScript = m_currentScript;
    return kModeStepOver;
  }
  if (DebuggerStartsWith(body, "RUN TO BREAKPOINT\r\n") || DebuggerStartsWith(body, "RUN TO CURSOR\r\n")) {
    // From version 6 on the command brings the breakpoint list with it. For older versions the
    // current set stays in force.
    if (m_protocolVersion >= 6) ReplaceBreakpoints(QNB::DebuggerBodyAfterFirstLine(body));
    return kModeRun;
  }
  if (DebuggerStartsWith(body, "RUNTIME UPDATE\r\n")) {
    ReplaceBreakpoints(QNB::DebuggerBodyAfterFirstLine(body));
    m_lastRuntimeUpdate = Clock::now();
    // As the answer to an update the list releases the script; during a stop it only refreshes the
    // breakpoints and the script stays stopped.
    return answersRuntimeUpdate ? kModeRuntimeUpdate : -1;
  }
  if (DebuggerStartsWith(body, "GET SOURCE\r\n")) {
    m_mode = kModeWait;
    const CScriptRecord& script = EnterScript(m_currentScript, context);
    if (!Reply("SOURCE\r\n" + script.name + "\r\n" + script.source)) {
      // Unlike most other commands, a source that cannot be delivered ends debugging altogether.
      m_keepDebugging = false;
      return kModeRun;
    }
    return -1;
  }
  if (DebuggerStartsWith(body, "SET\r\n")) {
    // Must not be left at the runtime update mode, as the Report below would then send an update
    // instead of the stop message with the changed variables.
    m_mode = kModeSet;
    const std::vector<CLunexString> lines = QNB::SplitDebuggerLines(body);
    if (lines.size() > 1) {
      // Splits at the first "=", so "a=b=c" assigns "b=c" to "a". A line without "=" changes
      // nothing, but the stop is reported again all the same.
      const size_t equals = lines[1].find('=');
      if (equals != std::string::npos) {
        SetVariable(context.GetScopeTable(), lines[1].substr(0, equals), lines[1].substr(equals + 1),
                    context);
      }
    }
    // Sends a new stop message and runs a command loop of its own inside this one. The mode in
    // which that loop ended is handed on, so the outer loop ends as well.
    Report(node, context);
    return m_mode;
  }
  const bool storageType = DebuggerStartsWith(body, "STORAGE GET TYPE\r\n");
  if (DebuggerStartsWith(body, "SYMTABLE GET\r\n") || storageType ||
      DebuggerStartsWith(body, "STORAGE GET\r\n") || DebuggerStartsWith(body, "EVAL\r\n")) {
    CLunexString reply;
    bool hasBody = true;
    const std::vector<CLunexString> lines = QNB::SplitDebuggerLines(body);
    const CLunexString path = lines.size() > 1 ? lines[1] : CLunexString();
    if (DebuggerStartsWith(body, "SYMTABLE GET\r\n")) {
      reply = SymtableReply(body, context, hasBody);
    } else if (storageType) {
      // Indexed by the store's node kind, so the order must match the kind numbers and kNodeText
      // must not go beyond the last entry. Object references are handled apart; kinds outside the
      // table are reported as unknown.
      static constexpr const char* kTypeNames[] = {"QNS_UNKNOWN", "QNS_MAP", "QNS_ARRAY",  "QNS_TECHVAL",
                                                   "QNS_BOOL",    "QNS_INT", "QNS_DOUBLE", "QNS_STRING"};
      const int kind = CQNSStore::GetKind(DebuggerSessionJoin(context, path));
      const char* type = kind == kNodeObjectRef
                             ? "QNS_OBJECT"
                             : (kind > 0 && kind <= kNodeText ? kTypeNames[kind] : "QNS_UNKNOWN");
      reply = "STORAGE DATA TYPE\r\n" + path + "\r\n" + type + "\r\n";
    } else if (DebuggerStartsWith(body, "STORAGE GET\r\n")) {
      reply = "STORAGE DATA\r\n" + path + "\r\n" + DumpStore(path, context);
    } else {
      (void)Evaluate(QNB::DebuggerBodyAfterFirstLine(body), context, true, reply);
    }
    m_mode = kModeWait;
    // SymtableReply clears hasBody when the requested member is not there; in that case nothing is
    // sent and the loop reads on.
    if (hasBody && !Reply(reply)) return kModeRun;
    return -1;
  }
  if (DebuggerStartsWith(body, "SYMTABLE SET\r\n") || DebuggerStartsWith(body, "STORAGE SET\r\n")) {
    const std::vector<CLunexString> lines = QNB::SplitDebuggerLines(body);
    // "STORAGE SET" has a path and a value after the tag, "SYMTABLE SET" a name, a table identity
    // and a value. With too few lines nothing is changed, and the answer is "WAIT" either way.
    if (DebuggerStartsWith(body, "STORAGE SET\r\n") && lines.size() > 2) {
      (void)CQNSStore::SetString(DebuggerSessionJoin(context, lines[1]), QNB::UnescapeDebuggerText(lines[2]));
    } else if (lines.size() > 3) {
      const int32_t id = std::atoi(lines[2].c_str());
      // Identity 0 means the current scope; a line that is not a number also ends up there, since
      // atoi gives 0 for it.
      Symt* table = id == 0 ? context.GetScopeTable() : Symt::TableOfId(id);
      SetVariable(table, lines[1], QNB::UnescapeDebuggerText(lines[3]), context);
    }
    m_mode = kModeWait;
    return Reply("WAIT\r\n") ? -1 : kModeRun;
  }
  if (DebuggerStartsWith(body, "PROTOCOL\r\n")) {
    const int version = std::atoi(QNB::DebuggerBodyAfterFirstLine(body).c_str());
    if (version > 0) {
      m_protocolVersion = version;
      // Version 1 keeps 4000 characters per value and every later version gets 128. A version of
      // zero or less is ignored, and the command gets no answer.
      m_textLimit = version == 1 ? kDebuggerWideTextLimit : kDebuggerNarrowTextLimit;
    }
  }
  return -1;
}

// Changes an existing variable without changing its sort: strings take the text and numbers the
// parsed number. Unknown names, objects, functions and all other kinds are left alone, and no
// variable is created.
void QNBDebugger::SetVariable(Symt* table, const CLunexString& name, const CLunexString& value,
                              QNBExecContext& context) {
  if (table == nullptr || name.empty()) return;
  int32_t key = 0;
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    // atoi starts behind the bracket and ends at the closing one, reading decimal digits, so
    // "[0012]" from a dump gives index 12.
    key = std::atoi(name.c_str() + 1);
  } else {
    key = QNB::InternKey(name.c_str());
  }
  OBVal* slot = table->Lookup(key, 0, &context);
  if (slot == nullptr || slot->IsObjectOrFunction()) return;
  if (slot->IsString()) {
    slot->SetString(value);
  } else if (slot->IsNumber()) {
    double number = 0;
    // Text that is not a number is stored as 0. Whole numbers go in as integers and others as
    // doubles: "3.0" becomes 3 and "2.5" stays 2.5.
    if (!OBVal::ParseNumber(value.c_str(), number, false, false)) number = 0;
    if (number == static_cast<double>(static_cast<int>(number))) {
      *slot = OBVal(static_cast<int>(number));
    } else {
      *slot = OBVal(number);
    }
  }
}

// Finds the table the debugger wants to unfold and dumps it under its identity, which the debugger
// can use in later requests. A table that does not exist is answered with identity 0 and no lines;
// a named member that is missing or no object gives no answer at all, by way of hasBody.
CLunexString QNBDebugger::SymtableReply(const CLunexString& body, QNBExecContext& context, bool& hasBody) {
  const std::vector<CLunexString> lines = QNB::SplitDebuggerLines(body);
  Symt* table = nullptr;
  if (lines.size() == 2 && IsDebuggerIdentity(lines[1])) {
    // Only an identity: the registered table of that identity.
    table = Symt::TableOfId(std::atoi(lines[1].c_str()));
  } else if (lines.size() >= 2) {
    // A name, then the identity of the table that holds it (0 or none: the current scope).
    const int32_t id = lines.size() > 2 ? std::atoi(lines[2].c_str()) : 0;
    Symt* holder = id == 0 ? context.GetScopeTable() : Symt::TableOfId(id);
    // This is the label DumpVariables gives to the outer object, not a member of the table, so it
    // has to be resolved the same way as there.
    if (lines[1] == "closure_object") {
      const OBVal* closure = holder != nullptr ? ClosureObjectOf(*holder) : nullptr;
      if (closure == nullptr) {
        hasBody = false;
        return CLunexString();
      }
      table = closure->GetObject();
    } else if (holder != nullptr) {
      const int32_t key = lines[1].size() > 2 && lines[1].front() == '[' ? std::atoi(lines[1].c_str() + 1)
                                                                         : QNB::InternKey(lines[1].c_str());
      const OBVal* member = holder->Lookup(key, 0, &context);
      if (member == nullptr || !member->IsObject()) {
        hasBody = false;
        return CLunexString();
      }
      table = member->GetObject();
    }
  }
  char head[48];
  std::snprintf(head, sizeof(head), "SYMTABLE DATA\r\n%d\r\n", table != nullptr ? table->GetObjectId() : 0);
  return CLunexString(head) + DumpVariables(table, context);
}

// Runs a piece of script in the given context under a time limit and fills the reply in every
// case. The result is false when the evaluation failed or ran out of time.
bool QNBDebugger::Evaluate(const CLunexString& request, QNBExecContext& context, bool markBusy,
                           CLunexString& reply) {
  // A copy, because the reply repeats the request unchanged, with its comment line.
  CLunexString source = request;
  // A source that starts with a comment line is evaluated from its second line.
  if (DebuggerStartsWith(source, "//")) {
    const size_t end = source.find("\r\n");
    source = end == std::string::npos ? CLunexString() : CLunexString(source.substr(end + 2));
  }
  OBVal result;
  const int seconds = DebuggerEvalSeconds();
  bool evaluated = false;
  bool expired = false;
  // Set for evaluations from the command loop, whose context has the debug hook on: without it the
  // evaluated statements would be able to stop inside the stop. The web server's evaluation uses a
  // context with the hook off and leaves the flag alone.
  if (markBusy) m_busy = true;
  {
    // The clock starts once this thread holds the script lock (a stopped script holds it
    // already): a script that holds it meanwhile does not run for the evaluation.
    std::lock_guard<QNB::CritSection> scriptLock(QNB::GetScriptLock());
    QNB::CEvalDeadlineScope deadline(seconds);
    evaluated = m_executer.EvalString(source, &context, result, false, false);
    // Has to be asked while the deadline object still exists, that is, before the block ends.
    expired = deadline.Expired();
  }
  if (markBusy) m_busy = false;
  CLunexString text = evaluated ? result.GetString(&context) : CLunexString();
  // A passed limit overrules whatever the evaluation returned, so a partial result is not shown as
  // a valid one.
  if (expired) {
    evaluated = false;
    text = "Error, evaluation time limit of " + DebuggerNumber(seconds) + " s passed";
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: debugger EVAL ended: it ran longer than " << seconds
                                          << " s (CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT)]\n";
  }
  reply = "EVAL RESULT\r\n" + QNB::EscapeDebuggerText(request) + "\r\n" + text;
  return evaluated;
}

// ---- Channel 2 -------------------------------------------------------------------------------

void QNBDebugger::HandleHttpCommand(const CLunexString& data, const CLunexString& command,
                                    CLunexString& reply) {
  if (command == "EVAL") {
    // Design note 1: a context of its own, and outside the client's lock.
    QNBExecContext context(nullptr, "", nullptr, "");
    context.SetDebugHook(false);
    reply.clear();
    if (!Evaluate(data, context, false, reply)) reply = "FAILED";
    return;
  }
  // A stopped script holds this lock in its command loop, so these commands wait until it is
  // resumed.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  reply = command;
  if (command == "BREAK_ALL") {
    // Only sets the mode; the running script notices it when its next statement reaches
    // StatementHook.
    m_mode = kModeBreakAll;
  } else if (command == "WAIT") {
    m_mode = kModeWait;
  } else if (command == "RUNTIME_UPDATE" || command == "RUN_TO_BREAKPOINT" || command == "RUN_TO_CURSOR") {
    // With data the command just replaces the breakpoints and the mode remains; only without data
    // does it change the mode.
    if (!data.empty()) {
      ReplaceBreakpoints(QNB::DebuggerBodyAfterFirstLine(data));
      m_lastRuntimeUpdate = Clock::now();
    } else {
      m_mode = command == "RUNTIME_UPDATE" ? kModeRuntimeUpdate : kModeRun;
    }
  } else {
    reply = "FAILED";
  }
}

// ---- Process-wide entries --------------------------------------------------------------------

namespace QNB {

bool IsDebuggerEnabled() {
  bool enabled = false;
  // A setting that is missing or cannot be read as a boolean means disabled. It is read anew on
  // every call.
  return CQNSStore::GetBool("CATALOG.SOCKETSERVER.ENABLE_DEBUGGER", enabled) && enabled;
}

namespace {

// The executer's client; a new one in the mode when there is none. A script's debug() and a
// command of the web server may both find none at once.
QNBDebugger* DebuggerAttachedOrNew(QNBExecuter& executer, int mode) {
  static std::mutex attaching;
  // Looking for a client and attaching one must be a single step: a second thread attaching in
  // between would delete the client the first has just received. An existing client keeps its
  // mode.
  std::lock_guard<std::mutex> guard(attaching);
  if (executer.GetDebugger() == nullptr) {
    executer.AttachDebugger();
    executer.GetDebugger()->SetMode(mode);
  }
  return executer.GetDebugger();
}

// The statement debug(on, run): with on and the debugger enabled, attaches a client when none
// exists (mode 5 with run, else 1) and turns the hook on; otherwise the hook goes off. With the
// debugger disabled, one log line per process says that debug(true) was ignored.
void DebuggerStatementHandler(QNBExecContext& context, bool on, bool run) {
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (on && (executer == nullptr || !IsDebuggerEnabled())) {
    if (!g_disabledLogged.exchange(true)) {
      QNLogTrace::GetInstance().GetStream()
          << "[ORBISK: debug(true) ignored: CATALOG.SOCKETSERVER.ENABLE_DEBUGGER is not true]\n";
    }
    context.SetDebugHook(false);
    return;
  }
  // Without a token no debugger can prove itself; the reason is in the log.
  if (on && !EnsureDebuggerToken()) {
    context.SetDebugHook(false);
    return;
  }
  if (on)
    context.SetDebugger(
        DebuggerAttachedOrNew(*executer, run ? QNBDebugger::kModeRun : QNBDebugger::kModeWait));
  // The switch is process-wide while the hook flag belongs to this context. When turning on, both
  // follow the attachment, so the hook finds a client from its first statement.
  SetDebugHookSwitch(on);
  context.SetDebugHook(on);
}

void DebuggerRecordCallHandler(QNBExecContext& context, Symt& activation) {
  if (QNBDebugger* debugger = GetAttachedDebugger()) debugger->RecordCall(context, activation);
}

}  // namespace

// False means the request was not handled, because there is no script manager or the debugger is
// disabled. Otherwise a client is attached in run mode if necessary, and a failure of the command
// itself is told in the reply.
bool HandleDebuggerRequest(const CLunexString& data, const CLunexString& command, CLunexString& reply) {
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr || !IsDebuggerEnabled()) return false;
  DebuggerAttachedOrNew(*executer, QNBDebugger::kModeRun)->HandleHttpCommand(data, command, reply);
  SetDebugHookSwitch(true);
  return true;
}

}  // namespace QNB

// ---- The script manager's client -------------------------------------------------------------

void QNBExecuter::InstallDebuggerHandlers() {
  QNB::SetDebuggerHandlers({&QNB::DebuggerStatementHandler, &QNB::DebuggerRecordCallHandler});
}

void QNBExecuter::AttachDebugger() {
  // The old client must be gone before the new one is constructed: its destructor clears the
  // process-wide registrations and would otherwise wipe those of its successor.
  DetachDebugger();
  m_debugger = new QNBDebugger(*this);
}

void QNBExecuter::DetachDebugger() {
  // Deleting null does nothing, so this may be called without a client. The pointer is cleared
  // afterwards because DebuggerAttachedOrNew takes null as the sign to attach a new one.
  delete m_debugger;
  m_debugger = nullptr;
}

// Keeps the client and its registrations and clears only its state, including scripts and
// breakpoints.
void QNBExecuter::ResetDebugger() {
  if (m_debugger != nullptr) m_debugger->Reset();
}
