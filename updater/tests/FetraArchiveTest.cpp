// FetraArchiveTest.cpp - the built program `fetra` installing served update archives: the main
// road, read-only targets, the one retry of a broken download, hostile and damaged archives, an
// install that fails half-way, the replacement of the running program, xz files, and installs
// killed at each step of their swap; and the two passes called directly, stopped at a chosen item,
// held to a size or disturbed in their swap.
#include "updater/FetraArchive.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "updater/tests/FetraTestSupport.h"
#include "updater/tests/support/FetraTestArchives.h"
#include "updater/tests/support/FetraTestServers.h"

namespace {

namespace fs = std::filesystem;

size_t CountOf(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// Every entry below folder with its mode, link target or content, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    std::string value = std::to_string(ModeOf(path)) + ":";
    if (entry.is_symlink()) {
      value += fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      value += ReadWholeFile(path);
    }
    entries[path] = value;
  }
  return entries;
}

// A served folder, an install folder and runs of `fetra` that fetch an archive from the one and
// unpack it into the other.
class FetraArchiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(m_serve);
    fs::create_directories(m_install);
  }

  // Writes the archive into the served folder under name.
  void Serve7z(const std::string& name, const std::vector<CTestArchiveItem>& items, bool store = false) {
    ASSERT_TRUE(WriteTest7z(m_serve + "/" + name, items, store));
  }

  CFetraRun Install(const std::string& url, const std::vector<std::string>& extra = {},
                    const std::vector<std::string>& environment = {},
                    const std::string& program = FETRA_PROGRAM) {
    std::string name = url.substr(url.find_last_of('/') + 1);
    name = name.substr(0, name.find('?'));
    std::vector<std::string> arguments = {"--url=" + url, "--target-path=" + m_folder.PathOf("got-" + name),
                                          "--extract-to=" + m_install, "--hide"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunFetra(m_folder, arguments, 60000, environment, nullptr, program);
  }

  // What lies beside the install folder, where no archive may write.
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> entries = Snapshot(m_top);
    std::erase_if(entries, [this](const auto& entry) { return entry.first.rfind(m_install + "/", 0) == 0; });
    return entries;
  }

  CNoProxyEnvironment m_noProxy;
  CTempFolder m_folder{"fetra-archive"};
  const std::string m_serve = m_folder.PathOf("serve");
  const std::string m_top = m_folder.PathOf("top");
  const std::string m_install = m_folder.PathOf("top/install");
};

// The refusals and failures, a suite of their own so that it runs beside the main road.
class FetraArchiveRefusalTest : public FetraArchiveTest {};

TEST_F(FetraArchiveTest, AServed7zLandsBelowTheExtractFolder) {
  Serve7z("u.7z",
          {{"bin/app.txt", "app 2"}, {"doc/a.txt", "doc a"}, {"bin/tool", "#!/bin/sh\n", AE_IFREG, 06777}});
  CFetraTestServer server(m_folder, "http", m_serve);
  const CFetraRun run = Install(server.Url("/u.7z"));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadWholeFile(m_install + "/bin/app.txt"), "app 2");
  EXPECT_EQ(ReadWholeFile(m_install + "/doc/a.txt"), "doc a");
  // Setuid, setgid and group or other write are not taken from an archive.
  EXPECT_EQ(ModeOf(m_install + "/bin/tool") & 07777, 0755u);
  // Nothing is left under a private name beside the targets.
  EXPECT_EQ(Snapshot(m_install).size(), 5u);
}

