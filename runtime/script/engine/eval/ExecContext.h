// ExecContext.h - QNBExecContext, the record of one script run, and the guard that runs it.
//
// Every run of a script happens in an execution context: it holds the scopes, the global
// object, the control state of the statements (return, break, continue, try, pending
// exception), the value stack, the pools of reusable activations, the echo buffer and the
// per-run settings. The script manager creates a context, runs the program through RunProgram
// and destroys the context.
//
// Design notes:
//  1. Control flow does not use C++ exceptions: jumps set counters and flags here, and every
//     block and loop checks them after each statement. Only script errors outside `try`
//     (QNB::ErrorInfo) and the guard's faults (QNB::GuardFault) unwind the C++ stack, and the
//     guard catches both.
//  2. The scope stack owns the values pushed on it, except the global object, which the context
//     owns itself; activations go back to the scope pool when nothing else holds them.
//  3. The guard: there is no recovery from a hardware fault on this platform, so faults are
//     prevented instead. Script calls count a call depth and check the machine stack against a
//     reserve (stack overflow, kMaxCallDepth); integer division checks its divisor (built-ins
//     throw GuardFault); RunProgram runs the tree on a thread with a large stack
//     (kScriptStackSize) unless the calling thread is already such a thread or has as large a
//     stack of its own (a main thread whose stack limit was raised). That thread takes
//     the script locks in the name of the thread waiting for it (CritSection.h), so runs nested
//     in the script find the locks held by their own run.
//  4. Each thread has one current context; a context is current from its construction to its
//     destruction, and nested contexts restore the previous one.
//
// A context belongs to one thread and is used only under the global script lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"
#include "script/engine/eval/EvalDeadline.h"
#include "script/engine/values/OBVal.h"

class OrbiskValueFn;
class QNBExecuterAddOn;
class QNBDebugger;
class QNBExecContext;
class Node_ArgList;
class QNBObjRT;
class Symt;
class TreeNode;

