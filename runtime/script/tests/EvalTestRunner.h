// EvalTestRunner.h - runs a script text for the evaluator's tests and benchmarks: parse, run
// in an execution context, hand back the echo buffer and the process log.
//
// It stands in for the script manager: built-in calls are bound at parse time from the
// registration lists, source lines for error texts come from the text being run, and the
// process log goes to a file of the runner's own without time stamps.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "foundation/tests/support/LogCapture.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/parser/ScriptSources.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// Binds calls of registered built-ins by name and argument count (an any-count registration
// when there is no exact one).
class CEvalTestBinder final : public IBuiltinBinder {
public:
  IFunction* CreateBuiltinCall(int32_t combinedKey, int argCount) override {
    const int32_t key = SplitFunctionKey(combinedKey, argCount);
    // A name's key (a negative one) stands for that name alone, so a registration of another
    // name is passed over without interning its name, which every call would do for every
    // registration.
    const CLunexString keyName = KeyName(key);
    OrbiskUserFn* anyCount = nullptr;
    for (OrbiskUserFn* registration : GetUserFunctionList()) {
      if (key < 0 && registration->GetName() != keyName) continue;
      if (InternKey(registration->GetName().c_str()) != key) continue;
      if (registration->GetArgCount() == argCount) return new UserFnCall(registration);
      if (registration->GetArgCount() == -1) anyCount = registration;
    }
    return anyCount != nullptr ? new UserFnCall(anyCount) : nullptr;
  }
  int32_t FindDottedName(int64_t /*dottedKey*/) override { return 0; }
};

class CEvalTestRunner {
public:
  struct CResult {
    bool ran = false;    // RunProgram's answer
    std::string echo;    // the echo buffer at the end of the run
    std::string echoed;  // everything the run echoed, also when an error ended it (echo is empty then)
    std::string log;     // what the run wrote to the process log
    int lastError = 0;   // the guard's last-error state
    int syntaxErrors = 0;
  };

  CEvalTestRunner() {
    SetDefaultMode(kModeDefault);
    SetMode(kModeDefault);
    ExecHooks hooks;
    hooks.placeOffset = &PlaceOffset;
    hooks.sourceLine = &SourceLine;
    SetExecHooks(hooks);
    m_parser.SetErrorHandler([this](const CScriptErrorRecord&) { ++m_syntaxErrors; });
  }
  ~CEvalTestRunner() {
    SetExecHooks(ExecHooks{});
    CurrentText().clear();
    SetMode(kModeDefault);
    m_parser.ClearParseCache();
  }
  CEvalTestRunner(const CEvalTestRunner&) = delete;
  CEvalTestRunner& operator=(const CEvalTestRunner&) = delete;

  // Parses the text as the script "test.b" (its "#mode(" directive decides the mode) and runs
  // it in a fresh context. arguments, when given, is the run's arguments table.
  CResult Run(const std::string& text, Symt* arguments = nullptr) {
    TreeNode* program = Parse(text);
    return RunTree(program, arguments);
  }

  // Runs a program Parse gave in a fresh context, as Run does; a program run before keeps in
  // its nodes what the earlier runs left there. Null runs nothing.
  CResult RunTree(TreeNode* program, Symt* arguments = nullptr) {
    CResult result;
    result.syntaxErrors = m_syntaxErrors;
    const size_t logStart = LogText().size();
    if (program != nullptr) {
      QNBExecContext context(nullptr, "", program, "test.b");
      result.ran = QNBExecContext::RunProgram(context, arguments, nullptr);
      result.lastError = context.GetLastError();
      result.echo = context.GetTextMap()["ECHO_BUFFER"];
      result.echoed = context.GetEchoText();
    }
    SetMode(kModeDefault);
    const std::string log = LogText();
    result.log = log.size() > logStart ? log.substr(logStart) : std::string();
    return result;
  }

  // The cached program of a text (parsed once per text; owned by the runner's parser).
  TreeNode* Parse(const std::string& text) {
    m_syntaxErrors = 0;
    m_parser.ClearParseCache();
    CurrentText() = NormalizeScriptText(text);
    auto source = m_parser.MakeScriptSource("test.b", CurrentText());
    TreeNode* program = source != nullptr ? m_parser.ParseSource(*source) : nullptr;
    return program;
  }

  std::string LogText() const { return m_log.Text(); }
  // Opens the log with a line of the runner's own. The log writes its banner when it opens,
  // into the first run's log otherwise; after this call every run's log holds only what the
  // run wrote, so that the logs of two runs compare.
  void OpenLog() { QNLogTrace::GetInstance().GetStream() << "[evaltest: log opened]\n"; }

private:
  static std::string& CurrentText() {
    static std::string text;
    return text;
  }
  static bool PlaceOffset(int32_t /*scriptKey*/, int32_t offset, int& row, int& column) {
    const std::string& text = CurrentText();
    if (offset < 0 || static_cast<size_t>(offset) > text.size()) return false;
    row = 1;
    int lineStart = 0;
    for (int i = 0; i < offset; ++i) {
      if (text[static_cast<size_t>(i)] == '\n') {
        ++row;
        lineStart = i + 1;
      }
    }
    column = offset - lineStart + 1;
    return true;
  }
  static bool SourceLine(int32_t /*scriptKey*/, int row, CLunexString& line) {
    std::istringstream lines(CurrentText());
    std::string current;
    for (int i = 1; std::getline(lines, current); ++i) {
      if (i == row) {
        line = current;
        return true;
      }
    }
    return false;
  }

  // First, so the log outlives the parser and every tree it frees.
  CLogCapture m_log{"evaltest"};
  CEvalTestBinder m_binder;
  CScriptParser m_parser{nullptr, &m_binder};
  int m_syntaxErrors = 0;
};

}  // namespace QNB
