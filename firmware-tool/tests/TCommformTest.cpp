// TCommformTest.cpp - the serial engine against the simulated drive: telegrams, the receive
// handler, time-outs and retries, error answers, the connect and the opening of the port.
//
// Times are those of the jumping clock: the error reset (19) waits 30 ticks of 100 ms for its
// answer, the connect (2) 5 ticks. A command unanswered is sent six times: at 0 and after each of
// five time-outs, so a silent drive ends the error reset at 6 x 3000 ms = 18000 ms.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "firmware-tool/tests/MarloEngineFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes of the protocol log, split by direction: every "<XX>" after a " S: " prefix (up to
// the next prefix) was sent, after " R: " received.
void ReadLogBytes(const std::string& path, Bytes& sent, Bytes& received) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The direction holds until the next prefix, so one pass over the text is enough. Bytes ahead of
  // any prefix would count as received.
  bool isReceived = true;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 4, " S: ") == 0) isReceived = false;
    if (text.compare(at, 4, " R: ") == 0) isReceived = true;
    // The length check comes before the closing bracket is read, so a "<" near the end of the text
    // is harmless. Masked bytes "<**>" are passed over, because stoi throws on text that is not a
    // number.
    if (text[at] == '<' && at + 3 < text.size() && text[at + 3] == '>' && text[at + 1] != '*') {
      const auto byte = static_cast<uint8_t>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
      (isReceived ? received : sent).push_back(byte);
    }
  }
}

TEST_F(CMarloEngineTest, TelegramsCarryTheTemplateTheSubCommandAndTheChecksum) {
  struct CCase {
    const char* name;
    const char* settings;
    uint8_t code;
    Bytes telegram;
  };
  // The second byte brings the sum of the whole telegram to a multiple of 0x100. For the first
  // case the others add up to 0x9D, and 0x100 - 0x9D = 0x63. The address stands in the telegram
  // twice, so going from 1 to 5 adds 8 to the sum and lowers the checksum from 0x63 to 0x5B.
  const CCase cases[] = {
      {"connect to address 1", "", 2, {0x02, 0x63, 0x02, 0x02, 0x00, 0x02, 0x00, 0x01, 0x01, 0x93}},
      {"error reset", "", 19, {0x02, 0x57, 0x02, 0x02, 0x00, 0x02, 0x00, 0x01, 0x01, 0x9F}},
      {"connect to address 5",
       "[ADRESS]\nEMPFAENGER=5\n",
       2,
       {0x02, 0x5B, 0x02, 0x02, 0x00, 0x02, 0x00, 0x05, 0x05, 0x93}},
  };
  Start();
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Opening the file empties it, so the address of an earlier case cannot linger; the device
    // line has to be written again each time for the same reason.
    std::ofstream(IniPath()) << "[DEVICES]\nCOM2=" << loop.drive.GetPortPath() << "\n" << testCase.settings;
    loop.engine.LoadSettings();
    // The simulated drive moves to the address the engine has just loaded, so that it is the one
    // being spoken to.
    loop.drive.Drive().address = loop.engine.ReceiverAddress;
    const size_t before = loop.drive.Drive().Received().size();
    ASSERT_TRUE(RunCommand(testCase.code));
    // Exactly one more telegram means the first send was answered and nothing was sent again.
    ASSERT_EQ(loop.drive.Drive().Received().size(), before + 1);
    EXPECT_EQ(loop.drive.Drive().Received().back(), testCase.telegram);
  }
}

