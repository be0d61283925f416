// ExecContext.cpp - the execution context: scopes and pools, the program run, the guard,
// script errors, error texts and calls from program code into scripts.
#include "script/engine/eval/ExecContext.h"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "script/builtins/QNBExecuterAddOn.h"
#include "script/engine/debugger/DebugSwitch.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/EvalInternal.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/lexer/Lexer.h"
#include "script/engine/manager/ScriptErrorReport.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/CritSection.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

void ContextEnterHook(QNBExecContext& context, TreeNode& node) { context.SetCurrentNode(&node); }

namespace {

ExecHooks& ContextHookTable() {
  static ExecHooks hooks;
  return hooks;
}

// Set on a thread made by RunOnScriptStack, and on a thread whose own stack holds
// kScriptStackSize: work started there runs in place.
thread_local bool t_contextOnScriptStack = false;

}  // namespace

constinit thread_local const char* t_callStackLimit = nullptr;

bool ReadMainThreadStack(SThreadStack& stack) {
  // Only the process's first thread runs on the stack the kernel set up at exec.
  if (gettid() != getpid()) return false;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  const auto* execName = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  const auto page = static_cast<uintptr_t>(getauxval(AT_PAGESZ));
  if (execName == nullptr || page == 0 || (page & (page - 1)) != 0) return false;
  // The kernel copies the program's name first, to the top of the new stack, below one null
  // pointer: the name's end is the end of the stack's mapping. A layout other than that (an
  // emulator's) shows as an end that is no page boundary or has memory mapped above it.
  const uintptr_t top = reinterpret_cast<uintptr_t>(execName) + std::strlen(execName) + 1 + sizeof(void*);
  unsigned char resident = 0;
  if (top % page != 0 || mincore(reinterpret_cast<void*>(top), page, &resident) == 0 || errno != ENOMEM) {
    return false;
  }
  // The stack grows down from its end until its size reaches the soft limit, in whole pages as
  // the thread library counts it. A mapping inside that reach would end it earlier; the library
  // finds one in the memory map, which a reach the kernel keeps free need not read.
  const uintptr_t reach = static_cast<uintptr_t>(limit.rlim_cur) & ~(page - 1);
  if (reach > kMaxMainStackReachByLimit || reach >= top) return false;
  const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (frame >= top || frame < top - reach) return false;
  stack.low = reinterpret_cast<const char*>(top - reach);
  // The room below this frame's page: what the thread's calls from here on can use.
  stack.size = (frame & ~(page - 1)) + page - (top - reach);
  return true;
}

bool ReadThreadStack(SThreadStack& stack) {
  // The thread library finds the main thread's stack by reading the process's whole memory map.
  if (ReadMainThreadStack(stack)) return true;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
  void* base = nullptr;
  size_t size = 0;
  const bool read = pthread_attr_getstack(&attributes, &base, &size) == 0 && base != nullptr;
  pthread_attr_destroy(&attributes);
  if (!read) return false;
  stack.low = static_cast<const char*>(base);
  stack.size = size;
  return true;
}

// Computes the limit on the first call of a thread: kept out of line, so that the test of
// every later call stays inline in EnterCall. The same measure tells whether the thread's stack
// is as large as a script thread's; for the main thread that is the current stack limit
// (RLIMIT_STACK), up to which its stack grows.
__attribute__((noinline)) const char* ComputeCallStackLimit() {
  SThreadStack stack;
  if (!ReadThreadStack(stack) || stack.size <= kStackReserve) {
    // Unknown bounds: a limit no frame reaches, so only the depth count applies.
    static const char kNoLimit = 0;
    t_callStackLimit = &kNoLimit;
  } else {
    t_callStackLimit = stack.low + kStackReserve;
    if (stack.size >= kScriptStackSize) t_contextOnScriptStack = true;
  }
  return t_callStackLimit;
}

void ThrowStackOverflow() { throw GuardFault{EGuardFault::StackOverflow}; }

void ThrowEvalDeadlinePassed() {
  QNBExecContext* context = GetCurrentContext();
  throw ErrorInfo{CLunexString("Error, evaluation time limit of " + std::to_string(GetEvalDeadlineSeconds()) +
                               " s passed"),
                  context != nullptr ? context->GetCurrentNode() : nullptr};
}

