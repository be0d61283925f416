// FetraCloseTest.cpp - the close step on real helper processes: close requests, waits, ends,
// names in any case, several instances, and processes of another user.
#include "updater/FetraClose.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "updater/CFetraOptions.h"
#include "updater/tests/FetraTestSupport.h"

namespace {

// The helpers get names nobody else on the machine uses, so a close by name reaches only them.
std::string UniqueName(const std::string& kind) {
  // The process id separates parallel test runs, and the clock part separates calls within one
  // run. The kind stays in front because the helper takes its behaviour from its name.
  return kind + "-" + std::to_string(getpid()) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
}

// Builds the options from command-line style text, so "--kill-timeout=500" is inserted as the key
// "--kill-timeout" with the value "500".
CFetraOptions OptionsOf(const std::vector<std::string>& arguments) {
  CFetraOptions options;
  for (const std::string& argument : arguments) {
    // Only the first equals sign splits, so a value may contain further ones. Without any, npos
    // makes substr return the whole argument as the key and the value is empty.
    const size_t equals = argument.find('=');
    options.Insert(argument.substr(0, equals),
                   equals == std::string::npos ? "" : argument.substr(equals + 1));
  }
  return options;
}

class FetraCloseTest : public ::testing::Test {
protected:
  CTempFolder m_folder{"fetra-close"};
};

TEST_F(FetraCloseTest, CloseRequestWaitAndEnd) {
  struct CCase {
    const char* kind;         // the helper's behaviour, by its name
    const char* killTimeout;  // null: the default
    int endingSignal;         // -1: still running afterwards
  };
  // The two stubborn rows differ only in the timeout: with 500 the ignored request is followed by
  // SIGKILL, with 0 the helper must outlive the close.
  const CCase cases[] = {
      {"obedient", nullptr, SIGTERM}, {"stubborn", "500", SIGKILL}, {"stubborn", "0", -1},  // never ended
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(std::string(row.kind) + " " + (row.killTimeout ? row.killTimeout : "default"));
    const pid_t helper = StartHelper(PlaceHelper(m_folder.Path(), UniqueName(row.kind)));
    ASSERT_GT(helper, 0);
    std::vector<std::string> arguments = {"--close-pid=" + std::to_string(helper)};
    if (row.killTimeout != nullptr) arguments.push_back(std::string("--kill-timeout=") + row.killTimeout);
    CloseTargetProgram(OptionsOf(arguments));
    // A helper that should survive is watched only briefly, since that wait has to run out. One
    // that should end gets a generous limit for slow machines.
    EXPECT_EQ(EndingSignal(helper, row.endingSignal < 0 ? 200 : 20000), row.endingSignal);
    EndChild(helper);
  }
}

TEST_F(FetraCloseTest, ByNameEveryInstanceInAscendingIdWithoutCase) {
  const std::string name = UniqueName("helper");
  const std::string helper = PlaceHelper(m_folder.Path(), name);
  std::vector<pid_t> instances;
  // All three run the same program file and so share one name.
  for (int i = 0; i < 3; ++i) instances.push_back(StartHelper(helper));
  for (const pid_t pid : instances) ASSERT_GT(pid, 0);
  ProcessId found = kNoProcess;
  ASSERT_TRUE(FindProcessByName(name, found));
  // Start order is not relied on, because process ids can wrap around; the lowest id is what
  // counts.
  EXPECT_EQ(found, *std::min_element(instances.begin(), instances.end()));

  std::string upper = name;
  // toupper is undefined for negative values, hence the detour through unsigned char.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  CloseTargetProgram(OptionsOf({"--close-name=" + upper}));
  for (const pid_t pid : instances) EXPECT_EQ(EndingSignal(pid, 20000), SIGTERM) << pid;
  EXPECT_FALSE(FindProcessByName(name, found));
}

TEST_F(FetraCloseTest, TheIdWinsOverTheNameAndAnIdThatIsNoNumberClosesNothing) {
  const std::string name = UniqueName("helper");
  const std::string helper = PlaceHelper(m_folder.Path(), name);
  const pid_t byId = StartHelper(helper);
  const pid_t byName = StartHelper(helper);
  ASSERT_GT(byId, 0);
  ASSERT_GT(byName, 0);
  // The name matches both helpers, so byName would end too if the name were used as well.
  CloseTargetProgram(OptionsOf({"--close-pid=" + std::to_string(byId), "--close-name=" + name}));
  EXPECT_EQ(EndingSignal(byId, 20000), SIGTERM);
  EXPECT_EQ(EndingSignal(byName, 100), -1) << "the name is not used beside an id";
  // An unusable id must not fall back to the name, which would still match byName here.
  CloseTargetProgram(OptionsOf({"--close-pid=x", "--close-name=" + name}));
  EXPECT_EQ(EndingSignal(byName, 100), -1);
  EndChild(byName);
}

// With a timeout of 0 the stubborn helper survives its request, so the next search by name finds
// the same id again. The close has to stop there instead of asking forever.
TEST_F(FetraCloseTest, ARepeatedIdEndsTheNameLoop) {
  const std::string name = UniqueName("stubborn");
  const pid_t helper = StartHelper(PlaceHelper(m_folder.Path(), name));
  ASSERT_GT(helper, 0);
  const auto start = std::chrono::steady_clock::now();
  CloseTargetProgram(OptionsOf({"--close-name=" + name, "--kill-timeout=0"}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(EndingSignal(helper, 100), -1);
  EndChild(helper);
}

// Under root every process could be signalled: a helper of the user nobody must be left alone,
// by id and by name, while the same program of this user is closed.
TEST_F(FetraCloseTest, AnotherUsersProcessIsLeftRunning) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can start a process of another user";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  // The helper runs as nobody, who needs access to this folder.
  ASSERT_EQ(chmod(m_folder.Path().c_str(), 0777), 0);
  const std::string name = UniqueName("helper");
  const std::string helper = PlaceHelper(m_folder.Path(), name);
  // The ids are copied out before the fork, as getpwnam returns storage that later calls may
  // overwrite.
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t foreign = fork();
  ASSERT_GE(foreign, 0);
  if (foreign == 0) {
    // The user id is dropped last, because changing the groups needs the root rights that setuid
    // gives up. _exit leaves without running the exit handlers inherited from the test process.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    execl(helper.c_str(), helper.c_str(), static_cast<char*>(nullptr));
    _exit(3);
  }
  // Until the record exists, the child may still be a copy of the test running as root, and
  // closing it then would prove nothing about foreign processes.
  ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(RecordOf(helper, foreign)); }))
      << "the helper could not run as nobody";
  const pid_t own = StartHelper(helper);
  ASSERT_GT(own, 0);

  // The short timeout covers the forced end as well as the request: neither may reach the foreign
  // helper.
  CloseTargetProgram(OptionsOf({"--close-pid=" + std::to_string(foreign), "--kill-timeout=500"}));
  EXPECT_EQ(EndingSignal(foreign, 100), -1);
  // Both helpers carry this name, so the foreign one must be passed over without keeping the close
  // from the own one.
  CloseTargetProgram(OptionsOf({"--close-name=" + name, "--kill-timeout=500"}));
  EXPECT_EQ(EndingSignal(own, 20000), SIGTERM);
  EXPECT_EQ(EndingSignal(foreign, 100), -1);
  EndChild(foreign);
}

}  // namespace