// Every fault of the drive's answer to the error reset, and what the engine makes of it.
TEST_F(CMarloEngineTest, FaultyAnswersAreAssembledOrIgnoredAndTheCommandAlwaysEnds) {
  struct CCase {
    const char* name;
    EDriveFault fault;
    int value;
    std::vector<long long> sendTimes;
    bool wrongChecksumText;
  };
  // Send times of {0} mean the first answer was usable in spite of the fault. {0, 3000} means it
  // was not, and the command went out again after the time-out of 30 x 100 ms; a wrong checksum,
  // too, is followed by a resend only then.
  const CCase cases[] = {
      {"first byte dropped", EDriveFault::DropByte, 0, {0, 3000}, false},
      {"middle byte dropped", EDriveFault::DropByte, 5, {0, 3000}, false},
      {"last byte dropped", EDriveFault::DropByte, -1, {0, 3000}, false},
      {"wrong checksum", EDriveFault::WrongChecksum, 0, {0, 3000}, true},
      {"DatL 0 is no answer", EDriveFault::EmptyData, 0, {0, 3000}, false},
      {"noise before the start byte", EDriveFault::Noise, 7, {0}, false},
      {"three pieces", EDriveFault::Pieces, 3, {0}, false},
      {"an answer after the time-out", EDriveFault::Late, 3500, {0, 3000}, false},
      {"more than 256 bytes", EDriveFault::Oversize, 0, {0, 3000}, false},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTempFolder caseFolder("marlo-engine-fault");
    // A new loop brings a clock that starts at 0, so the send times can be compared as absolute
    // values.
    CMarloEngineLoop caseLoop;
    ASSERT_TRUE(caseLoop.drive.Open());
    const std::string ini = caseFolder.PathOf("MARLO.INI");
    std::ofstream(ini) << "[DEVICES]\nCOM2=" << caseLoop.drive.GetPortPath() << "\n";
    ASSERT_TRUE(caseLoop.log.OpenLog(caseFolder.PathOf("Marlo.prt")));
    // The file maps COM2, the default port, to the simulated line. It has to be loaded before
    // OpenPort, which takes the device from the loaded settings.
    caseLoop.engine.SettingsFile = ini;
    caseLoop.engine.LoadSettings();
    caseLoop.engine.OpenPort(true, 1);
    // The fault names the sub-command it applies to and which of its telegrams: 1 is the first, so
    // the resend gets a proper answer. Elsewhere in these tests 0 stands for every telegram.
    caseLoop.drive.Drive().faults = {CDriveFault{0x9F, 1, testCase.fault, testCase.value}};

    caseLoop.engine.CommandCode = 19;
    // The code is set first and then executed; it returns to 0 when the command ends, whatever the
    // outcome, and that is what the loop waits for.
    caseLoop.engine.ExecuteCommand();
    ASSERT_TRUE(caseLoop.RunUntil([&] { return caseLoop.engine.CommandCode == 0; }));
    // A late answer still on its way arrives now, after the command ended.
    const long long until = caseLoop.clock.NowMs() + 2000;
    // The timer gives the jumping clock an event at the awaited moment, so the wait can end even
    // if nothing else is due.
    caseLoop.SetTimer(1, 2000);
    ASSERT_TRUE(caseLoop.RunUntil([&] { return caseLoop.clock.NowMs() >= until; }));

    EXPECT_EQ(caseLoop.drive.TelegramTimes(), testCase.sendTimes);
    EXPECT_EQ(caseLoop.engine.CommandCode, 0);
    EXPECT_FALSE(caseLoop.engine.Aborted);
    // Each resend is counted once, as an error or as a time-out, so the two counters together are
    // one less than the number of sends.
    EXPECT_EQ(caseLoop.engine.ErrorCount + caseLoop.engine.TimeoutCount,
              static_cast<int>(testCase.sendTimes.size()) - 1);
    // However long the answer, the receive length stays within one byte's range.
    EXPECT_LE(caseLoop.engine.RxLength, 255);
    const bool checksumText = std::find(caseLoop.window.memo.begin(), caseLoop.window.memo.end(),
                                        "Falsche Telegramm-Checksumme") != caseLoop.window.memo.end();
    EXPECT_EQ(checksumText, testCase.wrongChecksumText);
    // The log must be closed before it is read, so that all its text is in the file.
    caseLoop.log.CloseLog();
    Bytes sent;
    Bytes received;
    ReadLogBytes(caseFolder.PathOf("Marlo.prt"), sent, received);
    // The drive's side keeps its own record of the bytes in each direction, which makes it an
    // independent check on the log.
    EXPECT_EQ(sent, caseLoop.drive.BytesHeard()) << "every byte sent is in the log";
    EXPECT_EQ(received, caseLoop.drive.BytesWritten()) << "every byte received while taking bytes";
  }
}

