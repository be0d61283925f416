// MarloCommandCodesTest.cpp - the telegram every command code builds, and the answer handling of
// the single commands, against the simulated drive on a pseudo-terminal pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <tuple>

#include "firmware-tool/MarloChecksums.h"
#include "firmware-tool/THex2bin.h"
#include "firmware-tool/tests/MarloEngineFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads in binary mode, so the bytes arrive unchanged and an image file can be compared byte for
// byte. A file that cannot be opened gives an empty string, so a caller notices it through a
// failed search or size check.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One engine, port and drive for one case, with the protocol log open; the log is printed when
// the case fails.
class CCodeLine {
public:
  // Declared before the loop, so it is destroyed after it: the folder object outlives the engine,
  // port and log that use paths inside it.
  CTempFolder folder{"marlo-codes"};
  CMarloEngineLoop loop;

  // The order of the set-up matters. The drive is opened first, because its port path goes into
  // the settings file as COM2; the settings are loaded before the port is opened, because that
  // entry leads the engine to the simulated drive. The text in settings follows the COM2 line
  // directly, so keys meant for another section must bring their own section line.
  explicit CCodeLine(const std::string& settings = "") {
    EXPECT_TRUE(loop.drive.Open());
    const std::string ini = folder.PathOf("MARLO.INI");
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before LoadSettings reads it.
    std::ofstream(ini) << "[DEVICES]\nCOM2=" << loop.drive.GetPortPath() << "\n" << settings;
    EXPECT_TRUE(loop.log.OpenLog(LogPath()));
    loop.engine.SettingsFile = ini;
    loop.engine.LoadSettings();
    loop.engine.OpenPort(true, 1);
  }
  // The log is closed before it is read back, so that buffered lines are in the file. HasFailure
  // covers the whole running test, not one case of its table; comparing it with the state at
  // construction keeps later good cases from printing their logs. The other side of this is that
  // once one case has failed, the cases built after it in the same test print nothing.
  ~CCodeLine() {
    loop.log.CloseLog();
    if (::testing::Test::HasFailure() && !m_failedBefore)
      std::cerr << "protocol log:\n" << ReadText(LogPath()) << "\n";
  }
  CCodeLine(const CCodeLine&) = delete;
  CCodeLine& operator=(const CCodeLine&) = delete;

  std::string LogPath() const { return folder.PathOf("Marlo.prt"); }

private:
  // Taken before the constructor's body runs, so a failed EXPECT in the constructor itself already
  // counts as a failure of this case and gets the log printed.
  bool m_failedBefore = ::testing::Test::HasFailure();

public:
  // Sends the code and waits until the drive has framed its telegram (or the command ended).
  [[nodiscard]] bool SendFirst(uint8_t code) {
    // The silent drive keeps the command waiting after its first telegram, so that a test can look
    // at exactly this telegram. The engine is left in the middle of a command, which is why a
    // CCodeLine is not used again after SendFirst.
    loop.drive.Drive().deadFrom = 1;  // heard, never answered
    loop.engine.CommandCode = code;
    loop.engine.ExecuteCommand();
    // A command that ends without sending also satisfies the wait. A true result is therefore no
    // proof of a telegram, and callers check the count of received telegrams before they take the
    // first.
    return loop.RunUntil(
        [this] { return !loop.drive.Drive().Received().empty() || loop.engine.CommandCode == 0; });
  }

  // Runs the code to its end.
  [[nodiscard]] bool Run(uint8_t code) {
    // CommandCode back at 0 marks the end. A command that passes on to another one keeps the code
    // at a non-zero value, so one Run covers a whole chain: Run(1) with NextCommand 32 and
    // AfterBaudCommand 163 goes through the mode switch, the rate change, the read and the way
    // back.
    loop.engine.CommandCode = code;
    loop.engine.ExecuteCommand();
    return loop.RunUntil([this] { return loop.engine.CommandCode == 0; });
  }

  // Compares whole lines, not parts of them, so a trailing blank counts: the end of a read is
  // found as "Fertig " and not as "Fertig".
  bool MemoHas(const std::string& line) const {
    return std::find(loop.window.memo.begin(), loop.window.memo.end(), line) != loop.window.memo.end();
  }
};

