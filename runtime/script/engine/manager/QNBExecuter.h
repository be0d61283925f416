// QNBExecuter.h - QNBExecuter, the script manager: runs scripts by name and evaluates texts.
//
// The one object through which the program runs Orbisk: it finds a script (CScriptStore),
// parses it once into the parse cache (CScriptParser), runs the tree in an execution context
// (QNBExecContext), reports syntax and run-time errors, and owns the tables of built-in
// functions and value methods that registered themselves at static initialisation.
//
// Design notes:
//  1. The first executer constructed is the process-wide one: it installs the hooks of the
//     execution context and the value runtime, and the parser, evaluator and built-ins reach it
//     without a pointer. Later instances do not replace it.
//  2. ExecScript, EvalString, LoadScriptText and ClearCache hold the global script lock for
//     their whole duration and count themselves as running; a script may call them again on its
//     own thread. A cache clear and the collection of script objects happen only while one call
//     runs and no execution context is current, so no tree a running script uses goes away.
//  3. The run flag: every parse sets it and a reported syntax error clears it; a tree runs only
//     while it is set. EvalString restores the flag, the show-errors flag and the error count of
//     its temporary script around its own parse.
//  4. Error counts are kept per script (by script key): after two syntax errors or five
//     run-time errors of one script its further errors are only counted, until the cache is
//     cleared; other scripts keep their reports.
//  5. Restricted evaluation (RestrictedEvaluation.h) refuses a text that names a restricted
//     built-in anywhere in its tree before any of it runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/manager/ScriptStore.h"
#include "script/engine/manager/SortedKeyTable.h"
#include "script/engine/parser/Parser.h"

class IQNContext;
class OrbiskUserFn;
class OrbiskValueFn;
class Symt;
class TreeNode;

class QNBExecuter final : public QNB::IBuiltinBinder {
public:
  // Last status of ExecScript; a failing run overwrites it with the guard's state
  // (QNB::kLastErrorScript ... 6, ExecContext.h).
  static constexpr int kStatusRan = 0;
  static constexpr int kStatusNotFound = 1;
  static constexpr int kStatusParseError = 2;

  // InitDefaults, the key-table check of the object runtime, then Init.
  QNBExecuter();
  // Clears the cache (all), frees the process-wide script objects and, for the process-wide
  // executer, removes its hooks.
  ~QNBExecuter() override;
  QNBExecuter(const QNBExecuter&) = delete;
  QNBExecuter& operator=(const QNBExecuter&) = delete;

  // The process-wide executer (design note 1), or null.
  static QNBExecuter* GetInstance() noexcept;

  // ---- Running ----

  // Runs the script of that name: globals are the submitted values of the caller, which become
  // both the run's output texts and its dialog variables (none: the context keeps tables of its
  // own); requestNames, handed over with them, names those whose values came from a browser
  // request (null: none did). sessionPath is the store path of the caller's session (null:
  // none), arguments a table whose elements are the script's arguments (or none). The script's
  // value (integer 0 when it left none; undefined when the script was not found or did not
  // parse) goes into result, which is returned. Not found logs "[ORBISK: exec error, script
  // '<name>' not found!]", a parse without tree "[ORBISK: parse error in script '<name>'!]".
  QNB::OBVal& ExecScript(QNB::OBVal& result, QNB::TextMap* globals, const char* sessionPath,
                         const CLunexString& name, Symt* arguments, bool argumentFlag = false,
                         QNB::TextSet* requestNames = nullptr);
  // ExecScript with a table made of copies of the argument values in key order.
  QNB::OBVal& CallScriptFunction(const std::map<int, QNB::OBVal>& argumentValues, QNB::OBVal& result,
                                 const CLunexString& name, const char* sessionPath, QNB::TextMap* globals);
  // Parses and runs a text in the context (null: the thread's current one). True when it parsed
  // and ran, even without a value; result gets the value of the text (the block's, else its
  // last statement's) when there is one. False for no context, an empty text, a length of 0,
  // "()" (nothing logged), and for parse errors, unbalanced braces, a refused restricted call or
  // an exception, which raise an EvalError in the context or log the refusal. Never throws.
  [[nodiscard]] bool EvalString(const char* text, int length, QNBExecContext* context, QNB::OBVal& result,
                                bool showErrors, bool restricted);
  [[nodiscard]] bool EvalString(const CLunexString& text, QNBExecContext* context, QNB::OBVal& result,
                                bool showErrors, bool restricted);
  // A configurator expression as text, in a context of its own (the parameters of a
  // CContextInfo as its texts) that runs in the context's session; empty when it failed or gave
  // no value.
  CLunexString EvalToString(const CLunexString& text, IQNContext* contextInformation);
  // Evaluates "(" + text + ")" restricted in the current context and copies the object it
  // yields into target. False for an empty text, no current context, a failed evaluation or a
  // value that is no object.
  [[nodiscard]] bool EvalObjectText(const CLunexString& text, QNB::OBVal& target);
  // More than two characters, starting with '{' or '[' and ending (before white space) with
  // the matching '}' or ']'.
  static bool LooksLikeObjectText(const CLunexString& text);
  // Releases the process-wide script object kept for the session's name.
  void ForgetSessionObject(const CLunexString& sessionName);