namespace QNB {

// ---- The object runtime of a context ----------------------------------------------------------

// The object runtime (objects/QNBObjRT.h) sits above the evaluator: it runs class declarations
// and calls functions through it, yet every context owns one, made with the context. The
// evaluator reaches it through these functions, which the runtime defines (QNBObjRT.cpp), so
// that the evaluator includes none of the runtime's headers.
struct CObjectRuntimeDelete {
  void operator()(QNBObjRT* runtime) const noexcept;
};
using ObjectRuntimePtr = std::unique_ptr<QNBObjRT, CObjectRuntimeDelete>;
// A new object runtime for the context (QNBObjRT's constructor).
ObjectRuntimePtr MakeObjectRuntime(QNBExecContext& context);
// QNBObjRT::InitGlobals: the built-in classes and global objects in a new global object.
void InitObjectGlobals(QNBObjRT& runtime, OBVal& global);
// QNBObjRT::NewObject: target becomes an object of the class, made with the argument list.
void NewRuntimeObject(QNBObjRT& runtime, OBVal& target, int32_t classKey, TreeNode* argumentList);
// QNBObjRT::ClassPrototype without initialising: the prototype of the class value, made now
// when it has none, so that instances made later share it.
void PrepareClassPrototype(QNBObjRT& runtime, int32_t classKey, OBVal& classValue);

// The run's output texts by name (the echo buffer ends under "ECHO_BUFFER").
using TextMap = std::map<CLunexString, CLunexString>;
// Names (of dialog variables) whose values came from a browser request.
using TextSet = std::set<CLunexString>;

// The exception of a script error outside `try`: the full text ("Error, unknown function: f:0")
// and the node at which it arose (may be null).
struct ErrorInfo {
  CLunexString message;
  TreeNode* node = nullptr;
};

// The faults the guard turns into reports (design note 3), with the last-error state each one
// sets: access violation 4, integer division by zero 5, stack overflow 6.
enum class EGuardFault { AccessViolation = 4, IntDivideByZero = 5, StackOverflow = 6 };
struct GuardFault {
  EGuardFault fault;
};
// The report text of a fault: "EXCEPTION_ACCESS_VIOLATION!", "EXCEPTION_INT_DIVIDE_BY_ZERO!",
// "EXCEPTION_STACK_OVERFLOW!".
const char* GuardFaultText(EGuardFault fault) noexcept;
// For built-ins: a 32-bit integer division that throws GuardFault{IntDivideByZero} for a zero
// divisor (and gives INT32_MIN for INT32_MIN / -1 instead of trapping).
int32_t CheckedIntDivide(int32_t dividend, int32_t divisor);

// The last-error states of a run (the script manager keeps the last one).
inline constexpr int kLastErrorNone = 0;
inline constexpr int kLastErrorException = 1;  // any other program exception
inline constexpr int kLastErrorScript = 2;     // QNB::ErrorInfo
inline constexpr int kLastErrorOutOfMemory = 3;

// What a run needs from the script manager. Each hook is optional; without it the behaviour
// stated at it applies. The manager installs them once at start-up.
struct ExecHooks {
  // Reports a run-time error the guard caught (message, node or null, context). Without it the
  // process log gets "[ORBISK: " + message + "\t" + RuntimeErrorText + "]".
  void (*reportRuntimeError)(const CLunexString& message, TreeNode* node, QNBExecContext& context) = nullptr;
  // Stores the last-error state of a guarded run (0 for a run that ended normally). Without it
  // the state is only kept by the context (GetLastError).
  void (*setLastError)(int state) = nullptr;
  // The text of line `row` (1-based) of the script with that key; false when there is none.
  // Without it no source lines are listed in error texts.
  bool (*sourceLine)(int32_t scriptKey, int row, CLunexString& line) = nullptr;
  // Turns a node's source offset into line and column (1-based) of the script with that key;
  // false when it cannot. Without it the line is 0 and the column the offset.
  bool (*placeOffset)(int32_t scriptKey, int32_t offset, int& row, int& column) = nullptr;
  // The cached program of an included script (by the name the program lists), or null.
  // Without it includes are skipped.
  TreeNode* (*includedProgram)(const CLunexString& name) = nullptr;
  // The value method registered under a name key for an argument count (the script manager's
  // table, also trying its any-count entry), or null. Without it native-mode value methods
  // are not found.
  OrbiskValueFn* (*findValueMethod)(int32_t nameKey, int argCount) = nullptr;
  // Runs a named script for `scriptexec` (text map, session path, name, arguments object or
  // null) and stores its value in result. Without it the result is undefined.
  void (*execScript)(QNBExecContext& context, const CLunexString& name, OBVal* arguments,
                     OBVal& result) = nullptr;
  // The executer's version text for `orbiskversion`. Without it "".
  const char* (*versionText)() = nullptr;
};
void SetExecHooks(const ExecHooks& hooks);
const ExecHooks& GetExecHooks();

// The names a call binds next in its activation (NewScopeObject): keys[0..count), count -1
// for no list, and withThis for a call that stores a this first. When the activation kept
// exactly these members (and the slot of "this" with withThis), kept is set, slots[i] is the
// member of keys[i], to be written with Symt::WriteMoved, thisSlot the slot of "this", to be
// assigned the call's this, and stamp is the change stamp of table then: the slots are still
// its members while it has that stamp. withoutChain is set for a kept table without outer
// object (a kept table has no prototype or _parent): while the stamp holds, a name that is none
// of the keys (and not "this" without withThis) misses the table and is the global table's.
// table is the activation's table, set by NewScopeObject whether the slots were kept or not.
// While the body runs, the locals its `var` declarations add to a kept table join the list
// behind the parameters (DeclareLocal): keys[0..count) are then the parameters
// keys[0..parameterCount) and those locals, and stamp the table's stamp after the last of them,
// so that the table still holds exactly the listed members while it has that stamp.
struct SBoundNames {
  int32_t keys[kMaxKeptActivationMembers];
  OBVal* slots[kMaxKeptActivationMembers];
  OBVal* thisSlot = nullptr;
  Symt* table = nullptr;
  int count = -1;
  int parameterCount = -1;
  // The body's leading constant declarations (LeadingConstantDeclarations), counted after the
  // parameters: while the call runs they are the first locals it declares, and its activation
  // goes back to the pool holding them too, so that the next call of the same function finds
  // their slots in place instead of adding and erasing them. Their keys are listed in keys
  // only once the activation is found (leadingListed): taken with the slots from a pooled table
  // that a call of the same body and parameters left (NewCallScope), else worked out from the
  // body (NewScopeObject), which may count fewer. leadingBody: that body, null without such
  // locals.
  int leadingLocals = 0;
  TreeNode* leadingBody = nullptr;
  bool leadingListed = true;
  bool withThis = false;
  bool kept = false;
  bool withoutChain = false;
  // The binding was handed over by the pool entry the table was taken from (NewCallScope),
  // with the very counts, body, keys and slots that entry notes: the entry, left in its place,
  // need not be noted again when the table goes back there unchanged (PooledScope::StillNotes).
  bool fromPoolEntry = false;
  uint64_t stamp = 0;
};

// The activation that a series of calls from program code (QNBExecContext::CRepeatedCall) of one
// script function keeps from the end of one call to the start of the next, with the binding of
// its parameters: the table the pool would hand the next call back, held by the series instead
// of going through the pool in between. value is null while none is kept.
// definition and call are the function definition and the call node of the call that kept it,
// with the definition's parameter list and body and the call's argument list then (the tree's
// lists keep their nodes while script runs).
struct SKeptScope {
  OBVal* value = nullptr;
  SBoundNames bound;
  const TreeNode* definition = nullptr;
  const TreeNode* call = nullptr;
  TreeNode* parameters = nullptr;
  TreeNode* arguments = nullptr;
  TreeNode* body = nullptr;
};

// The stack of the calling thread: its lowest address and the room it has.
struct SThreadStack {
  const char* low = nullptr;
  size_t size = 0;
};
// The main thread's stack, read from the process's start-up data and the stack limit alone: its
// low end as the thread library gives it, its room from the caller's frame down. False on any
// other thread, under a stack limit above kMaxMainStackReachByLimit (unlimited included) and
// where the stack is not laid out as the kernel lays it out.
[[nodiscard]] bool ReadMainThreadStack(SThreadStack& stack);
// The calling thread's stack: ReadMainThreadStack where it answers, else the thread library's
// bounds. False when neither is known.
[[nodiscard]] bool ReadThreadStack(SThreadStack& stack);

// The lowest stack address script calls may reach on this thread (null: not computed yet), the
// computation of the first call of a thread, and the fault past it (EnterCall).
extern thread_local constinit const char* t_callStackLimit;
const char* ComputeCallStackLimit();
[[noreturn]] void ThrowStackOverflow();
// The fault of an evaluation whose deadline has passed (EvalDeadline.h): ErrorInfo "Error,
// evaluation time limit of <n> s passed" at the current context's current node.
[[noreturn]] void ThrowEvalDeadlinePassed();

// The enter hook the context installs for every tree (SetNodeEnterHook, TreeNode.h): it makes
// the node the context's current node (the node of error texts) and does nothing else.
void ContextEnterHook(QNBExecContext& context, TreeNode& node);

// The prototypes a context holds for the object runtime and value methods.
enum EPrototype {
  kProtoObject,
  kProtoArray,
  kProtoValueRoot,  // the root object of value methods
  kProtoString,
  kProtoNumber,
  kProtoFunction,
  kPrototypeCount
};

}  // namespace QNB