namespace {

Symt* ContextGlobalTable(QNBExecContext& context) { return context.GetGlobalTable(); }

void ContextNodeValues(TreeNode& listNode, QNBExecContext* context, void* sinkArgument,
                       void (*sink)(void* sinkArgument, OBVal& value)) {
  for (TreeNode* child : listNode.GetChildren()) {
    if (child == nullptr) continue;
    if (context != nullptr) child->Evaluate(context);
    OBVal value = child->TakeResult();
    sink(sinkArgument, value);
  }
}

void ContextInstallEngine() {
  // Once per process, as a static's initialisation: unlike a once flag it wakes no waiters (a
  // system call) when no thread waits.
  static const bool installed = [] {
    // Only that the built-ins are linked matters, not how many.
    (void)LinkEngineBuiltins();
    InstallStatementEvaluators();
    InstallExpressionEvaluators();
    // A debugger attached before the first context keeps its hook.
    if (g_treeEnterHook == nullptr) SetNodeEnterHook(&ContextEnterHook);
    SymtHooks hooks = GetSymtHooks();
    hooks.globalTable = &ContextGlobalTable;
    hooks.nodeValues = &ContextNodeValues;
    SetSymtHooks(hooks);
    return true;
  }();
  (void)installed;
}

void ContextDefaultReport(const CLunexString& message, TreeNode* node, QNBExecContext& context) {
  const CLunexString text = QNBExecContext::RuntimeErrorText(node, &context);
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: " << message << "\t" << text << "]\n";
}

void ContextAppendNumber(CLunexString& out, long long number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%lld", number);
  out += digits;
}

}  // namespace

const char* GuardFaultText(EGuardFault fault) noexcept {
  switch (fault) {
    case EGuardFault::AccessViolation:
      return "EXCEPTION_ACCESS_VIOLATION!";
    case EGuardFault::IntDivideByZero:
      return "EXCEPTION_INT_DIVIDE_BY_ZERO!";
    case EGuardFault::StackOverflow:
      return "EXCEPTION_STACK_OVERFLOW!";
  }
  return "EXCEPTION_ACCESS_VIOLATION!";
}

int32_t CheckedIntDivide(int32_t dividend, int32_t divisor) {
  if (divisor == 0) throw GuardFault{EGuardFault::IntDivideByZero};
  if (divisor == -1) return dividend == INT32_MIN ? INT32_MIN : -dividend;
  return dividend / divisor;
}

void SetExecHooks(const ExecHooks& hooks) { ContextHookTable() = hooks; }
const ExecHooks& GetExecHooks() { return ContextHookTable(); }

}  // namespace QNB

using QNB::OBVal;

// ---- Construction --------------------------------------------------------------------------

QNBExecContext::QNBExecContext(QNB::TextMap* textMap, const char* sessionPath, TreeNode* program,
                               const char* scriptName) {
  QNB::ContextInstallEngine();
  m_savedCurrent = QNB::GetCurrentContext();
  QNB::SetCurrentContext(this);
  // The application's debugger client; the hook starts as the process-wide switch is.
  m_debugger = QNB::GetAttachedDebugger();
  m_debugHook = m_debugger != nullptr && QNB::IsDebugHookSwitchOn();
  if (program == nullptr) {
    program = new Node_Block(-1);
    m_ownsProgram = true;
  }
  m_program = program;
  m_objRT = QNB::MakeObjectRuntime(*this);
  m_addOn = std::make_unique<QNBExecuterAddOn>();
  m_enumerateFunctions = (QNB::GetLanguageMode() & QNB::kModeNative) != 0;
  if (textMap == nullptr) {
    m_ownedTextMap = std::make_unique<QNB::TextMap>();
    textMap = m_ownedTextMap.get();
  }
  m_textMap = textMap;
  m_scriptKey = QNB::InternKey(scriptName != nullptr ? scriptName : "");
  SetSessionPath(sessionPath);
  bool cdMode = false;
  if (CQNSStore::GetBool("CATALOG.INTERNETSERVERINCDMODE", cdMode)) m_cdMode = cdMode;
  if (m_ownsProgram) PushScope(GetGlobal(true));
}

QNBExecContext::~QNBExecContext() {
  if (m_ownsProgram) {
    // The global scope is the current one, so there is one to pop.
    if (GetScope() == m_global && m_global != nullptr) (void)PopScope();
    TreeNode::DeleteTree(m_program);
    m_program = nullptr;
  }
  ClearScopes();
  m_letStack.clear();
  m_valueStack.clear();
  ReleaseGlobal();
  m_objRT.reset();
  // Only the pooled entries own their tables: one past them names a table in use or freed.
  for (size_t i = 0; i < m_scopePoolSize; ++i) delete m_scopePool[i].value;
  for (OBVal* value : m_argumentsPool) delete value;
  m_scopePool.clear();
  m_scopePoolSize = 0;
  m_argumentsPool.clear();
  m_echoBuffer.reset();
  QNB::SetCurrentContext(m_savedCurrent);
}

const CLunexString& QNBExecContext::GetScriptName() const { return QNB::KeyName(m_scriptKey); }

void QNBExecContext::SetScriptDialogVariable(const CLunexString& name, const CLunexString& value) {
  GetDialogVariables()[name] = value;
  if (m_requestVariableNames != nullptr) {
    m_requestVariableNames->erase(name);
  }
}