  // ---- The debugger client ----

  // Destroys the attached debugger client and attaches a new one; DetachDebugger only destroys
  // it, ResetDebugger makes it forget its scripts and positions. (The client's own code defines
  // these and InstallDebuggerHandlers, which lets debug() and script calls reach it.)
  void AttachDebugger();
  void DetachDebugger();
  void ResetDebugger();
  static void InstallDebuggerHandlers();
  // The attached client, or null.
  QNBDebugger* GetDebugger() const noexcept { return m_debugger; }
  // The paths of the scripts that have a tree in the parse cache.
  const std::set<CLunexString>& GetCachedScriptPaths() const noexcept { return m_cachedPaths; }

  // ---- Built-ins ----

  // The built-in registered for the name and argument count (its any-count entry when there
  // is none for the count); null when there is none.
  OrbiskUserFn* FindUserFunction(const CLunexString& name, int argCount);
  // The table entry for a combined key: native mode k, then the any-count key of its name;
  // ECMA modes k + 16 x count, then k - 16.
  template <class Registration>
  static Registration* FindFunctionByKey(int32_t combinedKey, int argCount,
                                         const CSortedKeyTable<int32_t, Registration*>& table);
  OrbiskValueFn* FindValueMethod(int32_t nameKey, int argCount);
  // IBuiltinBinder: the parser binds calls of built-ins through these.
  QNB::ICallable* CreateBuiltinCall(int32_t combinedKey, int argCount) override;
  int32_t FindDottedName(int64_t dottedKey) override;

  // ---- The script store ----

  [[nodiscard]] bool LoadScriptText(const CLunexString& name, bool returnCachedText, CLunexString& text,
                                    CLunexString* resolvedPath = nullptr) {
    return m_store.LoadScriptText(name, returnCachedText, text, resolvedPath);
  }
  [[nodiscard]] bool ResolveScriptPath(const CLunexString& name, CLunexString& path, bool full) {
    return m_store.ResolveScriptPath(name, path, full);
  }
  bool ScriptExists(const CLunexString& name) { return m_store.ScriptExists(name); }
  [[nodiscard]] bool ScriptDirectory(const CLunexString& name, CLunexString& directory) {
    return m_store.ScriptDirectory(name, directory);
  }
  int32_t ScriptKey(const CLunexString& path) { return m_store.ScriptKey(path); }
  [[nodiscard]] bool SetScriptPath(const CLunexString& path) { return m_store.SetScriptPath(path); }
  int GetSourceLine(const CLunexString& path, int32_t offset, int delta, int& column,
                    CLunexString& lineText) {
    return m_store.GetSourceLine(path, offset, delta, column, lineText);
  }
  // Every cached tree (all) or those whose file changed, the changed ones parsed again at once;
  // the script objects defined in the dropped trees are collected, the path cache emptied, the
  // trees destroyed ("[ORBISK: clear cache...  <n> nodes killed, <m> nodes left]"), the error
  // counts reset and the run flag set.
  void ClearCache(bool all);
  // Stamps the script id on the node and every node below it that does not carry it yet. With
  // restricted, returns the first node (each node before its children) that restricted
  // evaluation refuses; null otherwise or when there is none.
  static TreeNode* StampScriptId(TreeNode* node, int32_t scriptId, bool restricted);
  // Destroys the root and every node below it whose script id is the id (or none; any id for
  // 0) and whose flags hold the mask (any for 0), each once; returns how many were destroyed.
  static int DeleteNodes(TreeNode* root, int32_t scriptId, uint32_t flagMask);