class QNBExecContext {
public:
  using RunCallback = void (*)(QNBExecContext& context);

  // The context of one run, made current on the thread. textMap: the run's output texts (none:
  // the context owns a map). sessionPath: the session part of store paths (null or "": none).
  // program: the tree to run, not owned; none: an empty block that the context owns, and then
  // the global object is made and pushed as the first scope at once. scriptName: interned as
  // the script key.
  QNBExecContext(QNB::TextMap* textMap, const char* sessionPath, TreeNode* program, const char* scriptName);
  ~QNBExecContext();
  QNBExecContext(const QNBExecContext&) = delete;
  QNBExecContext& operator=(const QNBExecContext&) = delete;

  // ---- The run ----

  // The guarded run of the context's program (an arguments table, when given, supplies the
  // script's arguments: a pure array binds to the main block's parameters, any other table
  // becomes global variables and receives the script's plain global values afterwards). The
  // callback, when given, is called after each script tree ran. False when the run ended
  // through the guard (script error, fault, exception), which reported it; true otherwise.
  [[nodiscard]] static bool RunProgram(QNBExecContext& context, Symt* arguments, RunCallback callback);
  // Runs work on a thread with kScriptStackSize of stack and waits for it; on the calling
  // thread when that already is such a thread or its own stack is as large. The thread's
  // current context is carried over.
  static void RunOnScriptStack(const std::function<void()>& work);

  // A script error with message M of class K ("Error", "EvalError" ...). Outside `try`: logs
  // "[ORBISK: " + K + ", " + M + "]" and, unless noThrow, throws QNB::ErrorInfo with the text
  // K + ", " + M. Inside `try`: a new object of class K made with M is pushed on the value
  // stack and the exception is pending; the script goes on at the nearest `catch`.
  static void RaiseError(QNBExecContext& context, const CLunexString& message, int32_t classKey,
                         bool noThrow);
  // The error text of a node (the context's current node when null): the lines around its row
  // and "\nSCRIPT: <name>\t ROW: <row> COL: <col>\n"; "node error!\n" without any node.
  static CLunexString RuntimeErrorText(TreeNode* node, QNBExecContext* context);

  // Calls from program code into scripts: the function value is invoked with up to four
  // argument values (the first null ends the list) and this; its result is assigned to result.
  // False when the value holds no function.
  [[nodiscard]] static bool CallFunctionValue(const QNB::OBVal& function, QNBExecContext& context,
                                              QNB::OBVal& result, QNB::OBVal* thisValue,
                                              const QNB::OBVal* first = nullptr,
                                              const QNB::OBVal* second = nullptr,
                                              const QNB::OBVal* third = nullptr,
                                              const QNB::OBVal* fourth = nullptr);
  // A call from program code made again and again with new arguments (the comparator of a
  // sort): the call tree and its source key are built once, and each Call only replaces the
  // argument values and clears the previous result, so every call starts from the state of a
  // fresh tree. The callee is held for the whole series, whatever the calls do to its holder. A
  // script function called without this keeps its activation from one call to the next
  // (SKeptScope), which goes back to the pool at the end of the series.
  class CRepeatedCall {
  public:
    // The argument list ends at the first null; Call replaces that many arguments.
    CRepeatedCall(const QNB::OBVal& function, const QNB::OBVal* first = nullptr,
                  const QNB::OBVal* second = nullptr, const QNB::OBVal* third = nullptr,
                  const QNB::OBVal* fourth = nullptr);
    ~CRepeatedCall();
    // Adds an argument after those of the construction, for calls of more than four.
    void AppendArgument(const QNB::OBVal& value);
    CRepeatedCall(const CRepeatedCall&) = delete;
    CRepeatedCall& operator=(const CRepeatedCall&) = delete;
    // Invokes the function with the given arguments (the list's first null keeps the values
    // of the construction from there on); false when the value holds no function.
    [[nodiscard]] bool Call(QNBExecContext& context, QNB::OBVal& result, QNB::OBVal* thisValue,
                            const QNB::OBVal* first = nullptr, const QNB::OBVal* second = nullptr);
    // As Call, but answers the value where the call left it (valid until the next call or the
    // end of the series) instead of assigning a copy; null when the value holds no function.
    [[nodiscard]] const QNB::OBVal* CallInPlace(QNBExecContext& context, QNB::OBVal* thisValue,
                                                const QNB::OBVal* first = nullptr,
                                                const QNB::OBVal* second = nullptr);