TEST_F(FetraArchiveTest, AReadOnlyTargetIsReplacedUnlessAttributesMayNotChange) {
  Serve7z("u.7z", {{"bin/app.txt", "app 2"}});
  CFetraTestServer server(m_folder, "http", m_serve);
  const std::string target = m_install + "/bin/app.txt";
  fs::create_directories(m_install + "/bin");
  for (const bool noChmod : {true, false}) {
    SCOPED_TRACE(noChmod ? "--no-chmod" : "attributes may change");
    WriteWholeFile(target, "app 1");
    fs::permissions(target, fs::perms(0444));
    const CFetraRun run = Install(
        server.Url("/u.7z"), noChmod ? std::vector<std::string>{"--no-chmod"} : std::vector<std::string>{});
    if (noChmod) {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.errors.find("ERROR: Can't open output file\n" + target), std::string::npos) << run.errors;
      EXPECT_NE(run.errors.find("Update not installed!"), std::string::npos) << run.errors;
      EXPECT_EQ(ReadWholeFile(target), "app 1");
      EXPECT_EQ(ModeOf(target) & 0777, 0444u);
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_EQ(ReadWholeFile(target), "app 2");
    }
  }
}

TEST_F(FetraArchiveTest, ABrokenDownloadOverHttpIsFetchedOnceMore) {
  WriteWholeFile(m_serve + "/u.7z", "not an archive");
  CFetraTestServer server(m_folder, "http", m_serve);
  const CFetraRun run = Install(server.Url("/u.7z"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("Invalid archive, retry download..."), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Update not installed!"), std::string::npos) << run.errors;
  ASSERT_TRUE(PollUntil([&] { return CountOf(server.Output(), "\"GET ") == 2; })) << server.Output();
  const std::string log = server.Output();
  EXPECT_EQ(CountOf(log, "\"GET /u.7z HTTP"), 1u) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("\"GET /u\\.7z\\?[0-9]+ HTTP"))) << log;
}

TEST_F(FetraArchiveTest, ABrokenDownloadWithAQueryOrOverHttpsIsNotFetchedAgain) {
  WriteWholeFile(m_serve + "/u.7z", "not an archive");
  {
    CFetraTestServer server(m_folder, "http", m_serve);
    const CFetraRun run = Install(server.Url("/u.7z?v=1"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors.find("retry download"), std::string::npos) << run.errors;
    EXPECT_EQ(CountOf(server.Output(), "\"GET "), 1u) << server.Output();
  }
  const std::string certificate = m_folder.PathOf("server.pem");
  ASSERT_TRUE(MakeTestCertificate(certificate, m_folder.PathOf("server.key")));
  CFetraTestServer tls(m_folder, "tls",
                       {"--max-requests", "4", "--max-seconds", "60", "--cert", certificate, "--key",
                        m_folder.PathOf("server.key")});
  const CFetraRun run = Install(tls.Url("/u.7z", "https"), {}, {"SSL_CERT_FILE=" + certificate});
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("ERROR: Archive file is invalid"), std::string::npos) << run.errors;
  EXPECT_EQ(CountOf(tls.Log(), "\"GET\""), 1u) << tls.Log();
}

// No item of these may lead a write, a new folder or a cleared read-only bit out of the extract
// folder, in the test pass or the extract pass; the harmless item first must not land either.
TEST_F(FetraArchiveRefusalTest, HostileItemsChangeNothingOutsideTheExtractFolder) {
  const std::string outside = m_top + "/outside";
  struct CHostile {
    const char* name;
    std::vector<CTestArchiveItem> items;
    bool outsideLink;  // the install folder holds a link "out" to the outside folder
  };
  const std::vector<CHostile> rows = {
      {"dot-dot", {{"../escape.txt", "evil"}}, false},
      {"dot-dot inside", {{"a/../../x", "evil"}}, false},
      {"absolute", {{"/abs.txt", "evil"}}, false},
      {"link out, then through it", {{"l", "", AE_IFLNK, 0777, outside}, {"l/f", "evil"}}, false},
      {"link up", {{"up", "", AE_IFLNK, 0777, "../.."}, {"up/f", "evil"}}, false},
      {"existing link out", {{"out/f", "evil"}}, true},
  };
  for (const CHostile& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(m_install);
    fs::create_directories(m_install);
    fs::create_directories(outside);
    WriteWholeFile(outside + "/f", "outside");
    fs::permissions(outside + "/f", fs::perms(0444));
    if (row.outsideLink) fs::create_directory_symlink(outside, m_install + "/out");
    std::vector<CTestArchiveItem> items = {{"good/first.txt", "fine"}};
    items.insert(items.end(), row.items.begin(), row.items.end());
    Serve7z("u.7z", items);
    const std::map<std::string, std::string> before = Outside();
    CFetraTestServer server(m_folder, "http", m_serve);
    const CFetraRun run = Install(server.Url("/u.7z"));
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_NE(run.errors.find("ERROR: Can't open output file\n" + m_install + "/"), std::string::npos)
        << run.errors;
    const std::map<std::string, std::string> after = Outside();
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_EQ(ModeOf(outside + "/f") & 0777, 0444u);
  }
}

