// QNBExecuter.cpp - running scripts and texts, the built-in tables, the cache clear and the
// error reports of the script manager.
#include "script/engine/manager/QNBExecuter.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_set>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/store/JsonToStore.h"
#include "catalogue/store/QNStringtable.h"
#include "foundation/log/QNLogTrace.h"
#include "script/ScriptLimits.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/lexer/Lexer.h"
#include "script/engine/manager/ScriptErrorReport.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/CritSection.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

namespace {

QNBExecuter* g_processExecuter = nullptr;

CLunexString ExecuterQuote(const char* text, int length, int limit) {
  return CLunexString(text, static_cast<size_t>(length < limit ? length : limit));
}

// An evaluated text that failed with an exception: the caller's run gets back its value stack and
// try depth, the text is logged and raised as an EvalError. Returns false, the evaluation's
// answer.
bool ExecuterEvalFailed(const char* text, int length, QNBExecContext& context, size_t valueDepth,
                        int tryDepth) {
  while (context.GetValueStackDepth() > valueDepth) context.PopValue();
  context.SetTryDepth(tryDepth);
  QNLogTrace::GetInstance().GetStream()
      << "[ORBISK: Eval Exception in: " << ExecuterQuote(text, length, QNB::kLongQuoteLength) << "]\n";
  try {
    QNBExecContext::RaiseError(context, ExecuterQuote(text, length, QNB::kShortQuoteLength),
                               QNB::InternKey("EvalError"), true);
  } catch (...) {
  }
  return false;
}

int64_t ExecuterNow() { return static_cast<int64_t>(std::time(nullptr)); }

// ---- Hooks of the execution context ----------------------------------------------------------

void ExecuterHookReport(const CLunexString& message, TreeNode* node, QNBExecContext& context) {
  if (g_processExecuter != nullptr) g_processExecuter->ReportRuntimeError(node, message, &context);
}

void ExecuterHookLastError(int state) {
  // A failing run overwrites the status ExecScript set.
  if (g_processExecuter != nullptr && state != QNB::kLastErrorNone) g_processExecuter->SetLastStatus(state);
}

bool ExecuterHookSourceLine(int32_t scriptKey, int row, CLunexString& line) {
  if (g_processExecuter == nullptr || row < 1) return false;
  QNB::CScriptStore& store = g_processExecuter->GetScriptStore();
  int column = 0;
  return store.GetSourceLine(store.ScriptPathOfKey(scriptKey), 0, row - 1, column, line) == row;
}

bool ExecuterHookPlace(int32_t scriptKey, int32_t offset, int& row, int& column) {
  if (g_processExecuter == nullptr) return false;
  QNB::CScriptStore& store = g_processExecuter->GetScriptStore();
  CLunexString line;
  row = store.GetSourceLine(store.ScriptPathOfKey(scriptKey), offset, 0, column, line);
  return row > 0;
}

TreeNode* ExecuterHookIncluded(const CLunexString& name) {
  return g_processExecuter != nullptr ? g_processExecuter->GetParser().FindProgram(name) : nullptr;
}

OrbiskValueFn* ExecuterHookValueMethod(int32_t nameKey, int argCount) {
  return g_processExecuter != nullptr ? g_processExecuter->FindValueMethod(nameKey, argCount) : nullptr;
}

void ExecuterHookExecScript(QNBExecContext& context, const CLunexString& name, QNB::OBVal* arguments,
                            QNB::OBVal& result) {
  if (g_processExecuter == nullptr) {
    result.SetUndefined();
    return;
  }
  Symt* table = arguments != nullptr ? arguments->GetObject() : nullptr;
  const char* session = context.HasSessionPath() ? context.GetSessionPath().c_str() : nullptr;
  // A nested script shares the caller's dialog variables, so what one sets the other reads.
  g_processExecuter->ExecScript(result, &context.GetDialogVariables(), session, name, table, false,
                                context.GetRequestVariableNames());
}

const char* ExecuterHookVersion() {
  return g_processExecuter != nullptr ? g_processExecuter->GetVersion().c_str() : "";
}

TreeNode* ExecuterFindCachedTree(void* executer, int32_t scriptId) {
  auto* self = static_cast<QNBExecuter*>(executer);
  return self->GetParser().FindProgram(self->GetScriptStore().ScriptPathOfKey(scriptId));
}

bool ExecuterDefinesFunctions(const TreeNode* node) {
  if (node == nullptr) return false;
  const QNB::NodeKind kind = node->GetEvaluatorMember();
  if (kind == QNB::NodeKind::Node_FunctionDef || kind == QNB::NodeKind::Node_FunctionExpr ||
      kind == QNB::NodeKind::Node_StaticObject) {
    return true;
  }
  for (const TreeNode* child : node->GetChildren()) {
    if (ExecuterDefinesFunctions(child)) return true;
  }
  return false;
}

// The combined keys met so far while one list of built-ins is registered, so that a name given
// twice is told without searching the table being filled: an open-addressed set with room for
// twice the list.
class CRegisteredKeys {
public:
  explicit CRegisteredKeys(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    m_slots.assign(size, kFree);
    m_mask = size - 1;
  }
  // False when the key was added before.
  [[nodiscard]] bool Add(int32_t key) {
    const uint64_t spread = static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15u;
    for (size_t slot = static_cast<size_t>(spread >> 32) & m_mask;; slot = (slot + 1) & m_mask) {
      if (m_slots[slot] == kFree) {
        m_slots[slot] = key;
        return true;
      }
      if (m_slots[slot] == key) return false;
    }
  }

private:
  static constexpr int64_t kFree = INT64_MIN;
  std::vector<int64_t> m_slots;
  size_t m_mask = 0;
};

}  // namespace