  private:
    // Hands a kept activation to the pool of the context it came from.
    void PoolKeptScope() noexcept;

    // The kind of callee, told once by its exact type: the two kinds of script function bind
    // the given values and keep their activation.
    enum class ECalleeKind : uint8_t { Other, ScriptFunction, Closure };

    QNB::OBVal m_callee;
    TreeNode* m_call = nullptr;
    Node_ArgList* m_list = nullptr;  // the call's argument list, owned by the call node
    ECalleeKind m_calleeKind = ECalleeKind::Other;
    QNB::SKeptScope m_kept;
    QNBExecContext* m_keptContext = nullptr;
  };

  // Finds the function by name key on the object (when it is one) or in the current scope, for
  // the number of arguments given, and calls it with the object as this. False when none.
  [[nodiscard]] static bool CallMethod(QNBExecContext& context, int32_t nameKey, QNB::OBVal& result,
                                       QNB::OBVal* object, const QNB::OBVal* first = nullptr,
                                       const QNB::OBVal* second = nullptr);

  // The last-error state of the last RunProgram of this context (0 when it ended normally).
  int GetLastError() const noexcept { return m_lastError; }

  // ---- Identity and program ----

  int32_t GetScriptKey() const noexcept { return m_scriptKey; }
  const CLunexString& GetScriptName() const;
  bool OwnsProgram() const noexcept { return m_ownsProgram; }
  TreeNode* GetProgram() const noexcept { return m_program; }
  void SetProgram(TreeNode* program) noexcept { m_program = program; }
  // The node being evaluated (error reports).
  TreeNode* GetCurrentNode() const noexcept { return m_currentNode; }
  void SetCurrentNode(TreeNode* node) noexcept { m_currentNode = node; }

  // The object runtime of the context.
  QNBObjRT& GetObjRT() noexcept { return *m_objRT; }
  // The named objects of this run (record sets, text templates), destroyed when the context ends.
  QNBExecuterAddOn& GetAddOn() noexcept { return *m_addOn; }

  // ---- Session, texts, settings ----

  // Stores the text (null or "": none) and its key id.
  void SetSessionPath(const char* path);
  bool HasSessionPath() const noexcept { return m_hasSessionPath; }
  const CLunexString& GetSessionPath() const noexcept { return m_sessionPath; }
  int32_t GetSessionKey() const noexcept { return m_sessionKey; }
  QNB::TextMap& GetTextMap() noexcept { return *m_textMap; }
  // The run's dialog variables (name to text): the table handed over with SetDialogVariables,
  // which must outlive the run, else an empty table of the context's own. Null hands the
  // context's own table back.
  QNB::TextMap& GetDialogVariables() noexcept {
    return m_dialogVariables != nullptr ? *m_dialogVariables : m_ownDialogVariables;
  }
  void SetDialogVariables(QNB::TextMap* variables) noexcept { m_dialogVariables = variables; }
  // The names among the dialog variables whose values the browser submitted, handed over with the
  // table by the run's creator (null: none came from a request). The page pipeline inserts such a
  // value escaped and never evaluates placeholders in it; a script that sets a variable takes its
  // name out, so the script's value is inserted as the script wrote it.
  QNB::TextSet* GetRequestVariableNames() noexcept { return m_requestVariableNames; }
  void SetRequestVariableNames(QNB::TextSet* names) noexcept { m_requestVariableNames = names; }
  // Sets a dialog variable as a script's value (its name leaves the request names).
  void SetScriptDialogVariable(const CLunexString& name, const CLunexString& value);
  // Empties the dialog variables and the request names.
  void ClearDialogVariables();
  // "CATALOG.INTERNETSERVERINCDMODE" when the context was made: `alert` shows boxes only then.
  bool IsCdMode() const noexcept { return m_cdMode; }
  void SetCdMode(bool on) noexcept { m_cdMode = on; }
  // For-in leaves out function members while set (starts as the native-mode bit).
  bool GetEnumerateFunctions() const noexcept { return m_enumerateFunctions; }
  void SetEnumerateFunctions(bool on) noexcept { m_enumerateFunctions = on; }
  // The application's cancel flag (polled at the end of every block); null: never cancelled.
  void SetCancelFlag(const volatile bool* flag) noexcept { m_cancelFlag = flag; }
  bool IsCancelled() const noexcept { return m_cancelFlag != nullptr && *m_cancelFlag; }
  // The script debugger (not owned) and the debugger hook.
  QNBDebugger* GetDebugger() const noexcept { return m_debugger; }
  void SetDebugger(QNBDebugger* debugger) noexcept { m_debugger = debugger; }
  bool IsDebugHookOn() const noexcept { return m_debugHook; }
  void SetDebugHook(bool on) noexcept { m_debugHook = on; }

