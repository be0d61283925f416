// MarloProtocolLogTest.cpp - the protocol log as the engine writes it: the caption line, one line
// per direction, status lines between bytes, the last line, and no file without "/DEBUG".
#include "firmware-tool/MarloProtocolLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "firmware-tool/tests/MarloEngineFixture.h"

namespace {

std::string ReadWholeLog(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::tm ProtocolLogNoon() {
  std::tm time{};
  time.tm_hour = 12;
  time.tm_min = 3;
  time.tm_sec = 9;
  return time;
}

TEST_F(CMarloEngineTest, AConnectAndItsAnswerAreOneSentAndOneReceivedLine) {
  loop.log.SetTimeSource(ProtocolLogNoon);
  loop.drive.Drive().moduleWalkStart = 0x00010000;
  Start("", true);
  ASSERT_TRUE(RunCommand(2));
  loop.log.CloseLog();
  // The answer: status 0, sub-command 0x93, 0, the walk start 00 00 01 00 (low byte first);
  // its bytes but the checksum add up to 0xA7, so the checksum is 0x100 - 0xA7 = 0x59.
  const std::string expected =
      "    1 R: 12:03:09  Start CS  DatL  DatlW Cntrl Dien AdrS AdrE\r\n"
      "    2 S: 12:03:09 <02><63><02><02><00><02><00><01><01><93>\r\n"
      "Send Status =2\r\n"
      "    3 R: 12:03:09 <02><59><07><07><00><02><01><00><00><93><00><00><00><01><00>\r\n"
      "** ENDE **\r\n";
  EXPECT_EQ(ReadWholeLog(folder.PathOf("Marlo.prt")), expected);
}

TEST(MarloProtocolLogTest, StatusLinesSplitBytesSecretsAreMaskedAndAClosedLogWritesNothing) {
  CTempFolder folder("marlo-log");
  const std::string path = folder.PathOf("Marlo.prt");
  CMarloProtocolLog log;
  log.SetTimeSource(ProtocolLogNoon);
  // Closed: every operation does nothing, and no file comes into being.
  log.LogNewLine();
  log.LogByte(true, 0x02);
  log.LogStatus("Send Status =19");
  log.LogText("Timeout");
  log.CloseLog();
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_TRUE(log.OpenLog(path));
  log.LogNewLine();
  log.LogByte(false, 0x02);
  log.LogSecretByte();
  log.LogSecretByte();
  log.LogByte(true, 0x02);
  log.LogByte(true, 0xAB);
  log.LogStatus("Send Status =19");
  log.LogByte(true, 0x0C);
  log.LogText("Timeout");
  log.CloseLog();
  const std::string expected =
      "    1 R: 12:03:09  Start CS  DatL  DatlW Cntrl Dien AdrS AdrE\r\n"
      "    2 S: 12:03:09 <02><**><**>\r\n"
      "    3 R: 12:03:09 <02><AB>\r\n"
      "Send Status =19<0C>Timeout\r\n"
      "\r\n"
      "** ENDE **\r\n";
  EXPECT_EQ(ReadWholeLog(path), expected);
}

}  // namespace