// The global script lock and the running count for one call.
class QNBExecuter::CRunningCall {
public:
  explicit CRunningCall(QNBExecuter& executer) : m_lock(QNB::GetScriptLock()), m_executer(executer) {
    ++m_executer.m_runningCount;
  }
  ~CRunningCall() { --m_executer.m_runningCount; }
  CRunningCall(const CRunningCall&) = delete;
  CRunningCall& operator=(const CRunningCall&) = delete;

private:
  std::lock_guard<QNB::CritSection> m_lock;
  QNBExecuter& m_executer;
};

// ---- Construction ----------------------------------------------------------------------------

QNBExecuter::QNBExecuter() : m_parser(&m_store, this) {
  if (g_processExecuter == nullptr) {
    g_processExecuter = this;
    QNB::StartValueRuntime(this);
    InstallHooks();
    InstallDebuggerHandlers();
  }
  m_store.SetParseCache([this](const CLunexString& path) { return m_parser.FindProgram(path) != nullptr; });
  m_parser.SetErrorHandler([this](const QNB::CScriptErrorRecord& error) { ReportScriptError(error); });
  InitDefaults();
  QNBObjRT::CheckKeyTable();
  Init();
}

QNBExecuter::~QNBExecuter() {
  ClearCache(true);
  DetachDebugger();
  if (g_processExecuter == this) {
    QNBObjRT::ResetObjects();
    QNB::SetExecHooks(QNB::ExecHooks{});
    QNB::ShutDownValueRuntime();
    g_processExecuter = nullptr;
  }
}

QNBExecuter* QNBExecuter::GetInstance() noexcept { return g_processExecuter; }

void QNBExecuter::InstallHooks() {
  QNB::ExecHooks hooks;
  hooks.reportRuntimeError = &ExecuterHookReport;
  hooks.setLastError = &ExecuterHookLastError;
  hooks.sourceLine = &ExecuterHookSourceLine;
  hooks.placeOffset = &ExecuterHookPlace;
  hooks.includedProgram = &ExecuterHookIncluded;
  hooks.findValueMethod = &ExecuterHookValueMethod;
  hooks.execScript = &ExecuterHookExecScript;
  hooks.versionText = &ExecuterHookVersion;
  QNB::SetExecHooks(hooks);
}