  // ---- Scopes (design note 2) ----

  // Pushes the value (the stack owns it unless it is the global object); it becomes the
  // current scope. Inline with PopScope: every script call pushes and pops its activation.
  void PushScope(QNB::OBVal* value) {
    if (value == nullptr) return;
    m_scopes.push_back(value);
    m_scopeTable = value->GetObject();
  }
  // PushScope for a caller that holds the value's table already (a call's activation).
  void PushScope(QNB::OBVal* value, Symt* table) {
    m_scopes.push_back(value);
    m_scopeTable = table;
  }
  // Pops the current scope and hands it to the caller (null when the stack is empty).
  QNB::OBVal* PopScope() {
    if (m_scopes.empty()) return nullptr;
    QNB::OBVal* value = m_scopes.back();
    m_scopes.pop_back();
    UpdateScopeTable();
    return value;
  }
  // PopScope for a call that pushed its activation: the stack is not empty and the value is
  // the caller's already, so nothing is handed back. Inline (EvalInternal.h defines it for the
  // evaluator's files): every script call pops its activation.
  void PopCallScope() noexcept;
  // The current scope value and its table (null outside any scope).
  QNB::OBVal* GetScope() const noexcept { return m_scopes.empty() ? nullptr : m_scopes.back(); }
  Symt* GetScopeTable() const noexcept { return m_scopeTable; }
  size_t GetScopeDepth() const noexcept { return m_scopes.size(); }
  // Frees every scope on the stack (the global object is only taken off).
  void ClearScopes();

  // The global object; with create, made (class "Object") when missing, its table becoming the
  // global table and the object runtime filling it with the built-in objects and classes.
  QNB::OBVal* GetGlobal(bool create);
  Symt* GetGlobalTable() const noexcept { return m_globalTable; }
  // Frees the root prototype and empties and frees the global object.
  void ReleaseGlobal();

  // Activations and arguments arrays, recycled through the pools. The activation gets the
  // class key, kFlagThisOnDemand when thisOnDemand is set (cleared otherwise) and outer as its
  // outer object. bound, when given, lists the names the caller binds next: a pooled table
  // that ReleaseScopeObject left holding exactly those members keeps them (bound->kept, the
  // slots filled), so that the binding writes into them in place and the table's change stamp
  // (and with it every name cache of the body) carries over from call to call. Any other
  // pooled table is emptied.
  QNB::OBVal* NewScopeObject(int32_t classKey, bool thisOnDemand = false, QNB::OBVal* outer = nullptr,
                             QNB::SBoundNames* bound = nullptr);
  QNB::OBVal* NewArgumentsArray();
  // Returns an activation to its pool when nothing else holds its table (a scope captured by a
  // closure survives), else frees the value. Its values are released at once either way; a
  // pooled table keeps its member slots when Symt::ReleaseMemberValues allows it, and its
  // outer object until NewScopeObject sets the next one (nothing searches a pooled table).
  // bound, when given, is the binding of the activation's call: while the table has the stamp
  // of a binding that kept its slots, those slots are all its members and are released as they
  // are, without a walk over the table.
  void ReleaseScopeObject(QNB::OBVal* value, const QNB::SBoundNames* bound = nullptr);
  // NewScopeObject and ReleaseScopeObject for the activation of a script call (bound is the
  // call's binding), with the usual case of a loop of calls or a recursion done inline by the
  // call (EvalInternal.h defines both for the evaluator's files): the last pooled table was
  // released through a binding of the same names and the same kind of call (this on demand or
  // not, the same outer object), and the call's binding kept its slots until its end. Any
  // other case is the general function's, and every case ends as the general one would.
  QNB::OBVal* NewCallScope(int32_t classKey, bool thisOnDemand, QNB::OBVal* outer, QNB::SBoundNames& bound);
  void ReleaseCallScope(QNB::OBVal* value, QNB::SBoundNames& bound);
  // For the calls of a series that keep their activation (SKeptScope): the pooled table the next
  // call would take (NewCallScope) with the binding's slots in place, taken from the pool, its
  // pool mark left set; null when NewCallScope would not hand the pool's last table back as it
  // is. ReleaseCallScope that, where it would pool the table with its binding noted, leaves it
  // to the caller instead, marked as pooled, and answers true; otherwise it releases as
  // ReleaseCallScope and answers false. PoolKeptScope pools a table kept so as ReleaseCallScope
  // would have pooled it.
  [[nodiscard]] QNB::OBVal* TakePooledCallScope(bool thisOnDemand, QNB::OBVal* outer,
                                                QNB::SBoundNames& bound);
  [[nodiscard]] bool ReleaseCallScopeKeeping(QNB::OBVal* value, QNB::SBoundNames& bound);
  void PoolKeptScope(QNB::OBVal* value, const QNB::SBoundNames& bound);
  // The parameters of the innermost script call whose activation kept its slots (null: none),
  // set by the call for its body and restored after it. A name of the body that is one of the
  // parameters is answered from the slots while the scope is that activation under the stamp
  // of its binding: each depth of a recursion has its own activation, so the per-node caches
  // keep missing there.
  QNB::SBoundNames* GetBoundFrame() const noexcept { return m_boundFrame; }
  void SetBoundFrame(QNB::SBoundNames* frame) noexcept { m_boundFrame = frame; }
  // The call node of the innermost running script call (null: none, as in a program's main
  // block). A return of a prepared body stores its value straight into that node's result
  // object, where the call leaves what it returned, instead of pushing it on the value stack
  // for the call to move there, and notes that it did (IsReturnedToNode). Set by the call for
  // its body and restored after it.
  TreeNode* GetReturnNode() const noexcept { return m_returnNode; }
  bool IsReturnedToNode() const noexcept { return m_returnedToNode; }
  void SetReturnNode(TreeNode* node, bool returned) noexcept {
    m_returnNode = node;
    m_returnedToNode = returned;
  }
  void NoteReturnedToNode() noexcept { m_returnedToNode = true; }
  // Sets the return node (none yet returned to it) for its life and restores the one before,
  // also through a script error.
  class CReturnNodeScope {
  public:
    CReturnNodeScope(QNBExecContext& context, TreeNode* node) noexcept
        : m_context(context), m_savedNode(context.m_returnNode), m_savedReturned(context.m_returnedToNode) {
      context.SetReturnNode(node, false);
    }
    ~CReturnNodeScope() { m_context.SetReturnNode(m_savedNode, m_savedReturned); }
    CReturnNodeScope(const CReturnNodeScope&) = delete;
    CReturnNodeScope& operator=(const CReturnNodeScope&) = delete;