// Module bytes of the given length whose last 6 start with the CRC-32 of the bytes before them.
Bytes ModuleWithChecksum(size_t length, uint8_t seed = 1) {
  // The length must be at least 6, since length - 6 is unsigned and would wrap around. For 0x200
  // bytes the pattern fills offsets 0 to 505, the CRC stands at 506 to 509, and the last two bytes
  // stay 0.
  Bytes module(length);
  // The step 13 is odd, so the pattern runs through all 256 byte values before it repeats, and a
  // shifted or swapped block does not look like the right one.
  for (size_t i = 0; i < length - 6; ++i) module[i] = static_cast<uint8_t>(seed + i * 13);
  uint32_t crc = 0;
  EXPECT_TRUE(
      ComputeMarloCrc(std::string_view(reinterpret_cast<const char*>(module.data()), length - 6), crc));
  // The CRC is stored low byte first: 0x55BC801D would be laid down as 1D 80 BC 55.
  for (size_t i = 0; i < 4; ++i) module[length - 6 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return module;
}

TEST(MarloCommandCodesTest, EachCodeBuildsItsTelegram) {
  struct CCase {
    const char* name;
    uint8_t code;
    std::function<void(TCommform&)> setUp;
    Bytes telegram;  // the whole telegram, or its end when endOnly
    bool endOnly = false;
    size_t length = 0;  // checked when the bytes are only the end
  };
  // In the rows with a full telegram all bytes add up to 0 modulo 256, so the second byte depends
  // on the rest: for the request of 38400 the others add up to 0x18 and 0xE8 completes 0x100. The
  // third and fourth byte both hold the count of bytes from offset 8 on, 7 for a telegram of 15.
  // Whoever changes a row has to keep both relations.
  const CCase cases[] = {
      {"mode switch for firmware",
       1,
       [](TCommform& engine) { engine.ModuleType = 2; },
       {0x02, 0x5A, 0x07, 0x07, 0x00, 0x02, 0x00, 0x01, 0x01, 0x90, 0x02, 0x00, 0x00, 0x00, 0x00}},
      {"communication phase 2",
       96,
       [](TCommform&) {},
       {0x02, 0xDA, 0x07, 0x07, 0x00, 0x8F, 0x00, 0x01, 0x3C, 0x01, 0x00, 0xB7, 0x8F, 0x03, 0x00}},
      {"communication phase 4",
       104,
       [](TCommform&) {},
       {0x02, 0xA1, 0x07, 0x07, 0x00, 0x8F, 0x00, 0x01, 0x3C, 0x01, 0x00, 0x7F, 0x00, 0x03, 0x00}},
      {"request 38400",
       32,
       [](TCommform& engine) { engine.TargetBaudText = "38400"; },
       {0x02, 0xE8, 0x04, 0x04, 0x00, 0x03, 0x00, 0x01, 0x01, 0x07, 0x02, 0x00}},
      {"confirm of the rate change",
       33,
       [](TCommform&) {},
       {0x02, 0xF6, 0x02, 0x02, 0x00, 0x03, 0x00, 0x01, 0x01, 0xFF}},
      {"firmware identification",
       119,
       [](TCommform&) {},
       {0x02, 0xF6, 0x02, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x02}},
      {"basic-parameter status poll",
       182,
       [](TCommform&) {},
       {0x02, 0xC6, 0x07, 0x07, 0x00, 0x8F, 0x00, 0x01, 0x0C, 0x01, 0x00, 0xFE, 0x8F, 0x00, 0x00}},
      {"read 6 bytes at 0x00012345",
       131,
       [](TCommform& engine) {
         // The address goes out low byte first from offset 10, as 45 23 01 00, and the length
         // follows it as a single byte.
         engine.MemAddress = 0x00012345;
         engine.MemLength = 6;
       },
       {0x02, 0xEB, 0x07, 0x07, 0x00, 0x02, 0x00, 0x01, 0x01, 0x92, 0x45, 0x23, 0x01, 0x00, 0x06}},
      {"restart at the first module's start address, high byte first",
       51,
       [](TCommform& engine) {
         // These four bytes go to offset 24 of the record, which is not the field at 16 that
         // HeaderBytes fills with the module's start. They stand low byte first here, and the
         // telegram has to carry them the other way round, as 00 01 23 45.
         const uint8_t start[] = {0x45, 0x23, 0x01, 0x00};
         std::copy(std::begin(start), std::end(start), engine.Modules[0] + 24);
         engine.ModuleCount = 1;
       },
       {0x91, 0x00, 0x01, 0x23, 0x45},
       true,
       14},
      {"a memory read into a file asks for 230 bytes at most",
       163,
       [](TCommform& engine) {
         // 500 bytes do not fit into one request. The first one asks for 230, and the rest is left
         // to further requests that are sent after the answers.
         engine.MemAddress = 0x00100000;
         engine.MemLength = 500;
       },
       {0x92, 0x00, 0x00, 0x10, 0x00, 230},
       true,
       15},
      {"checksum compare over address and length, low byte first",
       41,
       [](TCommform& engine) {
         // Unlike the memory read, this telegram carries its length in four bytes, also low byte
         // first: 0x400 becomes 00 04 00 00. Ten bytes before the address plus two fields of four
         // give the total of 18.
         engine.MemAddress = 0x00012345;
         engine.MemLength = 0x00000400;
       },
       {0x97, 0x45, 0x23, 0x01, 0x00, 0x00, 0x04, 0x00, 0x00},
       true,
       18},
      {"the module walk starts at the connect answer's address",
       3,
       [](TCommform& engine) {
         // The walk start is kept as the raw bytes, low byte first, so this is the address 0x4000.
         // With no module counted yet, the walk asks for the 200 bytes of a header there.
         const uint8_t start[] = {0x00, 0x40, 0x00, 0x00};
         std::copy(std::begin(start), std::end(start), engine.ModuleWalkStart);
         engine.ModuleCount = 0;
       },
       {0x92, 0x00, 0x40, 0x00, 0x00, 200},
       true,
       15},
      {"the search probe goes to the scanned address",
       224,
       [](TCommform& engine) { engine.ScanAddress = 5; },
       {0x02, 0x5B, 0x02, 0x02, 0x00, 0x02, 0x00, 0x05, 0x05, 0x93}},
      {"baud test step to 38400 from 9600",
       105,
       [](TCommform& engine) {
         // In the two baud test rows TargetBaudText holds the rate the test started from, while
         // BaudTestIndex selects the step whose set-up telegram is built.
         engine.TargetBaudText = "9600";
         engine.BaudTestIndex = 2;
       },
       {0x08, 0x00, 0x08, 0x02},
       true,
       13},
      {"baud test step back to the rate it started from",
       105,
       [](TCommform& engine) {
         engine.TargetBaudText = "38400";
         engine.BaudTestIndex = 18;
       },
       {0x08, 0x01, 0x00, 0x02},
       true,
       13},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Each row needs its own line and drive, because SendFirst leaves the command unanswered and
    // the drive silent.
    CCodeLine line;
    testCase.setUp(line.loop.engine);
    ASSERT_TRUE(line.SendFirst(testCase.code));
    ASSERT_EQ(line.loop.drive.Drive().Received().size(), 1U);
    const Bytes& sent = line.loop.drive.Drive().Received().front();
    if (!testCase.endOnly) {
      EXPECT_EQ(sent, testCase.telegram);
      continue;
    }
    // The size is asserted first, so a telegram that is too short ends the test before the
    // iterator below could step in front of its beginning.
    ASSERT_EQ(sent.size(), testCase.length);
    EXPECT_EQ(Bytes(sent.end() - static_cast<std::ptrdiff_t>(testCase.telegram.size()), sent.end()),
              testCase.telegram);
  }
}

// The telegram is 17 bytes plus the text. Offset 13 holds the number of characters, and the text
// starts at 17, which gives 20 bytes for "abc". In the log the bytes from offset 11 up to the text
// appear as they are, and each character of the text is replaced by <**>.
TEST(MarloCommandCodesTest, ThePasswordTelegramCarriesItsLengthAndNeverShowsInTheLog) {
  CCodeLine line;
  line.loop.engine.Password = "abc";
  ASSERT_TRUE(line.SendFirst(134));
  ASSERT_EQ(line.loop.drive.Drive().Received().size(), 1U);
  const Bytes& sent = line.loop.drive.Drive().Received().front();
  ASSERT_EQ(sent.size(), 20U);
  EXPECT_EQ(sent[13], 3);
  EXPECT_EQ(sent[15], 0x20);
  EXPECT_EQ(Bytes(sent.begin() + 17, sent.end()), (Bytes{'a', 'b', 'c'}));
  // The engine empties the password once the telegram is built, so a test that wants to send it
  // again must set it again.
  EXPECT_TRUE(line.loop.engine.Password.empty()) << "the typed text is kept nowhere";
  // Closed here so that the file is complete before it is read; the destructor calls CloseLog once
  // more for this line.
  line.loop.log.CloseLog();
  const std::string log = ReadText(line.LogPath());
  EXPECT_NE(log.find("<0B><01><03><00><20><00><**><**><**>"), std::string::npos) << log;
  // 0x61 is the letter a, the first one typed; it must not show up anywhere in the log, not only
  // in the place checked above.
  EXPECT_EQ(log.find("<61>"), std::string::npos) << log;
}

// Code 0, the value that marks an idle engine, is treated like the unknown ones. The checks follow
// the call directly and the loop does not run: there must be no telegram and also no armed
// time-out, which would otherwise fire for a command that never went out.
TEST(MarloCommandCodesTest, CodesOutsideTheTableSendNothing) {
  for (const uint8_t code : {0, 4, 50, 200, 255}) {
    SCOPED_TRACE(static_cast<int>(code));
    CCodeLine line;
    line.loop.engine.CommandCode = code;
    line.loop.engine.ExecuteCommand();
    EXPECT_EQ(line.loop.engine.SentLength(), 0);
    EXPECT_FALSE(line.loop.engine.TimeoutArmed);
  }
}

TEST(MarloCommandCodesTest, TheChecksumCompareEndsOnItsFirstAnswer) {
  struct CCase {
    const char* name;
    bool altered;  // a byte of the drive's module changed after its checksum
    bool equal;
  };
  for (const CCase& testCase :
       {CCase{"the module holds its checksum", false, true}, CCase{"a byte changed", true, false}}) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    Bytes module = ModuleWithChecksum(0x200);
    // Offset 17 lies in the part the CRC covers, and the exclusive or always changes the byte, so
    // the stored CRC no longer fits the data.
    if (testCase.altered) module[17] ^= 0x40;
    line.loop.drive.Drive().Store(0x1000, module);
    // Preset to the opposite of the expected result, so a command that ends without writing the
    // flag fails the test instead of passing by chance.
    line.loop.engine.ChecksumsEqual = !testCase.equal;
    line.loop.engine.MemAddress = 0x1000;
    line.loop.engine.MemLength = 0x200;
    ASSERT_TRUE(line.Run(41));
    EXPECT_EQ(line.loop.engine.ChecksumsEqual, testCase.equal);
    // Code 41 takes the first answer as its result, even for the altered module. The same
    // sub-command 0x97 at the end of programming is repeated after an error answer instead.
    EXPECT_EQ(line.loop.drive.Drive().TelegramCount(), 1) << "never repeated";
    EXPECT_TRUE(line.MemoHas("Teste Prüfsummen"));
  }
}

