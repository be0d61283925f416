// CRuntimeContextTest.cpp - tests of the application context's defaults and hooks.
#include "foundation/app/CRuntimeContext.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Knows a single key and gives back any other unchanged, which is also what the context does
// without a translator.
CLunexString TranslateToGerman(const CLunexString& key) {
  return key == "log output title" ? "Protokollausgabe" : key;
}
bool NeverInCDMode() { return false; }

// Compares with the Linux link to the running binary. This holds only while the shared context
// still has its default folder, so tests that change the folder must put it back.
TEST(CRuntimeContextTest, DefaultsComeFromTheRunningExecutable) {
  CRuntimeContext& context = CRuntimeContext::Instance();
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(context.GetDirectory(false), executable.parent_path().string());
  EXPECT_EQ(context.GetDirectory(true), executable.parent_path().string() + "/");
  // The mutex name is the program's path with every separator turned into "_".
  const CLunexString& mutexName = context.GetMutexName();
  EXPECT_EQ(mutexName.Find('/'), -1);
  // An absolute path starts with a separator, which becomes the leading "_".
  EXPECT_EQ(mutexName.GetAt(0), '_');
  // The expected ending has 17 characters, so the test program must be named foundation_tests.
  EXPECT_EQ(mutexName.Right(17), "_foundation_tests");
}

TEST(CRuntimeContextTest, ProgramFolderKeepsOneTrailingSeparator) {
  CRuntimeContext& context = CRuntimeContext::Instance();
  // The context is shared by the whole process, so the folder is saved here and restored at the
  // end.
  CLunexString previous = context.GetDirectory(false);
  context.SetProgramFolder("/opt/mekasto//");
  EXPECT_EQ(context.GetDirectory(false), "/opt/mekasto");
  EXPECT_EQ(context.GetDirectory(true), "/opt/mekasto/");
  context.SetProgramFolder("");  // ignored
  EXPECT_EQ(context.GetDirectory(false), "/opt/mekasto");
  context.SetProgramFolder(previous);
}

TEST(CRuntimeContextTest, TranslatorHookAnswersKeysItKnows) {
  CRuntimeContext& context = CRuntimeContext::Instance();
  EXPECT_EQ(context.GetTranslatedText("log output title"), "log output title");
  context.SetTranslator(&TranslateToGerman);
  EXPECT_EQ(context.GetTranslatedText("log output title"), "Protokollausgabe");
  EXPECT_EQ(context.GetTranslatedText("log output text"), "log output text");
  // A null translator removes the hook, and keys come back unchanged again.
  context.SetTranslator(nullptr);
  EXPECT_EQ(context.GetTranslatedText("log output title"), "log output title");
}

TEST(CRuntimeContextTest, CDModeIsOnUntilAProbeSaysOtherwise) {
  CRuntimeContext& context = CRuntimeContext::Instance();
  EXPECT_TRUE(IsInternetServerInCDMode());
  context.SetCDModeProbe(&NeverInCDMode);
  EXPECT_FALSE(IsInternetServerInCDMode());
  EXPECT_FALSE(context.IsInternetServerInCDMode());
  // Removing the probe brings back the default answer, true, for the tests that follow.
  context.SetCDModeProbe(nullptr);
  EXPECT_TRUE(IsInternetServerInCDMode());
}

}  // namespace