  private:
    QNBExecContext& m_context;
    TreeNode* m_savedNode;
    bool m_savedReturned;
  };
  // A `var` declaration's store of value (moved from) under key in table, as Symt::InsertMoved
  // makes it; when table is the running call's bound frame under the frame's stamp and the
  // store added the key as a new local name, the local joins the frame (SBoundNames), so that
  // the body's names still find their slots without a search.
  void DeclareLocal(Symt& table, int32_t key, QNB::OBVal& value);

  // The prototypes the object runtime sets up with the global object. Not owned, except the
  // value root (kProtoValueRoot), which ReleaseGlobal frees; ReleaseGlobal forgets them all.
  QNB::OBVal* GetPrototype(QNB::EPrototype which) const noexcept { return m_prototypes[which]; }
  void SetPrototype(QNB::EPrototype which, QNB::OBVal* value) noexcept { m_prototypes[which] = value; }

  // ---- Let blocks ----

  // Opens the save map of a block that scopes `let` declarations / restores and closes it.
  void PushLetBlock();
  void PopLetBlock();
  // A `let` of key in the innermost let block: the first of the block records the current
  // member of the scope (or its absence) and stores value as that member; later ones assign.
  // False (nothing stored) outside any let block.
  [[nodiscard]] bool DeclareLet(int32_t key, QNB::OBVal& value);

  // ---- Value stack ----

  void PushValue(const QNB::OBVal& value) { m_valueStack.push_back(value); }
  // Inline: every returned value passes through it.
  void PushValueMoved(QNB::OBVal& value) { m_valueStack.emplace_back().Move(value); }
  // The top value (the stack must not be empty).
  QNB::OBVal& TopValue() { return m_valueStack.back(); }
  void PopValue() { m_valueStack.pop_back(); }
  // Removes the value at the index (counted from the bottom); those above it move down one.
  void EraseValue(size_t index) { m_valueStack.erase(m_valueStack.begin() + static_cast<ptrdiff_t>(index)); }
  size_t GetValueStackDepth() const noexcept { return m_valueStack.size(); }
  void ClearValueStack() { m_valueStack.clear(); }

  // ---- Control state ----

  bool IsReturnPending() const noexcept { return m_returnPending; }
  void SetReturnPending(bool on) noexcept { m_returnPending = on; }
  int GetTryDepth() const noexcept { return m_tryDepth; }
  void SetTryDepth(int depth) noexcept { m_tryDepth = depth; }
  bool IsExceptionPending() const noexcept { return m_exceptionPending; }
  void SetExceptionPending(bool on) noexcept { m_exceptionPending = on; }
  int GetBreakCount() const noexcept { return m_breakCount; }
  void SetBreakCount(int count) noexcept { m_breakCount = count; }
  int GetContinueCount() const noexcept { return m_continueCount; }
  void SetContinueCount(int count) noexcept { m_continueCount = count; }
  // True when a block must stop after its current statement.
  bool IsJumpPending() const noexcept {
    return m_returnPending || m_exceptionPending || m_breakCount > 0 || m_continueCount > 0;
  }
  // Clears return, try depth, exception, break and continue.
  void ResetControlState() noexcept;