TEST_F(CMarloEngineTest, ASilentDriveIsAskedSixTimesThenGivenUp) {
  for (const bool showRetries : {false, true}) {
    SCOPED_TRACE(showRetries ? "/ALL_" : "plain");
    CTempFolder caseFolder("marlo-engine-silent");
    CMarloEngineLoop caseLoop;
    ASSERT_TRUE(caseLoop.drive.Open());
    const std::string ini = caseFolder.PathOf("MARLO.INI");
    std::ofstream(ini) << "[DEVICES]\nCOM2=" << caseLoop.drive.GetPortPath() << "\n";
    caseLoop.engine.SettingsFile = ini;
    caseLoop.engine.ShowRetries = showRetries;
    caseLoop.engine.LoadSettings();
    caseLoop.engine.OpenPort(true, 1);
    // Loading the settings has already put the port line into the memo; it is cleared so that only
    // the command's own lines are compared.
    caseLoop.window.memo.clear();
    caseLoop.drive.Drive().faults = {CDriveFault{0x9F, 0, EDriveFault::NoAnswer, 0}};
    caseLoop.engine.CommandCode = 19;
    caseLoop.engine.ExecuteCommand();
    ASSERT_TRUE(caseLoop.RunUntil([&] { return caseLoop.engine.CommandCode == 0; }));

    EXPECT_EQ(caseLoop.drive.TelegramTimes(), (std::vector<long long>{0, 3000, 6000, 9000, 12000, 15000}));
    EXPECT_EQ(caseLoop.clock.NowMs(), 18000);
    EXPECT_TRUE(caseLoop.engine.Aborted);
    // Six time-outs leave only three "Timeout" lines. With ShowRetries each of the five resends
    // adds a "Retry", and the other lines keep their order.
    const std::vector<std::string> plain = {"Timeout", "Timeout", "Timeout", "Abbruch"};
    const std::vector<std::string> retries = {"Retry",   "Retry", "Retry",   "Timeout", "Retry",
                                              "Timeout", "Retry", "Timeout", "Abbruch"};
    EXPECT_EQ(caseLoop.window.memo, showRetries ? retries : plain);
  }
}

TEST_F(CMarloEngineTest, ALineDeadForSomeTelegramsIsBridgedByResendsAndDeadForGoodIsGivenUp) {
  struct CCase {
    const char* name;
    int deadFrom;
    // How many telegrams stay unheard from deadFrom on; 0 means the line does not come back.
    int deadFor;
    std::vector<long long> sendTimes;
    bool aborted;
  };
  // In the first case the sends at 0 and 3000 are lost and the one at 6000 is answered. The second
  // has 0 twice: the first command is answered before the clock moves, and the second then makes
  // its six sends from 0 to 15000.
  const CCase cases[] = {
      {"dead for the first two", 1, 2, {0, 3000, 6000}, false},
      {"dead from the second on for good", 2, 0, {0, 0, 3000, 6000, 9000, 12000, 15000}, true},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTempFolder caseFolder("marlo-engine-dead");
    CMarloEngineLoop caseLoop;
    ASSERT_TRUE(caseLoop.drive.Open());
    const std::string ini = caseFolder.PathOf("MARLO.INI");
    std::ofstream(ini) << "[DEVICES]\nCOM2=" << caseLoop.drive.GetPortPath() << "\n";
    caseLoop.engine.SettingsFile = ini;
    caseLoop.engine.LoadSettings();
    caseLoop.engine.OpenPort(true, 1);
    caseLoop.drive.Drive().deadFrom = testCase.deadFrom;
    caseLoop.drive.Drive().deadFor = testCase.deadFor;
    // With a dead line from the second telegram, the first error reset is answered at 0 and a
    // second one is sent after it, as a window would.
    for (int run = 0; run < (testCase.deadFrom > 1 ? 2 : 1); ++run) {
      caseLoop.engine.CommandCode = 19;
      caseLoop.engine.ExecuteCommand();
      ASSERT_TRUE(caseLoop.RunUntil([&] { return caseLoop.engine.CommandCode == 0; }));
    }
    EXPECT_EQ(caseLoop.drive.TelegramTimes(), testCase.sendTimes);
    // Aborted tells of the last command only: in the second case the first one succeeded, yet the
    // flag is set in the end.
    EXPECT_EQ(caseLoop.engine.Aborted, testCase.aborted);
  }
}

TEST_F(CMarloEngineTest, ADriveAtAnotherRateHearsNothingAndTheCommandIsGivenUp) {
  Start();
  // The engine stays at its default of 9600, so the two sides no longer match.
  loop.drive.Drive().speed = 19200;
  ASSERT_TRUE(RunCommand(19));
  // Bytes and telegrams are counted apart: at the wrong rate the bytes arrive on the line but do
  // not form a telegram the drive accepts.
  EXPECT_EQ(loop.drive.Drive().TelegramCount(), 0);
  EXPECT_FALSE(loop.drive.BytesHeard().empty()) << "the bytes did reach the line";
  EXPECT_TRUE(loop.engine.Aborted);
  EXPECT_EQ(loop.engine.CommandCode, 0);
}