TEST(MarloCommandCodesTest, PhaseSwitchesSendBothHalvesWhateverTheStatus) {
  struct CCase {
    uint8_t code;
    uint8_t firstParameterLow;
    bool errorAnswers;
  };
  const CCase cases[] = {{96, 0xB7, false}, {96, 0xB7, true}, {104, 0x7F, false}, {104, 0x7F, true}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(std::to_string(testCase.code) +
                 (testCase.errorAnswers ? " error answers" : " good answers"));
    CCodeLine line;
    // Parameter telegrams carry the receiver address where a command has its sub-command.
    if (testCase.errorAnswers)
      line.loop.drive.Drive().faults = {CDriveFault{0x01, 0, EDriveFault::ErrorAnswer, 0x9003}};
    // With error answers the fault's count of 0 makes it apply to both halves, so the second half
    // has to go out although the first was refused, and neither is sent twice.
    ASSERT_TRUE(line.Run(testCase.code));
    const auto& received = line.loop.drive.Drive().Received();
    ASSERT_EQ(received.size(), 2U);
    // Both halves go to the same parameter, with its low byte at offset 11: first the value 3,
    // then the value 0, at offset 13.
    EXPECT_EQ(received[0][11], testCase.firstParameterLow);
    EXPECT_EQ(received[0][13], 3);
    EXPECT_EQ(received[1][11], testCase.firstParameterLow);
    EXPECT_EQ(received[1][13], 0);
  }
}

}  // namespace

namespace {

// A module header in the drive's memory at `at`, with its end: the stored CRC and additive
// checksum, and for version 2 the history trailer after the module.
struct CDriveModule {
  // Address of the header itself. The module's data lie elsewhere, at start, so storing a module
  // writes two separate areas of the drive's memory.
  uint32_t at;
  uint16_t version;
  // Address of the next header, which the walk reads after this one; 0 ends the chain.
  uint32_t next;
  // Together with length it tells where the end is read: 0x10000 with length 0x400 gives 0x10000 +
  // 0x400 - 6 = 0x103FA.
  uint32_t start;
  uint32_t length;
  uint8_t fill;  // the byte the header's free fields, checksums and trailer are made of
};

// Builds the 200 bytes the walk reads in one request. The free fields keep the fill byte instead
// of 0, so a record that misses bytes or holds those of another module differs from what is
// expected.
Bytes HeaderBytes(const CDriveModule& module) {
  Bytes header(200, module.fill);
  // The array is nine bytes long with its closing zero; eight are copied, so the byte after the
  // marker keeps the fill value.
  const char marker[] = "TOLVENAR";
  std::copy(marker, marker + 8, header.begin());
  // Writes a number low byte first over the given count of bytes, the order in which the walk
  // takes the version, the addresses and the length.
  const auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      header[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(10, module.version, 2);
  put(12, module.next, 4);
  put(16, module.start, 4);
  put(20, module.length, 4);
  header[120] = 0x02;  // the automatic baud test
  return header;
}

// The 32 bytes from the module's last 6 on: CRC, additive checksum, date, checksums, comment.
Bytes EndBytes(const CDriveModule& module) {
  // Counts up from fill + 1, so each byte differs from its neighbours and shows a copy that is off
  // by one. These are no real checksums: a module stored this way serves for reading headers, not
  // for a checksum test.
  Bytes end(32);
  for (size_t i = 0; i < end.size(); ++i) end[i] = static_cast<uint8_t>(module.fill + i + 1);
  return end;
}

// Stores all 32 end bytes for each version, even where the engine should take only 6 or none. If
// it read too much, the surplus would turn up in the record. The length must be at least 6, and
// the end reaches 26 bytes past the module, which must not run into other stored data.
void StoreModule(CSimulatedDrive& drive, const CDriveModule& module) {
  drive.Store(module.at, HeaderBytes(module));
  drive.Store(module.start + module.length - 6, EndBytes(module));
}

}  // namespace

TEST(MarloCommandCodesTest, TheModuleWalkReadsEachHeaderAndItsEnd) {
  CCodeLine line;
  CSimulatedDrive& drive = line.loop.drive.Drive();
  const CDriveModule modules[] = {
      {0x1000, 2, 0x2000, 0x10000, 0x400, 0x11},
      {0x2000, 1, 0x3000, 0x20000, 0x800, 0x22},
      {0x3000, 3, 0, 0x30000, 0x100, 0x33},
  };
  for (const CDriveModule& module : modules) StoreModule(drive, module);
  drive.moduleWalkStart = 0x1000;
  // The connect has to come first, because its answer carries the walk start that code 3 begins
  // with.
  ASSERT_TRUE(line.Run(2));
  ASSERT_TRUE(line.Run(3));

  const auto& received = drive.Received();
  // One telegram for the connect and two for each of the three modules. The connect is at index 0,
  // which is why the loop below compares entry i + 1.
  ASSERT_EQ(received.size(), 7U);
  // Header reads of 200 bytes at the chain's addresses, each followed by the read of its end:
  // 32 bytes for version 2, 6 for version 1, none for a version it does not know.
  const uint32_t readAt[] = {0x1000, 0x103FA, 0x2000, 0x207FA, 0x3000, 0x300FA};
  const uint8_t readLength[] = {200, 32, 200, 6, 200, 0};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Bytes& telegram = received[i + 1];
    EXPECT_EQ(telegram[9], 0x92);
    EXPECT_EQ(uint32_t{telegram[10]} | uint32_t{telegram[11]} << 8 | uint32_t{telegram[12]} << 16 |
                  uint32_t{telegram[13]} << 24,
              readAt[i]);
    EXPECT_EQ(telegram[14], readLength[i]);
  }
  ASSERT_EQ(line.loop.engine.ModuleCount, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* record = line.loop.engine.Modules[i];
    const Bytes header = HeaderBytes(modules[i]);
    const Bytes end = EndBytes(modules[i]);
    // A record is the 200 header bytes followed by 32 bytes for the module's end, where everything
    // not read has to be 0.
    Bytes expectedHead(header.begin(), header.end());
    Bytes expectedTail(32, 0);
    // For a version-1 header the engine clears offsets 120 to 123, although the stored header
    // holds the baud test mark and fill bytes there. Such a drive is therefore treated as one
    // without the automatic baud test, which the download-rate test relies on.
    if (modules[i].version == 1) {
      std::fill(expectedHead.begin() + 120, expectedHead.begin() + 124, 0);
      std::copy(end.begin(), end.begin() + 6, expectedTail.begin());
    } else if (modules[i].version == 2) {
      expectedTail = end;
    }  // an unknown version's end is read with length 0: nothing comes back, all stays 0
    EXPECT_EQ(Bytes(record, record + 200), expectedHead);
    EXPECT_EQ(Bytes(record + 200, record + 232), expectedTail);
  }
  const auto& memo = line.loop.window.memo;
  for (const char* text : {"Lese Header 1", "Lese Header 2", "Lese Header 3", "Falsche Headerversion"}) {
    EXPECT_TRUE(line.MemoHas(text)) << text;
  }
  // The complaint about the version belongs to the third module, so it must come after the line
  // for the second one.
  EXPECT_LT(std::find(memo.begin(), memo.end(), "Lese Header 2"),
            std::find(memo.begin(), memo.end(), "Falsche Headerversion"));
  // The list is refreshed once for the whole walk, not once for each header.
  EXPECT_EQ(line.loop.window.moduleListRefreshes, 1);
}