void QNBExecContext::ClearDialogVariables() {
  GetDialogVariables().clear();
  if (m_requestVariableNames != nullptr) {
    m_requestVariableNames->clear();
  }
}

void QNBExecContext::SetSessionPath(const char* path) {
  m_hasSessionPath = path != nullptr && *path != '\0';
  m_sessionPath = m_hasSessionPath ? path : "";
  m_sessionKey = m_hasSessionPath ? QNB::InternKey(path) : 0;
}

// ---- Scopes ----------------------------------------------------------------------------------

void QNBExecContext::ClearScopes() {
  while (!m_scopes.empty()) {
    OBVal* value = m_scopes.back();
    m_scopes.pop_back();
    if (value != m_global) delete value;
  }
  UpdateScopeTable();
}

OBVal* QNBExecContext::GetGlobal(bool create) {
  if (m_global != nullptr && m_global->IsObject()) return m_global;
  if (!create) return nullptr;
  if (m_global != nullptr) {
    // A global value that is no object is replaced; no scope may still refer to it.
    for (OBVal*& scope : m_scopes) {
      if (scope == m_global) scope = nullptr;
    }
    std::erase(m_scopes, nullptr);
    delete m_global;
  }
  m_global = new OBVal(QNB::EvalKeys().objectClass, true);
  m_globalTable = m_global->GetObject();
  QNB::InitObjectGlobals(*m_objRT, *m_global);
  UpdateScopeTable();
  return m_global;
}

void QNBExecContext::ReleaseGlobal() {
  delete m_prototypes[QNB::kProtoValueRoot];
  for (OBVal*& prototype : m_prototypes) prototype = nullptr;
  if (m_global == nullptr) return;
  for (OBVal*& scope : m_scopes) {
    if (scope == m_global) scope = nullptr;
  }
  std::erase(m_scopes, nullptr);
  OBVal* global = m_global;
  m_global = nullptr;
  Symt* table = m_globalTable;
  m_globalTable = nullptr;
  if (table != nullptr) {
    table->Erase(QNB::EvalKeys().global);
    table->Clear();
  }
  delete global;
  UpdateScopeTable();
}

OBVal* QNBExecContext::NewScopeObject(int32_t classKey, bool thisOnDemand, OBVal* outer,
                                      QNB::SBoundNames* bound) {
  OBVal* value = nullptr;
  bool noted = false;
  Symt* table = nullptr;
  if (bound != nullptr && !bound->leadingListed) {
    bound->leadingLocals = QNB::LeadingConstantDeclarations(
        bound->leadingBody, bound->leadingLocals, bound->keys, bound->parameterCount,
        QNB::kMaxKeptActivationMembers - bound->parameterCount);
    bound->count = bound->parameterCount + bound->leadingLocals;
    bound->leadingListed = true;
  }
  if (!ScopePoolEmpty()) {
    const PooledScope& pooled = ScopePoolBack();
    value = pooled.value;
    // GetObject, read here where the table type is known.
    table = static_cast<Symt*>(value->GetSharedTable());
    // The binding noted at the release names the same members and the table kept its stamp
    // since: the members are still exactly the noted slots, the answer HoldsExactly would give
    // (a binding is noted only when it was kept, so the table reads through no meta handler).
    noted = bound != nullptr && pooled.NotesBinding(table->GetChangeStamp(), *bound);
    if (!noted && bound != nullptr && bound->count > bound->parameterCount && bound->parameterCount >= 0) {
      // A table pooled with the parameters alone serves a call that lists leading locals
      // too: they join as the body declares them.
      const int listed = bound->count;
      bound->count = bound->parameterCount;
      noted = pooled.NotesBinding(table->GetChangeStamp(), *bound);
      if (!noted) bound->count = listed;
    }
    if (noted) pooled.HandSlots(*bound);
    ScopePoolPop();
  } else {
    value = new OBVal(classKey, true);
    table = value->GetObject();
  }
  table->SetRecycledMark(false);
  // Kept slots are exactly the ones the binding is about to fill, so the table reads as fresh
  // once it is bound; any other kept member would be a stale local, a kept "this" a stale
  // this. A table reading through meta handlers answers from code, never from its slots, so
  // it is not kept for a binding that names its slots.
  bool kept = noted || (bound != nullptr && !table->TestFlags(Symt::kFlagMeta) &&
                        table->HoldsExactly(bound->keys, bound->count, bound->withThis, bound->slots,
                                            &bound->thisSlot));
  if (!kept && bound != nullptr && bound->count > bound->parameterCount && bound->parameterCount >= 0) {
    // Without its leading locals' slots the call binds as one that lists its parameters alone,
    // into the kept parameters or into a fresh table (CActivation); the locals join as the
    // body declares them.
    bound->count = bound->parameterCount;
    kept = !table->TestFlags(Symt::kFlagMeta) &&
           table->HoldsExactly(bound->keys, bound->count, bound->withThis, bound->slots, &bound->thisSlot);
  }
  if (!kept && (!table->IsEmpty() || table->GetSpecial(Symt::kSlotThis) != nullptr)) table->Clear();
  // Each setter takes a new stamp only for a real change, so the same kind of call on a kept
  // table leaves the stamp as the previous call left it.
  // The tests before each setter only spare the call when nothing changes.
  const bool hasThisOnDemand = table->TestFlags(Symt::kFlagThisOnDemand);
  if (thisOnDemand && !hasThisOnDemand) {
    table->SetFlags(Symt::kFlagThisOnDemand);
  } else if (!thisOnDemand && hasThisOnDemand) {
    table->ClearFlags(Symt::kFlagThisOnDemand);
  }
  if (table->GetOuter() != outer) table->SetOuter(outer);
  table->SetClassKey(classKey);
  if (bound != nullptr) {
    bound->kept = kept;
    bound->withoutChain = kept && outer == nullptr;
    bound->stamp = table->GetChangeStamp();
    bound->table = table;
  }
  return value;
}