TEST_F(FetraArchiveRefusalTest, DamagedOrEncryptedArchivesFailTheTestAndChangeNothing) {
  const std::string target = m_install + "/doc/a.txt";
  fs::create_directories(m_install + "/doc");
  WriteWholeFile(target, "old a");
  // Stored, so the item's bytes can be found in the file and one of them flipped.
  Serve7z("damaged.7z", {{"doc/a.txt", "contents of the new a"}, {"doc/b.txt", "contents of b"}}, true);
  std::string bytes = ReadWholeFile(m_serve + "/damaged.7z");
  const size_t at = bytes.find("contents of the new a");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] ^= 0x20;
  WriteWholeFile(m_serve + "/damaged.7z", bytes);
  fs::copy_file(FETRA_ENCRYPTED_FIXTURE, m_serve + "/encrypted.7z");
  CFetraTestServer server(m_folder, "http", m_serve);
  for (const char* name : {"damaged.7z", "encrypted.7z"}) {
    SCOPED_TRACE(name);
    const CFetraRun run = Install(server.Url(std::string("/") + name + "?v=1"));
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_NE(run.errors.find("ERROR: Archive file is invalid\n"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadWholeFile(target), "old a");
    EXPECT_FALSE(fs::exists(m_install + "/doc/b.txt"));
  }
}

// Writes of this process and its children beyond bytes fail (EFBIG) for the scope, and the signal
// such a write raises is ignored, so the write fails instead of ending the program.
class CScopedFileSizeLimit {
public:
  explicit CScopedFileSizeLimit(rlim_t bytes) {
    (void)::getrlimit(RLIMIT_FSIZE, &m_old);
    const rlimit limited{bytes, m_old.rlim_max};
    m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~CScopedFileSizeLimit() {
    (void)::setrlimit(RLIMIT_FSIZE, &m_old);
    (void)::signal(SIGXFSZ, m_oldHandler);
  }
  bool IsSet() const { return m_set; }

private:
  rlimit m_old{};
  bool m_set = false;
  sighandler_t m_oldHandler = SIG_DFL;
};

TEST_F(FetraArchiveRefusalTest, AnInstallThatFailsHalfWayLeavesEveryTargetAsItWas) {
  std::vector<CTestArchiveItem> items;
  fs::create_directories(m_install + "/d");
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "d/f" + std::to_string(i);
    WriteWholeFile(m_install + "/" + name, "old " + std::to_string(i));
    // The fourth is too large to be written under the limit below; the archive stays small.
    items.push_back({name, i == 4 ? std::string(256 * 1024, 'x') : "new " + std::to_string(i)});
  }
  Serve7z("u.7z", items);
  ASSERT_LT(fs::file_size(m_serve + "/u.7z"), 16 * 1024u);
  CFetraTestServer server(m_folder, "http", m_serve);
  const std::map<std::string, std::string> before = Snapshot(m_install);
  CFetraRun run;
  {
    CScopedFileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.IsSet());
    run = Install(server.Url("/u.7z"));
  }
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("ERROR: Can't open output file\n" + m_install + "/d/f4"), std::string::npos)
      << run.errors;
  EXPECT_EQ(Snapshot(m_install), before);
}