void QNBExecuter::InitDefaults() {
  m_userFunctions.Clear();
  m_valueMethods.Clear();
  m_dottedNames.Clear();
  m_builtinsRegistered = false;
  m_runningCount = 0;
}

void QNBExecuter::Init() { m_settings.Init(m_store); }

// ---- Built-ins -------------------------------------------------------------------------------

void QNBExecuter::RegisterBuiltins() {
  m_builtinsRegistered = true;
  // Registration happens before any mode is chosen: the tables are keyed as in native mode.
  const auto combined = [](int32_t key, int count) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) + 16u * static_cast<uint32_t>(count));
  };
  // Every name is interned in one run under one hold of the key table's lock, in the order of
  // the lists: a name's id depends on the names before it when two hash to one id. Nothing in
  // the loops below reaches the key table another way.
  QNStringtable::CInternRun keys(QNStringtable::Instance());
  const auto intern = [&keys](const char* text, int length) {
    return keys.GetKey(std::string_view(text, static_cast<size_t>(length)));
  };
  const auto enterDotted = [this, &intern](const CLunexString& name, int32_t fullKey) {
    // Searched inline: few names have a dot, and the out-of-line search cost more than the test.
    const void* dotAt = std::memchr(name.data(), '.', name.size());
    if (dotAt == nullptr) return;
    const int dot = static_cast<int>(static_cast<const char*>(dotAt) - name.data());
    // The two parts are interned straight from the name, without a copy of either.
    const int32_t objectKey = intern(name.c_str(), dot);
    const int32_t methodKey = intern(name.c_str() + dot + 1, name.GetLength() - dot - 1);
    const uint64_t dotted = (static_cast<uint64_t>(static_cast<uint32_t>(objectKey)) << 32) +
                            static_cast<uint64_t>(static_cast<int64_t>(methodKey));
    m_dottedNames.Assign(static_cast<int64_t>(dotted), fullKey);
  };
  // Each list goes into its table in one sort once all its keys are known (the tables are
  // empty here: InitDefaults clears them with the flag); a key met twice keeps the first
  // registration, as one Insert per function would.
  const auto enterAll = [&](const auto& list, auto& table, const char* kindText) {
    using Entry = typename std::remove_reference_t<decltype(table)>::Entry;
    std::vector<Entry> entries;
    entries.reserve(list.size());
    CRegisteredKeys registered(list.size());
    for (auto* function : list) {
      const CLunexString& name = function->GetName();
      function->SetRestricted(QNB::IsRestrictedBuiltinName(name));
      function->SetKey(intern(name.c_str(), name.GetLength()));
      const int32_t key = combined(function->GetKey(), function->GetArgCount());
      if (!registered.Add(key)) {
        QNLogTrace::GetInstance().GetStream()
            << "[ORBISK: " << kindText << " function '" << name << "' already known.]\n";
        continue;
      }
      entries.push_back(Entry{key, function});
      enterDotted(name, function->GetKey());
    }
    table.InsertNew(std::move(entries));
  };
  enterAll(GetUserFunctionList(), m_userFunctions, "User");
  enterAll(GetValueFunctionList(), m_valueMethods, "OBVal");
}

OrbiskUserFn* QNBExecuter::FindUserFunction(const CLunexString& name, int argCount) {
  const int32_t key = QNB::InternKey(name.c_str(), name.GetLength());
  return FindFunctionByKey(QNB::CombineFunctionKey(key, argCount), argCount, m_userFunctions);
}

OrbiskValueFn* QNBExecuter::FindValueMethod(int32_t nameKey, int argCount) {
  return FindFunctionByKey(QNB::CombineFunctionKey(nameKey, argCount), argCount, m_valueMethods);
}

QNB::ICallable* QNBExecuter::CreateBuiltinCall(int32_t combinedKey, int argCount) {
  if (!m_builtinsRegistered) RegisterBuiltins();
  OrbiskUserFn* function = FindFunctionByKey(combinedKey, argCount, m_userFunctions);
  return function != nullptr ? new QNB::UserFnCall(function) : nullptr;
}

