// LogBuiltinsTest.cpp - scripts that switch the process log on and off and write to it.
#include "script/builtins/LogBuiltins.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "script/tests/BuiltinsRunFixture.h"

namespace {

class LogBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  // The script's own log file, named through logtracefile; the fixture's capture is left behind.
  std::string LogPath() const { return m_folder.Str("script-log.txt"); }
  std::string LogText() const {
    std::ifstream file(LogPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string Switched(const std::string& body) {
    return Run("logtracestate(false); logtracefile(\"" + LogPath() + "\"); " + body);
  }
};

TEST_F(LogBuiltinsTest, LinesAfterTheSwitchFollowTheBanner) {
  (void)Switched(
      "logtrace(\"hidden\"); logtraceln(\"hidden too\"); logtracetimestampmode(true); "
      "logtracestate(true); logtraceln(\"x\"); logtraceflush();");
  const std::string text = LogText();
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
  std::istringstream lines(text);
  std::string banner;
  std::string line;
  ASSERT_TRUE(std::getline(lines, banner));
  EXPECT_EQ(banner, "Quindle V2.4 1105 (May 30 2012)");
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] \d{4}\.\d{3}: x)")))
      << line;
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

// Each switch reaches the log: without stamps a line is its text alone; logtrace adds no line
// end; with auto-flush a line is in the file before anything flushes it.
TEST_F(LogBuiltinsTest, TheSwitchesReachTheLog) {
  (void)Switched(
      "logtracetimestampmode(false); logtraceautoflush(true); logtracestate(true); "
      "logtrace(\"a\"); logtrace(1 + 1); logtraceln(\"b\");");
  EXPECT_EQ(LogText(), "Quindle V2.4 1105 (May 30 2012)\na2b\n");
  (void)Run("logtracestate(false); logtraceln(\"off\");");
  EXPECT_EQ(LogText().find("off"), std::string::npos);
}

// A log server that cannot be started answers false and leaves the log writing its file.
TEST_F(LogBuiltinsTest, ALogServerThatDoesNotStartKeepsTheFile) {
  EXPECT_EQ(Switched("logtracetimestampmode(false); logtraceautoflush(true); logtracestate(true); "
                     "echo startnetlogtrace(\"" +
                     m_folder.Str("no-such-log-server") +
                     "\") ? \"started\" : \"not started\"; logtraceln(\"still here\");"),
            "not started");
  EXPECT_NE(LogText().find("still here\n"), std::string::npos) << LogText();
}

}  // namespace