void QNBExecContext::DeclareLocal(Symt& table, int32_t key, OBVal& value) {
  QNB::SBoundNames* frame = m_boundFrame;
  // Under the frame's stamp the table holds exactly the frame's names (and "this" when the
  // call has one): a listed name is its slot, which the store writes as InsertMoved writes an
  // existing member, leaving the stamp; any other name is no member, and the new member joins
  // the frame without a search of the table. Only a name joins: a special key fills a slot
  // outside the members, an index makes the table no activation shape.
  if (frame != nullptr && frame->parameterCount >= 0 && frame->table == &table &&
      frame->stamp == table.GetChangeStamp() && key < 0 && Symt::IsOrdinaryKey(key)) {
    for (int i = 0; i < frame->count; ++i) {
      if (frame->keys[i] == key) {
        Symt::WriteMoved(*frame->slots[i], value);
        return;
      }
    }
    if (frame->count < QNB::kMaxKeptActivationMembers) {
      // The leading locals the call listed stay such only while they join in their order.
      const int leadingEnd = frame->parameterCount + frame->leadingLocals;
      if (frame->count < leadingEnd && frame->keys[frame->count] != key) {
        frame->leadingLocals = frame->count - frame->parameterCount;
      }
      frame->keys[frame->count] = key;
      frame->slots[frame->count] = table.InsertMissingMoved(key, value);
      ++frame->count;
      frame->stamp = table.GetChangeStamp();
      return;
    }
  }
  // Any other store leaves the frame behind once it changes the table.
  (void)table.InsertMoved(key, value);
}

void QNBExecContext::PoolScopeDroppingLocals(OBVal* value, Symt& table, QNB::SBoundNames& binding, int kept) {
  // The walk releases the values in member order, as the release of a table that no binding
  // describes does; the locals' slots are left holding fresh integers, which their erasing
  // frees without running anything. The binding is current (the table holds exactly its names
  // under its stamp), and a release that changed the table is refused; erasing a local moves no
  // other node and leaves the special slots as they are, so the parameters' slots and "this"
  // stay where the binding has them, and the table holds exactly the parameters once it has as
  // many members.
  bool slotsKept = table.ReleaseMemberValues();
  if (slotsKept) {
    table.EraseNames(binding.keys + kept, binding.count - kept);
    binding.count = kept;
    slotsKept = table.GetMembers().size() == static_cast<size_t>(kept);
  }
  if (!slotsKept) {
    table.SetOuter(nullptr);
    table.Clear();
  }
  table.SetRecycledMark(true);
  if (!slotsKept) {
    ScopePoolPushUnnoted(value);
    return;
  }
  PooledScope& pooled = ScopePoolPush();
  pooled.value = value;
  pooled.NoteBinding(table.GetChangeStamp(), binding);
}

OBVal* QNBExecContext::NewArgumentsArray() {
  if (!m_argumentsPool.empty()) {
    OBVal* value = m_argumentsPool.back();
    m_argumentsPool.pop_back();
    value->GetObject()->ClearFlags(Symt::kFlagRecycled);
    return value;
  }
  return new OBVal(new QNB::ArgSymt(true, QNB::EvalKeys().arrayClass));
}