int32_t QNBExecuter::FindDottedName(int64_t dottedKey) {
  if (!m_builtinsRegistered) RegisterBuiltins();
  const int32_t* entry = m_dottedNames.Find(dottedKey);
  return entry == nullptr ? 0 : *entry;
}

// ---- Running scripts -------------------------------------------------------------------------

CLunexString QNBExecuter::DisplayName(const CLunexString& path) const {
  const CLunexString& folder = m_store.GetProgramFolder();
  if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
      (path[folder.size()] == '/' || path[folder.size()] == '\\')) {
    return path.Mid(folder.GetLength() + 1);
  }
  return path;
}

TreeNode* QNBExecuter::ParseScript(const CLunexString& path, const CLunexString& text) {
  std::shared_ptr<QNB::CScriptSource> source = m_parser.MakeScriptSource(path, text);
  if (source == nullptr) return nullptr;
  const std::deque<CLunexString> names = source->GetNames();
  m_currentSource = source;
  m_store.SetCurrentSource(source.get());
  m_runFlag = true;
  m_parser.SetErrorCount(0);
  TreeNode* root = m_parser.ParseSource(*source);
  m_store.SetCurrentSource(nullptr);
  for (const CLunexString& name : names) {
    if (m_parser.FindProgram(name) != nullptr) m_cachedPaths.insert(name);
  }
  return root;
}

QNB::OBVal& QNBExecuter::ExecScript(QNB::OBVal& result, QNB::TextMap* globals, const char* sessionPath,
                                    const CLunexString& name, Symt* arguments, bool argumentFlag,
                                    QNB::TextSet* requestNames) {
  (void)argumentFlag;  // false at every call site; the run has no use for it
  CRunningCall running(*this);
  if (!m_builtinsRegistered) RegisterBuiltins();

  // Whether it looked is not needed; changed scripts are marked for the cache either way.
  (void)m_store.CheckScriptsChanged(ExecuterNow());
  if (m_store.IsClearCacheRequested() && m_runningCount == 1 && QNB::GetCurrentContext() == nullptr) {
    ClearCache(false);
  }

  m_lastStatus = kStatusRan;
  m_lastRunFailed = false;
  // An unresolved name keeps the formed name, which the error reports then show.
  (void)m_store.ResolveScriptPath(name, m_currentScriptPath, false);
  const CLunexString displayName = DisplayName(m_currentScriptPath);
  CLunexString text;
  CLunexString path;
  if (!m_store.LoadScriptText(name, false, text, &path)) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: exec error, script '" << displayName << "' not found!]\n";
    m_lastStatus = kStatusNotFound;
    result.SetUndefined();
    return result;
  }
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: exec '" << displayName << "']\n";
  TreeNode* root = text.empty() ? m_parser.FindProgram(path) : ParseScript(path, text);
  if (root == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: parse error in script '" << displayName << "'!]\n";
    m_lastStatus = kStatusParseError;
    result.SetUndefined();
    return result;
  }

  {
    QNBExecContext context(globals, sessionPath, root, path.c_str());
    if (globals != nullptr) {
      context.SetDialogVariables(globals);
      context.SetRequestVariableNames(requestNames);
    }
    bool gotValue = false;
    if (m_runFlag) {
      // The status is this run's own: a nested run that failed inside it leaves it alone.
      const bool ran = QNBExecContext::RunProgram(context, arguments, nullptr);
      m_lastStatus = ran ? kStatusRan : context.GetLastError();
      m_lastRunFailed = !ran;
      if (ran && context.GetValueStackDepth() > 0) {
        result = context.TopValue();
        gotValue = true;
      } else if (ran && root->HasResult()) {
        result = *root->GetResult();
        gotValue = true;
      }
    }
    if (!gotValue) result = QNB::OBVal(0);
  }
  if (m_runningCount == 1 && QNB::GetCurrentContext() == nullptr) QNBObjRT::SweepObjects(nullptr);
  return result;
}