TEST_F(FetraArchiveTest, AnArchiveHoldingTheRunningProgramIsInstalledByItsCopy) {
  const std::string installed = m_install + "/fetra";
  fs::copy_file(FETRA_PROGRAM, installed);
  fs::permissions(installed, fs::perms(0755));
  const std::string changed = ReadWholeFile(FETRA_PROGRAM) + "changed";
  Serve7z("u.7z", {{"fetra", changed, AE_IFREG, 0755}, {"marker.txt", "here"}}, true);
  CFetraTestServer server(m_folder, "http", m_serve);
  const CFetraRun run = Install(server.Url("/u.7z"), {"--no-cache"}, {}, installed);
  // The copy closed the first instance, which had handed the run over.
  EXPECT_EQ(run.exitCode, 5) << run.errors;
  ASSERT_TRUE(PollUntil([&] { return ReadWholeFile(m_install + "/marker.txt") == "here"; }, 60000))
      << ReadWholeFile(m_folder.PathOf("fetra.stderr"));
  EXPECT_TRUE(ReadWholeFile(installed) == changed);
  const std::string log = server.Output();
  EXPECT_TRUE(std::regex_search(log, std::regex("\"GET /u\\.7z\\?[0-9]+ HTTP"))) << log;
  EXPECT_EQ(CountOf(log, "\"GET /u.7z HTTP"), 1u) << "the copy fetches without a query\n" << log;
  // The copy ran from the temporary area and ends there.
  const std::string copy = m_folder.PathOf("tmp/fetra-" + std::to_string(geteuid()) + "/_fetr/fetra");
  EXPECT_EQ(ModeOf(copy) & 07777, 0700u);
  EXPECT_TRUE(PollUntil([&] {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code ignored;
      if (fs::read_symlink(entry.path() / "exe", ignored) == fs::path(copy)) return false;
    }
    return true;
  })) << "the copy still runs";
}

// The SHA-256 of the served bytes, in the upper case a user may paste.
std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr), 1);
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02X", digest[i]);
    hex += pair;
  }
  return hex;
}

TEST_F(FetraArchiveRefusalTest, AGivenSha256MustMatchTheArchive) {
  Serve7z("u.7z", {{"bin/app.txt", "app 2"}});
  const std::string right = Sha256Hex(ReadWholeFile(m_serve + "/u.7z"));
  const std::string wrong = Sha256Hex("another archive");
  CFetraTestServer server(m_folder, "http", m_serve);
  for (const std::string& digest : {wrong, std::string("not hex"), right}) {
    SCOPED_TRACE(digest);
    const CFetraRun run = Install(server.Url("/u.7z?v=1"), {"--sha256=" + digest});
    if (digest == right) {
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_EQ(ReadWholeFile(m_install + "/bin/app.txt"), "app 2");
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.errors.find("ERROR: Archive file is invalid\n" + m_folder.PathOf("got-u.7z")),
                std::string::npos)
          << run.errors;
      EXPECT_FALSE(fs::exists(m_install + "/bin"));
    }
  }
}

TEST_F(FetraArchiveTest, AnXzFileIsUnpackedAsContent) {
  ASSERT_TRUE(WriteTestXz(m_serve + "/u.xz", "hello"));
  CFetraTestServer server(m_folder, "http", m_serve);
  const CFetraRun run = Install(server.Url("/u.xz"));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadWholeFile(m_install + "/[Content]"), "hello");
}