void QNBExecContext::ReleaseScopeObject(OBVal* value, const QNB::SBoundNames* bound) {
  if (value == nullptr) return;
  // GetObject, read here where the table type is known.
  auto* table = static_cast<Symt*>(value->GetSharedTable());
  if (table == nullptr || table->GetKind() != Symt::kKindPlain) {
    delete value;
    return;
  }
  if (OBVal* arguments = table->GetSpecial(Symt::kSlotArguments)) {
    Symt* array = arguments->GetObject();
    if (array != nullptr && array->GetKind() == Symt::kKindArguments && arguments->GetRefCount() == 1) {
      auto* recycled = new OBVal();
      recycled->Move(*arguments);
      table->Erase(QNB::EvalKeys().argumentsKey);
      array->Clear();
      array->SetFlags(Symt::kFlagRecycled);
      m_argumentsPool.push_back(recycled);
    } else {
      table->Erase(QNB::EvalKeys().argumentsKey);
    }
  }
  // The table's own count is the value's (OBVal::GetRefCount), read inline.
  if (!table->TestFlags(Symt::kFlagBound) && table->GetRefCount() == 1) {
    const bool throughBinding =
        bound != nullptr && bound->kept && bound->table == table && bound->stamp == table->GetChangeStamp();
    PoolScope(value, *table, throughBinding ? bound : nullptr);
    return;
  }
  // Captured by a closure: the table outlives the call, so the outer object it searches (the
  // caller's this, a closure's scope) must be held by the table itself from now on.
  if (OBVal* outer = table->GetOuter()) {
    const int32_t key = QNB::EvalKeys().outerScope;
    if (outer != table->FindMember(key)) {
      OBVal copy(*outer);
      table->SetOuter(table->Insert(key, &copy, 0));
    }
  }
  table->Erase(QNB::EvalKeys().thisKey);
  table->Erase(QNB::EvalKeys().prototype);
  delete value;
}

// ---- Let blocks ------------------------------------------------------------------------------

void QNBExecContext::PushLetBlock() { m_letStack.emplace_back(); }

void QNBExecContext::PopLetBlock() {
  if (m_letStack.empty()) return;
  LetSaveMap saved = std::move(m_letStack.back());
  m_letStack.pop_back();
  Symt* scope = m_scopeTable;
  if (scope == nullptr) return;
  for (auto& [key, entry] : saved) {
    if (entry.saved == nullptr) {
      scope->Erase(key);
    } else {
      // The saved value goes back into its slot; the slot itself is not needed.
      (void)scope->Insert(key, entry.saved.release(), Symt::kTakeOver);
    }
  }
}

bool QNBExecContext::DeclareLet(int32_t key, OBVal& value) {
  if (m_letStack.empty() || m_scopeTable == nullptr) return false;
  LetSaveMap& block = m_letStack.back();
  if (block.find(key) == block.end()) {
    LetEntry entry;
    if (OBVal* current = m_scopeTable->FindMember(key)) {
      entry.saved = std::make_unique<OBVal>();
      entry.saved->Move(*current);
      entry.saved->AddTypeFlags(current->GetTypeWord());
    }
    block.emplace(key, std::move(entry));
  }
  QNB::EvalInsertValue(*m_scopeTable, key, value, true);
  return true;
}

// ---- Value stack, control state, calls, output ---------------------------------------------------

void QNBExecContext::ResetControlState() noexcept {
  m_returnPending = false;
  m_tryDepth = 0;
  m_exceptionPending = false;
  m_breakCount = 0;
  m_continueCount = 0;
}

void QNBExecContext::AppendEcho(const CLunexString& text) {
  if (m_echoBuffer == nullptr) {
    m_echoBuffer = std::make_unique<OBVal>();
    m_echoBuffer->SetEmptyString();
  }
  m_echoBuffer->Append(text);
}

CLunexString QNBExecContext::GetEchoText() const {
  return m_echoBuffer != nullptr ? CLunexString(m_echoBuffer->GetString()) : CLunexString();
}

void QNBExecContext::FreeEchoBuffer() { m_echoBuffer.reset(); }

// ---- The run ---------------------------------------------------------------------------------

void QNBExecContext::RunOnScriptStack(const std::function<void()>& work) {
  // A thread whose own stack is as large as a script thread's runs the script itself: a thread
  // made and joined for every run costs two waits for a processor, most of an empty script's
  // time on a busy machine.
  if (QNB::t_callStackLimit == nullptr) (void)QNB::ComputeCallStackLimit();
  if (QNB::t_contextOnScriptStack) {
    work();
    return;
  }
  QNBExecContext* current = QNB::GetCurrentContext();
  // A restricted evaluation stays restricted on the script thread.
  const bool restricted = QNB::IsRestrictedEvaluationActive();
  // This thread waits for the script thread, which takes the script locks in its name: nested
  // runs find them held by their own run.
  const std::thread::id lockOwner = QNB::LockOwnerOfThread();
  std::exception_ptr failure;
  auto body = [&] {
    QNB::CLockDelegation delegation(lockOwner);
    QNB::t_contextOnScriptStack = true;
    QNB::SetCurrentContext(current);
    std::optional<QNB::CRestrictedEvaluationScope> restrictedScope;
    if (restricted) restrictedScope.emplace();
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QNB::ThreadCleanUp();
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, QNB::kScriptStackSize);
  pthread_t thread;
  auto trampoline = [](void* argument) -> void* {
    (*static_cast<decltype(body)*>(argument))();
    return nullptr;
  };
  const int created = pthread_create(&thread, &attributes, trampoline, &body);
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    // No thread to be had: run here, still bounded by the call depth and the stack limit.
    work();
    return;
  }
  pthread_join(thread, nullptr);
  if (failure) std::rethrow_exception(failure);
}

