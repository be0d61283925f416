// ServerMessagesTest.cpp - tests of server-message categories, their outputs and the shared debug file.
#include "foundation/log/ServerMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

namespace {

const std::string kLogBanner = "Quindle V2.4 1105 (May 30 2012)\n";

std::string ReadDebugFile() {
  std::ifstream file("logfile.txt", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test runs in a folder of its own with a fresh process log and no category enabled.
class ServerMessagesTest : public testing::Test {
protected:
  void SetUp() override {
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    QNLogTrace::Destroy();
  }
  void TearDown() override {
    for (const char* category : {"SQL", "CFG", "XML"}) EnableServerMessage(category, 0);
    QNLogTrace::Destroy();
    std::filesystem::current_path(m_previousFolder);
  }

  std::filesystem::path m_previousFolder;
  CTempFolder m_tempFolder{"servermessages"};
  const std::string m_folder = m_tempFolder.Path();
};

TEST_F(ServerMessagesTest, CategoriesThatAreNotEnabledProduceNothing) {
  EnableServerMessage("SQL", 0);  // removing a category that is not there changes nothing
  EnableServerMessage("sql", 3);  // keys are compared byte for byte
  testing::internal::CaptureStderr();
  ServerMessage("SQL", "#Error - variable %s not found\n", "X");
  EnableServerMessage("CFG", 2);
  EnableServerMessage("CFG", 0);
  ServerMessage("CFG", "#Info - removed again\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
  EnableServerMessage("sql", 0);
}

TEST_F(ServerMessagesTest, FlagTwoAppendsToTheDebugFileWhileTheLogIsOff) {
  EnableServerMessage("SQL", 2);
  testing::internal::CaptureStderr();
  ServerMessage("SQL", "#Error - variable %s not found\n", "X");
  ServerMessage("SQL", "#Warning - %d rows", 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // A format ending in "\n" is followed by an empty line.
  EXPECT_EQ(ReadDebugFile(), "#Error - variable X not found\n\n#Warning - 3 rows\n");
}

TEST_F(ServerMessagesTest, FlagOneGoesToStderrAndTheLog) {
  QNLogTrace::GetInstance().SetTimeStampMode(false);
  QNLogTrace::GetInstance().Enable();
  EnableServerMessage("XML", 1);
  testing::internal::CaptureStderr();
  ServerMessage("XML", "#Error - path %s not found\n", "A.B");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "#Error - path A.B not found\n");
  QNLogTrace::GetInstance().Disable();
  EXPECT_EQ(ReadDebugFile(), kLogBanner + "[XML: #Error - path A.B not found]\n");
}

TEST_F(ServerMessagesTest, FlagsThreeShowTheBoxAndAppendTheLine) {
  EnableServerMessage("CFG", 3);
  testing::internal::CaptureStderr();
  ServerMessage("CFG", "#Info - child %d", 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "#Info - child 7\n");
  EXPECT_EQ(ReadDebugFile(), "#Info - child 7\n");
}

// The log and the messages write one file in the order they were written: one writer, one lock.
TEST_F(ServerMessagesTest, LogAndMessagesShareOneWriter) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.SetTimeStampMode(false);
  EnableServerMessage("SQL", 2);
  ServerMessage("SQL", "before");  // the log is off: the message opens the file itself
  log.Enable();
  log.GetStream() << "log one\n";  // still in the log's buffer when the next message comes
  ServerMessage("SQL", "between");
  log.GetStream() << "log two\n";
  log.Disable();
  ServerMessage("SQL", "after");
  EXPECT_EQ(ReadDebugFile(), "before\n" + kLogBanner + "log one\nbetween\nlog two\nafter\n");
}

TEST_F(ServerMessagesTest, LongMessagesAreCutAtACharacterBoundary) {
  struct CCutCase {
    std::string piece;
    int repeat;
    size_t keptBytes;
  };
  const CCutCase cases[] = {
      {"a", 3000, 2047},
      {"\xC3\xA9", 1100, 2046},         // two-byte character: 1,023 whole ones fit
      {"\xE2\x82\xAC", 700, 2046},      // three-byte character: 682 whole ones
      {"\xF0\x9F\x98\x80", 600, 2044},  // four-byte character: 511 whole ones
  };
  EnableServerMessage("SQL", 2);
  for (const CCutCase& row : cases) {
    SCOPED_TRACE(row.keptBytes);
    std::filesystem::remove("logfile.txt");
    QNLogTrace::GetInstance().CloseDebugFile();
    std::string text;
    for (int index = 0; index < row.repeat; ++index) text += row.piece;
    ServerMessage("SQL", "%s", text.c_str());
    EXPECT_EQ(ReadDebugFile(), text.substr(0, row.keptBytes) + "\n");
  }
}

TEST_F(ServerMessagesTest, NothingAfterShutdown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EnableServerMessage("SQL", 2);
        ServerMessagesShutdown();
        EnableServerMessage("SQL", 2);
        ServerMessage("SQL", "lost");
        bool written = std::filesystem::exists("logfile.txt");
        // The child leaves by exit, so its fixture never tears its folder down.
        std::filesystem::current_path(m_previousFolder);
        std::filesystem::remove_all(m_folder);
        std::exit(written ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