// Whether an entry below folder carries one of the install's private names (staged files,
// backups, the journal).
std::vector<std::string> PrivateEntries(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(".~fetra", 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

// The snapshot with paths relative to folder, to compare two folders.
std::map<std::string, std::string> RelativeSnapshot(const std::string& folder) {
  std::map<std::string, std::string> relative;
  for (const auto& [path, value] : Snapshot(folder)) relative[path.substr(folder.size())] = value;
  return relative;
}

// An install killed (SIGKILL) at each step of its swap: before the swap journal, just after it,
// after the k-th rename for several k, after the last rename and after the backups went. The next
// start finishes it, whether it names the folder or finds it in the temporary area's list: all old
// before the journal, all new from it on, byte for byte, and no private name left. The update
// replaces six files and adds one beside them and one in a new folder.
TEST_F(FetraArchiveTest, AnInstallKilledAtAnyStepOfItsSwapIsFinishedByTheNextStart) {
  std::vector<CTestArchiveItem> items;
  const auto writeOld = [](const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder + "/d");
    for (int i = 1; i <= 6; ++i)
      WriteWholeFile(folder + "/d/f" + std::to_string(i), "old " + std::to_string(i));
    WriteWholeFile(folder + "/keep.txt", "not in the update");
  };
  for (int i = 1; i <= 6; ++i) items.push_back({"d/f" + std::to_string(i), "new " + std::to_string(i)});
  items.push_back({"d/h", "new h"});
  items.push_back({"added/g", "new g"});
  Serve7z("u.7z", items);
  const std::string url = "file://" + m_serve + "/u.7z";
  // The whole install once, undisturbed, for what all new looks like.
  writeOld(m_install);
  const std::map<std::string, std::string> allOld = RelativeSnapshot(m_install);
  ASSERT_EQ(Install(url).exitCode, 0);
  const std::map<std::string, std::string> allNew = RelativeSnapshot(m_install);
  ASSERT_NE(allNew, allOld);
  // Six renames for the replaced files' old entries and new ones, two for the added files.
  constexpr int kRenames = 6 * 2 + 2;
  for (const int step : {0, 1, 2, 3, 8, 1 + kRenames - 1, 1 + kRenames, 2 + kRenames}) {
    SCOPED_TRACE("killed at swap step " + std::to_string(step));
    writeOld(m_install);
    bool stopped = false;
    std::map<std::string, std::string> whileStopped;
    std::map<std::string, std::string> afterOtherStart;
    const CFetraRun killed =
        RunFetra(m_folder,
                 {"--url=" + url, "--target-path=" + m_folder.PathOf("got-u.7z"), "--extract-to=" + m_install,
                  "--hide"},
                 60000, {"FETRA_TEST_STOP_AT_SWAP_STEP=" + std::to_string(step)}, [&](pid_t pid) {
                   int status = 0;
                   stopped = PollUntil([&] { return waitpid(pid, &status, WNOHANG | WUNTRACED) == pid; }) &&
                             WIFSTOPPED(status);
                   // An install that still runs (stopped, not killed) is left to itself by a start
                   // that names its folder.
                   if (stopped && step == 3) {
                     whileStopped = RelativeSnapshot(m_install);
                     (void)RunFetra(m_folder, {"--extract-to=" + m_install, "--hide"});
                     afterOtherStart = RelativeSnapshot(m_install);
                   }
                   kill(pid, SIGKILL);
                 });
    ASSERT_TRUE(stopped) << killed.errors;
    EXPECT_EQ(killed.exitCode, -1);
    EXPECT_EQ(afterOtherStart, whileStopped);
    // Killed in the middle: the folder is not as either run would leave it.
    EXPECT_FALSE(PrivateEntries(m_install).empty());
    // Every other start names no folder: it finds the install in the temporary area's list.
    const std::vector<std::string> arguments =
        step % 2 == 0 ? std::vector<std::string>{"--extract-to=" + m_install, "--hide"}
                      : std::vector<std::string>{"--hide"};
    const CFetraRun next = RunFetra(m_folder, arguments);
    EXPECT_NE(next.errors.find("An interrupted install in " + m_install + " was " +
                               (step == 0 ? "undone." : "completed.")),
              std::string::npos)
        << next.errors;
    EXPECT_EQ(RelativeSnapshot(m_install), step == 0 ? allOld : allNew);
    EXPECT_EQ(PrivateEntries(m_install), std::vector<std::string>());
  }
  // Each folder is looked at once more only while its install may be unfinished.
  const CFetraRun quiet = RunFetra(m_folder, {"--hide"});
  EXPECT_EQ(quiet.errors.find("An interrupted install"), std::string::npos) << quiet.errors;
  EXPECT_EQ(
      ReadWholeFile(m_folder.PathOf("tmp/fetra-" + std::to_string(geteuid()) + "/_fetr/_fetr_installs.txt")),
      "");
}

// The private name in folder that starts with prefix and ends with "-" and name.
std::string PrivateNameOf(const std::string& folder, const std::string& prefix, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(prefix, 0) == 0 && file.size() > name.size() &&
        file.compare(file.size() - name.size() - 1, std::string::npos, "-" + name) == 0) {
      return entry.path().string();
    }
  }
  return std::string();
}