bool QNBExecContext::RunProgram(QNBExecContext& context, Symt* arguments, RunCallback callback) {
  bool ran = false;
  RunOnScriptStack([&] { ran = RunGuarded(context, arguments, callback); });
  return ran;
}

void QNBExecContext::ReportFault(const CLunexString& message, TreeNode* node, int state) {
  m_lastError = state;
  const QNB::ExecHooks& hooks = QNB::GetExecHooks();
  if (hooks.setLastError != nullptr) hooks.setLastError(state);
  if (hooks.reportRuntimeError != nullptr) {
    hooks.reportRuntimeError(message, node, *this);
  } else {
    QNB::ContextDefaultReport(message, node, *this);
  }
}

bool QNBExecContext::RunGuarded(QNBExecContext& context, Symt* arguments, RunCallback callback) {
  TreeNode* savedProgram = context.m_program;
  const uint32_t savedMode = QNB::GetLanguageMode();
  bool failed = true;
  context.m_lastError = QNB::kLastErrorNone;
  try {
    context.RunProgramBody(arguments, callback);
    failed = false;
  } catch (const QNB::GuardFault& fault) {
    context.ReportFault(QNB::GuardFaultText(fault.fault), context.m_currentNode,
                        static_cast<int>(fault.fault));
  } catch (const QNB::ErrorInfo& error) {
    context.ReportFault(error.message, error.node, QNB::kLastErrorScript);
  } catch (const std::bad_alloc&) {
    context.ReportFault("ORBISK OUT OF MEMORY EXCEPTION!", context.m_currentNode, QNB::kLastErrorOutOfMemory);
  } catch (...) {
    context.ReportFault("ORBISK EXCEPTION!", context.m_currentNode, QNB::kLastErrorException);
  }
  context.m_program = savedProgram;
  QNB::SetLanguageMode(savedMode);
  if (failed) {
    context.m_valueStack.clear();
    context.m_letStack.clear();
    context.ClearScopes();
    context.ReleaseGlobal();
    context.ResetControlState();
    context.m_callDepth = 0;
  }
  return !failed;
}

void QNBExecContext::RunProgramBody(Symt* arguments, RunCallback callback) {
  TreeNode* program = m_program;
  if (program == nullptr || program->GetChildCount() == 0) {
    throw QNB::ErrorInfo{"Empty tree node, nothing to execute!", nullptr};
  }
  ResetControlState();
  m_callDepth = 0;
  OBVal* global = GetGlobal(true);
  PushScope(global);
  if (arguments != nullptr && !arguments->IsPureArray()) m_globalTable->CopyFrom(*arguments, false, true);

  TreeNode* names = program->GetChild(1);
  const int nameCount = names != nullptr ? names->GetChildCount() : 0;
  for (int i = 1; i <= nameCount; ++i) {
    const bool isProgram = i == nameCount;
    TreeNode* tree = program;
    if (!isProgram) {
      const auto includedProgram = QNB::GetExecHooks().includedProgram;
      const OBVal& name = TreeNode::Eval(names->GetChild(i), this);
      tree = includedProgram != nullptr ? includedProgram(name.GetString()) : nullptr;
    }
    if (tree == nullptr || tree->GetChildCount() <= 2) continue;
    RunTree(*tree, isProgram, arguments);
    if (callback != nullptr) callback(*this);
  }
  if (nameCount == 0 && program->GetChildCount() > 2) {
    // A program made by hand, without the list of script names.
    RunTree(*program, true, arguments);
    if (callback != nullptr) callback(*this);
  }

  if (arguments != nullptr && !arguments->IsPureArray() && m_globalTable != nullptr) {
    arguments->CopyFrom(*m_globalTable, true, false);
  }
  // The global scope is the current one, so there is one to pop.
  if (GetScope() == m_global) (void)PopScope();
  ReleaseGlobal();
  if (m_echoBuffer != nullptr) (*m_textMap)["ECHO_BUFFER"] = m_echoBuffer->GetString();
}

