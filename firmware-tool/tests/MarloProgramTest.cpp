// MarloProgramTest.cpp - the program marlo over HTTP: its token, its state number, a dialog that
// waits while pages are served, its file types, its help and its end; against marlo-drive-sim.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "firmware-tool/MarloChecksums.h"
#include "firmware-tool/MarloContainer.h"
#include "platform/net/HttpClient.h"
#include "platform/process/Process.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Get and Post pass this limit to each request, so a program that doesn't answer fails the
// expectation with the target or body printed.
constexpr int kHttpTimeoutMs = 20000;

// A file that doesn't exist yet reads as an empty string, the same as an empty one. FirstLineOf
// relies on this, because it may poll before the started process has written its output file.
std::string ReadProgramFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line of a program's output once it has one; empty after ten seconds.
std::string FirstLineOf(const std::string& path) {
  // 1000 rounds with a sleep of 10 ms each make the ten seconds; the reads themselves come on top.
  for (int i = 0; i < 1000; ++i) {
    const std::string text = ReadProgramFile(path);
    // Text without a newline may be half written: "/dev/pts/1" could still become "/dev/pts/12".
    // So the line counts only once its end is there, and it is returned without the newline.
    if (text.find('\n') != std::string::npos) return text.substr(0, text.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

// marlo in a folder of its own, with MARLO.INI beside it naming the simulated drive's line as
// COM2 at 19200 baud, and the drive (three modules at address 1).
class CMarloProgramTest : public ::testing::Test {
protected:
  CTempFolder folder{"fwtool-program"};
  // kNoProcess means that there is nothing to stop. A test that has waited for the program's end
  // itself sets program back to it, so that TearDown doesn't wait for or signal an id that is
  // already finished.
  ProcessId drive = kNoProcess;
  ProcessId program = kNoProcess;
  int port = 0;
  std::string token;

  // The order matters: the drive's first line supplies the port path for MARLO.INI, that file and
  // the page folder must be in place before the program starts, and the program's first line
  // supplies the port and token for the requests. A failed ASSERT here skips the test body, but
  // TearDown still runs and stops whatever was started.
  void SetUp() override {
    std::ofstream(folder.PathOf("scenario.ini")) << "[DRIVE]\nADDRESS=1\nSPEED=19200\nMODULES=3\n";
    drive = SpawnProcess(MARLO_DRIVE_SIM_PATH,
                         {"--scenario", folder.PathOf("scenario.ini"), "--max-seconds", "60"}, "",
                         folder.PathOf("drive.txt"));
    ASSERT_NE(drive, kNoProcess);
    const std::string line = FirstLineOf(folder.PathOf("drive.txt"));
    ASSERT_FALSE(line.empty());
    std::ofstream(folder.PathOf("MARLO.INI"))
        << "[DEVICES]\nCOM2=" << line << "\n[COM]\nPORT=COM2\nBAUD=19200\n";
    // The program runs as a copy, so that its settings file and its pages lie beside it in the
    // temporary folder and tests don't share them.
    std::filesystem::copy_file(MARLO_PROGRAM_PATH, folder.PathOf("marlo"));
    std::filesystem::permissions(folder.PathOf("marlo"), std::filesystem::perms::owner_all);
    // Without the recursive option, copy takes the files directly in the folder but not the
    // contents of subfolders.
    std::filesystem::copy(MARLO_HTML_FOLDER, folder.PathOf("marlo-html"));
    program =
        SpawnProcess(folder.PathOf("marlo"), {"--no-browser"}, folder.Path(), folder.PathOf("marlo.txt"));
    ASSERT_NE(program, kNoProcess);
    const std::string address = FirstLineOf(folder.PathOf("marlo.txt"));
    std::smatch match;
    // regex_match needs the whole line to fit, not just a part of it. Group 1 is the port and
    // group 2 the token; the match holds iterators into address, so that string has to stay alive
    // until both are read.
    ASSERT_TRUE(std::regex_match(address, match,
                                 std::regex("Marlo: http://127\\.0\\.0\\.1:(\\d+)/marlo\\?token=(\\w+)")))
        << address;
    port = std::stoi(match[1]);
    token = match[2];
  }

  void TearDown() override {
    int exitCode = 0;
    // The program is stopped first, so the drive gets no signal from here until the wait for the
    // program is over.
    for (const ProcessId child : {program, drive}) {
      if (child == kNoProcess) continue;
      // A wait of 0 ms only asks whether the child still runs. SIGTERM goes only to one that does,
      // followed by a wait of up to ten seconds before the folder is removed.
      if (WaitForProcess(child, 0, exitCode) == EProcessWait::TimedOut) {
        (void)kill(child, SIGTERM);
        (void)WaitForProcess(child, 10000, exitCode);  // ended either way
      }
    }
  }

  // The header carries its own line end because it is handed over as raw header text. The token
  // matched \w+ in SetUp, so it needs no escaping here or in an address.
  std::string Cookie() const { return "Cookie: marlo-token=" + token + "\r\n"; }

  // The caller chooses the headers, so a test can leave the cookie out or falsify it; Post, in
  // contrast, sends the right cookie each time.
  CHttpClientAnswer Get(const std::string& target, const std::string& headers) {
    CHttpClientAnswer answer;
    EXPECT_TRUE(SendLocalHttpRequest(port, "GET", target, "", kHttpTimeoutMs, answer, headers)) << target;
    return answer;
  }
  CHttpClientAnswer Post(const std::string& body) {
    CHttpClientAnswer answer;
    EXPECT_TRUE(SendLocalHttpRequest(port, "POST", "/marlo", body, kHttpTimeoutMs, answer, Cookie())) << body;
    return answer;
  }
  // Reads the state number from the page's form field. It is empty when the page has none, and
  // std::stoi on that result would throw and fail the test.
  static std::string StateOf(const CHttpClientAnswer& answer) {
    std::smatch match;
    return std::regex_search(answer.body, match, std::regex("name=\"state\" value=\"(\\d+)\""))
               ? match[1].str()
               : std::string();
  }
};

TEST_F(CMarloProgramTest, ThePageNeedsItsTokenAndTheCookieAloneServes) {
  EXPECT_EQ(Get("/marlo", "").status, 403);
  EXPECT_EQ(Get("/marlo?token=wrong", "").status, 403);
  // Dropping the first character and adding an x keeps the length: "abc" would become "bcx". So a
  // comparison of lengths alone could not refuse this cookie.
  EXPECT_EQ(Get("/marlo", "Cookie: marlo-token=" + token.substr(1) + "x\r\n").status, 403);
  const CHttpClientAnswer first = Get("/marlo?token=" + token, "");
  EXPECT_EQ(first.status, 200);
  EXPECT_NE(first.header.find("Set-Cookie: marlo-token=" + token + "; Path=/; HttpOnly; SameSite=Strict"),
            std::string::npos)
      << first.header;
  // This request has no token in its address, so the cookie alone has to open the page.
  const CHttpClientAnswer byCookie = Get("/marlo", Cookie());
  EXPECT_EQ(byCookie.status, 200);
  EXPECT_NE(byCookie.body.find("Getrennt"), std::string::npos);
}

TEST_F(CMarloProgramTest, AnOlderStateNumberRunsNothing) {
  const CHttpClientAnswer page = Get("/marlo", Cookie());
  const int state = std::stoi(StateOf(page));
  // The form carries the number before the current one, as a page left open in another tab would.
  // The answer must be the present page with its number unchanged and no connect begun.
  const CHttpClientAnswer stale = Post("state=" + std::to_string(state - 1) + "&control=Verbinden1");
  EXPECT_EQ(StateOf(stale), std::to_string(state));
  EXPECT_NE(stale.body.find("Getrennt"), std::string::npos);
  EXPECT_EQ(stale.body.find("aufzubauen"), std::string::npos);

  // The same control with the current number does run. The number read at the start is still valid
  // because the stale post did not advance it.
  const CHttpClientAnswer connecting = Post("state=" + std::to_string(state) + "&control=Verbinden1");
  EXPECT_NE(connecting.body.find("Versuche Verbindung mit Adresse 1 aufzubauen"), std::string::npos);
  EXPECT_NE(connecting.body.find("http-equiv=\"refresh\""), std::string::npos) << "the connect runs";
}

TEST_F(CMarloProgramTest, PagesAreServedWhileTheCloseQuestionWaitsAndYesEndsTheProgram) {
  // Each post must carry the number of the latest page, so state is taken again from every answer
  // before the next post; an old number would run nothing.
  std::string state = StateOf(Get("/marlo", Cookie()));
  const CHttpClientAnswer asked = Post("state=" + state + "&control=CloseItem");
  EXPECT_NE(asked.body.find("Programm beenden ?"), std::string::npos);
  EXPECT_EQ(asked.body.find("http-equiv=\"refresh\""), std::string::npos) << "no reload while a dialog waits";
  // The question waits, and the page is still served.
  const CHttpClientAnswer again = Get("/marlo", Cookie());
  EXPECT_NE(again.body.find("Programm beenden ?"), std::string::npos);
  state = StateOf(again);
  const CHttpClientAnswer kept = Post("state=" + state + "&control=dialog-no");
  EXPECT_EQ(kept.body.find("Programm beenden ?"), std::string::npos);
  state = StateOf(kept);
  // After No the program goes on, so the question has to be raised a second time before it can be
  // answered with Yes.
  state = StateOf(Post("state=" + state + "&control=CloseItem"));
  const CHttpClientAnswer ended = Post("state=" + state + "&control=dialog-yes");
  EXPECT_NE(ended.body.find("Marlo has ended."), std::string::npos) << ended.body;
  int exitCode = -1;
  ASSERT_EQ(WaitForProcess(program, 10000, exitCode), EProcessWait::Exited);
  // The process has been waited for; TearDown must not touch its id again.
  program = kNoProcess;
  EXPECT_EQ(exitCode, 0);
}

TEST_F(CMarloProgramTest, EveryPageFileIsServedWithItsType) {
  // The script gets the server's address without a token and the page folder that SetUp copied.
  // Its exit code decides the test, and its output becomes the failure message.
  const ProcessId check =
      SpawnProcess("bash",
                   {MEKASTO_SOURCE_DIR "/tools/check-served-types.sh",
                    "http://127.0.0.1:" + std::to_string(port), folder.PathOf("marlo-html")},
                   "", folder.PathOf("check.txt"));
  ASSERT_NE(check, kNoProcess);
  int exitCode = -1;
  ASSERT_EQ(WaitForProcess(check, 30000, exitCode), EProcessWait::Exited);
  EXPECT_EQ(exitCode, 0) << ReadProgramFile(folder.PathOf("check.txt"));
}

TEST_F(CMarloProgramTest, AStopSignalEndsTheProgramAsYes) {
  // The signal takes the place of the answer: no question is posted, yet the exit code must be 0
  // as after Yes.
  ASSERT_EQ(kill(program, SIGTERM), 0);
  int exitCode = -1;
  ASSERT_EQ(WaitForProcess(program, 10000, exitCode), EProcessWait::Exited);
  program = kNoProcess;
  EXPECT_EQ(exitCode, 0);
}

TEST(MarloProgramHelpTest, HelpListsTheSwitchesAndExitCodes) {
  CTempFolder folder("fwtool-help");
  for (const char* argument : {"--help", "/?"}) {
    // Runs the program straight from its build path, with no drive, settings file or page folder,
    // so help has to work and end without them.
    const ProcessId help = SpawnProcess(MARLO_PROGRAM_PATH, {argument}, "", folder.PathOf("help.txt"));
    ASSERT_NE(help, kNoProcess);
    int exitCode = -1;
    ASSERT_EQ(WaitForProcess(help, 10000, exitCode), EProcessWait::Exited);
    EXPECT_EQ(exitCode, 0);
    const std::string text = ReadProgramFile(folder.PathOf("help.txt"));
    EXPECT_NE(text.find("/CONNECT_TARGET"), std::string::npos) << text;
    EXPECT_NE(text.find("Exit codes: 0"), std::string::npos) << text;
  }
}

// A single-module image of total bytes with a current header.
std::string ProgramJoinSource(size_t total, char fill) {
  // The first 485 bytes are the header and the rest is fill: a total of 1000 leaves 515 bytes of
  // data.
  std::string file(total, fill);
  file.replace(0, 485, std::string(485, '\0'));
  file.replace(0, 8, "TOLVENAR");
  file.replace(18, 2, "22");
  // Eight hex digits that say where the next module begins; zero marks the last one. Joining fills
  // them in, as the test below checks.
  file.replace(475, 8, "00000000");
  return file;
}

// marlo run with join switches in a folder of its own (a.IBF of 1000 bytes, b.IBF of 2000 when
// asked for); its exit code once it has ended, -1 while it still runs after waitMs.
int RunJoin(CTempFolder& folder, const std::vector<std::string>& arguments, bool withB, int waitMs = 10000) {
  std::ofstream(folder.PathOf("a.IBF"), std::ios::binary) << ProgramJoinSource(1000, 'a');
  if (withB) std::ofstream(folder.PathOf("b.IBF"), std::ios::binary) << ProgramJoinSource(2000, 'b');
  std::vector<std::string> all = {"--no-browser"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const ProcessId program = SpawnProcess(MARLO_PROGRAM_PATH, all, folder.Path(), folder.PathOf("out.txt"));
  // Only EXPECT is possible here, since ASSERT needs a function that returns void.
  EXPECT_NE(program, kNoProcess);
  int exitCode = -1;
  // Every wait result other than Exited ends here. The second wait lets the process finish before
  // the caller's temporary folder goes away.
  if (WaitForProcess(program, waitMs, exitCode) != EProcessWait::Exited) {
    (void)kill(program, SIGTERM);
    int ignored = 0;
    (void)WaitForProcess(program, 10000, ignored);  // ended either way
    return -1;
  }
  return exitCode;
}

TEST(MarloProgramJoinTest, TheCommandLineJoinsWithoutTheWindowAndSaysHowItEnded) {
  {
    CTempFolder folder("fwtool-join");
    EXPECT_EQ(
        RunJoin(folder, {"/CONNECT_TARGET=all.IBF", "/CONNECT_SOURCE=a.IBF,b.IBF", "FIRMWARE=Fw1"}, true), 0);
    const std::string joined = ReadProgramFile(folder.PathOf("all.IBF"));
    ASSERT_EQ(joined.size(), 3000U);
    // 0x3E8 is 1000, the size of a.IBF and so the position at which b's header starts in the
    // joined file.
    EXPECT_EQ(joined.substr(475, 8), "000003E8");
    // 1064 is 1000 + 64, the name field in b's header. The length 4 keeps the terminating zero in
    // the comparison; without it the string would end after "Fw1".
    EXPECT_EQ(joined.substr(1064, 4), std::string("Fw1\0", 4));
  }
  {
    // The missing second source shows up only after the first has been written, so the exit code
    // is 1 while the target already holds a's 1000 bytes.
    CTempFolder folder("fwtool-join-missing");
    EXPECT_EQ(
        RunJoin(folder, {"/CONNECT_TARGET=all.IBF", "/CONNECT_SOURCE=a.IBF,b.IBF", "FIRMWARE=Fw1"}, false),
        1);
    EXPECT_EQ(ReadProgramFile(folder.PathOf("all.IBF")).size(), 1000U) << "a's module is kept";
    EXPECT_NE(ReadProgramFile(folder.PathOf("out.txt")).find("Datei existiert nicht : b.IBF"),
              std::string::npos);
  }
  {
    // The container form ends with the close question: the program waits for its answer.
    CTempFolder folder("fwtool-join-ibc");
    std::string packed;
    ASSERT_TRUE(WriteMarloContainer("a.IBF", ProgramJoinSource(1000, 'a'), packed));
    std::ofstream(folder.PathOf("a.IBC"), std::ios::binary) << packed;
    // -1 is the expected result: the program is still waiting after 2 s and is then stopped. The
    // target must therefore be complete before the question appears.
    EXPECT_EQ(
        RunJoin(folder, {"/CONNECT_TARGET=all.IBC", "/CONNECT_SOURCE=a.IBC", "FIRMWARE=Fw1"}, false, 2000),
        -1);
    std::string image;
    size_t entries = 0;
    ASSERT_EQ(ReadMarloContainer(ReadProgramFile(folder.PathOf("all.IBC")), image, &entries),
              EMarloContainerRead::Unpacked);
    EXPECT_EQ(entries, 1U);
    EXPECT_EQ(image.size(), 1000U);
  }
}

}  // namespace

namespace {

// marlo with /SI: against marlo-drive-sim (three demo modules), in a folder of its own: the
// image "fw.IBF" holds one firmware module for the drive's firmware at 0x30000.
class CMarloUnattendedTest : public ::testing::Test {
protected:
  CTempFolder folder{"fwtool-unattended"};
  // Keeps the bytes that Run wrote to fw.IBF, checksum included, so that a test can compare them
  // with the drive's memory.
  std::string moduleData;

  // Writes the image with the module name and data length, runs the drive with the scenario's
  // extra lines and marlo with the arguments to their ends; marlo's exit code.
  int Run(const std::string& moduleName, size_t length, const std::string& scenario,
          const std::vector<std::string>& arguments) {
    // The length must be at least 6, because the last six bytes are set apart from the checksum's
    // range. With 0x200 the CRC covers bytes 0 to 505.
    moduleData.assign(length, '\0');
    // The values run 3, 8, 13 and so on, and since 5 is odd, none repeats within 256 bytes. Data
    // that lands at a shifted address therefore doesn't compare equal.
    for (size_t i = 0; i < length; ++i) moduleData[i] = static_cast<char>(i * 5 + 3);
    uint32_t crc = 0;
    EXPECT_TRUE(ComputeMarloCrc(std::string_view(moduleData).substr(0, length - 6), crc));
    // The CRC is stored low byte first: 0x12345678 becomes 78 56 34 12. For 0x200 it lies at 506
    // to 509, and the last two bytes keep their pattern.
    for (size_t i = 0; i < 4; ++i) moduleData[length - 6 + i] = static_cast<char>(crc >> (8 * i));
    char lengthText[9];
    // Eight hex digits and the terminator fill the nine characters exactly: 0x200 gives
    // "00000200".
    std::snprintf(lengthText, sizeof(lengthText), "%08zX", length);
    std::string header(485, '\0');
    const std::pair<size_t, std::string> fields[] = {
        {0, "TOLVENAR"},    {12, "01E5"},      {18, "22"},        {22, moduleName},  {64, moduleName},
        {106, "Firmware"},  {150, "00030000"}, {180, lengthText}, {264, "00000000"}, {280, "Little Endian"},
        {302, "MEM_FLASH"}, {339, "00000000"}, {475, "00000000"}};
    // Each text replaces as many bytes as it has, so the header stays 485 bytes long and later
    // offsets don't move. A module name must stay shorter than 42 characters, or it runs into the
    // next field at 64 or 106.
    for (const auto& [offset, text] : fields) header.replace(offset, text.size(), text);
    std::ofstream(folder.PathOf("fw.IBF"), std::ios::binary) << header << moduleData;

    // The extra text follows the [DRIVE] lines directly, so it has to open a section of its own
    // when its keys don't belong there.
    std::ofstream(folder.PathOf("scenario.ini")) << "[DRIVE]\nADDRESS=1\nSPEED=19200\nMODULES=3\n"
                                                 << scenario;
    const ProcessId drive = SpawnProcess(MARLO_DRIVE_SIM_PATH,
                                         {"--scenario", folder.PathOf("scenario.ini"), "--state-out",
                                          folder.PathOf("state.ini"), "--max-seconds", "90"},
                                         "", folder.PathOf("drive.txt"));
    EXPECT_NE(drive, kNoProcess);
    const std::string line = FirstLineOf(folder.PathOf("drive.txt"));
    EXPECT_FALSE(line.empty());
    std::ofstream(folder.PathOf("MARLO.INI"))
        << "[DEVICES]\nCOM2=" << line << "\n[COM]\nPORT=COM2\nBAUD=19200\n";
    // copy_file throws when the target exists, so a test can call Run only once; each test has a
    // new folder.
    std::filesystem::copy_file(MARLO_PROGRAM_PATH, folder.PathOf("marlo"));
    std::filesystem::permissions(folder.PathOf("marlo"), std::filesystem::perms::owner_all);
    std::filesystem::copy(MARLO_HTML_FOLDER, folder.PathOf("marlo-html"));
    std::vector<std::string> all = {"--no-browser"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ProcessId program =
        SpawnProcess(folder.PathOf("marlo"), all, folder.Path(), folder.PathOf("marlo.txt"));
    EXPECT_NE(program, kNoProcess);
    int exitCode = -1;
    // 80 s is less than the drive's own limit of 90 s, so that a slow run fails here and not
    // because the simulated drive has gone.
    if (WaitForProcess(program, 80000, exitCode) != EProcessWait::Exited) {
      (void)kill(program, SIGTERM);
      (void)WaitForProcess(program, 10000, exitCode);
      ADD_FAILURE() << "marlo did not end by itself";
    }
    int driveExit = 0;
    (void)kill(drive, SIGTERM);
    (void)WaitForProcess(drive, 10000, driveExit);  // the state file is written either way
    return exitCode;
  }

  // The drive's memory from the state file, the address range of the module.
  std::string DriveMemory(uint32_t start, size_t length) {
    const std::string state = ReadProgramFile(folder.PathOf("state.ini"));
    // Addresses the state file doesn't list read as 0xFF.
    std::string memory(length, '\xFF');
    std::istringstream lines(state);
    std::string text;
    bool inMemory = false;
    while (std::getline(lines, text)) {
      // Each section header switches the reading on or off, so keys of other sections are never
      // parsed as addresses.
      if (text.rfind('[', 0) == 0) inMemory = text.rfind("[MEMORY]", 0) == 0;
      const size_t equals = text.find('=');
      if (!inMemory || equals == std::string::npos) continue;
      // Key and value are both hex, one byte to a line: with start 0x30000, the line "30000=03"
      // sets memory[0] to 3. The range check below keeps the index inside the string.
      const uint32_t address = static_cast<uint32_t>(std::stoul(text.substr(0, equals), nullptr, 16));
      if (address >= start && address < start + length)
        memory[address - start] = static_cast<char>(std::stoul(text.substr(equals + 1), nullptr, 16));
    }
    return memory;
  }

  // The telegrams of a sub-command (two hex digits) the drive framed, from the state file.
  int Telegrams(const std::string& subCommand) {
    const std::string state = ReadProgramFile(folder.PathOf("state.ini"));
    const size_t section = state.find("[TELEGRAMS]");
    if (section == std::string::npos) return 0;
    std::istringstream lines(state.substr(section));
    std::string text;
    // Skips the [TELEGRAMS] line itself, which would otherwise end the loop at once, as that stops
    // at the next section.
    std::getline(lines, text);
    while (std::getline(lines, text) && text.rfind('[', 0) != 0) {
      const size_t equals = text.find('=');
      if (equals != std::string::npos && text.substr(0, equals) == subCommand)
        return std::stoi(text.substr(equals + 1));
    }
    // A sub-command that isn't listed counts as 0, as does a state file without the section.
    return 0;
  }

  std::string Output() { return ReadProgramFile(folder.PathOf("marlo.txt")); }
};

TEST_F(CMarloUnattendedTest, AnImageIsProgrammedWithoutADialogAndTheProgramEnds) {
  // The name differs from the drive's "Firmware ZDR05 4.31" only in its version, and that is
  // programmed without a refusal, unlike the name in DifferingNamesProgramNothing.
  EXPECT_EQ(Run("Firmware ZDR05 4.40", 0x200, "", {"/SI:fw"}), 0) << Output();
  EXPECT_EQ(DriveMemory(0x30000, moduleData.size()), moduleData);
  EXPECT_EQ(Output().find("Abbruch"), std::string::npos) << Output();
}

TEST_F(CMarloUnattendedTest, AParameterFileConvertsAndTheImageIsProgrammed) {
  // in.hex: an extended linear address record for 0x30000, then 0x1FA bytes in records of 16.
  std::string data(0x1FA, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 11 + 5);
  // The record's bytes 02, 00, 00, 04, 00 and 03 add up to 9, and 0x100 - 9 is F7. Its value 0003
  // is the upper half of the address, which makes 0x30000 the base of the records that follow.
  std::string hex = ":020000040003F7\n";
  // 0x1FA is 506, so there are 31 records of 16 bytes and a last one of 10, which substr shortens
  // by itself. That one starts with ":0A01F000".
  for (size_t at = 0; at < data.size(); at += 16) {
    const std::string chunk = data.substr(at, 16);
    char head[32];
    std::snprintf(head, sizeof(head), ":%02zX%04zX00", chunk.size(), at);
    hex += head;
    // The checksum covers the count, both address bytes and the data; the record type is 00 and
    // adds nothing.
    unsigned sum = static_cast<unsigned>(chunk.size() + (at >> 8) + (at & 0xFF));
    for (const char c : chunk) {
      char pair[3];
      std::snprintf(pair, sizeof(pair), "%02X", static_cast<uint8_t>(c));
      hex += pair;
      sum += static_cast<uint8_t>(c);
    }
    char check[4];
    // The outer mask matters when the low byte of the sum is 0: 0x100 would print three digits,
    // and the buffer has room for only two, the newline and the terminator.
    std::snprintf(check, sizeof(check), "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    hex += check;
  }
  hex += ":00000001FF\n";
  std::ofstream(folder.PathOf("in.hex")) << hex;
  std::ofstream(folder.PathOf("params.ini"))
      << "[PARAM]\nDATEI=in.hex\nEDITSOFTWARE=Firmware ZDR05 4.40\nCBFIRMWARE=1\nRBFLASH=1\n"
         "EditStartadresse=30000\nEditLaenge=200\n";
  // Run writes its own fw.IBF too, but /SI:in selects the in.IBF that the parameter file's
  // conversion produces. EditLaenge=200 is hex, so six bytes remain after the 0x1FA of data.
  EXPECT_EQ(Run("Firmware ZDR05 4.40", 0x200, "", {"/@params.ini", "/SI:in"}), 0) << Output();
  const std::string image = ReadProgramFile(folder.PathOf("in.IBF"));
  ASSERT_EQ(image.size(), 485U + 0x200);
  EXPECT_EQ(image.substr(485, data.size()), data);
  // The comparison is with the converted image and not with data, because the conversion fills in
  // those last six bytes.
  EXPECT_EQ(DriveMemory(0x30000, 0x200), image.substr(485)) << "the converted image, checksums included";
}

TEST_F(CMarloUnattendedTest, ALineDeadAfterTheFifthBlockEndsWithExit3) {
  std::string faults = "[FAULTS]\n";
  // Builds lines such as "F6=96,6,NOANSWER,0": block telegrams 1 to 5 are answered, and 6 to 40
  // are not. The range goes well past the sixth so that repeated attempts meet silence too.
  for (int occurrence = 6; occurrence <= 40; ++occurrence)
    faults.append("F")
        .append(std::to_string(occurrence))
        .append("=96,")
        .append(std::to_string(occurrence))
        .append(",NOANSWER,0\n");
  // The module has to be long enough for more than five blocks, or the faults would never be
  // reached; here it has 1840 bytes.
  EXPECT_EQ(Run("Firmware ZDR05 4.40", 230 * 8, faults, {"/SI:fw"}), 3) << Output();
  EXPECT_NE(Output().find("Abbruch"), std::string::npos) << Output();
}

TEST_F(CMarloUnattendedTest, DifferingNamesProgramNothing) {
  EXPECT_EQ(Run("Other firmware", 0x200, "", {"/SI:fw"}), 3) << Output();
  // The question and its answer Nein stand in the output although nobody was asked; the run then
  // ends with exit code 3.
  EXPECT_NE(Output().find("Other firmware überschreibt Firmware ZDR05 4.31. Sind Sie sicher? Nein"),
            std::string::npos)
      << Output();
  // The drive's own counts show that the refusal came before anything was changed, which the exit
  // code alone would not prove.
  EXPECT_EQ(Telegrams("94"), 0) << "no erase";
  EXPECT_EQ(Telegrams("96"), 0) << "no block";
}

}  // namespace
