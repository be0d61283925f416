// CCorvaneModuleTest.cpp - loading libcorvane.so by path, self-registration with the per-user retry.
#include "selection-client/corvane/CCorvaneModule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "corvane-published/CorvaneInterfaces.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/RegistrationStore.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"

namespace {

bool MachineFolderIsRefused() {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(kRefusingMachineFile).parent_path(), error);
  return static_cast<bool>(error);
}

// The stand-in library opened a second time by the test, to read its call count.
int RegisterCallsOfTestServer(const CServerLibrary& server) {
  auto calls = reinterpret_cast<int (*)()>(server.FindExport("RegisterTestServerCalls"));
  return calls == nullptr ? -1 : calls();
}

}  // namespace

TEST(CCorvaneModuleTest, RefusedMachinePartRegistersPerUserAndUnregistersThere) {
  CCorvaneTestEnvironment environment;
  if (!MachineFolderIsRefused()) GTEST_SKIP() << kRefusingMachineFile << " can be created here";
  SetMachineRegistrationFile(kRefusingMachineFile);

  CCorvaneModule module;
  ASSERT_TRUE(module.Register()) << module.GetLastError();
  EXPECT_EQ("", module.GetLastError());
  EXPECT_FALSE(IsRegistrationRedirectedToUser()) << "the redirection lasts only for the registration call";
  EXPECT_NE(std::string::npos, ReadTextFile(environment.UserFile()).find("Corvane.Auswahlliste"));

  // The user part is where the unregistration goes, too.
  EXPECT_TRUE(module.Unregister()) << module.GetLastError();
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_EQ(std::string::npos, ReadTextFile(environment.UserFile()).find("Corvane.Auswahlliste"));
}

TEST(CCorvaneModuleTest, FailedRegistrationReportsTheCodeAndRetriesOnlyRightsFailures) {
  struct Case {
    const char* code;
    const char* message;
    int calls;
  };
  const Case cases[] = {
      {"8000FFFF",
       "CCorvaneModule::Register() - DllRegisterServer failed : CCorvaneModule::Register() - "
       "DllRegisterServer "
       "failed with a catastrophic failure (E_UNEXPECTED)",
       1},
      {"80004001",
       "CCorvaneModule::Register() - DllRegisterServer failed : an unspecified error (80004001) occured", 1},
      // A stand-in that refuses also per user: the second attempt's message stands.
      {"80070005",
       "CCorvaneModule::Register() - DllRegisterServer failed : CCorvaneModule::Register() - "
       "DllRegisterServer "
       "failed, not enough rights to register the DLL (E_ACCESSDENIED) - try running the program as "
       "administrator",
       2},
  };
  CCorvaneTestEnvironment environment;
  CServerLibrary server;
  std::string error;
  ASSERT_TRUE(server.Open(REGISTER_TEST_SERVER_PATH, error)) << error;
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.code);
    CScopedEnvironment result("REGISTER_TEST_SERVER_RESULT", testCase.code);
    CCorvaneModule module;
    module.SetLibraryPath(REGISTER_TEST_SERVER_PATH);
    const int callsBefore = RegisterCallsOfTestServer(server);
    EXPECT_FALSE(module.Register());
    EXPECT_EQ(testCase.message, module.GetLastError());
    EXPECT_EQ(testCase.calls, RegisterCallsOfTestServer(server) - callsBefore);
    EXPECT_TRUE(module.IsLoaded()) << "a failed registration keeps the library for the unregistration";
    EXPECT_TRUE(module.Unregister());
  }
}

TEST(CCorvaneModuleTest, RegisterTwiceAndUnregisterUnloadedAreRefused) {
  CCorvaneTestEnvironment environment;
  CCorvaneModule module;
  EXPECT_FALSE(module.Unregister());
  EXPECT_EQ("CCorvaneModule::Unregister() - module not registered yet", module.GetLastError());
  ASSERT_TRUE(module.Register()) << module.GetLastError();
  EXPECT_FALSE(module.Register());
  EXPECT_EQ("CCorvaneModule::Register() - module already initialised -> don't do that twice",
            module.GetLastError());
  EXPECT_TRUE(module.IsLoaded());
  EXPECT_TRUE(module.Unregister());
}

