// iorbisk_implTest.cpp - evaluation, script runs and new objects for plug-ins.
#include "script/plugins/iorbisk_impl.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/plugins/iNumberImpl.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

// Members are destroyed in reverse order of declaration, so the working folder, which is built
// from the temporary folder's path, has to stay declared after it.
class iorbisk_implTest : public ::testing::Test {
protected:
  void SetUp() override {
    QNB::SetShowErrorsFlag(false);
    m_executer = std::make_unique<QNBExecuter>();
  }
  void TearDown() override {
    // The executer goes before the stored string is removed and before the folder, mode and log
    // helpers are destroyed.
    m_executer.reset();
    (void)CQNSStore::Remove("SN7.PLUGINRUN");
  }

  CExecuterTempFolder m_folder;
  CExecuterWorkingFolder m_workingFolder{m_folder.Path()};
  CExecuterModeScope m_mode;
  CExecuterLogCapture m_log;
  std::unique_ptr<QNBExecuter> m_executer;
};

TEST_F(iorbisk_implTest, EvaluatesInTheRunningContextOnly) {
  iorbisk_impl script(nullptr);
  iNumberImpl result;
  // No script runs on this thread: nothing to evaluate in.
  EXPECT_FALSE(script.Eval("6 * 7", &result, 0));

  // Constructing the context makes it the running one for this thread. The evaluator object is the
  // same one whose Eval just failed.
  QNBExecContext context(nullptr, "SN7", nullptr, "");
  // The result is the value of the last statement, 6 * 7, read as text.
  ASSERT_TRUE(script.Eval("a = 6; a * 7", &result, 0));
  EXPECT_STREQ(result.GetText(), "42");
  ASSERT_TRUE(script.Eval("a + 1", nullptr, 0));
  EXPECT_FALSE(script.Eval(nullptr, &result, 0));
  // The restricted bit refuses a restricted built-in before anything runs.
  EXPECT_FALSE(script.Eval("readfile(\"x\")", &result, iorbisk_impl::kEvalRestricted));
  EXPECT_EQ(m_log.Count("eval error: restricted function 'readfile'"), 1) << m_log.Text();
}

TEST_F(iorbisk_implTest, RunsScriptsWithTheSessionOfTheRunningContext) {
  m_folder.Write("scripts/pluginrun.b", "#mode(ecma)\nsetstring(\"PLUGINRUN\", \"\", \"ran\");\n");
  iorbisk_impl script(nullptr);
  // The session name becomes the prefix of the stored string, so the script's "PLUGINRUN" is found
  // as "SN7.PLUGINRUN".
  QNBExecContext context(nullptr, "SN7", nullptr, "");
  iNumberImpl result;
  EXPECT_TRUE(script.RunScript("pluginrun", &result));
  CLunexString stored;
  ASSERT_TRUE(CQNSStore::GetString("SN7.PLUGINRUN", stored));
  EXPECT_EQ(stored, "ran");
  // A missing script is the script manager's report; the answer stays true.
  EXPECT_TRUE(script.RunScript("nosuchscript", &result));
  EXPECT_EQ(m_log.Count("[ORBISK: exec error, script "), 1) << m_log.Text();
}

TEST_F(iorbisk_implTest, NewObjectsOnlyOfKnownClasses) {
  iorbisk_impl script(nullptr);
  QNBExecContext context(nullptr, nullptr, nullptr, "");
  // The caller owns new objects and values. An unknown class gives null instead of an empty
  // object, and a null name interns to key 0.
  std::unique_ptr<number_interface> array(script.NewObject(script.InternKey("Array"), nullptr));
  ASSERT_NE(array, nullptr);
  EXPECT_TRUE(array->IsArray());
  EXPECT_EQ(script.NewObject(script.InternKey("NoSuchPluginClass"), nullptr), nullptr);

  std::unique_ptr<number_interface> value(script.NewValue());
  EXPECT_TRUE(value->IsInt());
  EXPECT_EQ(value->ToInt(), 0);
  EXPECT_EQ(script.InternKey(nullptr), 0);
}

}  // namespace