// The program held after its second rename (the first file replaced): the second file's new copy
// vanishes and a folder takes the first target's place. The swap fails, the roll-back cannot put
// the first file back: the run names that target, says "Update not installed!" and ends with 2;
// the old file waits under its backup name for the next start, which puts it back once the folder
// is gone.
TEST_F(FetraArchiveRefusalTest, ARollBackThatCannotPutATargetBackIsLoggedAndFailsTheRun) {
  fs::create_directories(m_install + "/d");
  std::vector<CTestArchiveItem> items;
  for (int i = 1; i <= 3; ++i) {
    WriteWholeFile(m_install + "/d/f" + std::to_string(i), "old " + std::to_string(i));
    items.push_back({"d/f" + std::to_string(i), "new " + std::to_string(i)});
  }
  Serve7z("u.7z", items);
  const std::map<std::string, std::string> before = Snapshot(m_install);
  const std::string first = m_install + "/d/f1";
  bool disturbed = false;
  const CFetraRun run =
      RunFetra(m_folder,
               {"--url=file://" + m_serve + "/u.7z", "--target-path=" + m_folder.PathOf("got-u.7z"),
                "--extract-to=" + m_install, "--hide"},
               60000, {"FETRA_TEST_STOP_AT_SWAP_STEP=3"}, [&](pid_t pid) {
                 int status = 0;
                 if (!PollUntil([&] { return waitpid(pid, &status, WNOHANG | WUNTRACED) == pid; }) ||
                     !WIFSTOPPED(status)) {
                   return;
                 }
                 fs::remove(PrivateNameOf(m_install + "/d", kFetraStagedPrefix, "f2"));
                 fs::remove(first);
                 fs::create_directories(first + "/blocker");
                 disturbed = true;
                 kill(pid, SIGCONT);
               });
  ASSERT_TRUE(disturbed) << run.errors;
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("ERROR: Can't put back output file\n" + first), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Update not installed!"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadWholeFile(PrivateNameOf(m_install + "/d", kFetraBackupPrefix, "f1")), "old 1");
  EXPECT_EQ(ReadWholeFile(m_install + "/d/f2"), "old 2");
  EXPECT_EQ(ReadWholeFile(m_install + "/d/f3"), "old 3");
  fs::remove_all(first);
  const CFetraRun next = RunFetra(m_folder, {"--hide"});
  EXPECT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_EQ(Snapshot(m_install), before);
}

// A link to the folder above, and a link below it that the archive's next items go through:
// refused, and the folders made for it (d, d/l, d/l/l2) go with the rest, so the listing is as
// before.
TEST_F(FetraArchiveRefusalTest, ARefusedLinkChainLeavesTheListingUnchanged) {
  fs::create_directories(m_install + "/bin");
  WriteWholeFile(m_install + "/bin/app.txt", "app 1");
  Serve7z("u.7z", {{"bin/app.txt", "app 2"},
                   {"d/l", "", AE_IFLNK, 0777, ".."},
                   {"d/l/l2", "", AE_IFLNK, 0777, ".."},
                   {"d/l/l2/f", "evil"}});
  const std::map<std::string, std::string> before = Snapshot(m_top);
  const CFetraRun run = Install("file://" + m_serve + "/u.7z");
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("ERROR: Can't delete output file\n" + m_install + "/d/l"), std::string::npos)
      << run.errors;
  EXPECT_EQ(Snapshot(m_top), before);
}