TEST_F(CMarloEngineTest, ErrorAnswersShowTheirTextAndEndAfterFiveResends) {
  struct CCase {
    const char* name;
    const char* settings;
    int language;
    EDriveFault fault;
    std::string text;
  };
  // The key is the error number in hex digits, 0x9003 giving "9003". The Latin-1 byte FC must come
  // out as the UTF-8 pair C3 BC; the literals are split because the "f" that follows would
  // otherwise be read as part of the hex escape. In English the number is reported as unknown
  // although the file has a text for it.
  const CCase cases[] = {
      {"text of the key", "[FEHLER]\n9003=Text\n", 0, EDriveFault::ErrorAnswer, "Text"},
      {"Latin-1 text",
       "[FEHLER]\n9003=Pr\xFC"
       "fung\n",
       0, EDriveFault::ErrorAnswer,
       "Pr\xC3\xBC"
       "fung"},
      {"unknown key", "", 0, EDriveFault::ErrorAnswer, "unbekannt Nr. = 9003"},
      {"unknown key in English", "[FEHLER]\n9003=Text\n", 1, EDriveFault::ErrorAnswer, "unknown Nr. = 9003"},
      {"F0 shows its text even when empty", "", 0, EDriveFault::StatusF0, ""},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTempFolder caseFolder("marlo-engine-error");
    CMarloEngineLoop caseLoop;
    ASSERT_TRUE(caseLoop.drive.Open());
    const std::string ini = caseFolder.PathOf("MARLO.INI");
    std::ofstream(ini, std::ios::binary) << "[DEVICES]\nCOM2=" << caseLoop.drive.GetPortPath() << "\n"
                                         << testCase.settings;
    caseLoop.engine.SettingsFile = ini;
    caseLoop.engine.Language = testCase.language;
    caseLoop.engine.LoadSettings();
    caseLoop.engine.OpenPort(true, 1);
    caseLoop.window.memo.clear();
    caseLoop.drive.Drive().faults = {CDriveFault{0x9F, 0, testCase.fault, 0x9003}};
    caseLoop.engine.CommandCode = 19;
    caseLoop.engine.ExecuteCommand();
    ASSERT_TRUE(caseLoop.RunUntil([&] { return caseLoop.engine.CommandCode == 0; }));

    EXPECT_EQ(caseLoop.drive.Drive().TelegramCount(), 6) << "the first send and five resends";
    // The text appears once for each of the six answers, followed by one closing line in the
    // chosen language.
    std::vector<std::string> expected(6, testCase.text);
    expected.push_back(testCase.language == 0 ? "Abbruch" : "Abort");
    EXPECT_EQ(caseLoop.window.memo, expected);
    // The count of resends is back at 0 once the command is given up, so the next command starts
    // with its full number of tries.
    EXPECT_EQ(caseLoop.engine.ErrorRetries, 0);
    EXPECT_FALSE(caseLoop.engine.Aborted) << "only time-outs set Aborted";
  }
}

