// BuiltinsRunFixture.h - script texts run through an executer of the test's own.
//
// The fixture runs each text as the script "case" in a private working folder, with the process
// log captured and the language mode restored afterwards; the store branches "BT" and "S1" are
// cleared before and after each test.
#pragma once

#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/ExecuterTestSupport.h"

// Runs script texts through an executer of the fixture's own, over the fixture's base.
template <class TBase>
class CBuiltinsRunFixture : public TBase {
protected:
  void SetUp() override {
    TBase::SetUp();
    (void)CQNSStore::Remove("BT");
    (void)CQNSStore::Remove("S1");
    m_executer = std::make_unique<QNBExecuter>();
  }
  void TearDown() override {
    m_executer.reset();
    (void)CQNSStore::Remove("BT");
    (void)CQNSStore::Remove("S1");
    TBase::TearDown();
  }
  // Runs the script text in the ECMA mode with the session path and returns its echo output.
  std::string Run(const std::string& text, const char* sessionPath = nullptr) {
    return RunScript("#mode(ecma)\n" + text, sessionPath);
  }
  // The same for a whole script text, which names its mode itself.
  std::string RunScript(const std::string& script, const char* sessionPath = nullptr) {
    QNB::TextMap texts;
    return RunScriptWith(texts, script, sessionPath, nullptr);
  }
  // The same with the run's table of submitted values and the members the global object gets
  // (arguments, null for none), as the web server hands a request over.
  std::string RunScriptWith(QNB::TextMap& texts, const std::string& script, const char* sessionPath,
                            Symt* arguments) {
    m_folder.Write("scripts/case.b", script);
    m_executer->GetScriptStore().SetLastCheck(0);
    m_executer->ClearCache(true);
    QNB::OBVal result;
    m_executer->ExecScript(result, &texts, sessionPath, "case", arguments);
    return texts["ECHO_BUFFER"];
  }

  // A script string literal of the text: backslashes and quotes escaped.
  static std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char ch : text) {
      if (ch == '\\' || ch == '"') quoted += '\\';
      quoted += ch;
    }
    return quoted + "\"";
  }

  // Evaluates the text in the context (restricted or not) and gives its value as text, or
  // "<failed>" when the evaluation failed.
  std::string Eval(QNBExecContext& context, const std::string& text, bool restricted) {
    QNB::OBVal result;
    if (!m_executer->EvalString(text.c_str(), &context, result, false, restricted)) return "<failed>";
    return std::string(result.GetString());
  }

  CExecuterTempFolder m_folder;
  CExecuterWorkingFolder m_workingFolder{m_folder.Path()};
  CExecuterModeScope m_mode;
  CExecuterLogCapture m_log;
  std::unique_ptr<QNBExecuter> m_executer;
};
