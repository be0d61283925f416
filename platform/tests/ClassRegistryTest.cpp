// ClassRegistryTest.cpp - tests of the registration store, server libraries and creation by name.
#include "platform/automation/ClassRegistry.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/automation/RegistrationStore.h"
#include "platform/tests/AutomationTestServer.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Exercises the class registration store and the server libraries it leads to. A registration goes
// into the machine file or, when redirected, the user file; lookups by ProgID or class id then
// find the library, and objects are created from it by name. ClassRegistryTest places both files
// in a temporary folder, and ClassRegistryServerTest adds an opened test server whose exported
// functions it calls directly. The machine file path and the redirection flag hold for the whole
// process, the loaded server included, so they are set before and reset after each test.
constexpr CLSID kFirstClass = GuidFromLiteral("{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}");
// ReadsHandWrittenFilesAndBadEntries spells this same GUID in lower case inside its file; change
// both together.
constexpr CLSID kSecondClass = GuidFromLiteral("{FB1EE472-B92D-4B6A-9FCD-E33BA9755BE0}");

// A file that cannot be opened reads as an empty string, so a search in the result fails the
// expectation instead of throwing.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A private machine file and user folder for each test; the process settings come back after.
class ClassRegistryTest : public testing::Test {
protected:
  // Creates neither folder nor file. Tests can therefore check that a refused registration left
  // nothing behind, and successful registrations show that missing folders are made on the way.
  void SetUp() override {
    m_machineFile = m_root + "/machine/classes.ini";
    // Must equal the path the registry derives from XDG_CONFIG_HOME, which is set on the next
    // line; ServerSharesErrorInfoAndSettings reads this file directly.
    m_userFile = m_root + "/config/mekasto/classes.ini";
    m_configHome.emplace("XDG_CONFIG_HOME", m_root + "/config");
    SetMachineRegistrationFile(m_machineFile);
    SetRegistrationRedirectedToUser(false);
  }
  void TearDown() override {
    SetMachineRegistrationFile("");
    SetRegistrationRedirectedToUser(false);
    m_configHome.reset();
  }

  CTempFolder m_tempFolder{"class-registry-test"};
  // Initialised from m_tempFolder, so it has to stay declared after it.
  const std::string m_root = m_tempFolder.Path();
  std::string m_machineFile;
  std::string m_userFile;
  // Optional, so that the variable can be replaced in SetUp and put back in TearDown rather than
  // with the fixture's own lifetime.
  std::optional<CScopedEnvironment> m_configHome;
};