// The passes called directly, to stop them at a chosen item or hold them to a size.
class FetraArchivePassTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(m_install + "/d");
    std::vector<CTestArchiveItem> items;
    for (int i = 1; i <= 5; ++i) {
      const std::string name = "d/f" + std::to_string(i);
      WriteWholeFile(m_install + "/" + name, "old " + std::to_string(i));
      // Stored and large enough that each item is read in several blocks.
      items.push_back({name, std::string(200 * 1024, static_cast<char>('a' + i))});
    }
    ASSERT_TRUE(WriteTest7z(m_archive, items, true));
    m_job.archivePath = m_archive;
    m_job.extractFolder = m_install;
    m_job.cancel = &m_cancel;
    m_job.message = [this](const std::string& text) { m_messages += text + "\n"; };
  }

  CTempFolder m_folder{"fetra-pass"};
  const std::string m_archive = m_folder.PathOf("u.7z");
  const std::string m_install = m_folder.PathOf("install");
  std::atomic<int> m_cancel{0};
  CFetraArchiveJob m_job;
  std::string m_messages;
};

TEST_F(FetraArchivePassTest, StopTooMuchDataOrATargetThatCannotMakeWayLeaveEveryTargetAsItWas) {
  const CFetraArchiveTest test = TestFetraArchive(m_job);
  ASSERT_EQ(test.result, kArchiveDone) << m_messages;
  EXPECT_EQ(test.totalBytes, 5u * 200 * 1024);
  const std::map<std::string, std::string> before = Snapshot(m_install);
  // Stop pressed while the third item is written, the first two being written already.
  m_job.report = [this](const std::string*, const std::string* progress, int) {
    if (progress != nullptr && *progress == "d/f3") m_cancel = 1;
  };
  EXPECT_EQ(ExtractFetraArchive(m_job, test.totalBytes), kArchiveCancelled);
  EXPECT_EQ(Snapshot(m_install), before);
  // An archive that unpacks to more than its test found is stopped at that size.
  m_cancel = 0;
  m_job.report = nullptr;
  EXPECT_EQ(ExtractFetraArchive(m_job, test.totalBytes - 1), kArchiveInvalid);
  EXPECT_NE(m_messages.find("ERROR: The archive unpacks to more than it did when tested"), std::string::npos);
  EXPECT_EQ(Snapshot(m_install), before);
  // The last target cannot make way once the others are replaced: they are put back.
  fs::remove(m_install + "/d/f5");
  fs::create_directory(m_install + "/d/f5");
  const std::map<std::string, std::string> withFolder = Snapshot(m_install);
  EXPECT_EQ(ExtractFetraArchive(m_job, test.totalBytes), kArchiveCannotWrite);
  EXPECT_NE(m_messages.find("ERROR: Can't delete output file\n" + m_install + "/d/f5"), std::string::npos)
      << m_messages;
  EXPECT_EQ(Snapshot(m_install), withFolder);
  fs::remove(m_install + "/d/f5");
  // Stopped in the test, nothing further is looked at.
  m_cancel = 1;
  EXPECT_EQ(TestFetraArchive(m_job).result, kArchiveCancelled);
  m_cancel = 0;
  EXPECT_EQ(ExtractFetraArchive(m_job, test.totalBytes), kArchiveDone);
  EXPECT_EQ(ReadWholeFile(m_install + "/d/f5"), std::string(200 * 1024, 'f'));
}