  // ---- Settings and reports ----

  // Re-reads the settings (also the built-in `orbiskinit`).
  void Init();
  // Reports a syntax error the parser found: counted for its script; reported while fewer
  // than two were counted for it and either error messages are on or the mode is not native;
  // a report clears the run flag. An error that ended the parse at a limit is reported in every
  // mode and always clears the run flag: its tree is cut short.
  void ReportScriptError(const QNB::CScriptErrorRecord& error);
  // Reports a run-time error at the node (none: the context's current node) in the context
  // (none: the thread's current one): counted for the node's script, reported while fewer than
  // five were counted for it.
  void ReportRuntimeError(TreeNode* node, const CLunexString& message, QNBExecContext* context);
  // The same through the process-wide executer; a null message counts as empty.
  static void ReportRuntimeError(const char* message, TreeNode* node, QNBExecContext* context);

  // ---- State ----

  const CLunexString& GetVersion() const noexcept { return m_settings.GetVersion(); }
  int GetDebugTimeout() const noexcept { return m_settings.GetDebugTimeout(); }
  int GetLastStatus() const noexcept { return m_lastStatus; }
  void SetLastStatus(int status) noexcept { m_lastStatus = status; }
  // Whether the last ExecScript's run ended through the guard (its status then is the guard's
  // state, which can equal a status of its own).
  bool LastRunFailed() const noexcept { return m_lastRunFailed; }
  bool GetRunFlag() const noexcept { return m_runFlag; }
  int GetErrorCount(const CLunexString& scriptName);
  const CLunexString& GetCurrentScriptPath() const noexcept { return m_currentScriptPath; }
  int GetRunningCount() const noexcept { return m_runningCount.load(); }
  QNB::CScriptStore& GetScriptStore() noexcept { return m_store; }
  QNB::CScriptParser& GetParser() noexcept { return m_parser; }

private:
  // Takes the global script lock and counts a running call for its scope.
  class CRunningCall;

  void InitDefaults();
  void RegisterBuiltins();
  // Parses a script and its includes into the parse cache; the program of the script or null.
  TreeNode* ParseScript(const CLunexString& path, const CLunexString& text);
  [[nodiscard]] bool EvalStringValue(const char* text, int length, QNBExecContext* context,
                                     QNB::OBVal& result, bool showErrors, bool restricted, bool& gotValue);
  CLunexString DisplayName(const CLunexString& path) const;
  void InstallHooks();

  QNB::CScriptStore m_store;
  QNB::CScriptParser m_parser;
  QNB::CExecuterSettings m_settings;
  CSortedKeyTable<int32_t, OrbiskUserFn*> m_userFunctions;
  CSortedKeyTable<int32_t, OrbiskValueFn*> m_valueMethods;
  CSortedKeyTable<int64_t, int32_t> m_dottedNames;
  std::set<CLunexString> m_cachedPaths;  // paths with a tree in the parser's cache
  std::map<int32_t, int> m_errorCounts;  // script key -> errors counted (design note 4)
  // Trees of evaluated texts that defined functions: function values point into them, so they
  // live until the cache is cleared completely.
  std::vector<TreeNode*> m_keptEvalTrees;
  std::shared_ptr<QNB::CScriptSource> m_currentSource;
  QNBDebugger* m_debugger = nullptr;  // owned
  CLunexString m_currentScriptPath;
  std::atomic<int> m_runningCount{0};
  int m_lastStatus = kStatusRan;
  bool m_runFlag = true;
  bool m_lastRunFailed = false;
  bool m_builtinsRegistered = false;
};

template <class Registration>
Registration* QNBExecuter::FindFunctionByKey(int32_t combinedKey, int argCount,
                                             const CSortedKeyTable<int32_t, Registration*>& table) {
  const auto find = [&table](int32_t key) -> Registration* {
    Registration* const* entry = table.Find(key);
    return entry == nullptr ? nullptr : *entry;
  };
  const auto shifted = [](int32_t key, int64_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) + static_cast<uint32_t>(by));
  };
  if ((QNB::GetLanguageMode() & QNB::kModeNative) != 0) {
    if (Registration* found = find(combinedKey)) return found;
    return find(shifted(QNB::SplitFunctionKey(combinedKey, argCount), -16));
  }
  if (Registration* found = find(shifted(combinedKey, 16 * static_cast<int64_t>(argCount)))) return found;
  return find(shifted(combinedKey, -16));
}
