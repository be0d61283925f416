// CQNSirrXMLManagerSaveTest.cpp - a store save that fails or is killed keeps the file it replaces.
#include "catalogue/store/CQNSirrXMLManager.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/CFileReplacement.h"
#include "platform/tests/support/SmallFileSystem.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

std::string SaveTestRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Texts of letters from a fixed seed: they compress as badly as a user's own data, so the gzip
// and container files are as large as the plain one is.
std::string SaveTestLetters(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string text(length, ' ');
  for (char& ch : text) ch = static_cast<char>(letter(random));
  return text;
}

// The three ways a store tree goes to a file, each with the load that reads it.
struct CStoreFileKind {
  const char* name;
  const char* file;
  std::function<bool(const std::string&, CQNSStore&)> save;
  std::function<bool(const std::string&, CQNSStore&)> load;
};

const std::vector<CStoreFileKind>& StoreFileKinds() {
  static const std::vector<CStoreFileKind> kinds = {
      {"store XML export", "project.xml",
       [](const std::string& file, CQNSStore& store) {
         return CQNSirrXMLManager::QNSaveStoreXML("PROJECT", file, false, store);
       },
       [](const std::string& file, CQNSStore& store) {
         return CQNSirrXMLManager::QNLoadStoreXML(file, "LOADED", false, store);
       }},
      {"encrypted container", "project.lxc",
       [](const std::string& file, CQNSStore& store) {
         return CQNSirrXMLManager::QNSaveStoreXML("PROJECT", file, true, store);
       },
       [](const std::string& file, CQNSStore& store) {
         return CQNSirrXMLManager::QNLoadStoreXML(file, "LOADED", true, store);
       }},
      {"gzip export", "project.zxml",
       [](const std::string& file, CQNSStore& store) {
         return CQNSirrXMLManager::QNSaveStoreZXML("PROJECT", file, store);
       },
       [](const std::string& file, CQNSStore& store) {
         return CQNSirrXMLManager::QNLoadStoreZXML(file, "LOADED", store);
       }},
  };
  return kinds;
}

class CQNSirrXMLManagerSaveTest : public testing::Test {
protected:
  void TearDown() override { QNLogTrace::Destroy(); }

  void StartLog() {
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_folder.PathOf("log.txt"));
    QNLogTrace::GetInstance().Enable();
  }
  std::string StopLog() {
    QNLogTrace::Destroy();
    const std::string log = SaveTestRead(m_folder.PathOf("log.txt"));
    std::filesystem::remove(m_folder.PathOf("log.txt"));
    return log;
  }
  // The project with a company name of the length given.
  void SetProject(size_t companyLength) {
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.NAME", "Press line", m_store));
    ASSERT_TRUE(
        CQNSStore::SetString("PROJECT.USER_ADRESS.COMPANY", SaveTestLetters(companyLength, 7), m_store));
    ASSERT_TRUE(CQNSStore::SetInt("PROJECT.DRIVES.DRIVE_COUNT", 1, m_store));
  }
  // The company name a file holds, read back through the kind's load.
  std::string LoadedCompany(const CStoreFileKind& kind, const std::string& file) {
    (void)CQNSStore::Remove("LOADED", m_store);
    if (!kind.load(file, m_store)) return "(the file does not load)";
    CLunexString company;
    if (!CQNSStore::GetString("LOADED.USER_ADRESS.COMPANY", company, m_store)) return "(no company)";
    return company;
  }

  CTempFolder m_folder{"storesave"};
  CQNSStore m_store;
};

TEST_F(CQNSirrXMLManagerSaveTest, AFailedSaveLogsWhyAndKeepsThePreviousFile) {
  struct SFault {
    const char* name;
    EFileReplaceStep step;
    int error;
    uint64_t bytesBefore;
  };
  const SFault faults[] = {
      {"disk full after 512 bytes", EFileReplaceStep::Write, ENOSPC, 512},
      {"sync fails", EFileReplaceStep::SyncFile, EIO, 0},
      {"rename refused", EFileReplaceStep::Rename, EACCES, 0},
  };
  for (const CStoreFileKind& kind : StoreFileKinds()) {
    for (const SFault& fault : faults) {
      SCOPED_TRACE(std::string(kind.name) + ", " + fault.name);
      const std::string file = m_folder.PathOf(kind.file);
      SetProject(1800);
      ASSERT_TRUE(kind.save(file, m_store));
      const std::string saved = SaveTestRead(file);
      SetProject(80000);
      StartLog();
      CFileReplaceFault injected;
      injected.step = fault.step;
      injected.error = fault.error;
      injected.bytesBefore = fault.bytesBefore;
      SetFileReplaceFaultForTesting(injected);
      const bool result = kind.save(file, m_store);
      SetFileReplaceFaultForTesting(CFileReplaceFault{});
      const std::string log = StopLog();
      EXPECT_FALSE(result);
      EXPECT_TRUE(SaveTestRead(file) == saved);
      EXPECT_TRUE(LoadedCompany(kind, file) == SaveTestLetters(1800, 7));
      EXPECT_NE(log.find("'" + file + "' not saved: " + GetFileReplaceStepText(fault.step) + ": " +
                         std::string(std::strerror(fault.error))),
                std::string::npos)
          << log;
      EXPECT_NE(log.find("[CQNSirrXMLManager: export error, 'PROJECT' to '" + file + "']"), std::string::npos)
          << log;
      std::filesystem::remove(file);
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 0);
}

TEST_F(CQNSirrXMLManagerSaveTest, AReadOnlyFolderKeepsThePreviousFile) {
  std::filesystem::create_directory(m_folder.PathOf("projects"));
  SetProject(1800);
  for (const CStoreFileKind& kind : StoreFileKinds())
    ASSERT_TRUE(kind.save(m_folder.PathOf(std::string("projects/") + kind.file), m_store));
  SetProject(80000);
  ASSERT_EQ(chmod(m_folder.PathOf("projects").c_str(), 0555), 0);
  RunUnprivileged(m_folder.Path(), [&] {
    for (const CStoreFileKind& kind : StoreFileKinds()) {
      SCOPED_TRACE(kind.name);
      const std::string file = m_folder.PathOf(std::string("projects/") + kind.file);
      const std::string saved = SaveTestRead(file);
      StartLog();
      EXPECT_FALSE(kind.save(file, m_store));
      const std::string log = StopLog();
      EXPECT_TRUE(SaveTestRead(file) == saved);
      EXPECT_NE(log.find("'" + file + "' not saved: create the temporary file: Permission denied"),
                std::string::npos)
          << log;
    }
  });
}

TEST_F(CQNSirrXMLManagerSaveTest, AFullDiskKeepsThePreviousFile) {
  const std::string projects = m_folder.PathOf("projects");
  std::filesystem::create_directory(projects);
  CSmallFileSystem disk(projects, 64 * 1024);
  SKIP_UNLESS_MOUNTED(disk);
  for (const CStoreFileKind& kind : StoreFileKinds()) {
    SCOPED_TRACE(kind.name);
    const std::string file = projects + "/" + kind.file;
    SetProject(1800);
    ASSERT_TRUE(kind.save(file, m_store));
    const std::string saved = SaveTestRead(file);
    // Even compressed, this company name takes more than the disk has.
    SetProject(200000);
    StartLog();
    EXPECT_FALSE(kind.save(file, m_store));
    const std::string log = StopLog();
    EXPECT_TRUE(SaveTestRead(file) == saved);
    EXPECT_TRUE(LoadedCompany(kind, file) == SaveTestLetters(1800, 7));
    EXPECT_NE(log.find("'" + file + "' not saved: write the temporary file: No space left on device"),
              std::string::npos)
        << log;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(projects), {}), 1);
    std::filesystem::remove(file);
  }
}