QNB::OBVal& QNBExecuter::CallScriptFunction(const std::map<int, QNB::OBVal>& argumentValues,
                                            QNB::OBVal& result, const CLunexString& name,
                                            const char* sessionPath, QNB::TextMap* globals) {
  Symt arguments(false, 0);
  // A fresh argument table takes every value.
  for (const auto& entry : argumentValues) (void)arguments.Append(entry.second);
  return ExecScript(result, globals, sessionPath, name, &arguments, false);
}

// ---- Evaluating texts ------------------------------------------------------------------------

bool QNBExecuter::EvalString(const CLunexString& text, QNBExecContext* context, QNB::OBVal& result,
                             bool showErrors, bool restricted) {
  return EvalString(text.c_str(), text.GetLength(), context, result, showErrors, restricted);
}

bool QNBExecuter::EvalString(const char* text, int length, QNBExecContext* context, QNB::OBVal& result,
                             bool showErrors, bool restricted) {
  bool gotValue = false;
  return EvalStringValue(text, length, context, result, showErrors, restricted, gotValue);
}

bool QNBExecuter::EvalStringValue(const char* text, int length, QNBExecContext* context, QNB::OBVal& result,
                                  bool showErrors, bool restricted, bool& gotValue) {
  gotValue = false;
  if (context == nullptr) context = QNB::GetCurrentContext();
  if (context == nullptr || text == nullptr) return false;
  if (length < 0) length = static_cast<int>(std::char_traits<char>::length(text));
  if (length == 0 || text[0] == '\0' || (length == 2 && text[0] == '(' && text[1] == ')')) return false;

  CRunningCall running(*this);
  if (!m_builtinsRegistered) RegisterBuiltins();
  const bool savedShowErrors = QNB::GetShowErrorsFlag();
  const bool savedRunFlag = m_runFlag;
  const int32_t tempKey = QNB::InternKey(QNB::CScriptStore::kTempScriptName);
  const int savedErrorCount = m_errorCounts[tempKey];
  const std::shared_ptr<QNB::CScriptSource> savedSource = m_currentSource;
  TreeNode* const savedCurrentNode = context->GetCurrentNode();
  // The text runs inside the caller's run; a fault that ends it must leave that run as it was.
  const size_t savedValueDepth = context->GetValueStackDepth();
  const int savedTryDepth = context->GetTryDepth();
  const int32_t evalErrorKey = QNB::InternKey("EvalError");

  auto source = std::make_shared<QNB::CScriptSource>(text, length);
  m_errorCounts[tempKey] = 0;
  m_parser.SetErrorCount(0);
  QNB::SetShowErrorsFlag(showErrors);
  m_runFlag = true;
  m_currentSource = source;
  m_store.SetCurrentSource(source.get());

  const int32_t scriptId =
      QNB::InternKey(restricted ? "__TEMP_SCRIPT_SAFE__" : QNB::CScriptStore::kTempScriptName);
  TreeNode* root = nullptr;
  bool ran = false;
  try {
    m_parser.SetSource(source.get());
    m_parser.Advance();
    const QNB::TokenKind first = m_parser.GetToken().kind;
    if (first != QNB::kTokBlockClose && first != QNB::kTokEnd) {
      root = m_parser.ParseBlock(false, first != QNB::kTokBlockOpen);
      // The value of the text is that of the block or of its last statement.
      root->ClearFlags(TreeNode::kFlagValueUnused);
      if (root->GetChildCount() > 0)
        root->GetChild(root->GetChildCount())->ClearFlags(TreeNode::kFlagValueUnused);
    }
    TreeNode* refused = StampScriptId(root, scriptId, restricted);
    if (m_parser.GetErrorCount() > 0) {
      QNBExecContext::RaiseError(
          *context, "parse failed, source: " + ExecuterQuote(text, length, QNB::kShortQuoteLength) + "...",
          evalErrorKey, true);
    } else if (m_parser.GetOpenBraceCount() != m_parser.GetCloseBraceCount()) {
      CLunexString message;
      message.Format("bracket/block error: %d x {  !=  %d x } in source: ", m_parser.GetOpenBraceCount(),
                     m_parser.GetCloseBraceCount());
      message += ExecuterQuote(text, length, QNB::kLongQuoteLength);
      QNBExecContext::RaiseError(*context, message, evalErrorKey, true);
    } else if (refused != nullptr) {
      CLunexString name;
      // Only the name of the refused node is wanted; it is refused already.
      (void)QNB::IsRestrictedNode(*refused, name);
      QNB::LogRestrictedCall(name);
    } else {
      std::unique_ptr<QNB::CRestrictedEvaluationScope> restrictedScope;
      if (restricted) restrictedScope = std::make_unique<QNB::CRestrictedEvaluationScope>();
      if (root != nullptr) {
        // A block lets go of its statements' results once it has run them, which empties a
        // text or object value; so the last statement runs on its own after the others (unless
        // the block keeps let-variables, which it would pop before that statement).
        const auto* block = dynamic_cast<const Node_Block*>(root);
        const bool keepsLets = block != nullptr && block->HasLets();
        TreeNode* last =
            root->GetChildCount() > 1 && !keepsLets ? root->GetChild(root->GetChildCount()) : nullptr;
        if (last != nullptr) {
          // The node is the root's last child, so it comes off.
          (void)root->RemoveChild(last);
          struct SReattachLast {
            TreeNode* root;
            TreeNode* last;
            ~SReattachLast() { root->AddChild(last); }
          } reattach{root, last};
          root->Evaluate(context);
          if (!context->IsJumpPending()) last->Evaluate(context);
        } else if (root->GetChildCount() == 1 && !keepsLets) {
          root->GetChild(1)->Evaluate(context);
        } else {
          root->Evaluate(context);
        }
        if (root->HasResult()) {
          result = *root->GetResult();
          gotValue = true;
        } else if (TreeNode* last = root->GetChild(root->GetChildCount());
                   last != nullptr && last->HasResult()) {
          result = *last->GetResult();
          gotValue = true;
        }
      }
      ran = true;
    }
  } catch (const QNB::GuardFault& fault) {
    // The guard's report, as a run that ended through it would give.
    ReportRuntimeError(context->GetCurrentNode(), QNB::GuardFaultText(fault.fault), context);
    ran = ExecuterEvalFailed(text, length, *context, savedValueDepth, savedTryDepth);
  } catch (...) {
    ran = ExecuterEvalFailed(text, length, *context, savedValueDepth, savedTryDepth);
  }

  if (root != nullptr) {
    // Function values keep pointers into the tree that defined them.
    if (ran && ExecuterDefinesFunctions(root)) {
      m_keptEvalTrees.push_back(root);
    } else {
      // The count of deleted nodes is not needed.
      (void)DeleteNodes(root, scriptId, 0);
    }
  }
  context->SetCurrentNode(savedCurrentNode);
  QNB::SetShowErrorsFlag(savedShowErrors);
  m_runFlag = savedRunFlag;
  m_errorCounts[tempKey] = savedErrorCount;
  m_currentSource = savedSource;
  m_store.SetCurrentSource(savedSource.get());
  return ran;
}