  // Script calls: EnterCall throws GuardFault{StackOverflow} past kMaxCallDepth or when the
  // machine stack is nearly used up, and ErrorInfo once an armed evaluation deadline has passed
  // (EvalDeadline.h); LeaveCall undoes one EnterCall. Inline: every script call runs it, and only
  // the first call of a thread computes the stack limit out of line.
  void EnterCall() {
    if (QNB::HasEvalDeadlinePassed()) QNB::ThrowEvalDeadlinePassed();
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    const char* limit = QNB::t_callStackLimit;
    if (limit == nullptr) limit = QNB::ComputeCallStackLimit();
    if (m_callDepth >= QNB::kMaxCallDepth || frame < limit) QNB::ThrowStackOverflow();
    ++m_callDepth;
  }
  void LeaveCall() noexcept { --m_callDepth; }
  int GetCallDepth() const noexcept { return m_callDepth; }

  // ---- Output ----

  // Appends a text to the echo buffer (made empty on first use).
  void AppendEcho(const CLunexString& text);
  // The echo buffer's text ("" when there is none).
  CLunexString GetEchoText() const;
  void FreeEchoBuffer();

private:
  struct LetEntry {
    std::unique_ptr<QNB::OBVal> saved;  // null: the key was absent
  };
  using LetSaveMap = std::map<int32_t, LetEntry>;

  [[nodiscard]] static bool RunGuarded(QNBExecContext& context, Symt* arguments, RunCallback callback);
  void RunProgramBody(Symt* arguments, RunCallback callback);
  void RunTree(TreeNode& tree, bool isProgram, Symt* arguments);
  void UpdateScopeTable() noexcept {
    m_scopeTable = m_scopes.empty() ? nullptr : m_scopes.back()->GetObject();
  }
  void ReportFault(const CLunexString& message, TreeNode* node, int state);