TEST(MarloCommandCodesTest, TheModuleWalkEndsAtAnEmptyHeaderOrAtTheRecordLimit) {
  struct CCase {
    const char* name;
    int headers;
    int records;
    int telegrams;
  };
  // An empty chain: the first read finds no marker, and that record is counted.
  const CCase cases[] = {{"empty chain", 0, 1, 1}, {"201 headers", 201, 200, 400}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    for (int i = 0; i < testCase.headers; ++i) {
      // The headers stand 0x100 apart, enough for their 200 bytes, and the modules 0x1000 apart,
      // enough for 0x800 bytes plus the 26 that follow, so no stored area overlaps another.
      const uint32_t at = 0x1000 + 0x100 * static_cast<uint32_t>(i);
      StoreModule(drive, {at, 2, at + 0x100, 0x100000 + 0x1000 * static_cast<uint32_t>(i), 0x800, 0x40});
    }
    drive.moduleWalkStart = 0x1000;
    ASSERT_TRUE(line.Run(2));
    ASSERT_TRUE(line.Run(3));
    EXPECT_EQ(line.loop.engine.ModuleCount, testCase.records);
    // One more than the walk's own telegrams, for the connect.
    EXPECT_EQ(drive.TelegramCount(), testCase.telegrams + 1);
    EXPECT_TRUE(line.MemoHas("Lese Header " + std::to_string(testCase.records)));
    const uint8_t* last = line.loop.engine.Modules[testCase.records - 1];
    if (testCase.headers == 0) {
      // Memory the drive never stored reads as 0xFF, which is what the header read brings back
      // here.
      EXPECT_EQ(Bytes(last, last + 8), Bytes(8, 0xFF)) << "no marker";
      EXPECT_EQ(Bytes(last + 200, last + 206), Bytes(6, 0)) << "no stored checksums";
    }
  }
}

TEST(MarloCommandCodesTest, TheFirmwareIdentificationIsReadUpToTheLineEnd) {
  struct CCase {
    const char* name;
    std::vector<CDriveFault> faults;
    std::string id;
    int telegrams;
    size_t memoLines;  // added by the command
  };
  // Both faults match 0x02, the sub-command code 119 sends, and with the count 0 they apply each
  // time. The repeat after the error answer therefore fails as well, and the identification stays
  // empty.
  const CCase cases[] = {
      {"good answer", {}, "FW 12.3", 1, 0},
      {"not supported: ends silently", {CDriveFault{0x02, 0, EDriveFault::StatusF0, 0}}, "", 1, 0},
      {"an error answer is shown and asked once more",
       {CDriveFault{0x02, 0, EDriveFault::ErrorAnswer, 0x9003}},
       "",
       2,
       3},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    line.loop.drive.Drive().firmwareId = "FW 12.3";
    line.loop.drive.Drive().faults = testCase.faults;
    // Opening the port may already have written lines, so only the growth of the memo is compared.
    const size_t before = line.loop.window.memo.size();
    ASSERT_TRUE(line.Run(119));
    EXPECT_EQ(line.loop.engine.FirmwareId, testCase.id);
    EXPECT_EQ(line.loop.drive.Drive().TelegramCount(), testCase.telegrams);
    EXPECT_EQ(line.loop.window.memo.size() - before, testCase.memoLines);
  }
}

// 500 bytes are read as 230, 230 and 40, at 0x20000, 0x200E6 and 0x201CC. A damaged answer leads
// to the same request again, while an error answer ends this read at once, unlike a read with code
// 131, which is repeated.
TEST(MarloCommandCodesTest, AMemoryReadFillsTheFileBlockByBlockThenReturnsToTheStandardRate) {
  struct CCase {
    const char* name;
    std::vector<CDriveFault> faults;
    bool done;
  };
  const CCase cases[] = {
      {"clean line", {}, true},
      {"a block answer with a dropped byte is read again",
       {CDriveFault{0x92, 2, EDriveFault::DropByte, 20}},
       true},
      {"an error answer ends the read", {CDriveFault{0x92, 2, EDriveFault::ErrorAnswer, 0x9003}}, false},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    Bytes memory(500);
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 7 + 3);
    drive.Store(0x20000, memory);
    drive.faults = testCase.faults;
    THex2bin image;
    const std::string path = line.folder.PathOf("read.IBF");
    image.ImageName = path;
    // Step 0 writes the file's header. It has to be there before the read starts, because the
    // blocks are added behind it.
    ASSERT_TRUE(image.WriteImageStep(0));
    const std::string headerBytes(image.Header().View());
    line.loop.engine.Image = &image;
    line.loop.engine.MemAddress = 0x20000;
    line.loop.engine.MemLength = 500;
    // The return request waits for its confirm 100 ms after its answer; the read ends there.
    line.loop.engine.CommandCode = 163;
    line.loop.engine.ExecuteCommand();
    // Waits for code 49 as well as for the end, where Run would go on past the confirm. This way
    // the last telegram in the list is still the return request that is checked below.
    ASSERT_TRUE(line.loop.RunUntil(
        [&] { return line.loop.engine.CommandCode == 0 || line.loop.engine.CommandCode == 49; }));

    std::vector<std::pair<uint32_t, int>> reads;
    for (const Bytes& telegram : drive.Received()) {
      // Leaves out the rate telegrams. The three address bytes taken below are enough for the
      // addresses used here.
      if (telegram[9] != 0x92) continue;
      reads.emplace_back(uint32_t{telegram[10]} | uint32_t{telegram[11]} << 8 | uint32_t{telegram[12]} << 16,
                         telegram[14]);
    }
    const bool sawDone = line.MemoHas("Fertig ");
    EXPECT_EQ(sawDone, testCase.done);
    const Bytes& last = drive.Received().back();
    if (!testCase.done) {
      EXPECT_EQ(reads.size(), 2U) << "no block after the error answer";
      EXPECT_EQ(last[9], 0x92);
      continue;
    }
    const std::vector<std::pair<uint32_t, int>> clean = {{0x20000, 230}, {0x200E6, 230}, {0x201CC, 40}};
    auto expected = clean;
    // The fault hits the second read, so the request for 0x200E6 must appear twice in a row before
    // the read goes on.
    if (!testCase.faults.empty()) expected.insert(expected.begin() + 2, clean[1]);
    EXPECT_EQ(reads, expected);
    EXPECT_EQ(last[5], 3);
    EXPECT_EQ(last[9], 7) << "the return request";
    EXPECT_EQ(last[10], 0) << "to 9600";
    const std::string file = ReadText(path);
    // The size also shows that the block read twice was written once, and that nothing of the
    // damaged answer reached the file.
    ASSERT_EQ(file.size(), headerBytes.size() + memory.size());
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(headerBytes.size()), file.end()), memory);
  }
}

TEST(MarloCommandCodesTest, ARateChangeConfirmsThenMovesThePortThenGoesOn) {
  struct CCase {
    const char* name;
    bool confirmHeard;
  };
  for (const CCase& testCase : {CCase{"drive follows", true}, CCase{"drive misses the confirm", false}}) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    if (!testCase.confirmHeard) {
      // The second telegram is the confirm. The drive misses just this one and stays at 9600,
      // while the engine moves its port all the same.
      drive.deadFrom = 2;
      drive.deadFor = 1;
    }
    line.loop.engine.TargetBaudText = "38400";
    // The command to run once both ends are at the new rate; code 19 shows up in the list as
    // sub-command 0x9F.
    line.loop.engine.AfterBaudCommand = 19;
    ASSERT_TRUE(line.Run(32));

    const auto& times = line.loop.drive.TelegramTimes();
    const auto& received = drive.Received();
    ASSERT_GE(received.size(), 2U);
    EXPECT_EQ(received[1][9], 0xFF) << "the confirm";
    EXPECT_EQ(line.loop.port.GetSettings().speed, 38400);
    EXPECT_EQ(line.loop.window.portPanel, " COM2,38400");
    if (!testCase.confirmHeard) {
      // At the old rate the drive hears nothing of what follows: the error reset is given up.
      EXPECT_EQ(drive.speed, 9600);
      EXPECT_EQ(received.size(), 2U);
      EXPECT_TRUE(line.loop.engine.Aborted);
      continue;
    }
    EXPECT_EQ(drive.speed, 38400);
    ASSERT_EQ(received.size(), 3U);
    EXPECT_EQ(received[2][9], 0x9F) << "the command after the change";
    EXPECT_GE(times[1] - times[0], 100);
    EXPECT_LT(times[1] - times[0], 150) << "the confirm follows the answer by 100 ms";
    EXPECT_EQ(times[2] - times[1], 1300) << "port 300 ms after the confirm, the next command 1 s later";
    EXPECT_FALSE(line.loop.engine.Aborted);
  }
}