CLunexString QNBExecuter::EvalToString(const CLunexString& text, IQNContext* contextInformation) {
  if (text.empty()) return CLunexString();
  auto* information = dynamic_cast<CContextInfo*>(contextInformation);
  QNB::TextMap* texts = information != nullptr ? information->GetParameters() : nullptr;
  const CLunexString* session = contextInformation != nullptr ? contextInformation->GetSession() : nullptr;
  QNBExecContext context(texts, session != nullptr ? session->c_str() : nullptr, nullptr, "");
  QNB::OBVal value;
  bool gotValue = false;
  if (!EvalStringValue(text.c_str(), text.GetLength(), &context, value, true, false, gotValue) || !gotValue) {
    return CLunexString();
  }
  return value.GetString(&context);
}

bool QNBExecuter::EvalObjectText(const CLunexString& text, QNB::OBVal& target) {
  QNBExecContext* context = QNB::GetCurrentContext();
  if (text.empty() || context == nullptr) return false;
  const CLunexString wrapped = "(" + text + ")";
  QNB::OBVal value;
  bool gotValue = false;
  if (!EvalStringValue(wrapped.c_str(), wrapped.GetLength(), context, value, false, true, gotValue) ||
      !gotValue || !value.IsObject()) {
    return false;
  }
  context->GetObjRT().CopyObject(value, target);
  return true;
}