// The swap fails on its second file (its new file vanished), and the first file's old entry
// cannot be put back (a folder took the first target's place): that target is reported and the
// install fails; its old file stays under its backup name with the journal, and the next recovery,
// once the folder is gone, puts everything back.
TEST_F(FetraArchivePassTest, ARollBackThatCannotPutATargetBackReportsItAndFails) {
  const CFetraArchiveTest test = TestFetraArchive(m_job);
  ASSERT_EQ(test.result, kArchiveDone) << m_messages;
  const std::map<std::string, std::string> before = Snapshot(m_install);
  const std::string first = m_install + "/d/f1";
  std::vector<int> steps;
  m_job.swapStep = [&](int step) {
    steps.push_back(step);
    // After the second rename: the first file is in place, the second not begun.
    if (step != 3) return;
    fs::remove(PrivateNameOf(m_install + "/d", kFetraStagedPrefix, "f2"));
    fs::remove(first);
    fs::create_directories(first + "/blocker");
  };
  EXPECT_EQ(ExtractFetraArchive(m_job, test.totalBytes), kArchiveCannotWrite);
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_NE(m_messages.find("ERROR: Can't put back output file\n" + first), std::string::npos) << m_messages;
  EXPECT_EQ(ReadWholeFile(PrivateNameOf(m_install + "/d", kFetraBackupPrefix, "f1")), "old 1");
  EXPECT_TRUE(fs::exists(m_install + "/" + kFetraJournalName));
  for (int i = 2; i <= 5; ++i)
    EXPECT_EQ(ReadWholeFile(m_install + "/d/f" + std::to_string(i)), "old " + std::to_string(i));
  // While the folder stays, every later install stops at the same place and writes nothing.
  m_messages.clear();
  EXPECT_EQ(TestFetraArchive(m_job).result, kArchiveCannotWrite);
  EXPECT_NE(m_messages.find("ERROR: Can't put back output file\n" + first), std::string::npos) << m_messages;
  fs::remove_all(first);
  std::string outcome;
  EXPECT_TRUE(RecoverFetraInstall(m_install, nullptr, outcome));
  EXPECT_EQ(outcome, "undone");
  EXPECT_EQ(Snapshot(m_install), before);
}

// A journal that breaks its format's rules is not acted on: no rename, no removal, and every
// install into the folder stops with the message until it is looked at.
TEST_F(FetraArchivePassTest, AJournalThatBreaksItsRulesIsNotActedOn) {
  const std::string outside = m_folder.PathOf("outside");
  WriteWholeFile(outside, "outside");
  WriteWholeFile(m_install + "/d/.~fetra-new-1-f1", "planted");
  const std::vector<std::string> rows = {
      "fetra-journal 1\nstate swap\nitem .. outside .~fetra-new-1-f1 -\nend\n",
      "fetra-journal 1\nstate undo\nitem d f1 f2 .~fetra-old-1-f1\nend\n",
      "fetra-journal 1\nstate swap\nitem d f1 .~fetra-new-1-f1 -\n",
      "fetra-journal 1\nstate staging\nmade /tmp\nend\n",
  };
  for (const std::string& journal : rows) {
    SCOPED_TRACE(journal);
    WriteWholeFile(m_install + "/" + kFetraJournalName, journal);
    const std::map<std::string, std::string> before = Snapshot(m_install);
    m_messages.clear();
    std::string outcome;
    EXPECT_FALSE(RecoverFetraInstall(m_install, m_job.message, outcome));
    EXPECT_NE(
        m_messages.find("ERROR: Can't read the install journal\n" + m_install + "/" + kFetraJournalName),
        std::string::npos)
        << m_messages;
    EXPECT_EQ(TestFetraArchive(m_job).result, kArchiveCannotWrite);
    EXPECT_EQ(Snapshot(m_install), before);
    EXPECT_EQ(ReadWholeFile(outside), "outside");
  }
}

}  // namespace