void QNBExecContext::RunTree(TreeNode& tree, bool isProgram, Symt* arguments) {
  tree.GetChild(3)->Evaluate(this);
  TreeNode* main = tree.GetChild(2);
  if (!isProgram || main == nullptr || main->GetEvaluatorMember() == QNB::NodeKind::Node_Unknown) return;
  OBVal* scope = NewScopeObject(QNB::EvalKeys().objectClass);
  Symt* scopeTable = scope->GetObject();
  if (arguments != nullptr && arguments->IsPureArray()) {
    if (TreeNode* parameters = main->GetChild(2)) {
      for (int i = 1; i <= parameters->GetChildCount(); ++i) {
        if (OBVal* element = arguments->FindMember(i - 1)) {
          // A fresh scope table takes every parameter.
          (void)scopeTable->Insert(parameters->GetChild(i)->GetKey(), element, 0);
        }
      }
    }
    arguments->Clear();
  }
  PushScope(scope);
  // The main block runs as a function body does, its returns on the value stack (it has no
  // call node), also when a call runs this tree.
  if (TreeNode* body = main->GetChild(3)) {
    const CReturnNodeScope noReturnNode(*this, nullptr);
    QNB::RunFunctionBody(*this, *body);
  }
  // The scope was pushed above, so there is one to pop.
  (void)PopScope();
  if (arguments != nullptr && !arguments->IsPureArray()) arguments->CopyFrom(*scopeTable, true, false);
  ReleaseScopeObject(scope);
}

// ---- Script errors ---------------------------------------------------------------------------

void QNBExecContext::RaiseError(QNBExecContext& context, const CLunexString& message, int32_t classKey,
                                bool noThrow) {
  const CLunexString& className = QNB::KeyName(classKey);
  if (context.m_tryDepth < 1) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: " << className << ", " << message << "]\n";
    if (noThrow) return;
    CLunexString text(className);
    text += ", ";
    text += message;
    throw QNB::ErrorInfo{text, context.m_currentNode};
  }
  OBVal error;
  const OBVal argument(message);
  Node_ArgList arguments(&argument);
  // Without an error class the plain object carries the message; making it cannot be reported any further.
  QNB::NewRuntimeObject(context.GetObjRT(), error, classKey, &arguments);
  context.PushValueMoved(error);
  context.m_exceptionPending = true;
}

CLunexString QNBExecContext::RuntimeErrorText(TreeNode* node, QNBExecContext* context) {
  if (node == nullptr && context != nullptr) node = context->m_currentNode;
  if (node == nullptr) return "node error!\n";
  const QNB::ExecHooks& hooks = QNB::GetExecHooks();
  const int32_t scriptKey =
      node->FindSource() != 0 ? node->FindSource() : (context != nullptr ? context->m_scriptKey : 0);
  int row = 0;
  int column = node->GetRow();
  if (hooks.placeOffset == nullptr || !hooks.placeOffset(scriptKey, node->GetRow(), row, column)) {
    row = 0;
    column = node->GetRow();
  }
  CLunexString text("\n");
  int reportedRow = row;
  if (hooks.sourceLine != nullptr && row > 0) {
    for (int offset = -3; offset <= 3; ++offset) {
      CLunexString line;
      if (row + offset < 1 || !hooks.sourceLine(scriptKey, row + offset, line)) continue;
      QNB::ContextAppendNumber(text, row + offset);
      text += offset == 0 ? "=>\t" : "  \t";
      text += QNB::CutReportLine(line, column);
      text += "\n";
      if (offset == 0) reportedRow = row;
    }
  }
  text += "\nSCRIPT: ";
  text += QNB::KeyName(scriptKey);
  text += "\t ROW: ";
  QNB::ContextAppendNumber(text, reportedRow);
  text += " COL: ";
  QNB::ContextAppendNumber(text, column);
  text += "\n";
  return text;
}

// ---- Calls from program code -------------------------------------------------------------------

QNBExecContext::CRepeatedCall::CRepeatedCall(const OBVal& function, const OBVal* first, const OBVal* second,
                                             const OBVal* third, const OBVal* fourth)
    : m_callee(function) {
  if (!m_callee.HasFunction()) return;
  m_call = new TreeNode();
  m_list = new Node_ArgList(first, second, third, fourth);
  m_call->AddChild(m_list);
  const QNB::IFunction& callee = *m_callee.GetFunction();
  if (typeid(callee) == typeid(QNB::ScriptClosureFn)) {
    m_calleeKind = ECalleeKind::Closure;
  } else if (typeid(callee) == typeid(QNB::ScriptFn)) {
    m_calleeKind = ECalleeKind::ScriptFunction;
  }
  m_call->SetSource(QNB::InternKey(QNB::CScriptSource::kTempScriptName), true);
}

void QNBExecContext::CRepeatedCall::AppendArgument(const OBVal& value) {
  if (m_call != nullptr) m_call->GetChild(1)->AddChild(new Node_Value(value));
}

QNBExecContext::CRepeatedCall::~CRepeatedCall() {
  PoolKeptScope();
  if (m_call != nullptr) TreeNode::DeleteTree(m_call);
}

void QNBExecContext::CRepeatedCall::PoolKeptScope() noexcept {
  if (m_kept.value == nullptr) return;
  m_keptContext->PoolKeptScope(m_kept.value, m_kept.bound);
  m_kept.value = nullptr;
}