TEST_F(CMarloEngineTest, TheConnectTakesTheWalkStartOnlyFromACompleteAnswer) {
  Start();
  loop.drive.Drive().moduleWalkStart = 0x12345678;
  // The first answer has DatL 0: its status and walk start would be read from the zeroed buffer.
  loop.drive.Drive().faults = {CDriveFault{0x93, 1, EDriveFault::EmptyData, 0}};
  // A value the answer does not carry: the 0 expected at the end can then only come from the
  // drive.
  loop.engine.DriveStatus = -1;
  ASSERT_TRUE(RunCommand(2));
  // The empty answer is not accepted, so the connect goes out again after its shorter time-out, 5
  // x 100 ms.
  EXPECT_EQ(loop.drive.TelegramTimes(), (std::vector<long long>{0, 500}));
  // The four bytes are kept as they arrive, low byte first: 0x12345678 becomes 78 56 34 12.
  EXPECT_EQ(Bytes(loop.engine.ModuleWalkStart, loop.engine.ModuleWalkStart + 4),
            (Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(loop.window.notices, std::vector<std::string>{"Verbunden"}) << "the handler ran once";
  // The attempt and its result share one memo line; the result is added to the text already there.
  EXPECT_EQ(loop.window.memo.back(), "Versuche Verbindung mit Adresse 1 aufzubauen Verbunden");
  EXPECT_EQ(loop.engine.DriveStatus, 0);
}

TEST_F(CMarloEngineTest, TheConnectAlternatesTheParityUntilTheDriveAnswers) {
  Start();
  // The drive takes in nothing at even parity, so the tries from 0 to 2500 ms are missing from its
  // list and the first telegram it knows is the one at 3000.
  loop.drive.Drive().parity = EDriveParity::None;
  ASSERT_TRUE(RunCommand(2));
  // Six tries at even parity 500 ms apart, then the line switches to no parity and is answered.
  EXPECT_EQ(loop.drive.TelegramTimes(), std::vector<long long>{3000});
  EXPECT_EQ(loop.port.GetSettings().parity, ESerialParity::None);
  EXPECT_FALSE(loop.engine.Aborted);

  // A wrong checksum at even parity falls back to no parity at once for the connect.
  loop.drive.Drive().parity = EDriveParity::Either;
  loop.engine.ClosePort(true);
  loop.port.Close();
  // A second engine is needed because the first has already switched to no parity; this one starts
  // at even parity with its clock at 0.
  CMarloEngineLoop other;
  ASSERT_TRUE(other.drive.Open());
  std::ofstream(IniPath()) << "[DEVICES]\nCOM2=" << other.drive.GetPortPath() << "\n";
  other.engine.SettingsFile = IniPath();
  other.engine.LoadSettings();
  other.engine.OpenPort(true, 1);
  other.drive.Drive().faults = {CDriveFault{0x93, 1, EDriveFault::WrongChecksum, 0}};
  other.engine.CommandCode = 2;
  other.engine.ExecuteCommand();
  ASSERT_TRUE(other.RunUntil([&] { return other.engine.CommandCode == 0; }));
  // The one wrong checksum is enough to change the parity, where silence took six tries. The
  // resend itself still waits for the 500 ms time-out.
  EXPECT_EQ(other.drive.TelegramTimes(), (std::vector<long long>{0, 500}));
  EXPECT_EQ(other.port.GetSettings().parity, ESerialParity::None);
}

TEST_F(CMarloEngineTest, BytesWhileNotReceivingAreNeitherTakenNorLogged) {
  Start("", true);
  // Unanswered five times; the sixth answer comes 4 s late, after the command was given up.
  loop.drive.Drive().faults = {CDriveFault{0x9F, 6, EDriveFault::Late, 4000},
                               CDriveFault{0x9F, 0, EDriveFault::NoAnswer, 0}};
  // The entry for the sixth telegram stands ahead of the one for all telegrams and wins for it.
  // That telegram leaves at 15000, the command is given up at 18000, and the answer is due at
  // 19000.
  ASSERT_TRUE(RunCommand(19));
  EXPECT_TRUE(loop.engine.Aborted);
  // Five more seconds carry the clock from 18000 to 23000, well past the late answer.
  RunFor(5000);
  // The answer has 8 bytes of header and 3 of data; that it was written shows the empty receive
  // side below is not due to a silent drive.
  EXPECT_EQ(loop.drive.BytesWritten().size(), 11u) << "the late answer went out";
  EXPECT_EQ(loop.engine.RxLength, 0);
  loop.log.CloseLog();
  Bytes sent;
  Bytes received;
  ReadLogBytes(folder.PathOf("Marlo.prt"), sent, received);
  EXPECT_TRUE(received.empty());
  // Six sends of 10 bytes each.
  EXPECT_EQ(sent.size(), 60u);
}

TEST_F(CMarloEngineTest, APortThatCannotBeOpenedRaisesItsText) {
  Start();
  // A second engine on the device the first holds, and an engine on a missing device.
  CMarloEngineLoop second;
  // Both engines read the same file and so end up at the same device.
  second.engine.SettingsFile = IniPath();
  second.engine.LoadSettings();
  try {
    // The text of the exception is checked as well as its type, hence the try block; coming back
    // without an exception is itself a failure.
    second.engine.OpenPort(true, -1);
    ADD_FAILURE() << "the held device was opened";
  } catch (const CMarloPortError& error) {
    EXPECT_STREQ(error.what(), "Schnittstelle belegt bzw. nicht vorhanden");
  }
  loop.engine.ClosePort(true);
  // The same engine that was turned away can open the device once the first has released it, so a
  // failed attempt leaves nothing behind that blocks the next.
  EXPECT_NO_THROW(second.engine.OpenPort(true, -1));
  EXPECT_TRUE(second.engine.Connected);

  // The file is replaced only now, after the second engine has loaded it; the new device path is
  // one the test never creates.
  std::ofstream(IniPath()) << "[DEVICES]\nCOM2=" << folder.PathOf("ttyMissing") << "\n";
  CMarloEngineLoop missing;
  missing.engine.SettingsFile = IniPath();
  missing.engine.LoadSettings();
  EXPECT_THROW(missing.engine.OpenPort(true, 1), CMarloPortError);
  EXPECT_FALSE(missing.engine.Connected);
}

}  // namespace