TEST(MarloCommandCodesTest, AnAutomaticDownloadRateIsTheFastestTheLineCarriesOrASafeOne) {
  struct CCase {
    const char* name;
    std::string settings;
    bool capable;       // the drive's module header announces the baud test
    int lineCarries;    // the fastest rate the line carries; 0: any
    int probesPerRate;  // baud test probes each passing rate hears
    int passingRates;
    std::vector<std::string> texts;  // the memo lines the test ends with
    std::string downloadRate;
  };
  // The test climbs from 19200 over 38400 and 57600 to 115200. If a rate times out, the one below
  // the last good rate is taken: on a line that carries 57600 three rates pass and 38400 is
  // chosen. If all four pass, 115200 is kept; a time-out at the first rate leaves 19200.
  const CCase cases[] = {
      {"line carries 57600", "", true, 57600, 20, 3, {"Timeout in Baudtest", "Baudrate 38400"}, "38400"},
      {"repeats from the settings",
       "[COM]\nBAUDTEST=4\n",
       true,
       57600,
       4,
       3,
       {"Timeout in Baudtest", "Baudrate 38400"},
       "38400"},
      {"line carries every rate", "[COM]\nBAUDTEST=2\n", true, 0, 2, 4, {"Baudrate 115200"}, "115200"},
      {"time-out at 19200", "", true, 9600, 20, 0, {"Timeout in Baudtest", "Baudrate 19200"}, "19200"},
      {"port at 115200", "[COM]\nBAUD=115200\n", true, 0, 0, 0, {}, "115200"},
      {"no capability", "", false, 0, 0, 0, {"Test Autobaudrate nicht unterstützt"}, "19200"},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line(testCase.settings + "BAUDDOWN=Auto\n");
    CSimulatedDrive& drive = line.loop.drive.Drive();
    TCommform& engine = line.loop.engine;
    engine.DownloadBaudText = "Auto";
    // The drive has to start at the rate the port was opened with, which is 115200 in one of the
    // cases; otherwise it would not even hear the connect.
    drive.speed = line.loop.port.GetSettings().speed;
    drive.lineCarriesUpTo = testCase.lineCarries;
    // The drive's first module announces the baud test; a version-1 header announces nothing.
    StoreModule(drive, {0x1000, static_cast<uint16_t>(testCase.capable ? 2 : 1), 0, 0x10000, 0x400, 0x11});
    drive.moduleWalkStart = 0x1000;
    ASSERT_TRUE(line.Run(2));
    ASSERT_TRUE(line.Run(3));
    ASSERT_EQ(engine.ModuleCount, 1);
    engine.ModuleType = 2;
    // The chain starts with the mode switch and goes on to the rate request. Because the download
    // rate is Auto, the baud test comes in between, and AfterBaudCommand 0 ends the chain once the
    // rate is changed.
    engine.NextCommand = 32;
    engine.AfterBaudCommand = 0;
    ASSERT_TRUE(line.Run(1));

    // The probes the drive heard, counted between the set-ups of the rates.
    std::vector<int> probes;
    int requestCode = -1;
    for (const Bytes& telegram : drive.Received()) {
      // A set-up telegram opens a new count, and the probes that follow are added to the latest
      // one. Probes heard before the first set-up are not counted.
      if (telegram[kTelegramServiceAt] == 3 && telegram[9] == 8) probes.push_back(0);
      if (telegram[kTelegramServiceAt] == 2 && telegram[9] == 0x93 && !probes.empty()) ++probes.back();
      if (telegram[kTelegramServiceAt] == 3 && telegram[9] == 7) requestCode = telegram[10];
    }
    // 115200 passed is probed once more before the test ends.
    const int extra = testCase.passingRates == 4 ? 1 : 0;
    for (int i = 0; i < testCase.passingRates; ++i) {
      ASSERT_LT(static_cast<size_t>(i), probes.size());
      EXPECT_EQ(probes[static_cast<size_t>(i)], testCase.probesPerRate + (i == 3 ? extra : 0))
          << "rate " << i + 1;
    }
    if (testCase.passingRates > 0 || testCase.lineCarries > 0) {
      // The set-up of the rate that fails is still heard, so it adds an entry without a full set
      // of probes. On a line that carries 57600 there are 3 + 1 = 4 entries; when all four rates
      // pass, there is none beyond them.
      EXPECT_EQ(probes.size(),
                static_cast<size_t>(testCase.passingRates + (testCase.passingRates < 4 ? 1 : 0)));
    } else {
      EXPECT_TRUE(probes.empty()) << "no baud test";
    }
    for (const std::string& text : testCase.texts) EXPECT_TRUE(line.MemoHas(text)) << text;
    // Only a rate the line does not carry ends the test with a time-out.
    EXPECT_EQ(line.MemoHas("Timeout in Baudtest"), testCase.lineCarries > 0 && testCase.capable);
    EXPECT_EQ(engine.DownloadBaudText, testCase.downloadRate);
    EXPECT_EQ(engine.TargetBaudText, testCase.downloadRate);
    EXPECT_TRUE(engine.AtDownloadBaud);
    // The request for the chosen rate is heard at the standard rate, and both ends move to it.
    ASSERT_NE(requestCode, -1) << "the rate request";
    EXPECT_EQ(drive.speed, std::stoi(testCase.downloadRate));
    EXPECT_EQ(line.loop.port.GetSettings().speed, std::stoi(testCase.downloadRate));
    EXPECT_FALSE(engine.Aborted);
  }
}

// The search dialog's side: the rates and the point-to-point box as the case sets them, and
// what the search reports.
class CRecordingSearchDialog : public IMarloSearchDialog {
public:
  std::vector<int> checkedRates;
  // Serves in both directions: the test sets it before the search, and the engine may change it
  // through SetPointToPoint, so its value after the run is a result.
  bool pointToPoint = false;
  std::vector<std::tuple<int, int, bool>> found;
  std::vector<int> gauge;
  std::vector<std::string> labels;
  int endsOfScan = 0;
  int scanStarts = 0;

  void ReportDevice(int address, int baudIndex, bool evenParity) override {
    found.emplace_back(address, baudIndex, evenParity);
  }
  void SetGauge(int position) override { gauge.push_back(position); }
  bool RateChecked(int baudIndex) const override {
    return std::find(checkedRates.begin(), checkedRates.end(), baudIndex) != checkedRates.end();
  }
  bool PointToPoint() const override { return pointToPoint; }
  void SetPointToPoint(bool checked) override { pointToPoint = checked; }
  void SetLabel(std::string_view text) override { labels.emplace_back(text); }
  void EndOfScan() override { ++endsOfScan; }
  // Only counts the call. The scan the engine asks for here does not start, so the telegrams
  // belong to the first scan alone.
  void StartScan() override { ++scanStarts; }
};