bool QNBExecuter::LooksLikeObjectText(const CLunexString& text) { return LooksLikeJsonText(text); }

void QNBExecuter::ForgetSessionObject(const CLunexString& sessionName) {
  QNBObjRT::ReleaseProcessObject(QNB::InternKey(sessionName.c_str(), sessionName.GetLength()));
}

// ---- Trees and the cache ---------------------------------------------------------------------

TreeNode* QNBExecuter::StampScriptId(TreeNode* node, int32_t scriptId, bool restricted) {
  if (node == nullptr || scriptId == 0) return nullptr;
  // Every node is stamped, so that DeleteNodes finds the whole tree by its id; the first
  // refused node (each node before its children) is remembered.
  TreeNode* refused = nullptr;
  std::vector<TreeNode*> pending{node};
  while (!pending.empty()) {
    TreeNode* current = pending.back();
    pending.pop_back();
    if (current->GetSource() == scriptId) continue;
    current->SetSource(scriptId, false);
    CLunexString name;
    if (restricted && refused == nullptr && QNB::IsRestrictedNode(*current, name)) refused = current;
    const auto& children = current->GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (*child != nullptr) pending.push_back(*child);
    }
  }
  return refused;
}

int QNBExecuter::DeleteNodes(TreeNode* root, int32_t scriptId, uint32_t flagMask) {
  if (root == nullptr) return 0;
  std::unordered_set<TreeNode*> seen;
  std::vector<TreeNode*> collected;
  std::vector<TreeNode*> pending{root};
  while (!pending.empty()) {
    TreeNode* current = pending.back();
    pending.pop_back();
    if (!seen.insert(current).second) continue;
    collected.push_back(current);
    // An argument list deletes its own children.
    if (dynamic_cast<Node_ArgList*>(current) != nullptr) continue;
    for (TreeNode* child : current->GetChildren()) {
      if (child == nullptr) continue;
      // A node without id belongs to the script of its parent.
      const bool scriptMatches = scriptId == 0 || child->GetSource() == scriptId || child->GetSource() == 0;
      const bool flagsMatch = flagMask == 0 || child->HasFlags(flagMask);
      if (scriptMatches && flagsMatch) pending.push_back(child);
    }
  }
  for (TreeNode* node : collected) delete node;
  return static_cast<int>(collected.size());
}

void QNBExecuter::ClearCache(bool all) {
  CRunningCall running(*this);
  std::vector<TreeNode*> collected;
  std::vector<CLunexString> reparse;
  const std::set<CLunexString> cached = m_cachedPaths;
  for (const CLunexString& path : cached) {
    if (!all && !m_store.HasChanged(path)) continue;
    TreeNode* tree = m_parser.TakeProgram(path);
    m_cachedPaths.erase(path);
    if (tree != nullptr) collected.push_back(tree);
    if (!all) {
      m_store.ForgetScript(tree != nullptr ? tree->GetSource() : m_store.ScriptKey(path), path);
      reparse.push_back(path);
    }
  }
  if (all) {
    collected.insert(collected.end(), m_keptEvalTrees.begin(), m_keptEvalTrees.end());
    m_keptEvalTrees.clear();
    m_store.ForgetAllTexts();
  }
  // Changed scripts are parsed again first, so that the collection can move function values
  // into the new trees.
  for (const CLunexString& path : reparse) {
    CLunexString text;
    CLunexString resolved;
    // Parse errors are reported by the parser and counted for the script.
    if (m_store.LoadScriptText(path, false, text, &resolved) && !text.empty())
      (void)ParseScript(resolved, text);
  }
  for (TreeNode* tree : collected) QNBObjRT::SweepObjects(tree, &ExecuterFindCachedTree, this);
  // The client's rows and positions refer to the texts just dropped.
  ResetDebugger();
  m_store.ResetAfterClear(ExecuterNow());

  int destroyed = 0;
  for (TreeNode* tree : collected) destroyed += DeleteNodes(tree, 0, 0);
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: clear cache...  " << destroyed << " nodes killed, "
                                        << TreeNode::LiveNodeCount() << " nodes left]\n";
  m_errorCounts.clear();
  m_runFlag = true;
}