// Waits, at most ten seconds, until a file in the watched folder is created or written to (or
// truncated): the moment a save starts to put bytes on the disk.
bool SaveTestWaitForWriting(int notifications) {
  pollfd watched{notifications, POLLIN, 0};
  if (poll(&watched, 1, 10000) <= 0) return false;
  char events[4096];
  return read(notifications, events, sizeof events) > 0;
}

// A child saves a large tree again and again, alternating between two versions, and is killed
// at moments drawn from a fixed seed: every other kill anywhere in a save, the others a moment
// after the save began to write, while the bytes go out. After every kill the file is one of the
// two documents whole and reads back, never a cut one.
TEST_F(CQNSirrXMLManagerSaveTest, AKilledSaveLeavesTheOldOrTheNewDocument) {
  constexpr int kItems = 8;
  constexpr int kKills = 12;
  constexpr long kMaxDelayInWriteMicroseconds = 500;
  const std::string text = SaveTestLetters(65536, 11);
  for (int item = 0; item < kItems; ++item) {
    ASSERT_TRUE(CQNSStore::SetString("TREE.ITEMS[" + std::to_string(item) + "].TEXT", text, m_store));
  }
  std::string documents[2];
  for (int version = 0; version < 2; ++version) {
    ASSERT_TRUE(CQNSStore::SetInt("TREE.VERSION", version, m_store));
    CLunexString document;
    ASSERT_TRUE(CQNSirrXMLManager::ExportXML("TREE", document, m_store));
    documents[version] = document;
  }
  const std::string file = m_folder.PathOf("tree.xml");
  const std::string temporaryPrefix = ".tree.xml.";
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(CQNSirrXMLManager::QNSaveStoreXML("TREE", file, false, m_store));
  const long saveMicroseconds =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(SaveTestRead(file), documents[1]);

  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> anywhere(0, 2 * saveMicroseconds);
  std::uniform_int_distribution<long> inWrite(0, kMaxDelayInWriteMicroseconds);
  int killedWhileWriting = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int notifications = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(notifications, 0);
    ASSERT_GE(inotify_add_watch(notifications, m_folder.Path().c_str(), IN_CREATE | IN_MODIFY), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never returns: the parent's kill ends it (or the alarm, should the parent be gone).
      alarm(30);
      for (int version = 0;; version = 1 - version) {
        (void)CQNSStore::SetInt("TREE.VERSION", version, m_store);
        (void)CQNSirrXMLManager::QNSaveStoreXML("TREE", file, false, m_store);
      }
    }
    long wait = anywhere(random);
    if (kill % 2 == 1) {
      EXPECT_TRUE(SaveTestWaitForWriting(notifications)) << "the save of kill " << kill << " wrote nothing";
      wait = inWrite(random);
    }
    const timespec pause{wait / 1000000, (wait % 1000000) * 1000};
    nanosleep(&pause, nullptr);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
    close(notifications);

    const std::string bytes = SaveTestRead(file);
    ASSERT_TRUE(bytes == documents[0] || bytes == documents[1])
        << "after kill " << kill << " the file holds " << bytes.size() << " bytes that are neither document";
    // A killed save leaves its temporary file behind; only the target counts.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
      if (entry.path().filename().string().rfind(temporaryPrefix, 0) != 0) continue;
      ++killedWhileWriting;
      std::filesystem::remove(entry.path());
    }
  }
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXML(file, "LOADED", false, m_store));
  EXPECT_EQ(CQNSStore::GetCount("LOADED.ITEMS", m_store), kItems);
  EXPECT_GT(killedWhileWriting, 0) << "no kill came while the file was written";
  RecordProperty("KillsWhileWriting", killedWhileWriting);
}

}  // namespace