TEST(MarloCommandCodesTest, TheDeviceSearchProbesEveryAddressAtBothParitiesAndReportsWhoAnswers) {
  struct CCase {
    const char* name;
    std::vector<int> rates;
    bool pointToPoint;
    uint8_t driveAddress;
    EDriveParity driveParity;
    std::vector<std::tuple<int, int, bool>> found;
    std::vector<uint8_t> heardAt;  // the receiver addresses of the probes the drive heard, in order
    std::vector<std::string> labels;
  };
  // The addresses 0 to 127 of a bus scan, each once. Every address is probed at both parities, but
  // a drive set to even parity hears just one of the two probes.
  std::vector<uint8_t> everyAddress(128);
  for (size_t i = 0; i < everyAddress.size(); ++i) everyAddress[i] = static_cast<uint8_t>(i);
  const CCase cases[] = {
      {"bus scan at 19200", {1}, false, 5, EDriveParity::Even, {{5, 1, true}}, everyAddress, {}},
      {"point to point at two rates",
       {1, 2},
       true,
       1,
       EDriveParity::Either,
       {},
       {128, 128, 128},
       {"Versuche Verbindung mit Adresse 128 aufzubauen  19200 Baud",
        "Versuche Verbindung mit Adresse 128 aufzubauen  38400 Baud"}},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line("[COM]\nBAUD=19200\n");
    CSimulatedDrive& drive = line.loop.drive.Drive();
    drive.speed = 19200;
    drive.address = testCase.driveAddress;
    drive.parity = testCase.driveParity;
    CRecordingSearchDialog dialog;
    dialog.checkedRates = testCase.rates;
    dialog.pointToPoint = testCase.pointToPoint;
    TCommform& engine = line.loop.engine;
    engine.SearchDialog = &dialog;
    // A point-to-point search uses address 128, which lies beyond the range of the bus scan; a bus
    // scan starts at 0.
    engine.ScanAddress = testCase.pointToPoint ? 128 : 0;
    engine.BaudIndex = testCase.rates.front();
    engine.ScanParityStep = 2;
    ASSERT_TRUE(line.Run(224));

    EXPECT_EQ(dialog.found, testCase.found);
    ASSERT_FALSE(dialog.gauge.empty());
    // The gauge reaches 128 in both kinds of search and, as the next check shows, never runs
    // backwards, not even when the parity or the rate changes.
    EXPECT_EQ(dialog.gauge.back(), 128);
    EXPECT_TRUE(std::is_sorted(dialog.gauge.begin(), dialog.gauge.end()));
    std::vector<uint8_t> heardAt;
    for (const Bytes& telegram : drive.Received()) heardAt.push_back(telegram[kTelegramReceiverAt]);
    EXPECT_EQ(heardAt, testCase.heardAt);
    for (const std::string& label : testCase.labels) {
      EXPECT_NE(std::find(dialog.labels.begin(), dialog.labels.end(), label), dialog.labels.end()) << label;
    }
    // The scan ends once; a point-to-point scan is followed by a bus scan, a bus scan leaves
    // point to point checked for the next.
    EXPECT_EQ(dialog.endsOfScan, 1);
    EXPECT_EQ(line.loop.window.aborts, 1);
    EXPECT_EQ(dialog.pointToPoint, !testCase.pointToPoint);
    EXPECT_EQ(dialog.scanStarts, testCase.pointToPoint ? 1 : 0);
    EXPECT_EQ(engine.ContinueSearch, testCase.pointToPoint);
  }
}

TEST(MarloCommandCodesTest, BasicParametersLoadAfterTheRightPassword) {
  struct CCase {
    const char* name;
    std::string typed;
    std::vector<uint8_t> statuses;
    const char* text;                 // the line the load ends with; empty: none of the three
    std::vector<uint8_t> codes;       // the parameter numbers' low bytes sent, in order, after 134
    std::vector<long long> pollGaps;  // between the status polls, in ms
  };
  // The row with the wrong password has a status of 3 ready, which would report success if it were
  // asked for; the load must stop before that. In the second row status 7 leads to another poll a
  // second later, and only then does 3 end the load.
  const CCase cases[] = {
      {"wrong password", "xyz", {3}, "Falsches Passwort", {0x0B}, {}},
      {"still running, then loaded",
       "abc",
       {7, 3},
       "Basisparameter erfolgreich geladen",
       {0x0B, 0xFE, 0xFE, 0xFE, 0xFE},
       {1000}},
      {"load failed", "abc", {15}, "Fehler beim Laden Basisparameter", {0x0B, 0xFE, 0xFE, 0xFE}, {}},
      {"a status the drive does not document ends the load",
       "abc",
       {9},
       "Fehler beim Laden Basisparameter",
       {0x0B, 0xFE, 0xFE},
       {}},
      {"nothing to load", "abc", {0}, "", {0x0B, 0xFE, 0xFE}, {}},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    drive.password = "abc";
    drive.basicStatuses = testCase.statuses;
    line.loop.engine.Password = testCase.typed;
    ASSERT_TRUE(line.Run(134));
    EXPECT_FALSE(line.loop.window.busy) << "the window is free again";

    const auto& received = drive.Received();
    ASSERT_GE(received.size(), 1U);
    std::vector<uint8_t> codes;
    std::vector<long long> polls;
    // The first telegram is the password itself and is left out. The 0x0B that opens each expected
    // list is a second telegram with the same parameter number, and the 0xFE ones after it are
    // partly polls, told apart by 0x0C at offset 8.
    for (size_t i = 1; i < received.size(); ++i) {
      codes.push_back(received[i][11]);
      if (received[i][8] == 0x0C) polls.push_back(line.loop.drive.TelegramTimes()[i]);
    }
    EXPECT_EQ(codes, testCase.codes);
    std::vector<long long> gaps;
    // There is one gap less than there are polls, so a load with a single poll, or with none,
    // leaves the list empty.
    for (size_t i = 1; i < polls.size(); ++i) gaps.push_back(polls[i] - polls[i - 1]);
    EXPECT_EQ(gaps, testCase.pollGaps);
    for (const char* text :
         {"Falsches Passwort", "Basisparameter erfolgreich geladen", "Fehler beim Laden Basisparameter"}) {
      // Tests both ways: the expected line must be there and the other two must not. An empty text
      // matches none of the three, so then all of them must be missing.
      EXPECT_EQ(line.MemoHas(text), std::string(text) == testCase.text) << text;
    }
  }
}

TEST(MarloCommandCodesTest, AReadRunsAtTheDownloadRateAndComesBackToTheStandardRate) {
  CCodeLine line;
  CSimulatedDrive& drive = line.loop.drive.Drive();
  Bytes memory(300);
  // The value wraps after 256 bytes, so bytes 256 to 299 start again at 255.
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(255 - i);
  drive.Store(0x8000, memory);
  THex2bin image;
  const std::string path = line.folder.PathOf("read.IBF");
  image.ImageName = path;
  ASSERT_TRUE(image.WriteImageStep(0));
  const size_t headerBytes = image.Header().View().size();
  TCommform& engine = line.loop.engine;
  engine.Image = &image;
  engine.DownloadBaudText = "38400";
  engine.ModuleType = 2;
  // NextCommand follows the mode switch and AfterBaudCommand follows the rate change, so the read
  // with code 163 starts only when both ends are at 38400. Its 300 bytes need two requests, of 230
  // and 70.
  engine.NextCommand = 32;
  engine.AfterBaudCommand = 163;
  engine.MemAddress = 0x8000;
  engine.MemLength = 300;
  ASSERT_TRUE(line.Run(1));

  // Mode switch, request and confirm, two reads at 38400, the return request and its confirm.
  Bytes heard;
  for (const Bytes& telegram : drive.Received()) heard.push_back(telegram[9]);
  ASSERT_EQ(heard, (Bytes{0x90, 7, 0xFF, 0x92, 0x92, 7, 0xFF}));
  EXPECT_EQ(drive.Received()[1][10], 2) << "to 38400";
  EXPECT_EQ(drive.Received()[5][10], 0) << "back to 9600";
  EXPECT_EQ(drive.speed, 9600);
  EXPECT_EQ(line.loop.port.GetSettings().speed, 9600);
  EXPECT_TRUE(line.MemoHas("Fertig "));
  EXPECT_FALSE(engine.AtDownloadBaud);
  const std::string file = ReadText(path);
  ASSERT_EQ(file.size(), headerBytes + memory.size());
  EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(headerBytes), file.end()), memory);
}