// ---- Error reports ---------------------------------------------------------------------------

int QNBExecuter::GetErrorCount(const CLunexString& scriptName) {
  auto entry = m_errorCounts.find(m_store.ScriptKey(scriptName));
  return entry == m_errorCounts.end() ? 0 : entry->second;
}

void QNBExecuter::ReportScriptError(const QNB::CScriptErrorRecord& error) {
  const int countBefore = m_errorCounts[m_store.ScriptKey(error.scriptName)]++;
  // A parse ended at a limit left a tree cut short, which must not run whatever the mode, and
  // the limit is always reported (as far as the count allows), so it is never hit unseen.
  if (error.endsParse) m_runFlag = false;
  if (countBefore >= QNB::kMaxSyntaxReports) return;
  // Native mode with error messages off runs a tree despite its syntax errors (error nodes
  // yield false): the error is counted only, neither reported nor kept from running.
  const bool quietNative = !QNB::GetShowErrorsFlag() && (QNB::GetLanguageMode() & QNB::kModeNative) != 0;
  if (quietNative && !error.endsParse) return;

  std::vector<QNB::CReportLine> lines;
  int row = 0;
  int column = 0;
  for (int delta = -QNB::kReportContextLines; delta <= QNB::kReportContextLines; ++delta) {
    int lineColumn = 0;
    QNB::CReportLine line;
    line.number = m_store.GetSourceLine(error.scriptName, error.position, delta, lineColumn, line.text);
    if (delta == 0) {
      row = line.number;
      column = row > 0 ? lineColumn : 0;
    }
    if (line.number == 0) continue;
    line.isErrorLine = delta == 0;
    lines.push_back(line);
  }
  const CLunexString report = QNB::BuildSyntaxReport(error.scriptName, error.message, row, column, lines);
  CLunexString path;
  CLunexString command;
  if (m_store.ResolveScriptPath(error.scriptName, path, false))
    command = QNB::BuildEditorCommand(path, row, column);
  QNB::ShowScriptError(report, command);
  m_runFlag = false;
}

void QNBExecuter::ReportRuntimeError(TreeNode* node, const CLunexString& message, QNBExecContext* context) {
  if (context == nullptr) context = QNB::GetCurrentContext();
  int32_t scriptKey = node != nullptr ? node->FindSource() : 0;
  if (scriptKey == 0 && context != nullptr) scriptKey = context->GetScriptKey();
  const CLunexString path = scriptKey != 0 ? m_store.ScriptPathOfKey(scriptKey) : CLunexString();
  const int countBefore = m_errorCounts[scriptKey]++;
  if (countBefore >= QNB::kMaxRuntimeReports) return;

  const CLunexString report =
      QNB::BuildRuntimeReport(message, path, QNBExecContext::RuntimeErrorText(node, context));
  CLunexString command;
  if (node != nullptr) {
    int column = 0;
    CLunexString line;
    const int row = m_store.GetSourceLine(path, node->GetRow(), 0, column, line);
    command = QNB::BuildEditorCommand(path, row, row > 0 ? column : 0);
  }
  QNB::ShowScriptError(report, command);
}

void QNBExecuter::ReportRuntimeError(const char* message, TreeNode* node, QNBExecContext* context) {
  if (g_processExecuter != nullptr) {
    g_processExecuter->ReportRuntimeError(node, CLunexString(message != nullptr ? message : ""), context);
  }
}