  int32_t m_scriptKey = 0;
  bool m_ownsProgram = false;
  TreeNode* m_program = nullptr;
  TreeNode* m_currentNode = nullptr;
  QNB::ObjectRuntimePtr m_objRT;
  std::unique_ptr<QNBExecuterAddOn> m_addOn;
  Symt* m_scopeTable = nullptr;
  QNB::OBVal* m_global = nullptr;
  Symt* m_globalTable = nullptr;
  std::vector<QNB::OBVal*> m_scopes;
  std::vector<LetSaveMap> m_letStack;
  // Returned values and pending exceptions; rarely more than a few deep, so a vector that
  // keeps its capacity from call to call allocates only while it first grows.
  std::vector<QNB::OBVal> m_valueStack;
  // A pooled activation and, when the binding of its last call kept its slots and released
  // them (ReleaseScopeObject), that binding's names and slots with the table's stamp then.
  // While the stamp is unchanged the table still holds exactly those members, so a call that
  // binds the same names takes the slots from here instead of searching the table for them.
  struct PooledScope {
    // The arrays are left unset: only the first count entries are ever read.
    PooledScope() noexcept {}
    // Whether the binding noted here has the names of bound and the table, with tableStamp
    // now, kept the stamp it had then: its members are still exactly the noted slots.
    bool NotesBinding(uint64_t tableStamp, const QNB::SBoundNames& bound) const noexcept {
      if (count < 0 || count != bound.count || withThis != bound.withThis || stamp != tableStamp)
        return false;
      // Parameter lists are short: plain loops, not the library's block copy and compare.
      for (int i = 0; i < count; ++i) {
        if (keys[i] != bound.keys[i]) return false;
      }
      return true;
    }
    // Whether the binding noted here was one of a call of the same shape as bound, whose
    // leading locals are not listed yet: the same parameters and the same body, whose leading
    // locals it listed in full (as many), so that its keys are the ones bound would list; and
    // the table kept the stamp it had then.
    bool NotesCallShape(uint64_t tableStamp, const QNB::SBoundNames& bound) const noexcept {
      if (count < 0 || count != bound.count || withThis != bound.withThis || stamp != tableStamp ||
          leadingBody != bound.leadingBody || parameterCount != bound.parameterCount) {
        return false;
      }
      for (int i = 0; i < parameterCount; ++i) {
        if (keys[i] != bound.keys[i]) return false;
      }
      return true;
    }
    // Hands the noted slots to bound (NotesBinding holds), and the keys of its leading locals
    // (NotesCallShape holds).
    // Both arrays are copied whole, in a few fixed moves rather than loops over count: the
    // parameters' keys are the ones bound lists already, and no entry past count is read.
    void HandSlots(QNB::SBoundNames& bound) const noexcept {
      std::memcpy(bound.slots, slots, sizeof slots);
      std::memcpy(bound.keys, keys, sizeof keys);
      bound.thisSlot = thisSlot;
      bound.leadingListed = true;
    }
    // Whether this entry, left in its place when its table was taken, still notes table value
    // with the binding NoteBinding would note now: bound was handed over by this very entry
    // (SBoundNames::fromPoolEntry), the entry holds the table again (no other table was pooled
    // in its place meanwhile: a table in use is in no pool entry), and the table kept the stamp
    // the entry notes (a stamp is unique in the process: the table holds the very members, at
    // the very slots, it held then). A call's table that goes back where it came from (the
    // common case: the calls below it take and return the entries beneath) is so pooled without
    // copying its binding back.
    bool StillNotes(const QNB::OBVal* tableValue, uint64_t tableStamp,
                    const QNB::SBoundNames& bound) const noexcept {
      return bound.fromPoolEntry && value == tableValue && stamp == tableStamp;
    }
    // The body a noted binding names: the bound one when its leading locals follow the
    // parameters in full.
    static const TreeNode* LeadingBodyOf(const QNB::SBoundNames& bound) noexcept {
      return bound.count == bound.parameterCount + bound.leadingLocals ? bound.leadingBody : nullptr;
    }
    // Notes the binding whose slots the table keeps, under the table's stamp now.
    void NoteBinding(uint64_t tableStamp, const QNB::SBoundNames& bound) noexcept {
      stamp = tableStamp;
      count = bound.count;
      parameterCount = bound.parameterCount;
      leadingBody = LeadingBodyOf(bound);
      withThis = bound.withThis;
      std::memcpy(keys, bound.keys, sizeof keys);
      std::memcpy(slots, bound.slots, sizeof slots);
      thisSlot = bound.thisSlot;
    }
    QNB::OBVal* value = nullptr;
    uint64_t stamp = 0;
    int count = -1;  // -1: no binding noted
    int parameterCount = -1;
    // The body whose leading locals follow the parameters in full, or null.
    const TreeNode* leadingBody = nullptr;
    bool withThis = false;
    int32_t keys[QNB::kMaxKeptActivationMembers];
    QNB::OBVal* slots[QNB::kMaxKeptActivationMembers];
    QNB::OBVal* thisSlot = nullptr;
  };
  // The pool is the first m_scopePoolSize entries; an entry past them keeps what it held when
  // its table was taken (StillNotes), and is reused by the next table pooled in its place.
  std::vector<PooledScope> m_scopePool;
  size_t m_scopePoolSize = 0;
  bool ScopePoolEmpty() const noexcept { return m_scopePoolSize == 0; }
  PooledScope& ScopePoolBack() noexcept { return m_scopePool[m_scopePoolSize - 1]; }
  void ScopePoolPop() noexcept { --m_scopePoolSize; }
  // The entry for a table pooled now, as it was left: the caller sets its value and binding.
  PooledScope& ScopePoolPush() {
    if (m_scopePoolSize == m_scopePool.size()) m_scopePool.emplace_back();
    return m_scopePool[m_scopePoolSize++];
  }
  // Pools a table without a binding noted.
  void ScopePoolPushUnnoted(QNB::OBVal* value) {
    PooledScope& pooled = ScopePoolPush();
    pooled.value = value;
    pooled.count = -1;
  }
  // The end of both releases for a table nothing else holds: its values are released (through
  // binding, when given, which then stays noted with the pool entry, else by a walk over the
  // table) and it is pooled, emptied first when a release changed it.
  void PoolScope(QNB::OBVal* value, Symt& table, const QNB::SBoundNames* binding);
  // PoolScope of a call's activation whose binding gained locals (SBoundNames): the values are
  // released by the walk over the table, the slots past the first kept names then erased, so
  // that the table is pooled holding the parameters' and the leading locals' slots alone, with
  // the binding of those noted. A release that changed the table has it emptied and pooled
  // without a binding.
  void PoolScopeDroppingLocals(QNB::OBVal* value, Symt& table, QNB::SBoundNames& binding, int kept);
  QNB::SBoundNames* m_boundFrame = nullptr;
  TreeNode* m_returnNode = nullptr;
  bool m_returnedToNode = false;
  std::vector<QNB::OBVal*> m_argumentsPool;
  QNB::OBVal* m_prototypes[QNB::kPrototypeCount] = {};
  bool m_returnPending = false;
  int m_tryDepth = 0;
  bool m_exceptionPending = false;
  int m_breakCount = 0;
  int m_continueCount = 0;
  int m_callDepth = 0;
  bool m_cdMode = false;
  bool m_enumerateFunctions = false;
  QNBExecContext* m_savedCurrent = nullptr;
  bool m_hasSessionPath = false;
  CLunexString m_sessionPath;
  int32_t m_sessionKey = 0;
  std::unique_ptr<QNB::TextMap> m_ownedTextMap;
  QNB::TextMap* m_textMap = nullptr;
  QNB::TextMap m_ownDialogVariables;
  QNB::TextMap* m_dialogVariables = nullptr;
  QNB::TextSet* m_requestVariableNames = nullptr;
  QNBDebugger* m_debugger = nullptr;
  bool m_debugHook = false;
  std::unique_ptr<QNB::OBVal> m_echoBuffer;
  const volatile bool* m_cancelFlag = nullptr;
  int m_lastError = 0;
};