// A library file that is not there is told apart from one that does not load: only the first
// is the user's to mend by copying the file, so only it is marked missing.
TEST(CCorvaneModuleTest, AMissingLibraryIsToldApartFromOneThatDoesNotLoad) {
  CCorvaneTestEnvironment environment;
  const std::string missing = environment.Folder().PathOf("none/libcorvane.so");
  const std::string broken = environment.Folder().PathOf("libcorvane.so");
  std::ofstream(broken) << "not a library";
  struct Case {
    std::string path;
    bool missing;
    std::string message;  // the start of the last error text
  };
  const Case cases[] = {
      {missing, true, "The selection library " + missing + " is missing."},
      {broken, false,
       "CCorvaneModule::Register() - the selection library " + broken + " could not be loaded: "},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    CCorvaneModule module;
    module.SetLibraryPath(testCase.path);
    EXPECT_FALSE(module.Register());
    EXPECT_EQ(module.IsLibraryMissing(), testCase.missing);
    EXPECT_EQ(std::string(module.GetLastError()).rfind(testCase.message, 0), 0u) << module.GetLastError();
    EXPECT_FALSE(module.IsLoaded());
  }
}

TEST(CCorvaneModuleTest, LibraryPlantedInTheWorkingFolderIsNeverLoaded) {
  CCorvaneTestEnvironment environment;
  const std::string planted = environment.Folder().PathOf(CCorvaneModule::kLibraryFileName);
  std::filesystem::copy_file(REGISTER_TEST_SERVER_PATH, planted);
  // The planted file would fail the registration; the program folder's library succeeds.
  CScopedEnvironment result("REGISTER_TEST_SERVER_RESULT", "8000FFFF");
  CScopedEnvironment searchPath("LD_LIBRARY_PATH", environment.Folder().Path().c_str());
  const std::string savedFolder = std::filesystem::current_path().string();
  std::filesystem::current_path(environment.Folder().Path());

  CCorvaneModule module;
  EXPECT_EQ(TestProgramFolder() + "/" + CCorvaneModule::kLibraryFileName, module.GetLibraryPath());
  const bool registered = module.Register();
  std::filesystem::current_path(savedFolder);
  EXPECT_TRUE(registered) << module.GetLastError();
  EXPECT_TRUE(module.Unregister());
}

// Two program folders running for one user share the registration store, and the one that
// registered last is named there. Objects still come from the library this module loaded, never
// from the library the store names (here a folder that no longer holds one).
TEST(CCorvaneModuleTest, ObjectsComeFromTheLoadedLibraryWhateverTheStoreNames) {
  CCorvaneTestEnvironment environment;
  CCorvaneModule module;
  _TechData* techData = nullptr;
  EXPECT_EQ(E_UNEXPECTED, module.CreateObject(kClassIdTechData, &techData));
  ASSERT_TRUE(module.Register()) << module.GetLastError();
  const std::string elsewhere = environment.Folder().PathOf("other-program/libcorvane.so");
  ASSERT_EQ(S_OK, RegisterServerClass(kClassIdTechData, kProgIdTechData, elsewhere));
  ASSERT_EQ(S_OK, RegisterServerClass(kClassIdAuswahlliste, kProgIdAuswahlliste, elsewhere));
  ASSERT_TRUE(FAILED(CreateInstanceByName(kProgIdTechData, &techData)));

  ASSERT_EQ(S_OK, module.CreateObject(kClassIdTechData, &techData));
  ASSERT_NE(nullptr, techData);
  EXPECT_EQ(module.GetLibraryPath(), GetModulePath(*reinterpret_cast<void**>(techData)))
      << "the object's class lives in the loaded library";
  techData->Release();
  _Auswahlliste* selection = nullptr;
  ASSERT_EQ(S_OK, module.CreateObject(kClassIdAuswahlliste, &selection));
  selection->Release();
  EXPECT_TRUE(module.Unregister());
}