TEST(MarloCommandCodesTest, LeavingRestartsAKnownDriveAndClosesThePort) {
  struct CCase {
    const char* name;
    bool known;
    bool autoProgram;
    int telegrams;
  };
  const CCase cases[] = {
      {"a drive never heard is not restarted", false, false, 0},
      {"a known drive is restarted", true, false, 1},
      {"an automatic run closes the main window", true, true, 1},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    // Set by hand, because no command has run on this line that could have heard the drive.
    // Without it the command skips the restart telegram but still closes the port.
    line.loop.engine.DriveAnswered = testCase.known;
    line.loop.engine.AutoProgram = testCase.autoProgram;
    ASSERT_TRUE(line.Run(51));
    EXPECT_EQ(line.loop.drive.Drive().TelegramCount(), testCase.telegrams);
    EXPECT_FALSE(line.loop.port.IsConnected());
    EXPECT_TRUE(line.MemoHas("Getrennt"));
    EXPECT_EQ(line.loop.window.mainWindowCloses, testCase.autoProgram ? 1 : 0);
  }
}

namespace {

// An image file of one flash module of `length` bytes at 0x10000 whose last 6 bytes carry its
// CRC; with erasedBlock, its second send block is all 0xFF.
Bytes WriteFlashImage(const std::string& path, size_t length, bool erasedBlock) {
  // The length must be at least 6 for the CRC, and at least 460 when a block is to be erased.
  // Returns the data without the file header, for comparison with the drive's memory.
  Bytes data(length);
  for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(3 + i * 7);
  // Done before the CRC is computed, so the checksum covers the erased block and the finished
  // module is valid.
  if (erasedBlock) std::fill(data.begin() + 230, data.begin() + 460, 0xFF);
  uint32_t crc = 0;
  EXPECT_TRUE(ComputeMarloCrc(std::string_view(reinterpret_cast<const char*>(data.data()), length - 6), crc));
  for (size_t i = 0; i < 4; ++i) data[length - 6 + i] = static_cast<uint8_t>(crc >> (8 * i));
  char lengthText[9];
  // The length is written as eight hexadecimal digits, so 600 becomes 00000258; the ninth
  // character is the closing zero.
  std::snprintf(lengthText, sizeof(lengthText), "%08zX", length);
  std::string header(485, '\0');
  const std::pair<size_t, std::string> fields[] = {
      {0, "TOLVENAR"},   {18, "22"},        {22, "Test firmware"},  {106, "Firmware"},
      {150, "00010000"}, {180, lengthText}, {280, "Little Endian"}, {302, "MEM_FLASH"},
      {339, "00000000"}, {475, "00000000"}};
  // Each text replaces as many zeros as it has characters, so the header keeps its 485 bytes and
  // the data start at the same place in every image.
  for (const auto& [offset, text] : fields) header.replace(offset, text.size(), text);
  std::ofstream(path, std::ios::binary) << header << std::string(data.begin(), data.end());
  return data;
}

// Joins the four bytes from offset 10, low byte first. The telegram must have at least 14 bytes,
// which is not checked here, so callers use it for telegrams that carry an address.
uint32_t AddressOf(const Bytes& telegram) {
  return uint32_t{telegram[10]} | uint32_t{telegram[11]} << 8 | uint32_t{telegram[12]} << 16 |
         uint32_t{telegram[13]} << 24;
}

}  // namespace

TEST(MarloCommandCodesTest, AModuleIsErasedProgrammedGivenItsTrailerAndTested) {
  struct CCase {
    const char* name;
    bool v1Mode;
    bool erasedBlock;
    uint32_t eraseLength;
    std::vector<uint32_t> blocks;  // the program telegrams' addresses, the trailer's included
  };
  constexpr uint32_t kLength = 600;
  // The module of 600 bytes goes out in blocks of 230, 230 and 140, at 0x10000, 0x100E6 and
  // 0x101CC. The trailer follows right behind it at 0x10258, and the erased length then grows by
  // 25. With V1Mode there is neither a trailer nor the additional length.
  const CCase cases[] = {
      {"version-2 drive module", false, false, kLength + 25, {0x10000, 0x100E6, 0x101CC, 0x10000 + kLength}},
      {"the switch /V1", true, false, kLength, {0x10000, 0x100E6, 0x101CC}},
      {"an all-0xFF flash block is not sent",
       false,
       true,
       kLength + 25,
       {0x10000, 0x101CC, 0x10000 + kLength}},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    // Start and length are the same as in the image file written below, so FindModule can match
    // the image with this entry of the drive.
    StoreModule(drive, {0x1000, 2, 0, 0x10000, kLength, 0x50});
    drive.moduleWalkStart = 0x1000;
    ASSERT_TRUE(line.Run(2));
    ASSERT_TRUE(line.Run(3));
    ASSERT_EQ(line.loop.engine.ModuleCount, 1);

    THex2bin image;
    image.ImageName = line.folder.PathOf("fw.IBF");
    const Bytes data = WriteFlashImage(image.ImageName, kLength, testCase.erasedBlock);
    ASSERT_TRUE(image.LoadImage(0, 0));
    TCommform& engine = line.loop.engine;
    engine.Image = &image;
    engine.V1Mode = testCase.v1Mode;
    ASSERT_TRUE(engine.FindModule(engine.CurrentDriveModule));
    EXPECT_EQ(engine.CurrentDriveModule, 0);
    EXPECT_EQ(engine.MemoryType, 4);
    EXPECT_EQ(engine.ModuleType, 2);
    // Marks where the programming starts, so that the telegrams of the connect and the walk stay
    // out of the comparison.
    const size_t before = drive.Received().size();
    ASSERT_TRUE(line.Run(8));

    std::vector<Bytes> sent(drive.Received().begin() + static_cast<std::ptrdiff_t>(before),
                            drive.Received().end());
    // The blocks plus one telegram for the erase and one for the checksum test; this also guards
    // the fixed indexes used below.
    ASSERT_GE(sent.size(), testCase.blocks.size() + 2);
    EXPECT_EQ(sent[0][9], 0x94);
    EXPECT_EQ(AddressOf(sent[0]), 0x10000U);
    EXPECT_EQ(uint32_t{sent[0][14]} | uint32_t{sent[0][15]} << 8, testCase.eraseLength);
    std::vector<uint32_t> blocks;
    size_t at = 1;
    for (; at < sent.size() && sent[at][9] == 0x96; ++at) blocks.push_back(AddressOf(sent[at]));
    EXPECT_EQ(blocks, testCase.blocks);
    if (!testCase.v1Mode) {
      ASSERT_EQ(sent[at - 1].size(), 41U) << "the 26-byte history trailer";
      // It starts with the date of now: days since 30 December 1899 (45658 is 1 January 2025).
      double date = 0;
      // Copied byte by byte, because the data start at offset 15, where a double is not aligned.
      std::memcpy(&date, sent[at - 1].data() + 15, sizeof(date));
      EXPECT_GT(date, 45658.0);
      EXPECT_LT(date, 80000.0);
    }
    ASSERT_LT(at, sent.size());
    EXPECT_EQ(sent[at][9], 0x97) << "the checksum test";
    EXPECT_EQ(AddressOf(sent[at]), 0x10000U);
    // The test covers the module alone; the trailer behind it is not part of the length.
    EXPECT_EQ(uint32_t{sent[at][14]} | uint32_t{sent[at][15]} << 8, kLength);
    EXPECT_TRUE(line.MemoHas("Prüfsummen Test ok"));
    EXPECT_TRUE(line.MemoHas("Modul erfolgreich programmiert"));
    Bytes memory;
    for (uint32_t i = 0; i < kLength; ++i)
      memory.push_back(drive.memory.count(0x10000 + i) ? drive.memory.at(0x10000 + i) : 0xFF);
    EXPECT_EQ(memory, data);
    for (const auto& [address, writes] : drive.writesAt) EXPECT_EQ(writes, 1) << std::hex << address;
  }
}

// Telegrams before the second block: connect, header, its end, erase, first block.
constexpr int kSecondBlockTelegram = 6;