// Registers one class in both parts with a different library path in each, so the path that
// FindServerOfClass returns tells which part answered.
TEST_F(ClassRegistryTest, UserPartWinsOnLookUp) {
  ASSERT_EQ(RegisterServerClass(kFirstClass, "Corvane.Auswahlliste", "/opt/machine/libcorvane.so"), S_OK);
  EXPECT_FALSE(std::filesystem::exists(m_userFile));
  CLSID found;
  ASSERT_EQ(FindClassIdOfProgId("corvane.AUSWAHLLISTE", found), S_OK);  // ProgIDs ignore case
  EXPECT_EQ(found, kFirstClass);
  std::string server;
  ASSERT_EQ(FindServerOfClass(kFirstClass, server), S_OK);
  EXPECT_EQ(server, "/opt/machine/libcorvane.so");

  SetRegistrationRedirectedToUser(true);
  ASSERT_EQ(RegisterServerClass(kFirstClass, "Corvane.Auswahlliste", "/home/user/libcorvane.so"), S_OK);
  ASSERT_EQ(FindServerOfClass(kFirstClass, server), S_OK);
  EXPECT_EQ(server, "/home/user/libcorvane.so");
  // The user's registration lies beside the machine's and did not overwrite it.
  EXPECT_NE(ReadWholeFile(m_machineFile).find("/opt/machine/libcorvane.so"), std::string::npos);

  // Removing the user's registration uncovers the machine's again.
  ASSERT_EQ(UnregisterServerClass(kFirstClass, "Corvane.Auswahlliste"), S_OK);
  ASSERT_EQ(FindServerOfClass(kFirstClass, server), S_OK);
  EXPECT_EQ(server, "/opt/machine/libcorvane.so");
  SetRegistrationRedirectedToUser(false);
  // With the redirection off again this removes the machine's entry, the last one, so both the
  // class and its ProgID must now be unknown.
  ASSERT_EQ(UnregisterServerClass(kFirstClass, "Corvane.Auswahlliste"), S_OK);
  EXPECT_EQ(FindServerOfClass(kFirstClass, server), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(FindClassIdOfProgId("Corvane.Auswahlliste", found), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistryTest, ProgIdMovedToAnotherClassSurvivesUnregistration) {
  ASSERT_EQ(RegisterServerClass(kFirstClass, "Corvane.TechData", "/opt/a.so"), S_OK);
  ASSERT_EQ(RegisterServerClass(kSecondClass, "Corvane.TechData", "/opt/b.so"), S_OK);
  // The ProgID already points to the second class. Unregistering the first may drop the ProgID
  // only while it still names that class, or the second would lose its name.
  ASSERT_EQ(UnregisterServerClass(kFirstClass, "Corvane.TechData"), S_OK);
  CLSID found;
  ASSERT_EQ(FindClassIdOfProgId("Corvane.TechData", found), S_OK);
  EXPECT_EQ(found, kSecondClass);
  std::string server;
  EXPECT_EQ(FindServerOfClass(kFirstClass, server), REGDB_E_CLASSNOTREG);
}

// A ProgID becomes part of a section header such as [ProgID\Hand.Made], so a bracket, a backslash
// or a line break in it would change how the file is read back.
TEST_F(ClassRegistryTest, RefusesTextsThatWouldBreakTheFile) {
  for (const char* progId : {"a]b", "x=y", "line\nbreak", " padded", "back\\slash"}) {
    SCOPED_TRACE(progId);
    EXPECT_EQ(RegisterServerClass(kFirstClass, progId, "/opt/x.so"), E_INVALIDARG);
  }
  EXPECT_EQ(RegisterServerClass(kFirstClass, "Good.Name", "relative/x.so"), E_INVALIDARG);
  // The line break would let the rest of the library path start a section of its own.
  EXPECT_EQ(RegisterServerClass(kFirstClass, "Good.Name", "/opt/x.so\n[CLSID\\{x}]"), E_INVALIDARG);
  // The texts are checked before anything is written, so not even an empty file appears.
  EXPECT_FALSE(std::filesystem::exists(m_machineFile));
}

TEST_F(ClassRegistryTest, ReadsHandWrittenFilesAndBadEntries) {
  std::filesystem::create_directories(m_root + "/machine");
  // Mixes CRLF and LF line ends, lower-case section and key names, a GUID in lower case and a line
  // without meaning. The unnamed stream is destroyed at the end of the statement, so the text is
  // on disk before the first lookup.
  std::ofstream(m_machineFile)
      << "; comment\r\n[progid\\Hand.Made]\r\nclsid = {fb1ee472-b92d-4b6a-9fcd-e33ba9755be0}\r\n"
      << "garbage line\n[ProgID\\Broken.Id]\nCLSID=not-a-guid\n";
  CLSID found;
  ASSERT_EQ(FindClassIdOfProgId("Hand.Made", found), S_OK);
  EXPECT_EQ(found, kSecondClass);
  // The entry exists but its value is no GUID, which is reported differently from a ProgID that is
  // not registered.
  EXPECT_EQ(FindClassIdOfProgId("Broken.Id", found), CO_E_CLASSSTRING);
  // The closing brace is missing. The text is answered as a malformed class id, not looked up as
  // an unknown ProgID.
  EXPECT_EQ(ClassIdFromName("{FB1EE472-B92D-4B6A-9FCD-E33BA9755BE0", found), CO_E_CLASSSTRING);
  ASSERT_EQ(ClassIdFromName("{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}", found), S_OK);  // needs no entry
  EXPECT_EQ(found, kFirstClass);
  CInterfacePtr<IUnknown> object;
  EXPECT_EQ(CreateInstanceByName("No.Such.Class", IUnknown::kInterfaceId, object.ReceiveVoid()),
            REGDB_E_CLASSNOTREG);
  // A registered class whose library is missing.
  ASSERT_EQ(RegisterServerClass(kFirstClass, "Missing.Library", m_root + "/nowhere.so"), S_OK);
  EXPECT_EQ(CreateInstanceByName("Missing.Library", IUnknown::kInterfaceId, object.ReceiveVoid()),
            CO_E_DLLNOTFOUND);
}

// A user without rights to the machine part: the write is refused with E_ACCESSDENIED, and
// redirected to the user part it succeeds. Runs without root rights (root may write anywhere), so
// the permission check is the system's own.
TEST_F(ClassRegistryTest, AccessDeniedThenPerUserRegistration) {
  std::filesystem::create_directories(m_root + "/machine");
  std::filesystem::create_directories(m_root + "/config");
  // The unprivileged user needs to pass through the root folder. The machine folder is then
  // readable but closed to new files, and the config folder is open so that the user part can be
  // created in it.
  ASSERT_EQ(chmod(m_root.c_str(), 0755), 0);
  ASSERT_EQ(chmod((m_root + "/machine").c_str(), 0555), 0);
  ASSERT_EQ(chmod((m_root + "/config").c_str(), 0777), 0);
  RunUnprivileged(m_root, [&] {
    EXPECT_EQ(RegisterServerClass(kFirstClass, "Per.User", "/opt/x.so"), E_ACCESSDENIED);
    SetRegistrationRedirectedToUser(true);
    EXPECT_EQ(RegisterServerClass(kFirstClass, "Per.User", "/opt/x.so"), S_OK);
    SetRegistrationRedirectedToUser(false);
    CLSID found;
    // The redirection is off again, yet the user's entry is found: the flag decides where
    // registrations are written, while lookups read both parts.
    EXPECT_EQ(FindClassIdOfProgId("Per.User", found), S_OK);
    EXPECT_TRUE(found == kFirstClass);
  });
  EXPECT_FALSE(std::filesystem::exists(m_machineFile));
}

// The test server is a library of its own, as libcorvane.so is for the program.
class ClassRegistryServerTest : public ClassRegistryTest {
protected:
  void SetUp() override {
    // Has to come first, so that the server's self-registration writes into the temporary files.
    ClassRegistryTest::SetUp();
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so the tests may call the
    // function pointers without checking them.
    ASSERT_TRUE(m_server.Open(AUTOMATION_TEST_SERVER_PATH, error)) << error;
    m_register = reinterpret_cast<DllRegisterServerFunction>(m_server.FindExport("DllRegisterServer"));
    m_unregister = reinterpret_cast<DllUnregisterServerFunction>(m_server.FindExport("DllUnregisterServer"));
    m_canUnload = reinterpret_cast<DllCanUnloadNowFunction>(m_server.FindExport("DllCanUnloadNow"));
    ASSERT_NE(m_register, nullptr);
    ASSERT_NE(m_unregister, nullptr);
    ASSERT_NE(m_canUnload, nullptr);
  }

  // The three function pointers below lead into this library and are valid only while it is open.
  CServerLibrary m_server;
  DllRegisterServerFunction m_register = nullptr;
  DllUnregisterServerFunction m_unregister = nullptr;
  DllCanUnloadNowFunction m_canUnload = nullptr;
};

TEST_F(ClassRegistryServerTest, SelfRegistrationAndCreationByName) {
  ASSERT_EQ(m_register(), S_OK);
  // The server wrote into this process's machine file, naming its own absolute path.
  std::string server;
  ASSERT_EQ(FindServerOfClass(kTestCounterClassId, server), S_OK);
  // Both paths are made canonical, so links or dots in either spelling do not matter.
  EXPECT_EQ(std::filesystem::canonical(server), std::filesystem::canonical(AUTOMATION_TEST_SERVER_PATH));

  CInterfacePtr<ITestCounter> counter;
  ASSERT_EQ(CreateInstanceByName(kTestCounterProgId, counter.Receive()), S_OK);
  ASSERT_TRUE(counter);
  int32_t count = 0;
  ASSERT_EQ(counter->Increment(&count), S_OK);
  ASSERT_EQ(counter->Increment(&count), S_OK);
  EXPECT_EQ(count, 2);
  CInterfacePtr<IDispatch> asDispatch;
  EXPECT_EQ(QueryInterfaceAs(counter.Get(), asDispatch.Receive()), S_OK);
  // Starts at 9, so the 0 expected below must have been written by the call.
  uint32_t typeInfoCount = 9;
  EXPECT_EQ(asDispatch->GetTypeInfoCount(&typeInfoCount), S_OK);
  EXPECT_EQ(typeInfoCount, 0u);
  CInterfacePtr<IClassFactory> notOffered;
  EXPECT_EQ(QueryInterfaceAs(counter.Get(), notOffered.Receive()), E_NOINTERFACE);

  // A second object through the class-id text: its own count.
  CInterfacePtr<ITestCounter> second;
  ASSERT_EQ(CreateInstanceByName(GuidToText(kTestCounterClassId), second.Receive()), S_OK);
  ASSERT_EQ(second->Increment(&count), S_OK);
  EXPECT_EQ(count, 1);

  uint32_t objects = 0;
  ASSERT_EQ(counter->GetModuleCount(&objects), S_OK);
  // Two, not three: counter and asDispatch are two references to the same object, and second is
  // the other one.
  EXPECT_EQ(objects, 2u);
  EXPECT_EQ(m_canUnload(), S_FALSE);
  // Both references to the first object and the one to the second must go before the server
  // reports that it can be unloaded.
  asDispatch.Reset();
  counter.Reset();
  second.Reset();
  EXPECT_EQ(m_canUnload(), S_OK);

  ASSERT_EQ(m_unregister(), S_OK);
  EXPECT_EQ(CreateInstanceByName(kTestCounterProgId, counter.Receive()), REGDB_E_CLASSNOTREG);
}

// A library opened by its path makes its objects without any registration; a library that is
// not open makes none.
TEST_F(ClassRegistryServerTest, CreationFromTheOpenedLibrary) {
  CInterfacePtr<ITestCounter> counter;
  // Shows that the class is not registered, so the object made next can only come from the opened
  // library.
  ASSERT_EQ(CreateInstanceByName(kTestCounterProgId, counter.Receive()), REGDB_E_CLASSNOTREG);
  ASSERT_EQ(m_server.CreateInstance(kTestCounterClassId, counter.Receive()), S_OK);
  int32_t count = 0;
  ASSERT_EQ(counter->Increment(&count), S_OK);
  EXPECT_EQ(count, 1);
  counter.Reset();
  CServerLibrary closed;
  EXPECT_EQ(closed.CreateInstance(kTestCounterClassId, counter.Receive()), CO_E_ERRORINDLL);
  EXPECT_FALSE(counter);
}

TEST_F(ClassRegistryServerTest, ServerSharesErrorInfoAndSettings) {
  ASSERT_EQ(m_register(), S_OK);
  CInterfacePtr<ITestCounter> counter;
  ASSERT_EQ(CreateInstanceByName(kTestCounterProgId, counter.Receive()), S_OK);

  // Removes what an earlier call may have left, so the information read below can only come from
  // Fail.
  ClearErrorInfo();
  EXPECT_EQ(counter->Fail(), kTestCounterFailure);
  CErrorInformation info;
  ASSERT_TRUE(GetErrorInfo(info)) << "the server's error information did not reach the program";
  EXPECT_EQ(info.source, "TestCounter.Fail");
  EXPECT_EQ(info.description, "deliberate failure");

  CBstr machineFile;
  ASSERT_EQ(counter->GetMachineFile(machineFile.Receive()), S_OK);
  EXPECT_EQ(machineFile.ToUtf8(), m_machineFile);
  // Starts as the opposite of the expected answer, so a call that wrote nothing would be noticed.
  bool redirected = true;
  ASSERT_EQ(counter->IsRedirected(&redirected), S_OK);
  EXPECT_FALSE(redirected);
  SetRegistrationRedirectedToUser(true);
  ASSERT_EQ(counter->IsRedirected(&redirected), S_OK);
  EXPECT_TRUE(redirected);

  // The self-registration follows the redirection into the user part.
  ASSERT_EQ(m_register(), S_OK);
  EXPECT_NE(ReadWholeFile(m_userFile).find(kTestCounterProgId), std::string::npos);
  ASSERT_EQ(m_unregister(), S_OK);
  SetRegistrationRedirectedToUser(false);
  counter.Reset();
  // The earlier call removed the user's entry while redirected; this one removes the machine's
  // entry from the start of the test.
  ASSERT_EQ(m_unregister(), S_OK);
}

TEST_F(ClassRegistryServerTest, FactoryRules) {
  CInterfacePtr<IClassFactory> factory;
  auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(m_server.FindExport("DllGetClassObject"));
  ASSERT_NE(getClassObject, nullptr);
  // The server is asked for a class it does not serve; the output pointer has to stay empty.
  EXPECT_EQ(getClassObject(kFirstClass, IClassFactory::kInterfaceId, factory.ReceiveVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory);
  ASSERT_EQ(getClassObject(kTestCounterClassId, IClassFactory::kInterfaceId, factory.ReceiveVoid()), S_OK);
  CInterfacePtr<IUnknown> object;
  // A non-null outer object asks for aggregation, which this factory refuses. The factory itself
  // merely serves as some valid outer object.
  EXPECT_EQ(factory->CreateInstance(factory.Get(), IUnknown::kInterfaceId, object.ReceiveVoid()),
            CLASS_E_NOAGGREGATION);
  // A class id is passed as the interface id, so it names an interface the object does not have.
  EXPECT_EQ(factory->CreateInstance(nullptr, kFirstClass, object.ReceiveVoid()), E_NOINTERFACE);
  EXPECT_FALSE(object);
  // A locked server may not go even without objects.
  ASSERT_EQ(factory->LockServer(true), S_OK);
  // Releasing the factory shows that the lock alone keeps the server loaded.
  factory.Reset();
  EXPECT_EQ(m_canUnload(), S_FALSE);
  // The lock belongs to the server and not to one factory object, so a newly obtained factory can
  // undo it.
  ASSERT_EQ(getClassObject(kTestCounterClassId, IClassFactory::kInterfaceId, factory.ReceiveVoid()), S_OK);
  ASSERT_EQ(factory->LockServer(false), S_OK);
  factory.Reset();
  EXPECT_EQ(m_canUnload(), S_OK);
  CServerLibrary relative;
  std::string error;
  EXPECT_FALSE(relative.Open("relative/libx.so", error));
  EXPECT_NE(error.find("absolute"), std::string::npos);
}

}  // namespace