bool QNBExecContext::CRepeatedCall::Call(QNBExecContext& context, OBVal& result, OBVal* thisValue,
                                         const OBVal* first, const OBVal* second) {
  const OBVal* value = CallInPlace(context, thisValue, first, second);
  if (value == nullptr) return false;
  result.Assign(*value, true);
  return true;
}

const OBVal* QNBExecContext::CRepeatedCall::CallInPlace(QNBExecContext& context, OBVal* thisValue,
                                                        const OBVal* first, const OBVal* second) {
  if (m_call == nullptr) return nullptr;
  Node_ArgList* list = m_list;
  QNB::IFunction* callee = m_callee.GetFunction();
  const bool closure = m_calleeKind == ECalleeKind::Closure;
  // A script function of the native mode binds the given values from the list; any other
  // callee reads them from the value nodes.
  if ((QNB::GetLanguageMode() & QNB::kModeNative) != 0 && m_calleeKind != ECalleeKind::Other) {
    list->SetGivenValues(first, second);
  } else {
    const std::vector<TreeNode*>& arguments = list->GetChildren();
    size_t index = 0;
    for (const OBVal* value : {first, second}) {
      if (value == nullptr || index >= arguments.size()) break;
      arguments[index++]->SetValue(*value);
    }
  }
  // A fresh integer 0 in the node's kept result object: what the node holds when the call
  // leaves no value.
  if (OBVal* held = m_call->GetResult()) held->SetInt(0);
  // The given values are the caller's, valid for this call only.
  struct CGivenValues {
    Node_ArgList& list;
    ~CGivenValues() { list.SetGivenValues(nullptr, nullptr); }
  } clear{*list};
  // The activation kept from the previous call belongs to the pool of that call's context.
  if (m_kept.value != nullptr && m_keptContext != &context) PoolKeptScope();
  m_keptContext = &context;
  // m_callee owns its own copy of the function for the whole series, which no script can
  // reach, so a closure need not copy its captured scope to outlive its body. A script function
  // called without this keeps its activation from call to call (SKeptScope).
  if (closure) {
    auto* function = static_cast<QNB::ScriptClosureFn*>(callee);
    if (thisValue == nullptr) {
      function->InvokeHeldKeepingScope(context, *m_call, m_kept);
    } else {
      function->InvokeHeld(&context, m_call, thisValue);
    }
  } else if (thisValue == nullptr && m_calleeKind == ECalleeKind::ScriptFunction) {
    static_cast<QNB::ScriptFn*>(callee)->InvokeKeepingScope(context, *m_call, m_kept);
  } else {
    callee->Invoke(&context, m_call, thisValue);
  }
  return &m_call->GetValue();
}

OBVal* QNBExecContext::TakePooledCallScope(bool thisOnDemand, OBVal* outer, QNB::SBoundNames& bound) {
  if (ScopePoolEmpty()) return nullptr;
  const PooledScope& pooled = ScopePoolBack();
  auto* table = static_cast<Symt*>(pooled.value->GetSharedTable());
  if (!pooled.NotesBinding(table->GetChangeStamp(), bound) ||
      table->TestFlags(Symt::kFlagThisOnDemand) != thisOnDemand || table->GetOuter() != outer) {
    return nullptr;
  }
  pooled.HandSlots(bound);
  OBVal* value = pooled.value;
  ScopePoolPop();
  bound.kept = true;
  bound.withoutChain = outer == nullptr;
  bound.stamp = table->GetChangeStamp();
  bound.table = table;
  return value;
}

void QNBExecContext::PoolKeptScope(OBVal* value, const QNB::SBoundNames& bound) {
  // Noted under the stamp the binding kept: a table changed since is not handed back with it.
  PooledScope& pooled = ScopePoolPush();
  pooled.value = value;
  pooled.NoteBinding(bound.stamp, bound);
}

bool QNBExecContext::CallFunctionValue(const OBVal& function, QNBExecContext& context, OBVal& result,
                                       OBVal* thisValue, const OBVal* first, const OBVal* second,
                                       const OBVal* third, const OBVal* fourth) {
  CRepeatedCall call(function, first, second, third, fourth);
  return call.Call(context, result, thisValue);
}

bool QNBExecContext::CallMethod(QNBExecContext& context, int32_t nameKey, OBVal& result, OBVal* object,
                                const OBVal* first, const OBVal* second) {
  const int count = first == nullptr ? 0 : (second == nullptr ? 1 : 2);
  Symt* table = object != nullptr && object->IsObject() ? object->GetObject() : context.m_scopeTable;
  if (table == nullptr) return false;
  const int32_t key =
      table->TestFlags(Symt::kFlagBound) ? nameKey + 16 * count : QNB::CombineFunctionKey(nameKey, count);
  OBVal* found = table->Lookup(key, 0, &context);
  if (found == nullptr || !found->HasFunction()) return false;
  const OBVal function(*found);
  return CallFunctionValue(function, context, result, object, first, second);
}