TEST(MarloCommandCodesTest, AFaultOnABlockSendsThatBlockAgainUntilTheModuleIsRight) {
  struct CCase {
    const char* name;
    std::vector<CDriveFault> faults;
    int deadFor;           // telegrams from the second block on that the line swallows
    int secondBlockSends;  // how often the block at 0x100E6 went out
    bool programmed;
  };
  // The second 0x96 telegram is the block at 0x100E6, and the third one is its first repeat, so
  // the two error answers hit the same block. Two swallowed sends need a third; on a dead line the
  // engine gives up after six, the first and five repeats.
  const CCase cases[] = {
      {"an answer with a dropped byte", {CDriveFault{0x96, 2, EDriveFault::DropByte, 4}}, -1, 2, true},
      {"a wrong checksum", {CDriveFault{0x96, 2, EDriveFault::WrongChecksum, 0}}, -1, 2, true},
      {"two error answers 9003",
       {CDriveFault{0x96, 2, EDriveFault::ErrorAnswer, 0x9003},
        CDriveFault{0x96, 3, EDriveFault::ErrorAnswer, 0x9003}},
       -1,
       3,
       true},
      {"the line dead for two sends", {}, 2, 3, true},
      {"an answer after the time-out", {CDriveFault{0x96, 2, EDriveFault::Late, 3500}}, -1, 2, true},
      {"the line dead for good", {}, 0, 6, false},
  };
  constexpr uint32_t kLength = 600;
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    StoreModule(drive, {0x1000, 2, 0, 0x10000, kLength, 0x50});
    drive.moduleWalkStart = 0x1000;
    ASSERT_TRUE(line.Run(2));
    ASSERT_TRUE(line.Run(3));
    THex2bin image;
    image.ImageName = line.folder.PathOf("fw.IBF");
    const Bytes data = WriteFlashImage(image.ImageName, kLength, false);
    ASSERT_TRUE(image.LoadImage(0, 0));
    TCommform& engine = line.loop.engine;
    engine.Image = &image;
    ASSERT_TRUE(engine.FindModule(engine.CurrentDriveModule));
    drive.faults = testCase.faults;
    // -1 leaves the line alone, while 0 is passed on and keeps it dead from the second block to
    // the end.
    if (testCase.deadFor >= 0) {
      drive.deadFrom = kSecondBlockTelegram;
      drive.deadFor = testCase.deadFor;
    }
    ASSERT_TRUE(line.Run(8));

    int secondBlockSends = 0;
    for (const Bytes& telegram : drive.Received()) {
      if (telegram[9] != 0x96 || AddressOf(telegram) != 0x100E6) continue;
      ++secondBlockSends;
      EXPECT_EQ(Bytes(telegram.begin() + 15, telegram.end()), Bytes(data.begin() + 230, data.begin() + 460))
          << "the same data";
    }
    EXPECT_EQ(secondBlockSends, testCase.secondBlockSends);
    EXPECT_EQ(line.MemoHas("Modul erfolgreich programmiert"), testCase.programmed);
    // A block can be written and its answer still be lost or damaged, so the repeat writes the
    // same cells a second time; more than two writes are not expected in any row.
    for (const auto& [address, writes] : drive.writesAt) EXPECT_LE(writes, 2) << std::hex << address;
    if (!testCase.programmed) {
      EXPECT_TRUE(line.MemoHas("Abbruch"));
      EXPECT_TRUE(engine.Aborted);
      EXPECT_EQ(drive.Received().back()[9], 0x96) << "nothing sent after the block given up";
      continue;
    }
    Bytes memory;
    // Throws for a cell that was never written, so a block that was left out cannot pass for
    // erased memory here.
    for (uint32_t i = 0; i < kLength; ++i) memory.push_back(drive.memory.at(0x10000 + i));
    EXPECT_EQ(memory, data);
    const auto& memo = line.loop.window.memo;
    EXPECT_LT(std::find(memo.begin(), memo.end(), "Prüfsummen Test ok"),
              std::find(memo.begin(), memo.end(), "Modul erfolgreich programmiert"));
  }
}

TEST(MarloCommandCodesTest, AChecksumTestTheDriveFailsNeverEndsAsProgrammed) {
  struct CCase {
    const char* name;
    std::vector<CDriveFault> faults;
  };
  // A late answer to the trailer, the last telegram before the test, arriving while the test's
  // own (slower) answer is awaited, would pass for the test's good answer.
  const CCase cases[] = {
      {"memory altered", {}},
      {"memory altered and a late answer",
       {CDriveFault{0x96, 4, EDriveFault::Late, 3500}, CDriveFault{0x97, 0, EDriveFault::Late, 1000}}}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCodeLine line;
    CSimulatedDrive& drive = line.loop.drive.Drive();
    // Added after the constructor has loaded the settings, so the text for error 9005 has to be
    // looked up in the file later, when the error arrives.
    std::ofstream(line.loop.engine.SettingsFile, std::ios::app) << "[FEHLER]\n9005=Prüfsumme falsch\n";
    StoreModule(drive, {0x1000, 2, 0, 0x10000, 600, 0x50});
    drive.moduleWalkStart = 0x1000;
    // A cell in the second block, at offset 300 of the module, that does not keep what is written
    // to it. The blocks themselves are accepted; the damage shows only in the checksum test.
    drive.brokenCell = 0x10000 + 300;
    ASSERT_TRUE(line.Run(2));
    ASSERT_TRUE(line.Run(3));
    THex2bin image;
    image.ImageName = line.folder.PathOf("fw.IBF");
    (void)WriteFlashImage(image.ImageName, 600, false);
    ASSERT_TRUE(image.LoadImage(0, 0));
    TCommform& engine = line.loop.engine;
    engine.Image = &image;
    ASSERT_TRUE(engine.FindModule(engine.CurrentDriveModule));
    drive.faults = testCase.faults;
    ASSERT_TRUE(line.Run(8));

    int tests = 0;
    for (const Bytes& telegram : drive.Received()) tests += telegram[9] == 0x97 ? 1 : 0;
    EXPECT_EQ(tests, 6) << "repeated like any error answer";
    EXPECT_TRUE(line.MemoHas("Prüfsummen Test fehlerhaft"));
    EXPECT_TRUE(line.MemoHas("Prüfsumme falsch"));
    EXPECT_FALSE(line.MemoHas("Prüfsummen Test ok"));
    EXPECT_FALSE(line.MemoHas("Modul erfolgreich programmiert"));
    EXPECT_TRUE(line.MemoHas("Abbruch"));
  }
}

TEST(MarloCommandCodesTest, ACommandGivenUpAtTheDownloadRateTakesTheLinkBack) {
  CCodeLine line;
  CSimulatedDrive& drive = line.loop.drive.Drive();
  // The count 0 makes every read fail, so the command uses up its repeats instead of recovering.
  drive.faults = {CDriveFault{0x92, 0, EDriveFault::ErrorAnswer, 0x9003}};
  TCommform& engine = line.loop.engine;
  engine.DownloadBaudText = "57600";
  engine.ModuleType = 2;
  engine.NextCommand = 32;
  engine.AfterBaudCommand = 131;
  engine.MemAddress = 0x8000;
  engine.MemLength = 6;
  ASSERT_TRUE(line.Run(1));

  Bytes heard;
  for (const Bytes& telegram : drive.Received()) heard.push_back(telegram[9]);
  // The mode switch, the request and its confirm are followed by six reads, the first and five
  // repeats. Giving up must still send the request for 9600 and its confirm, or the drive would
  // stay at 57600 and not hear the next command at the standard rate.
  EXPECT_EQ(heard, (Bytes{0x90, 7, 0xFF, 0x92, 0x92, 0x92, 0x92, 0x92, 0x92, 7, 0xFF}));
  EXPECT_TRUE(line.MemoHas("Abbruch"));
  EXPECT_EQ(drive.speed, 9600);
  EXPECT_EQ(line.loop.port.GetSettings().speed, 9600);
  EXPECT_FALSE(engine.AtDownloadBaud);
}
