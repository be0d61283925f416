// CMarloMainTest.cpp - the main window's model: switches, closing, the idle rule, the module
// lists, the connection and the drive search, against the simulated drive on a pseudo-terminal
// pair and the loop's jumping clock.
#include "firmware-tool/CMarloMain.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "firmware-tool/CMarloCardDialogs.h"
#include "firmware-tool/CMarloSearchModel.h"
#include "firmware-tool/MarloChecksums.h"
#include "firmware-tool/MarloContainer.h"
#include "firmware-tool/MarloJoin.h"
#include "firmware-tool/MarloModuleLines.h"
#include "firmware-tool/tools/CDriveOnPair.h"
#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"
#include "platform/tests/support/LineClock.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Answers the dialogs as a test says and records what they showed.
class CScriptedDialogs : public IMarloDialogs {
public:
  // The texts are copied into strings, so they can be compared after the dialog call has returned
  // and the view's text may be gone. Both lists grow over several starts of the window in one
  // test.
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  // Questions are answered no unless a test says otherwise; a test that wants the window to close
  // through its question has to set this first.
  bool answerYes = false;
  int notices = 0;
  int errorCounters = 0;
  // The replaceable answers start as a cancel, so an action whose dialog a test did not prepare
  // ends there instead of going on with made-up input.
  std::function<bool(CMarloOptionsModel&)> options = [](CMarloOptionsModel&) { return false; };
  std::function<bool(std::string&)> comment = [](std::string&) { return false; };
  std::function<bool(CMarloSearchModel&)> search = [](CMarloSearchModel&) { return false; };

  bool AskYesNo(std::string_view question, std::string_view /*yes*/, std::string_view /*no*/) override {
    questions.emplace_back(question);
    return answerYes;
  }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  bool ShowOptions(CMarloOptionsModel& model) override { return options(model); }
  bool EditComment(std::string& text) override { return comment(text); }
  void ShowErrorCounter() override { ++errorCounters; }
  void ShowAbout() override {}
  bool ShowSearch(CMarloSearchModel& model) override { return search(model); }
  // Counts how often the notice is shown; hiding it adds nothing, so one connect gives 1.
  void ShowNotice(bool shown) override { notices += shown ? 1 : 0; }
  std::function<bool(CMarloFileChoice&)> chooseFile = [](CMarloFileChoice&) { return false; };
  std::function<bool(const CMarloModuleListDialog&)> moduleList = [](const CMarloModuleListDialog&) {
    return false;
  };
  std::function<EMarloSendResult(CMarloSendDialog&)> send = [](CMarloSendDialog&) {
    return EMarloSendResult::Cancel;
  };
  std::function<bool(CMarloHeaderEditor&)> header = [](CMarloHeaderEditor&) { return false; };
  bool ChooseFile(CMarloFileChoice& choice) override { return chooseFile(choice); }
  bool ShowModuleList(const CMarloModuleListDialog& dialog) override { return moduleList(dialog); }
  EMarloSendResult ShowSend(CMarloSendDialog& dialog) override { return send(dialog); }
  bool EditHeader(CMarloHeaderEditor& editor) override { return header(editor); }
  std::function<bool(std::string&)> firmwareId = [](std::string&) { return false; };
  bool EditFirmwareId(std::string& firmware) override { return firmwareId(firmware); }
  std::function<bool(std::string&)> password = [](std::string&) { return false; };
  bool AskPassword(std::string& text) override { return password(text); }
  std::function<bool(CMarloCardReadDialog&)> cardRead = [](CMarloCardReadDialog&) { return false; };
  bool ShowCardRead(CMarloCardReadDialog& dialog) override { return cardRead(dialog); }
};

// The loop with the window, its port and the drive; timers and events go to whoever owns them.
class CMainLoop : public CWinApp {
public:
  // The order of these members matters: the clock, the port and the drive are built with the
  // traffic object and must be destroyed before it.
  CLineTraffic traffic;
  CLineClock clock{traffic};
  CTermiosPort port{&traffic};
  CScriptedDialogs dialogs;
  // The drive asks through this callback which parity the port has at that moment. The search
  // changes the parity between its probes, so a value taken once would be out of date.
  CDriveOnPair drive{*this, traffic, [this] { return port.GetSettings().parity == ESerialParity::Even; }};
  // The window holds references to the loop, the port and the dialogs, so it has to go first; the
  // destructor below resets it while the others still live.
  std::unique_ptr<CMarloMain> main;
  // A test's own timer: what it does when it fires.
  static constexpr unsigned kTestTimer = 0xE0001;
  // Runs when kTestTimer fires, which lets a test act in the middle of a running command at a set
  // time of the loop's clock.
  std::function<void()> onTestTimer = [] {};
  // With this clock the loop's waits are virtual time, so tests can check pauses of seconds to the
  // millisecond without lasting that long.
  CMainLoop() { SetClock(&clock); }
  ~CMainLoop() override { main.reset(); }

protected:
  void OnTimer(unsigned id) override {
    if (id == kTestTimer) {
      onTestTimer();
      return;
    }
    // The window is asked first and says whether the timer was its own; what it does not claim
    // goes to the drive. The check of main is needed because the drive's timers can fire with no
    // window there.
    if (main && main->OnTimer(id)) return;
    (void)drive.OnTimer(id);  // ids of neither are not armed here
  }
  void OnEvent(const std::string& event) override {
    if (main) (void)main->OnEvent(event);  // no other events are posted here
  }
};

// A drive module record's header as the drive stores it, low byte first.
std::vector<uint8_t> DriveHeader(uint32_t next, uint32_t start, uint32_t length, const std::string& name) {
  // 200 bytes are the record up to its stored checksums, which a caller can add behind it. The
  // zeros also end the name, which is copied without a terminator and must be shorter than its
  // field.
  std::vector<uint8_t> header(200, 0);
  std::memcpy(header.data(), "TOLVENAR", 8);
  // Writes the value low byte first: 0x2000 in four bytes becomes 00 20 00 00.
  const auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      header[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(kRecordVersion, 2, 2);
  // Address of the next record in the chain; 0 ends it.
  put(12, next, 4);
  put(kRecordStart, start, 4);
  put(kRecordLength, length, 4);
  std::memcpy(header.data() + kRecordName, name.data(), name.size());
  // The kind is firmware for each record made here, whatever its name says. A test that needs
  // another kind overwrites these bits.
  put(kRecordKindBits, 4, 2);
  return header;
}

class CMarloMainTest : public ::testing::Test {
protected:
  // Declared before the loop, so the folder outlives the window, the port and the drive that use
  // files in it.
  CTempFolder folder{"marlo-main"};
  CMainLoop loop;
  // Taken when the fixture is built, before SetUp changes the current folder, so that TearDown can
  // go back to it.
  std::filesystem::path before = std::filesystem::current_path();

  // The protocol log of /DEBUG lies in the current folder: the test's own.
  void SetUp() override { std::filesystem::current_path(folder.Path()); }
  void TearDown() override {
    // The window ends while the test's folder is still the current one; only then is the old
    // folder restored, before the temporary folder object goes away.
    loop.main.reset();
    std::filesystem::current_path(before);
  }

  std::string IniPath() const { return folder.PathOf("MARLO.INI"); }

  // Writes MARLO.INI with COM2 on the drive's pair (COM1, COM3 and COM4 on names of their own)
  // and the extra lines, and starts the window with the arguments.
  void Start(const std::vector<std::string>& arguments, const std::string& extra = "") {
    // A failed assertion leaves just this helper, not the test, and main is then still null. A
    // test that uses Main() needs the drive's pair to have opened.
    ASSERT_TRUE(loop.drive.Open());
    // The settings file is written anew at each start, so a second Start in a test keeps nothing
    // from the first one's settings.
    std::ofstream(IniPath()) << "[DEVICES]\nCOM1=/dev/marlo-test-com1\nCOM2=" << loop.drive.GetPortPath()
                             << "\nCOM3=/dev/marlo-test-com3\nCOM4=/dev/marlo-test-com4\n"
                             << extra;
    // Port, drive and dialogs belong to the loop and are used again by the next window; recorded
    // messages and drive memory therefore carry over a restart within a test.
    loop.main = std::make_unique<CMarloMain>(loop, loop.port, loop.dialogs,
                                             CMarloEnvironment{folder.PathOf("marlo"), arguments, IniPath()});
    // The switches are carried out in this call. A run from a parameter file is already finished
    // when it returns, which is why tests check its output straight afterwards.
    loop.main->Start();
  }

  CMarloMain& Main() { return *loop.main; }
  const CMarloControl& Control(const char* name) { return Main().Control(name); }

  // Three modules in the drive's memory, chained from 0x1000.
  void StoreThreeModules() {
    // The records go 0x1000, 0x2000, 0x3000 and end with the link 0. Their data addresses 0x10000,
    // 0x20000 and 0x30000 are those of kThreeModules, so an image finds its counterpart on the
    // drive.
    CSimulatedDrive& drive = loop.drive.Drive();
    drive.moduleWalkStart = 0x1000;
    drive.Store(0x1000, DriveHeader(0x2000, 0x10000, 0x100, "Boot kernel"));
    drive.Store(0x2000, DriveHeader(0x3000, 0x20000, 0x100, "Loader"));
    drive.Store(0x3000, DriveHeader(0, 0x30000, 0x100, "Firmware 2.1"));
  }

  [[nodiscard]] bool RunUntil(const std::function<bool()>& done) { return loop.RunUntil(done); }

  // Finds the text anywhere in a line, also in lines of an earlier action in the same window.
  // Where that matters, tests count lines with MemoCount instead.
  bool MemoHas(const std::string& text) {
    for (const std::string& line : Main().Memo()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// ---- switches ----

struct SSwitchCase {
  const char* name;
  std::vector<std::string> arguments;
  std::function<void(CMarloMain&)> check;
};

TEST_F(CMarloMainTest, SwitchesSetTheWindowAsTheirTableSays) {
  // The state without any switch. It is used a second time for "/ALLX", which must not count as
  // the switch it begins with.
  const auto plain = [](CMarloMain& main) {
    EXPECT_TRUE(main.ShowIntro);
    EXPECT_FALSE(main.ShowAll);
    EXPECT_TRUE(main.PageTitles()[3].empty()) << "the PC-card page is removed";
    EXPECT_FALSE(main.Control("MenuConvert").visible);
    EXPECT_FALSE(main.Control("MenuSerialTest").visible);
    EXPECT_FALSE(main.Control("Kommentar1").visible);
    EXPECT_TRUE(main.Control("ZDR05Phase21").visible);
  };
  const std::vector<SSwitchCase> cases = {
      {"none", {}, plain},
      {"exact switch only", {"/ALLX"}, plain},
      {"lower case",
       {"/all_"},
       [](CMarloMain& main) {
         // Case makes no difference and the form with the underscore is accepted as well, while
         // "/ALLX" in the row above is not.
         EXPECT_TRUE(main.ShowAll);
         EXPECT_TRUE(main.Control("MenuSerialTest").visible);
         EXPECT_TRUE(main.Control("MenuConvert").visible);
         EXPECT_FALSE(main.PageTitles()[3].empty());
       }},
      {"debug",
       {"/DEBUG"},
       [](CMarloMain& main) {
         EXPECT_TRUE(main.DebugMode);
         EXPECT_TRUE(main.Control("MenuSerialTest").visible);
         // Debug mode brings the serial test into the menu without the rest of what "/ALL_" shows.
         EXPECT_FALSE(main.ShowAll);
       }},
      {"port table",
       {"/COM3"},
       [](CMarloMain& main) { EXPECT_EQ(main.Engine().Device(), "/dev/marlo-test-com3"); }},
      {"port prefix",
       {"/COM3XYZ"},
       [](CMarloMain& main) {
         // "COM3XYZ" is looked up as a whole and is no entry of the port table, so COM3's device
         // is not taken although the text begins with it.
         EXPECT_EQ(main.Engine().Device(), "/dev/marlo-test-com1");
         EXPECT_EQ(main.Engine().PortText, "COM2") << "the settings' port stays";
       }},
      {"baud table", {"/BAUD19200"}, [](CMarloMain& main) { EXPECT_EQ(main.Engine().PortSpeed(), 19200); }},
      {"baud unknown", {"/BAUD1234"}, [](CMarloMain& main) { EXPECT_EQ(main.Engine().PortSpeed(), 110); }},
      {"comment", {"/QUE"}, [](CMarloMain& main) { EXPECT_TRUE(main.Control("Kommentar1").visible); }},
      {"version 1", {"/v1"}, [](CMarloMain& main) { EXPECT_TRUE(main.Engine().V1Mode); }},
      {"join target alone",
       {"/CONNECT_TARGET=x.IBF"},
       [](CMarloMain& main) {
         // A target without sources starts no join, so the intro stays on; the next row adds the
         // sources and the intro is off.
         EXPECT_TRUE(main.ShowIntro);
         for (const std::string& line : main.Memo())
           EXPECT_EQ(line.find("not built yet"), std::string::npos) << line;
       }},
      {"join target and sources",
       {"/CONNECT_TARGET=x.IBF", "/CONNECT_SOURCE=a.IBF,b.IBF"},
       [](CMarloMain& main) { EXPECT_FALSE(main.ShowIntro); }},
  };
  for (const SSwitchCase& row : cases) {
    SCOPED_TRACE(row.name);
    Start(row.arguments);
    row.check(Main());
    // The window is taken down before the next row, so each row sees a window that knows its own
    // arguments alone.
    loop.main.reset();
  }
}

// Two sorts of missing files behave differently: a missing input of a parameter file goes to the
// memo with exit code 2, a missing file named by a switch goes to a dialog with exit code 1.
TEST_F(CMarloMainTest, FilesNamedBySwitchesAreLookedUpAsTypedAndAMissingOneIsShown) {
  // A parameter file in mixed case exists: it runs (its missing input ends it), the intro is off.
  const std::string params = folder.PathOf("Params.txt");
  // The parameter file exists but its input in.hex does not. That is enough to show that the
  // mixed-case name was found and the run began.
  std::ofstream(params) << "[PARAM]\nDATEI=in.hex\n";
  Start({"/@" + params});
  EXPECT_FALSE(Main().ShowIntro);
  // The text after << is evaluated only if the check fails, and then the list has an entry, so
  // front() is valid there.
  EXPECT_TRUE(loop.dialogs.messages.empty()) << loop.dialogs.messages.front();
  EXPECT_TRUE(MemoHas("Datei existiert nicht : in.hex"));
  EXPECT_EQ(Main().ExitCode(), 2);
  loop.main.reset();

  // A missing one is shown, and the image of /SI: is still looked for (".IBF" added).
  const std::string image = folder.PathOf("Image");
  // The first missing file does not end the work on the switches: the second one is looked up and
  // reported too.
  Start({"/@" + folder.PathOf("Missing.txt"), "/SI:" + image});
  ASSERT_EQ(loop.dialogs.messages.size(), 2u);
  EXPECT_EQ(loop.dialogs.messages[0], "Datei existiert nicht : " + folder.PathOf("Missing.txt"));
  EXPECT_EQ(loop.dialogs.messages[1], "Datei existiert nicht : " + image + ".IBF");
  EXPECT_EQ(Main().ExitCode(), 1);
}

// ---- closing ----

TEST_F(CMarloMainTest, ClosingAsksAndOnlyYesCloses) {
  Start({});
  // The default answer is no, so Close reports false and the window stays usable for the rest of
  // the test.
  EXPECT_FALSE(Main().Close());
  EXPECT_FALSE(Main().IsClosed());
  ASSERT_EQ(loop.dialogs.questions.size(), 1u);
  EXPECT_EQ(loop.dialogs.questions[0], "Programm beenden ?");

  Main().Verbinden1Click(EMarloSender::Menu);  // the port is open: connected
  // RunControl returns false for a control that is disabled. No question is asked, which the count
  // of two further down confirms.
  EXPECT_FALSE(Main().RunControl("CloseItem")) << "no exit while the connect runs";
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  ASSERT_TRUE(Main().RunControl("CloseItem"));
  ASSERT_EQ(loop.dialogs.questions.size(), 2u);
  // The question depends on the connection: the first one, asked without a connection, was the
  // plain one.
  EXPECT_EQ(loop.dialogs.questions[1],
            "Es besteht noch eine Verbindung zum Gerät. Wollen Sie trotzdem beenden?");
  EXPECT_FALSE(Main().IsClosed());

  loop.dialogs.answerYes = true;
  EXPECT_TRUE(Main().Close());
  EXPECT_TRUE(Main().IsClosed());
  // Closing the window also closes the port; nobody has to disconnect before.
  EXPECT_FALSE(loop.port.IsConnected());
}

TEST_F(CMarloMainTest, AnUnattendedRunClosesWithoutAQuestion) {
  Start({});
  // In a run without a user nobody could answer, so Close succeeds although the scripted answer is
  // still no.
  Main().AutoProgram = true;
  EXPECT_TRUE(Main().Close());
  EXPECT_TRUE(loop.dialogs.questions.empty());
}

// A program that writes its arguments into a file beside it.
std::string WriteRecorder(const CTempFolder& folder) {
  const std::string path = folder.PathOf("recorder.sh");
  // The script joins its arguments with blanks and ends the line, so the expected text ends in a
  // newline. The stream is a temporary, closed at the end of the statement, and the script is
  // complete before it gets its execute permission.
  std::ofstream(path) << "#!/bin/sh\necho \"$@\" > '" << folder.PathOf("args.txt") << "'\n";
  (void)chmod(path.c_str(), 0700);  // a recorder that cannot run fails the test below
  return path;
}

std::string WaitForFile(const std::string& path) {
  // The recorder is a process of its own and does not follow the loop's clock, so this waits in
  // real time: 500 tries of 10 ms, about 5 seconds at most.
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file counts as not ready, because the shell creates the file before echo writes
    // into it. If nothing comes, the empty result makes the caller's comparison fail.
    if (!text.str().empty()) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST_F(CMarloMainTest, ThePostCommandStartsWithTheSettingsPortForItsFirstMark) {
  const std::string recorder = WriteRecorder(folder);
  // The switch names COM3 and the settings COM2. The command receives the settings' port, and just
  // the first # is replaced, so the second arrives as it is.
  Start({"/COM3"}, "[COM]\nPORT=COM2\n[GLOBAL]\nPOSTCMD=" + recorder + " # #\n");
  loop.dialogs.answerYes = true;
  ASSERT_TRUE(Main().Close());
  EXPECT_EQ(WaitForFile(folder.PathOf("args.txt")), "COM2 #\n");
}

TEST_F(CMarloMainTest, APostCommandThatCannotStartIsShownOnlyWithDebug) {
  const std::string missing = folder.PathOf("no-such-program");
  Start({"/DEBUG"}, "[GLOBAL]\nPOSTCMD=" + missing + "\n");
  loop.dialogs.answerYes = true;
  ASSERT_TRUE(Main().Close());
  ASSERT_EQ(loop.dialogs.messages.size(), 1u);
  // rfind with position 0 tests whether the message begins with the text; what follows is the
  // reason, whose wording is left open but must not be empty.
  EXPECT_EQ(loop.dialogs.messages[0].rfind("Error in winexec : ", 0), 0u) << loop.dialogs.messages[0];
  EXPECT_GT(loop.dialogs.messages[0].size(), std::strlen("Error in winexec : "));
  loop.main.reset();

  Start({}, "[GLOBAL]\nPOSTCMD=" + missing + "\n");
  // The answer is still yes from above, and the dialogs outlived the first window, so the message
  // count of 1 is the one from the run with /DEBUG.
  ASSERT_TRUE(Main().Close());
  EXPECT_TRUE(loop.dialogs.messages.size() == 1u) << "nothing shown without /DEBUG";
}

TEST_F(CMarloMainTest, APostCommandLongerThanTheCommandLineIsNotStarted) {
  const std::string recorder = WriteRecorder(folder);
  // The 260 letters come on top of the recorder's path and a blank. The recorder itself would run,
  // so a missing args.txt shows that the length was the reason.
  const std::string command = recorder + " " + std::string(260, 'a');
  Start({"/DEBUG"}, "[GLOBAL]\nPOSTCMD=" + command + "\n");
  loop.dialogs.answerYes = true;
  ASSERT_TRUE(Main().Close());
  EXPECT_TRUE(MemoHas("not started"));
  // That something does not happen cannot be waited for; a wrongly started recorder gets 200 ms of
  // real time to leave its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::ifstream(folder.PathOf("args.txt")).good());
}

// ---- the idle rule ----

struct SIdleCase {
  const char* name;
  bool connected;
  uint8_t commandCode;
  int selectedLine;
  std::vector<const char*> enabled;
  std::vector<const char*> disabled;
  const char* panel;
};

// The states are written straight into the engine, so no telegram is needed, and every row sets
// all three inputs of the rule again.
TEST_F(CMarloMainTest, TheIdleUpdateFollowsTheState) {
  Start({});
  // A module in the list, so that a line can be selected.
  Main().Engine().ModuleCount = 1;
  const std::vector<SIdleCase> cases = {
      {"idle, not connected",
       false,
       0,
       -1,
       {"OpenItem", "CloseItem", "SBEXIT", "ScanItem", "SBScan", "EinstellungenItem", "Verbinden1",
        "SBConnect"},
       {"SendenItem", "SBTransmit", "Abbruch1", "SBAbbruch", "Auslesen2", "Vergleichen1", "Phase2",
        "Reboot2"},
       "Getrennt"},
      {"idle, connected",
       true,
       0,
       -1,
       {"SendenItem", "SBTransmit", "Reboot2", "Firmwareinfo1", "SBRESET", "Phase2", "SendShutdown1"},
       {"EinstellungenItem", "Auslesen2", "Vergleichen1", "AuslesenPOP", "Abbruch1"},
       "Verbunden"},
      {"connected, line selected",
       true,
       0,
       0,
       {"Auslesen2", "Vergleichen1", "AuslesenPOP", "VergleichPop"},
       {},
       "Verbunden"},
      {"command running",
       true,
       3,
       0,
       {"Abbruch1", "SBAbbruch", "Phase2"},
       {"OpenItem", "CloseItem", "SBEXIT", "ScanItem", "SBScan", "SendenItem", "Auslesen2", "Verbinden1",
        "SBConnect", "SBdisconn"},
       "Verbunden"},
  };
  for (const SIdleCase& row : cases) {
    SCOPED_TRACE(row.name);
    Main().Engine().Connected = row.connected;
    Main().Engine().CommandCode = row.commandCode;
    // Comes after the two engine values, since the controls are read right behind it without a
    // call of UpdateControls in between.
    Main().SelectModuleLine(row.selectedLine);
    for (const char* name : row.enabled) EXPECT_TRUE(Control(name).enabled) << name;
    for (const char* name : row.disabled) EXPECT_FALSE(Control(name).enabled) << name;
    EXPECT_EQ(Control("Panelconnect").caption, row.panel);
    // The connect button stays pressed as long as the connection lasts, also while a command runs.
    EXPECT_EQ(Control("SBConnect").down, row.connected);
    EXPECT_FALSE(Control("SBToPCCard").enabled);
  }
  // Puts the made-up state back, so that the window is taken down idle and not connected.
  Main().Engine().CommandCode = 0;
  Main().Engine().Connected = false;
}

TEST_F(CMarloMainTest, AbortRestoresTheIdleStateAndClosesThePortDuringShutdown) {
  StoreThreeModules();
  Start({});
  Main().Verbinden1Click(EMarloSender::Menu);
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
  Main().Engine().CommandCode = 51;  // as a disconnect that got no answer yet
  // The command code was changed behind the window's back, so the controls have to be brought in
  // line before they are checked.
  Main().UpdateControls();
  EXPECT_TRUE(Control("Abbruch1").enabled);
  EXPECT_FALSE(Control("ScanItem").enabled);
  // An abort during the shutdown, command 51, does not wait for the drive's answer: port and
  // connection are already gone when the call returns, without the loop having run.
  ASSERT_TRUE(Main().RunControl("SBAbbruch"));
  EXPECT_FALSE(loop.port.IsConnected());
  EXPECT_FALSE(Main().Engine().Connected);
  EXPECT_TRUE(Main().Engine().AbortRequested);
  EXPECT_FALSE(Control("Abbruch1").enabled);
  EXPECT_TRUE(Control("ScanItem").enabled);
  EXPECT_TRUE(Control("OpenItem").enabled);
  EXPECT_EQ(Control("Panelconnect").caption, "Getrennt");
}

// ---- module lists ----

TEST(MarloModuleLinesTest, CellsFollowTheRecord) {
  // All zeros means that the marker is missing as well, which is how an empty slot looks.
  uint8_t record[kDriveModuleRecordBytes] = {};
  // No maker marker: an empty slot.
  auto header = GetMarloHeaderCells(record);
  EXPECT_EQ(header[2], "unknown or empty module");
  // Apart from the name column, which carries the text, an empty slot must leave its cells blank
  // instead of showing zeros as addresses.
  for (size_t i = 0; i < header.size(); ++i) {
    if (i != 2) {
      EXPECT_EQ(header[i], "") << i;
    }
  }
  // The extended list has the name in its first column, the header list in its third.
  EXPECT_EQ(GetMarloExtendedCells(record)[0], "unknown or empty module");

  const std::vector<uint8_t> stored = DriveHeader(0, 0x12345678, 0x100, "Firmware 2.1");
  std::memcpy(record, stored.data(), stored.size());
  // 5 is 1 for the boot kernel plus 4 for the firmware. The cell lists both words, each with a
  // blank behind it.
  record[kRecordKindBits] = 0x05;     // boot kernel and firmware
  record[kRecordContentBits] = 0x03;  // code and data
  const uint8_t crc[] = {0x11, 0x22, 0x33, 0x44};
  std::memcpy(record + kRecordStoredCrc, crc, 4);
  header = GetMarloHeaderCells(record);
  EXPECT_EQ(header[0], "12345678") << "the stored bytes 78 56 34 12, reversed";
  EXPECT_EQ(header[1], "00000100");
  EXPECT_EQ(header[2], "Firmware 2.1");
  // Without the capability bit the four stored bytes are reversed; once the bit is set below, the
  // same bytes read 11223344.
  EXPECT_EQ(header[3], "44332211");
  EXPECT_EQ(header[6], "Boot-kernel Firmware ");
  EXPECT_EQ(header[7], "Code Data ");
  record[kRecordCapabilities] = 0x01;  // checksums read in the order of storage
  EXPECT_EQ(GetMarloHeaderCells(record)[3], "11223344");

  // A time stamp of 0xFFFF words: only the name.
  std::memset(record + kRecordTimeStamp, 0xFF, 8);
  // The comment is already in the record while the time stamp is invalid, and still its cell must
  // be blank. It appears once the stamp holds a date.
  std::memcpy(record + kRecordComment, "Changed", 7);
  auto extended = GetMarloExtendedCells(record);
  EXPECT_EQ(extended[0], "Firmware 2.1");
  for (size_t i = 1; i < extended.size(); ++i) EXPECT_EQ(extended[i], "") << i;

  // 1 January 2024, 12:30 as an OLE date.
  const double date = 45292.0 + 12.5 / 24.0;
  // An OLE date counts days from 30 December 1899: 45292 is 1 January 2024, and the fraction
  // 12.5/24 is half past twelve. The eight bytes of the double are stored as they lie in memory.
  std::memcpy(record + kRecordTimeStamp, &date, sizeof(date));
  extended = GetMarloExtendedCells(record);
  EXPECT_EQ(extended[1], "12:30");
  EXPECT_EQ(extended[2], "01-Jan-2024");
  EXPECT_EQ(extended[5], "Changed");
}

// ---- connection ----

TEST_F(CMarloMainTest, ConnectReadsTheDrivesModulesAndDisconnectShutsDown) {
  StoreThreeModules();
  Start({});
  EXPECT_EQ(Control("Panelconnect").caption, "Getrennt");
  // Goes through the menu item like a user would; a control that is hidden or disabled would make
  // this return false.
  ASSERT_TRUE(Main().RunControl("Verbinden1"));
  EXPECT_TRUE(MemoHas("Versuche Verbindung mit Adresse 1 aufzubauen"));
  // The caption changes as soon as the connect starts, not when the drive has answered.
  EXPECT_EQ(Control("Verbinden1").caption, "Trennen");
  // Code 0 alone is not enough, since the window may stand between two commands of its work; the
  // three modules show that the list has been read to its end.
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
  EXPECT_EQ(loop.dialogs.notices, 1);
  EXPECT_TRUE(MemoHas("aufzubauen") && MemoHas(" Verbunden"));
  // Brings the captions up to date with the engine before they are read.
  Main().UpdateControls();
  EXPECT_EQ(Control("Panelconnect").caption, "Verbunden");
  const auto lines = Main().HeaderLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0][2], "Boot kernel");
  EXPECT_EQ(lines[2][2], "Firmware 2.1");
  EXPECT_EQ(lines[2][0], "00030000");

  // The connect button while connected does nothing.
  const int telegrams = loop.drive.Drive().TelegramCount();
  // The sender decides: this button does nothing when connected, while the menu item, run twice in
  // the next test, disconnects. The telegram count shows that nothing went to the drive either.
  Main().Verbinden1Click(EMarloSender::SBConnect);
  EXPECT_EQ(Main().Engine().CommandCode, 0);
  EXPECT_EQ(loop.drive.Drive().TelegramCount(), telegrams);

  // At the download rate the way back to the standard rate comes before the shutdown.
  Main().Engine().AtDownloadBaud = true;
  Main().Verbinden1Click(EMarloSender::SBdisconn);
  // 64 comes instead of the shutdown's 51 because the rate flag was set by hand; a drive still on
  // the fast rate is first led back to the standard one.
  EXPECT_EQ(Main().Engine().CommandCode, 64);
  EXPECT_EQ(Control("Verbinden1").caption, "Verbinden");
}

TEST_F(CMarloMainTest, DisconnectClosesThePort) {
  StoreThreeModules();
  Start({});
  ASSERT_TRUE(Main().RunControl("Verbinden1"));
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
  // The same item that connected now disconnects, as its caption "Trennen" says.
  ASSERT_TRUE(Main().RunControl("Verbinden1"));
  EXPECT_EQ(Main().Engine().CommandCode, 51);
  // The drive's answer to the shutdown is awaited here; the port is closed when it has come, and
  // the module lines go with it.
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  Main().UpdateControls();
  EXPECT_FALSE(loop.port.IsConnected());
  EXPECT_EQ(Control("Panelconnect").caption, "Getrennt");
  EXPECT_TRUE(Main().HeaderLines().empty());
}

// ---- search ----

class CMarloSearchTest : public CMarloMainTest {
protected:
  // Runs the search dialog as a user would: the boxes as given, "Einheiten suchen", waits for
  // the end, then picks the first line and connects (or closes with "Beenden").
  void SearchWith(std::vector<int> rates, bool pointToPoint, bool connect) {
    // The callback runs later, when the test opens the search, so the arguments are captured by
    // value. The results go into the fixture's members because the model is just lent to the
    // dialog.
    loop.dialogs.search = [this, rates, pointToPoint, connect](CMarloSearchModel& search) {
      // Clears what the model has ticked by default, so that the given rates are the only ones
      // searched. The indexes used in the tests are 0 for 9600 and 4 for 115200.
      for (int i = 0; i < CMarloSearchModel::kRateCount; ++i) search.RateBox[i] = false;
      for (const int rate : rates) search.RateBox[rate] = true;
      search.PointToPointBox = pointToPoint;
      EXPECT_TRUE(search.RunControl("Search"));
      // Runs the loop nested inside the handler that opened the dialog, as the real page does
      // while a search is going on.
      EXPECT_TRUE(RunUntil([&] { return !search.Searching(); }));
      lines = search.Lines();
      found = search.Found();
      if (!connect || search.Lines().empty()) {
        search.CloseClick();
        return false;
      }
      search.SelectLine(0);
      // The result of the connect becomes the dialog's answer, and the window goes on with
      // connecting when it is true.
      return search.ConnectClick();
    };
  }
  std::vector<std::string> lines;
  std::vector<CMarloFoundDevice> found;
};

TEST_F(CMarloSearchTest, NoRateCheckedSearchesNothing) {
  Start({});
  loop.dialogs.search = [](CMarloSearchModel& search) {
    // The reference is needed to clear the model's own boxes and not copies of them.
    for (bool& box : search.RateBox) box = false;
    search.SearchClick();
    // The refusal comes before any probe: the search does not start, and one message tells why.
    EXPECT_FALSE(search.Searching());
    return false;
  };
  Main().ScanItemClick();
  ASSERT_EQ(loop.dialogs.messages.size(), 1u);
  EXPECT_EQ(loop.dialogs.messages[0], "Mindestens eine Baudrate muß ausgewählt sein");
}

TEST_F(CMarloSearchTest, OnlyTheCheckedRateIsProbedAndTheFoundDriveIsConnected) {
  // An address and a rate other than those of a plain connect, so that the connection at the end
  // can only work with what the search found.
  loop.drive.Drive().address = 5;
  loop.drive.Drive().speed = 115200;
  StoreThreeModules();
  Start({});
  // Rate 4 alone, no point-to-point pass, then connect to the first line found.
  SearchWith({4}, false, true);
  ASSERT_TRUE(Main().RunControl("ScanItem"));
  // The drive answers at either parity: one line for each.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Gerät an Adresse 5 gefunden");
  // The drive has no fixed parity here and answers both probes; even parity is tried first, so it
  // gives the first line.
  EXPECT_TRUE(found[0].evenParity);
  EXPECT_FALSE(found[1].evenParity);
  EXPECT_EQ(found[0].baudIndex, 4);
  // Every probe the drive heard came at its own rate; none at address 128.
  for (const auto& telegram : loop.drive.Drive().Received()) {
    // 128 is the point-to-point address. Its box is off, so no probe may go there.
    EXPECT_NE(telegram[kTelegramReceiverAt], 128);
  }
  // The search has handed over address and rate; the connect then runs through the loop like one
  // from the menu, down to the module list.
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
  EXPECT_EQ(Main().Engine().ReceiverAddress, 5);
  EXPECT_EQ(Main().Engine().PortSpeed(), 115200);
  EXPECT_EQ(Control("PanelCOMPort").caption, " COM2,115200");
}

TEST_F(CMarloSearchTest, ADriveAtAnUncheckedRateIsNotFound) {
  // The drive listens at 19200 while the search probes at 115200, so its probes get no answer.
  loop.drive.Drive().speed = 19200;
  Start({});
  SearchWith({4}, false, false);
  Main().ScanItemClick();
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(loop.port.IsConnected()) << "Beenden closes the port the search opened";
}

TEST_F(CMarloSearchTest, PointToPointProbes128FirstAndKeepsBothPassesFinds) {
  // A drive on its own line answers at the point-to-point address; the bus pass finds nothing
  // more, and the finds of the first pass stay.
  loop.drive.Drive().address = 128;
  loop.drive.Drive().speed = 9600;
  // With the parity fixed the drive answers one of the two probes, which is why one line is
  // expected here and two in the test above.
  loop.drive.Drive().parity = EDriveParity::Even;
  Start({});
  // The search takes its language from the engine, so the line found is in English.
  Main().Engine().Language = 1;
  SearchWith({0}, true, false);
  Main().ScanItemClick();
  const auto& heard = loop.drive.Drive().Received();
  // More than two telegrams are needed for the first and the last to say something about two
  // passes.
  ASSERT_GT(heard.size(), 2u);
  // The point-to-point pass goes first. The bus pass ends at address 127, so the last probe heard
  // carries that number.
  EXPECT_EQ(heard.front()[kTelegramReceiverAt], 128);
  EXPECT_EQ(heard.back()[kTelegramReceiverAt], 127) << "the bus pass followed";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Device found at address 128");
}

TEST_F(CMarloSearchTest, ClosingTheSearchKeepsAConnectionThatWasOpenBefore) {
  StoreThreeModules();
  Start({});
  ASSERT_TRUE(Main().RunControl("Verbinden1"));
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
  // The user closes the search without starting it.
  loop.dialogs.search = [](CMarloSearchModel& search) {
    search.CloseClick();
    return false;
  };
  ASSERT_TRUE(Main().RunControl("ScanItem"));
  // The port was open before the dialog, so closing the dialog leaves it alone; in
  // ADriveAtAnUncheckedRateIsNotFound the search had opened it and closes it again.
  EXPECT_TRUE(loop.port.IsConnected());
}

// ---- small dialogs ----

TEST_F(CMarloMainTest, TheErrorCounterShowsAndResetsBothCounters) {
  Start({});
  // Set by hand, with different values, so that mixed-up counters would show.
  Main().Engine().ErrorCount = 3;
  Main().Engine().TimeoutCount = 4;
  ASSERT_TRUE(Main().RunControl("Fehlerzaehler"));
  EXPECT_EQ(loop.dialogs.errorCounters, 1);
  EXPECT_EQ(Main().ErrorCounterText(), "Anzahl Wiederholung: 3");
  EXPECT_EQ(Main().TimeoutCounterText(), "Anzahl Timeout: 4");
  // One call clears both counters; the texts are built from the engine's values, so they show it
  // at once.
  Main().ResetErrorCounters();
  EXPECT_EQ(Main().ErrorCounterText(), "Anzahl Wiederholung: 0");
  EXPECT_EQ(Main().TimeoutCounterText(), "Anzahl Timeout: 0");
}

TEST_F(CMarloMainTest, TheCommentIsWrittenToTheSettings) {
  // /QUE is needed because the comment's menu item is hidden without it.
  Start({"/QUE"}, "[GLOBAL]\nCOMMENT=old\n");
  loop.dialogs.comment = [](std::string& text) {
    EXPECT_EQ(text, "old");
    text = "new one";
    return true;
  };
  ASSERT_TRUE(Main().RunControl("Kommentar1"));
  EXPECT_EQ(Main().Comment, "new one");
  // Reads the file again, which shows that the new comment was saved and not just kept in the
  // window.
  EXPECT_EQ(ReadMarloMainSettings(IniPath()).Comment, "new one");
}

TEST_F(CMarloMainTest, TheOptionsRelabelTheWindowInEnglish) {
  Start({});
  loop.dialogs.options = [](CMarloOptionsModel& model) {
    model.CheckedLanguage = 1;
    return true;
  };
  // The answer of the options dialog is applied at once: when the call returns, language and
  // captions have already changed. The & in a caption marks its access key.
  ASSERT_TRUE(Main().RunControl("EinstellungenItem"));
  EXPECT_EQ(Main().Language, 1);
  EXPECT_EQ(Control("MenuFile").caption, "&File");
  EXPECT_EQ(Control("MenuSerial").caption, "&Serial");
}

// ---- the download ----

// One module of a test image: its name, kind, start address and data length (checksums included).
struct STestModule {
  std::string name;
  std::string kind;
  uint32_t start;
  uint32_t length;
};

std::string Hex8(uint32_t value) {
  char text[9];
  // Eight digits and the terminating zero fill the buffer exactly.
  std::snprintf(text, sizeof(text), "%08X", value);
  return text;
}

// Writes an IBF image of the modules, each with data whose last 6 bytes start with its CRC-32;
// returns the data of each. damageFirst flips a byte of the first module after its CRC was taken.
std::vector<std::string> WriteTestImage(const std::string& path, const std::vector<STestModule>& modules,
                                        bool damageFirst = false) {
  // Collects the whole image, so its size before a module is added is the file offset of that
  // module's header.
  std::string file;
  std::vector<std::string> data;
  for (size_t m = 0; m < modules.size(); ++m) {
    const STestModule& module = modules[m];
    std::string bytes(module.length, '\0');
    // The pattern depends on the module as well: the first byte is 1 in module 0 and 32 in module
    // 1. Data written to the wrong module's address is therefore noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(m * 31 + i * 7 + 1);
    uint32_t crc = 0;
    // The last 6 bytes are left out of the checksum, since they hold the checksums themselves; a
    // module must be longer than that.
    EXPECT_TRUE(ComputeMarloCrc(std::string_view(bytes).substr(0, bytes.size() - 6), crc));
    // Puts the CRC low byte first into the first four of the last six bytes. The two after it keep
    // the pattern.
    for (size_t i = 0; i < 4; ++i) bytes[bytes.size() - 6 + i] = static_cast<char>(crc >> (8 * i));
    char crcText[9];
    // The header shows the CRC in the same byte order as the data's end, so the lowest byte comes
    // first in the text too.
    std::snprintf(crcText, sizeof(crcText), "%02X%02X%02X%02X", crc & 0xFF, (crc >> 8) & 0xFF,
                  (crc >> 16) & 0xFF, crc >> 24);
    // The link is the file offset of the next header. With 0x100 data bytes each module takes 485
    // + 256 = 741 bytes, so the first points to 741 (2E5) and the second to 1482 (5CA); the last
    // has 0.
    const uint32_t next =
        m + 1 < modules.size() ? static_cast<uint32_t>(file.size() + 485 + module.length) : 0;
    // Starting from zeros ends each text field, as the texts below are written without a
    // terminator.
    std::string header(485, '\0');
    const std::pair<size_t, std::string> fields[] = {{0, "TOLVENAR"},
                                                     {12, "01E5"},
                                                     {18, "22"},
                                                     {22, module.name},
                                                     {64, module.name + "\r"},
                                                     {106, module.kind},
                                                     {128, "PROGRAM"},
                                                     {150, Hex8(module.start)},
                                                     {180, Hex8(module.length)},
                                                     {264, crcText},
                                                     {274, "0000"},
                                                     {280, "Little Endian"},
                                                     {302, "MEM_FLASH"},
                                                     {339, "00000000"},
                                                     {475, Hex8(next)}};
    // Replaces as many characters as the text has, so the header keeps its 485 bytes and later
    // offsets stay right.
    for (const auto& [offset, text] : fields) header.replace(offset, text.size(), text);
    // Happens after both copies of the CRC were made, so the data no longer fits either; the
    // returned data carries the flipped byte as well.
    if (damageFirst && m == 0) bytes[3] = static_cast<char>(bytes[3] ^ 0x40);
    file += header + bytes;
    data.push_back(bytes);
  }
  std::ofstream(path, std::ios::binary) << file;
  return data;
}

// The start addresses are those StoreThreeModules gives the drive; MemoryEqualsImages relies on
// this table too.
const std::vector<STestModule> kThreeModules = {{"Boot kernel 1.1", "Boot-Kernel", 0x10000, 0x100},
                                                {"Loader 3", "Loader", 0x20000, 0x100},
                                                {"Firmware 2.2", "Firmware", 0x30000, 0x100}};

class CMarloDownloadTest : public CMarloMainTest {
protected:
  std::string image;
  std::vector<std::string> data;
  int sendDialogs = 0;

  // The drive with three modules, the window connected, the image written; the send dialog
  // answers with "alle" and "Senden".
  void Connect(const std::vector<STestModule>& modules = kThreeModules, bool damageFirst = false,
               const std::string& settings = "") {
    // The drive must have its modules before the connect, since the connect reads the list and the
    // wait below asks for three.
    StoreThreeModules();
    image = folder.PathOf("fw.IBF");
    data = WriteTestImage(image, modules, damageFirst);
    Start({}, settings);
    ASSERT_TRUE(Main().RunControl("Verbinden1"));
    ASSERT_TRUE(
        RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
    // The answers are set after the connect, which opens neither dialog.
    loop.dialogs.chooseFile = [this](CMarloFileChoice& choice) {
      choice.name = image;
      return true;
    };
    loop.dialogs.send = [this](CMarloSendDialog& dialog) {
      ++sendDialogs;
      // With "alle" chosen in the first dialog the following modules go out without asking, so
      // sendDialogs counts one per run.
      dialog.ChooseAll(true);
      return EMarloSendResult::Send;
    };
  }

  bool MemoryEqualsImages(size_t modules = 3) {
    for (size_t m = 0; m < modules; ++m) {
      const uint32_t start = kThreeModules[m].start;
      for (size_t i = 0; i < data[m].size(); ++i) {
        const auto found = loop.drive.Drive().memory.find(start + static_cast<uint32_t>(i));
        // An address the drive has no byte for is read as 0xFF, like erased flash. Data that was
        // not written therefore counts as different unless it is FF itself.
        const uint8_t byte = found == loop.drive.Drive().memory.end() ? 0xFF : found->second;
        // Compared as unsigned bytes, because a plain char of 0x80 or more may be negative.
        if (byte != static_cast<uint8_t>(data[m][i])) return false;
      }
    }
    return true;
  }

  // Compares the whole line, unlike MemoHas, so a line that merely contains the text is not
  // counted.
  int MemoCount(const std::string& line) {
    int count = 0;
    for (const std::string& text : Main().Memo()) count += text == line ? 1 : 0;
    return count;
  }

  // Telegrams the drive has received with this sub-command since it was created, the connect's
  // included. Tests therefore note the count first and compare the difference.
  int Telegrams(uint8_t subCommand) {
    const auto& counts = loop.drive.Drive().TelegramsBySubCommand();
    const auto found = counts.find(subCommand);
    return found == counts.end() ? 0 : found->second;
  }

  [[nodiscard]] bool RunToTheEnd() {
    // Being idle is not enough, since the run is also idle between steps. The end needs the
    // standard rate back and a closing line in the memo, either of success or of an abort.
    return RunUntil([&] {
      return Main().Engine().CommandCode == 0 && !Main().Engine().AtDownloadBaud &&
             (MemoHas("Alle Module erfolgreich") || MemoHas("Abbruch"));
    });
  }
};

constexpr const char* kAllProgrammed = "Alle Module erfolgreich programmiert, Neustart mit Seriell-Trennen";

TEST_F(CMarloDownloadTest, AllModulesFollowOneDialogAndTheListIsReadAgain) {
  Connect();
  // The connect has already sent this telegram, so the reconnect after the download is measured as
  // one more.
  const int connects = Telegrams(0x93);
  // The first mode switch is answered late, after the wait a rate change before it would have
  // left armed.
  loop.drive.Drive().faults.push_back({0x90, 2, EDriveFault::Late, 1500});
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(sendDialogs, 1);
  EXPECT_EQ(MemoCount("Modul erfolgreich programmiert"), 3);
  EXPECT_EQ(MemoCount(kAllProgrammed), 1);
  // The drive restarts into the standard rate after the run, so the window has to connect again
  // before it can read the list.
  EXPECT_EQ(Telegrams(0x93), connects + 1) << "the reconnect after the standard rate";
  EXPECT_EQ(Main().Engine().ModuleCount, 3);
  EXPECT_TRUE(MemoryEqualsImages());
  // Every telegram went out once: no wait left over from a rate change sends one again.
  EXPECT_EQ(Telegrams(0x94), 3);
  EXPECT_EQ(Telegrams(0x90), 3 + 2) << "three mode switches and the two lists' mode requests";
  // Each address written once means that no block was repeated, which an equal memory image alone
  // would not show.
  for (const auto& [address, writes] : loop.drive.Drive().writesAt)
    EXPECT_EQ(writes, 1) << std::hex << address;
  EXPECT_EQ(Main().ImageFile(), image);
  EXPECT_EQ(Main().Caption(), "marlo - " + image);
}

struct SBlockFault {
  const char* what;
  EDriveFault kind;
  int value;
};

// Joins the download fixture with a parameter, so each fault runs as a test of its own with a
// fresh drive and window.
class CMarloBlockFaultTest : public CMarloDownloadTest, public ::testing::WithParamInterface<SBlockFault> {};

TEST_P(CMarloBlockFaultTest, IsMendedAndTheRunStillEnds) {
  Connect();
  // Block telegrams: two blocks and the trailer of the first module, then the second module's.
  loop.drive.Drive().faults.push_back({0x96, 4, GetParam().kind, GetParam().value});
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(MemoCount(kAllProgrammed), 1);
  EXPECT_TRUE(MemoryEqualsImages());
  // 0x20000 is the first address of the second module, whose first block is the fourth block
  // telegram. Two writes show that the drive did take the block whose answer was spoiled, and that
  // it was repeated.
  EXPECT_EQ(loop.drive.Drive().writesAt.at(0x20000), 2) << "the block was sent again";
}

// The last argument names the tests after the fault; such names may hold letters and digits but no
// blanks.
INSTANTIATE_TEST_SUITE_P(Faults, CMarloBlockFaultTest,
                         ::testing::Values(SBlockFault{"DroppedByte", EDriveFault::DropByte, 5},
                                           SBlockFault{"WrongChecksum", EDriveFault::WrongChecksum, 0},
                                           SBlockFault{"AfterTheTimeout", EDriveFault::Late, 4000}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CMarloDownloadTest, ALineDeadInTheSecondModuleStopsItAndALaterSendProgramsIt) {
  Connect();
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  // Stops the loop in the middle of the run, as soon as the first module is done.
  ASSERT_TRUE(RunUntil([&] { return MemoHas("Modul erfolgreich programmiert"); }));
  // Counted from what the drive has received so far, so the line goes dead a few telegrams later,
  // while the second module is under way.
  loop.drive.Drive().deadFrom = loop.drive.Drive().TelegramCount() + 4;
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && MemoHas("Abbruch"); }));
  EXPECT_EQ(MemoCount("Modul erfolgreich programmiert"), 1);
  EXPECT_FALSE(MemoHas(kAllProgrammed));

  loop.drive.Drive().deadFrom = 0;
  // The stopped run has already erased something, so the second run is measured from here.
  const int erases = Telegrams(0x94);
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  // RunToTheEnd would not do: the first run's "Abbruch" is still in the memo and would end the
  // wait too early.
  ASSERT_TRUE(RunUntil([&] { return MemoHas(kAllProgrammed) && Main().Engine().CommandCode == 0; }));
  EXPECT_EQ(Telegrams(0x94), erases + 3) << "every module from its erase on";
  EXPECT_EQ(sendDialogs, 2);
  EXPECT_TRUE(MemoryEqualsImages());
}

TEST_F(CMarloDownloadTest, ADamagedImageSendsNothing) {
  // True flips a byte in the first module's data after its checksum was taken.
  Connect(kThreeModules, true);
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  // The file is checked as a whole before anything else, so the message is there when the call
  // returns, and neither the send dialog nor an erase came before it.
  ASSERT_EQ(loop.dialogs.messages.size(), 1u);
  EXPECT_EQ(loop.dialogs.messages[0], "Datei defekt. Übertragung abgebrochen !");
  EXPECT_EQ(Main().Engine().CommandCode, 0);
  EXPECT_EQ(Telegrams(0x94), 0);
  EXPECT_EQ(Telegrams(0x96), 0);
  EXPECT_EQ(sendDialogs, 0);
}

TEST_F(CMarloDownloadTest, AModuleOfNoKnownKindEndsTheRun) {
  // The checksums of this image hold, so it passes the test for damage and is refused for its kind
  // text.
  Connect({{"Boot kernel 1.1", "Something", 0x10000, 0x100}});
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  EXPECT_TRUE(MemoHas("Falsches IBF-Format"));
  EXPECT_EQ(Main().Engine().CommandCode, 0);
  // The warning for a running download must not stay on the window when the run ends this early.
  EXPECT_FALSE(Control("PanelWarning").visible);
  EXPECT_EQ(sendDialogs, 0);
}

// One pair of names, from the image and from the drive, with the number of characters to compare
// and the question that must follow.
struct SNameCase {
  const char* what;
  int matchCount;
  std::string fileName;
  std::string driveName;
  std::string question;  // empty: none asked
};

class CMarloNameTest : public CMarloDownloadTest, public ::testing::WithParamInterface<SNameCase> {};

TEST_P(CMarloNameTest, TheFirstCharactersOfTheNamesAreCompared) {
  const SNameCase& c = GetParam();
  // The module starts at 0x10000 like the drive's first one, so the names of these two are
  // compared.
  Connect({{c.fileName, "Firmware", 0x10000, 0x100}}, false,
          "[GLOBAL]\nMATCHCOUNT=" + std::to_string(c.matchCount) + "\n");
  // The drive's first module gets the name of the case.
  uint8_t* name = Main().Engine().Modules[0] + kRecordName;
  // Clears the whole field, or the end of "Boot kernel" would remain behind a shorter name. The
  // name is changed in the window's copy of the list, not in the drive's memory.
  std::memset(name, 0, kRecordTextBytes);
  std::memcpy(name, c.driveName.data(), c.driveName.size());
  // With no as the answer, a question asked by mistake would stop the run, and the first branch
  // would see command code 0.
  loop.dialogs.answerYes = false;
  const int modeSwitches = Telegrams(0x90);
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  if (c.question.empty()) {
    EXPECT_TRUE(loop.dialogs.questions.empty());
    EXPECT_NE(Main().Engine().CommandCode, 0) << "the module is on its way";
    EXPECT_TRUE(MemoHas("Übertragen  " + image + "  Modul : " + c.fileName));
  } else {
    ASSERT_EQ(loop.dialogs.questions.size(), 1u);
    EXPECT_EQ(loop.dialogs.questions[0], c.question);
    EXPECT_EQ(Main().Engine().CommandCode, 0) << "Nein stops the run";
    // The names are compared before the drive is told anything, so after a no it is still in its
    // old mode.
    EXPECT_EQ(Telegrams(0x90), modeSwitches) << "no mode switch";
  }
  // Ends the download that the cases without a question have started.
  Main().SBAbbruchClick();
}

// With 6 characters "abcdefzz" and "ABCDEFxy" are equal: case is ignored and the seventh is not
// looked at. "ABCDYY" and "ABCDXX" differ in the fifth, and the question shows the names without
// trailing blanks. A count of 0 switches the comparison off.
INSTANTIATE_TEST_SUITE_P(Names, CMarloNameTest,
                         ::testing::Values(SNameCase{"CaseAndTheSeventhCharacter", 6, "abcdefzz", "ABCDEFxy",
                                                     ""},
                                           SNameCase{"DifferingNamesTrimmed", 6, "ABCDYY  ", "ABCDXX",
                                                     "ABCDYY überschreibt ABCDXX. Sind Sie sicher?"},
                                           SNameCase{"NoComparison", 0, "ABCDYY", "ABCDXX", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CMarloDownloadTest, TheSendDialogsChoiceGroupAndSkip) {
  Connect({kThreeModules[0]});
  CMarloSendDialog seen(0);
  loop.dialogs.send = [&](CMarloSendDialog& dialog) {
    // Keeps a copy, because the dialog's object is gone when the call has returned.
    seen = dialog;
    return EMarloSendResult::Cancel;
  };
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  EXPECT_FALSE(seen.AllChecked) << "one module: einzeln";
  // With a single module there is no choice between one and all, and nothing to skip to.
  EXPECT_FALSE(seen.GroupEnabled);
  EXPECT_FALSE(seen.SkipEnabled);
  EXPECT_EQ(Main().Engine().CommandCode, 0) << "Abbrechen";

  // Three modules, "einzeln", skipped up to the third and once more: the first comes again.
  data = WriteTestImage(image, kThreeModules);
  // The names in the order the dialog offered them, which shows where each skip leads.
  std::vector<std::string> offered;
  loop.dialogs.send = [&](CMarloSendDialog& dialog) {
    offered.push_back(dialog.FileFirmware);
    EXPECT_TRUE(dialog.GroupEnabled);
    // Skipping makes sense for single modules, so choosing "einzeln" is what enables it.
    dialog.ChooseAll(false);
    EXPECT_TRUE(dialog.SkipEnabled);
    // Three skips and then a cancel. Since the offers start over after the last module, the cancel
    // is what ends the round.
    return offered.size() < 4 ? EMarloSendResult::Skip : EMarloSendResult::Cancel;
  };
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  EXPECT_EQ(offered,
            (std::vector<std::string>{"Boot kernel 1.1", "Loader 3", "Firmware 2.2", "Boot kernel 1.1"}));
}

TEST_F(CMarloDownloadTest, TheDriveSideShowsTheChecksumsStoredAtTheModulesEnd) {
  // A little-endian module, a big-endian one, and one the drive does not have.
  Connect({kThreeModules[0], kThreeModules[1], {"Nowhere", "Firmware", 0x40000, 0x100}});
  std::ifstream in(image, std::ios::binary);
  std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The second header begins behind the first header and its data: 485 + 256 = 741.
  const size_t second = 485 + 0x100;
  // "Big Endian" with three zeros is as long as the "Little Endian" it replaces, 13 characters, so
  // nothing behind it moves. The explicit length keeps the zeros in the string.
  file.replace(second + 280, 13, std::string("Big Endian\0\0\0", 13));
  std::ofstream(image, std::ios::binary | std::ios::trunc) << file;
  // Six bytes at each module's end: four of the CRC and two of the additive sum. They reach the
  // drive after the connect, so the dialog can know them only by reading the drive when it is
  // opened.
  for (const uint32_t start : {0x10000u, 0x20000u})
    loop.drive.Drive().Store(start + 0x100 - 6, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
  std::vector<CMarloSendDialog> shown;
  loop.dialogs.send = [&](CMarloSendDialog& dialog) {
    shown.push_back(dialog);
    dialog.ChooseAll(false);
    // Goes through the three modules, one dialog each, and cancels at the last.
    return shown.size() < 3 ? EMarloSendResult::Skip : EMarloSendResult::Cancel;
  };
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].DriveFirmware, "Boot kernel");
  EXPECT_EQ(shown[0].DriveCrc32, "11223344");
  // The additive sum is stored low byte first, so 55 66 reads 6655, while the CRC is shown in the
  // order of its bytes.
  EXPECT_EQ(shown[0].DriveAdditive, "6655");
  EXPECT_EQ(shown[0].FileFirmware, "Boot kernel 1.1");
  EXPECT_EQ(shown[0].FileText, "Boot kernel 1.1") << "the identification up to its CR";
  EXPECT_EQ(shown[1].DriveFirmware, "Loader");
  // The byte order comes from the image's header, which was changed above; the same six bytes now
  // read the other way round in both sums.
  EXPECT_EQ(shown[1].DriveCrc32, "44332211") << "big endian";
  EXPECT_EQ(shown[1].DriveAdditive, "5566");
  // No drive module starts at 0x40000, so the drive's side has neither a name nor checksums to
  // show.
  EXPECT_EQ(shown[2].DriveFirmware, "unknown or empty module") << "a module the drive does not have";
  EXPECT_EQ(shown[2].DriveCrc32, "");
}

TEST_F(CMarloDownloadTest, OpeningListsTheModulesAndAMissingFileIsShown) {
  Connect();
  CMarloModuleListDialog listed;
  loop.dialogs.moduleList = [&](const CMarloModuleListDialog& dialog) {
    // Copied for the checks after the call; the answer false then leaves the image open without
    // sending it.
    listed = dialog;
    return false;  // "Weiter"
  };
  ASSERT_TRUE(Main().RunControl("OpenItem"));
  ASSERT_EQ(listed.lines.size(), 3u);
  EXPECT_EQ(listed.lines[2].firmware, "Firmware 2.2");
  EXPECT_EQ(listed.lines[0].crc32.size(), 8u);
  EXPECT_EQ(listed.label, "Module der : Boot kernel 1.1");
  EXPECT_TRUE(listed.sendEnabled);
  // Opening puts the file name directly behind the program's name; sending, as checked above, puts
  // " - " between them.
  EXPECT_EQ(Main().Caption(), "marlo" + image);
  EXPECT_EQ(Main().HeaderEditor().Designation, "Boot kernel 1.1") << "the editor shows the first module";
  EXPECT_EQ(Main().HeaderEditor().ModuleChoices().size(), 3u);
  EXPECT_EQ(sendDialogs, 0);

  loop.dialogs.chooseFile = [&](CMarloFileChoice& choice) {
    choice.name = folder.PathOf("missing.IBF");
    return true;
  };
  ASSERT_TRUE(Main().RunControl("OpenItem"));
  // One message in total: the first opening gave none, and the missing file is found before a list
  // dialog could come.
  ASSERT_EQ(loop.dialogs.messages.size(), 1u);
  EXPECT_EQ(loop.dialogs.messages[0], "Datei existiert nicht : " + folder.PathOf("missing.IBF"));
}

// ---- reading back, comparing, the firmware identification ----

class CMarloReadBackTest : public CMarloDownloadTest {
protected:
  std::string range;  // the first drive module's memory, its checksum holding
  int headerShown = 0;
  std::vector<std::string> chosenNames;

  void SetUp() override {
    // The base comes first, as it moves into the temporary folder where Connect then writes the
    // settings and the image.
    CMarloDownloadTest::SetUp();
    Connect();
    range.assign(0x100, '\0');
    for (size_t i = 0; i < range.size(); ++i) range[i] = static_cast<char>(i * 3 + 9);
    uint32_t crc = 0;
    // The backup tests the checksum of what the drive holds, so the range needs a CRC that fits:
    // taken over the first 250 bytes and stored low byte first in the next four.
    EXPECT_TRUE(ComputeMarloCrc(std::string_view(range).substr(0, range.size() - 6), crc));
    for (size_t i = 0; i < 4; ++i) range[range.size() - 6 + i] = static_cast<char>(crc >> (8 * i));
    // Written after the connect and for the first module alone; the other two keep what their
    // addresses had.
    loop.drive.Drive().Store(0x10000, std::vector<uint8_t>(range.begin(), range.end()));
    loop.dialogs.header = [this](CMarloHeaderEditor& editor) {
      ++headerShown;
      // Accepts the editor as a user's "OK" would: it counts only when the editor's checks have no
      // message.
      return editor.Accept().empty();
    };
  }

  // Backup dialogs answer with the name; open dialogs with the image.
  void BackupAs(const std::string& name) {
    loop.dialogs.chooseFile = [this, name](CMarloFileChoice& choice) {
      chosenNames.push_back(choice.name);
      // The save flag tells the two uses apart: a backup gets the test's name, an open gets the
      // image.
      choice.name = choice.save ? folder.PathOf(name) : image;
      return true;
    };
  }

  [[nodiscard]] bool ReadToTheEnd() {
    // A run that was stopped ends the wait as well, so a test that expects success has to check
    // "Fertig " itself.
    return RunUntil(
        [&] { return Main().Engine().CommandCode == 0 && (MemoHas("Fertig ") || MemoHas("Abbruch")); });
  }

  // Lets the loop's clock run on by ms.
  void RunFor(int ms) {
    const long long until = loop.clock.NowMs() + ms;
    // The clock jumps from one timer to the next, so a timer is armed to give it a point to reach;
    // the condition then looks at the clock alone.
    loop.SetTimer(1, ms);
    ASSERT_TRUE(RunUntil([&] { return loop.clock.NowMs() >= until; }));
  }

  static std::string TestFieldText(const std::string& file, size_t offset, size_t width) {
    const std::string text = file.substr(offset, width);
    // A field is filled up with zeros, so the text ends at the first one; a text that fills the
    // field completely has none and is returned whole.
    return text.substr(0, text.find('\0'));
  }

  std::string ReadBack(const std::string& name) {
    std::ifstream in(folder.PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(CMarloReadBackTest, OneModuleIsReadIntoABackupFileTheEditorConfirmed) {
  BackupAs("save");
  // Hits the first block read from here on, counted after those the connect may have caused; the
  // drive leaves out a byte of its answer.
  loop.drive.Drive().faults.push_back({0x92, Telegrams(0x92) + 1, EDriveFault::DropByte, 20});
  // The read item is enabled only with a line selected, and the line says which module is read.
  Main().SelectModuleLine(0);
  ASSERT_TRUE(Main().RunControl("Auslesen2"));
  ASSERT_TRUE(ReadToTheEnd());
  EXPECT_TRUE(MemoHas("Fertig "));
  EXPECT_EQ(headerShown, 1);
  const std::string file = ReadBack("save.BAK");
  // A header of 485 bytes and the 256 bytes read, 741 in all. The typed name had no extension, so
  // ".BAK" was added.
  ASSERT_EQ(file.size(), 485 + range.size());
  EXPECT_EQ(file.substr(485), range) << "the block with the dropped byte was read again";
  EXPECT_EQ(TestFieldText(file, 180, 8), "00000100");
  EXPECT_EQ(TestFieldText(file, 150, 8), "00010000");
  EXPECT_EQ(TestFieldText(file, 22, 40), "Boot kernel");
  EXPECT_EQ(Main().ImageFile(), folder.PathOf("save.BAK")) << "the backup is the current image";
  // Reading uses the fast rate too, and it must be left again at the end.
  EXPECT_FALSE(Main().Engine().AtDownloadBaud);
}

TEST_F(CMarloReadBackTest, AReadStoppedOrRefusedLeavesNoFile) {
  BackupAs("save");
  Main().SelectModuleLine(0);
  ASSERT_TRUE(Main().RunControl("Auslesen2"));
  // Waits for the first progress line, so the abort meets a read that is really under way.
  ASSERT_TRUE(RunUntil([&] { return MemoHas("Lese Adresse"); }));
  Main().SBAbbruchClick();
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  // Gives an answer or timer still pending the time to arrive; none of them may finish the file.
  RunFor(500);
  EXPECT_FALSE(MemoHas("Fertig "));
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("save.BAK")));
}

TEST_F(CMarloReadBackTest, AFailingChecksumTestAsksFirstAndNoReadsNothing) {
  BackupAs("save");
  Main().SelectModuleLine(0);
  // Overwrites the first byte, which was 9, so the CRC at the end of the range no longer fits.
  loop.drive.Drive().Store(0x10000, {0x00});
  const int reads = Telegrams(0x92);
  loop.dialogs.answerYes = false;
  ASSERT_TRUE(Main().RunControl("Auslesen2"));
  // The question is there as soon as the call returns, before a block has been read; the unchanged
  // count of reads below confirms it.
  ASSERT_EQ(loop.dialogs.questions.size(), 1u);
  EXPECT_EQ(loop.dialogs.questions[0],
            "Warnung: Checksumme ungültig! Modul kann nicht mehr geladen werden. Fortfahren ?");
  RunFor(500);
  EXPECT_EQ(Telegrams(0x92), reads);
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("save.BAK")));
}

TEST_F(CMarloReadBackTest, AllModulesGoIntoOneFileLinkedByTheirOffsets) {
  // A name ending in ".bak" is kept in either case, while any other ending such as ".ibf" gets
  // ".BAK" added behind it.
  const struct {
    std::string typed;
    std::string stored;
  } names[] = {{"x.bak", "x.bak"}, {"y.ibf", "y.ibf.BAK"}};
  for (const auto& name : names) {
    SCOPED_TRACE(name.typed);
    BackupAs(name.typed);
    loop.dialogs.send = [](CMarloSendDialog& dialog) {
      dialog.ChooseAll(true);
      return EMarloSendResult::Backup;
    };
    headerShown = 0;
    // The memo still has the lines of the row before, so the end is recognised by one line more
    // than at the start.
    const int done = MemoCount("Fertig ");
    ASSERT_TRUE(Main().RunControl("SendenItem"));
    ASSERT_TRUE(
        RunUntil([&] { return Main().Engine().CommandCode == 0 && MemoCount("Fertig ") == done + 1; }));
    EXPECT_EQ(headerShown, 3) << "the editor for every module";
    const std::string file = ReadBack(name.stored);
    // Three modules of 741 bytes, 2223 in all.
    ASSERT_EQ(file.size(), 3 * (485 + 0x100u));
    // Follows the links as a reader of the file would: from 0 to 741, then 1482. The last module's
    // zeros end the chain.
    uint32_t at = 0;
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(file.substr(at, 8), "TOLVENAR");
      const std::string next = TestFieldText(file, at + 475, 8);
      EXPECT_EQ(next, m < 2 ? Hex8(at + 485 + 0x100) : "00000000");
      at = static_cast<uint32_t>(std::stoul(next, nullptr, 16));
    }
    EXPECT_EQ(file.substr(485, 0x100), range);
    EXPECT_EQ(Main().ImageFile(), folder.PathOf(name.stored)) << "Senden offers the backup next";
  }
}

TEST_F(CMarloReadBackTest, AnAllModulesRunStoppedInTheEditorLeavesNoFile) {
  BackupAs("z");
  loop.dialogs.send = [](CMarloSendDialog& dialog) {
    dialog.ChooseAll(true);
    return EMarloSendResult::Backup;
  };
  // The first module's editor is confirmed and the second one's is cancelled, so the run stops
  // with one module already complete.
  loop.dialogs.header = [this](CMarloHeaderEditor&) { return ++headerShown < 2; };
  ASSERT_TRUE(Main().RunControl("SendenItem"));
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && headerShown == 2; }));
  RunFor(500);
  EXPECT_TRUE(MemoHas("Abbruch"));
  EXPECT_FALSE(MemoHas("Fertig "));
  // The finished first module is not left behind either: the file appears for a complete run or
  // not at all.
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("z.BAK")));
}

TEST_F(CMarloReadBackTest, CompareTheStoredChecksums) {
  // The first module of the image against the drive: its end holds the same six bytes or not.
  const std::string stored = data[0].substr(data[0].size() - 6);
  // Puts the image's last six bytes, both checksums, at the end of the drive's first module. The
  // rest of the data still differs, which shows that the comparison takes the stored sums alone.
  loop.drive.Drive().Store(0x10000 + 0x100 - 6, std::vector<uint8_t>(stored.begin(), stored.end()));
  // The name is not used; the call makes the open dialog answer with the image.
  BackupAs("unused");
  Main().SelectModuleLine(0);  // the item asks for a line, as the menu's rule says
  ASSERT_TRUE(Main().RunControl("Vergleichen1"));
  ASSERT_EQ(loop.dialogs.messages.size(), 1u);
  EXPECT_EQ(loop.dialogs.messages[0], "Die Prüfsummen sind gleich");
  EXPECT_EQ(Main().Caption(), "marlo - " + image);

  // Changes a byte of the additive sum and leaves the CRC equal, so both sums have to match.
  loop.drive.Drive().Store(0x10000 + 0x100 - 2, {0x00});
  ASSERT_TRUE(Main().RunControl("Vergleichen1"));
  ASSERT_EQ(loop.dialogs.messages.size(), 2u);
  EXPECT_EQ(loop.dialogs.messages[1], "Die Prüfsummen sind unterschiedlich");
}

TEST_F(CMarloReadBackTest, TheFirmwareIdentificationIsKeptUpToItsLineEnd) {
  // The drive sends more behind the carriage return, which must not reach the stored
  // identification.
  loop.drive.Drive().firmwareId = "ZDR05 4.31 multi\rmore";
  Main().FWAAuslesenClick();
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  EXPECT_EQ(Main().Engine().FirmwareId, "ZDR05 4.31 multi");

  // Emptied, so that the identification read before cannot be taken for a new answer.
  Main().Engine().FirmwareId.clear();
  loop.drive.Drive().faults.push_back({0x02, 0, EDriveFault::StatusF0, 0});
  const size_t memo = Main().Memo().size();
  Main().FWAAuslesenClick();
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  EXPECT_EQ(Main().Engine().FirmwareId, "");
  // A drive that refuses this request is passed over silently: neither the memo nor a dialog
  // mentions it.
  EXPECT_EQ(Main().Memo().size(), memo) << "no message";
  EXPECT_TRUE(loop.dialogs.messages.empty());
}

// ---- conversions and joins ----

// One single-module image of total bytes with a header of the stored length (349, 383 or 485)
// and its version, the data bytes counting up from seed.
std::string JoinSource(size_t total, size_t headerLength, const std::string& version, int seed) {
  // The total must be at least the header's length; the rest of the header stays zero, which also
  // ends the texts.
  std::string file(total, '\0');
  file.replace(0, 8, "TOLVENAR");
  file.replace(18, 2, version);
  file.replace(22, 6, "Module");
  file.replace(64, 12, "old name 123");
  // The link field stands ten bytes before the end of each header: 339 of 349, 373 of 383 and 475
  // of 485.
  const size_t nextField = headerLength == 349 ? 339 : headerLength == 383 ? 373 : 475;
  file.replace(nextField, 8, "00000000");
  for (size_t i = headerLength; i < total; ++i) file[i] = static_cast<char>(seed + static_cast<int>(i));
  return file;
}

std::string FieldText(const std::string& file, size_t offset, size_t width) {
  const std::string text = file.substr(offset, width);
  return text.substr(0, text.find('\0'));
}

// The entries of a ZIP archive's bytes: name and contents.
std::vector<std::pair<std::string, std::string>> ArchiveEntries(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  // Bytes that are no ZIP archive give an empty list, so a caller's check of the number of entries
  // fails.
  if (archive_read_open_memory(reader, bytes.data(), bytes.size()) == ARCHIVE_OK) {
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      std::string data;
      char block[4096];
      la_ssize_t got;
      // The loop ends at 0, the end of the entry, and also at a negative result, an error, where
      // the data got so far is kept.
      while ((got = archive_read_data(reader, block, sizeof(block))) > 0)
        data.append(block, static_cast<size_t>(got));
      entries.emplace_back(archive_entry_pathname(entry), data);
    }
  }
  archive_read_free(reader);
  return entries;
}

std::string ReadAll(const std::string& path) {
  // A file that does not exist gives an empty string, so the size checks of the tests catch it.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  // Replaces an existing file, and the temporary stream closes it before the call returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Container(const std::string& entryName, const std::string& image) {
  std::string bytes;
  EXPECT_TRUE(WriteMarloContainer(entryName, image, bytes));
  return bytes;
}

class CMarloConvertTest : public CMarloMainTest {
protected:
  // The dialogs answer the file dialogs in turn with these names (then cancel) and fill the
  // header editor with edit before its "OK".
  std::vector<std::string> names;
  size_t nextName = 0;
  // A test puts in here what a user would type; it runs before the editor's own checks.
  std::function<void(CMarloHeaderEditor&)> edit = [](CMarloHeaderEditor&) {};
  int editorShown = 0;

  void SetUp() override {
    CMarloMainTest::SetUp();
    loop.dialogs.chooseFile = [this](CMarloFileChoice& choice) {
      // Running out of names is a cancel, which is how a join from the menu learns that no more
      // sources follow.
      if (nextName >= names.size()) return false;
      choice.name = names[nextName++];
      return true;
    };
    loop.dialogs.header = [this](CMarloHeaderEditor& editor) {
      ++editorShown;
      edit(editor);
      return editor.Accept().empty();
    };
    loop.dialogs.firmwareId = [](std::string& firmware) {
      // The name a join writes into its modules, unless a test replaces this answer.
      firmware = "Fw1";
      return true;
    };
  }

  bool MemoInOrder(const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : Main().Memo()) {
      // Moves on when the awaited line is met, so other lines may stand between them, but the
      // given ones must come whole and in this order.
      if (at < lines.size() && line == lines[at]) ++at;
    }
    return at == lines.size();
  }
};

TEST(MarloConvertNameTest, TheNameIsCutWhereItsExtensionFirstStands) {
  const struct {
    const char* input;
    bool container;
    const char* output;
  } cases[] = {{"X.HEX", true, "X.IBC"},
               {"X.HEX", false, "X.IBF"},
               {"/data/v.HEX.old/X.HEX", false, "/data/v.IBF"},
               {"fw.s3", false, "fw.IBF"},
               {"noext", false, "noext.IBF"}};
  // The flag chooses between ".IBC" for a container and ".IBF"; a name without an extension just
  // gets the new one added.
  for (const auto& c : cases) EXPECT_EQ(MarloConvertOutputName(c.input, c.container), c.output) << c.input;
}

TEST_F(CMarloConvertTest, AsciiToIbfWithTheContainerBoxWritesOneEntryAndTheMemoShowsThePasses) {
  // The conversion items are hidden without this switch, and RunControl would refuse them.
  Start({"/ALL"});
  // Two records at 0x1000 and 0x1004, out of order.
  WriteAll("X.HEX", ":0410040005060708CE\n:0410000001020304E2\n:00000001FF\n");
  names = {"X.HEX"};
  edit = [](CMarloHeaderEditor& editor) {
    editor.Designation = "Hex firmware";
    editor.StartAddress = "1000";
    // 10 is hexadecimal, 16 bytes: 8 from the two records and 6 of checksums at the end, which
    // leaves 2 to be filled.
    editor.Length = "10";
    // The container box changes the output's name to X.IBC and puts the image into it as an entry;
    // no X.IBF is left beside it.
    editor.Compress = true;
  };
  ASSERT_TRUE(Main().RunControl("HEX2BINItem"));
  EXPECT_EQ(editorShown, 1);
  EXPECT_TRUE(MemoInOrder({"Berechnen Adressen", "Schreiben Daten", "Berechne Prüfsummen", "Fertig "}));
  EXPECT_FALSE(std::filesystem::exists("X.IBF"));
  const auto entries = ArchiveEntries(ReadAll("X.IBC"));
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].first, "X.IBF");
  const std::string& image = entries[0].second;
  ASSERT_EQ(image.size(), 485U + 0x10);
  // The record for 0x1004 came first in the file, yet the bytes lie in the order of their
  // addresses, counted from the start address 1000.
  EXPECT_EQ(image.substr(485, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  EXPECT_EQ(FieldText(image, 22, 40), "Hex firmware");
}

TEST_F(CMarloConvertTest, BinToIbfStartsWithTheInputAndCarriesTheEditorsFieldsAndChecksums) {
  Start({"/ALL"});
  // 100 bytes in decimal, while the length typed below is hexadecimal 100, which is 256. The input
  // is shorter than the module and the rest is filled.
  std::string input(100, '\0');
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 3 + 1);
  WriteAll("boot.bin", input);
  names = {"boot.bin"};
  edit = [](CMarloHeaderEditor& editor) {
    editor.Designation = "Boot 7";
    editor.StartAddress = "20000";
    editor.Length = "100";
    editor.BigEndian = true;
  };
  ASSERT_TRUE(Main().RunControl("BINIBF1"));
  EXPECT_FALSE(MemoHas("Berechnen Adressen")) << "a binary input has no address pass";
  EXPECT_TRUE(MemoInOrder({"Schreiben Daten", "Berechne Prüfsummen", "Fertig "}));
  const std::string file = ReadAll("boot.IBF");
  ASSERT_EQ(file.size(), 485U + 0x100);
  EXPECT_EQ(file.substr(485, input.size()), input);
  EXPECT_EQ(FieldText(file, 22, 40), "Boot 7");
  EXPECT_EQ(FieldText(file, 150, 8), "00020000");
  EXPECT_EQ(FieldText(file, 280, 20), "Big Endian");
  uint32_t crc = 0;
  // Computed over the file's own 250 bytes, the filled ones included, so the test does not depend
  // on the fill value.
  ASSERT_TRUE(ComputeMarloCrc(std::string_view(file).substr(485, 0x100 - 6), crc));
  char crcText[9];
  std::snprintf(crcText, sizeof(crcText), "%02X%02X%02X%02X", crc & 0xFF, (crc >> 8) & 0xFF,
                (crc >> 16) & 0xFF, crc >> 24);
  // The header's text begins with the lowest byte even for a big-endian module; at the end of the
  // data the order is the other way round, as the next checks show.
  EXPECT_EQ(FieldText(file, 264, 8), crcText);
  const std::string tail = file.substr(file.size() - 6, 4);  // the CRC, most significant byte first
  EXPECT_EQ(static_cast<uint8_t>(tail[0]), crc >> 24);
  EXPECT_EQ(static_cast<uint8_t>(tail[3]), crc & 0xFF);
}

TEST_F(CMarloConvertTest, AConversionThatFailsSaysSoAndACancelledEditorConvertsNothing) {
  Start({"/ALL"});
  WriteAll("bad.hex", "no records here\n");
  // The same file for two runs: the first fails in the conversion, the second is cancelled in the
  // editor.
  names = {"bad.hex", "bad.hex"};
  edit = [](CMarloHeaderEditor& editor) {
    editor.Designation = "Bad";
    editor.StartAddress = "0";
    editor.Length = "10";
  };
  ASSERT_TRUE(Main().RunControl("HEX2BINItem"));
  EXPECT_EQ(editorShown, 1);
  // The address pass is the first to read the records, so the wrong format is found there and no
  // output is begun.
  EXPECT_TRUE(MemoInOrder({"Berechnen Adressen", "Dateiformat falsch", "Konvertierung abgebrochen"}));
  EXPECT_FALSE(MemoHas("Fertig "));
  EXPECT_FALSE(std::filesystem::exists("bad.IBF"));
  // Noted after the first run, so the second one's silence can be measured.
  const size_t lines = Main().Memo().size();
  loop.dialogs.header = [](CMarloHeaderEditor&) { return false; };
  ASSERT_TRUE(Main().RunControl("HEX2BINItem"));
  EXPECT_EQ(Main().Memo().size(), lines) << "the editor's cancel ends before any pass";
}

TEST_F(CMarloConvertTest, AListJoinLinksTheModulesByTheirPositionsAndNamesThemAll) {
  Start({});
  WriteAll("a.IBF", JoinSource(1000, 485, "22", 1));
  WriteAll("b.IBF", JoinSource(2000, 485, "22", 2));
  WriteAll("c.IBF", JoinSource(3000, 485, "22", 3));
  Main().BuildIbfFromList("all.IBF", {"a.IBF", "b.IBF", "c.IBF"}, "Fw1");
  const std::string joined = ReadAll("all.IBF");
  ASSERT_EQ(joined.size(), 6000U);
  // Each link is the position where the next module starts in the joined file: 1000 is 3E8, and
  // the second module's 1000 + 2000 = 3000 is BB8.
  EXPECT_EQ(FieldText(joined, 475, 8), "000003E8");
  EXPECT_EQ(FieldText(joined, 1000 + 475, 8), "00000BB8");
  EXPECT_EQ(FieldText(joined, 3000 + 475, 8), "00000000") << "the last keeps its own value";
  for (const size_t start : {0, 1000, 3000}) {
    // The longer "old name 123" must leave nothing behind the new text, which is why the field is
    // read up to its first zero.
    EXPECT_EQ(FieldText(joined, start + 64, 40), "Fw1") << start;
    EXPECT_EQ(FieldText(joined, start + 22, 40), "Module") << "the designation stays";
  }
  // The third module starts at 3000 and its data at 3485; a join changes header fields and leaves
  // the data alone.
  EXPECT_EQ(joined.substr(3485), ReadAll("c.IBF").substr(485));
  EXPECT_EQ(Main().ExitCode(), 0);
  // A join from a list is a run without a user, so the window closes itself when it is done.
  EXPECT_TRUE(Main().IsClosed());
}

TEST_F(CMarloConvertTest, OlderHeadersAreUpgradedOrLinkedThroughTheirOwnField) {
  Start({});
  // A version 21 header of 383 bytes; the next source has the 349 bytes of version 13. Their link
  // fields lie at different places.
  WriteAll("old21.IBF", JoinSource(600, 383, "21", 4));
  WriteAll("old1.IBF", JoinSource(500, 349, "13", 5));
  WriteAll("new.IBF", JoinSource(700, 485, "22", 6));
  Main().BuildIbfFromList("all.IBF", {"old21.IBF", "old1.IBF", "new.IBF"}, "Fw1");
  const std::string joined = ReadAll("all.IBF");
  // 102 is 485 - 383, what the first module gains when its header is brought to the new length.
  // The version 13 module keeps its size.
  ASSERT_EQ(joined.size(), 600U + 102 + 500 + 700);
  EXPECT_EQ(FieldText(joined, 18, 2), "22") << "the version-21 header is upgraded";
  EXPECT_EQ(FieldText(joined, 475, 8), "000002BE") << "702: the upgraded module is 102 bytes longer";
  // The old data began at 383 and now begins at 485; its 217 bytes are the same.
  EXPECT_EQ(joined.substr(485, 600 - 383), ReadAll("old21.IBF").substr(383));
  EXPECT_EQ(FieldText(joined, 702 + 18, 2), "13");
  // The second module starts at 702 and has 500 bytes, so the third follows at 1202, which is 4B2.
  // It is written at offset 339 because this header was not upgraded.
  EXPECT_EQ(FieldText(joined, 702 + 339, 8), "000004B2") << "1202, in the old header's own field";
  EXPECT_EQ(FieldText(joined, 702 + 64, 40), "Fw1");
  // The third module must equal its source except for the 40 bytes at offset 64, where the join
  // writes the name; that part is taken from the joined file itself, so it always matches.
  EXPECT_EQ(joined.substr(1202),
            ReadAll("new.IBF").substr(0, 64) + joined.substr(1202 + 64, 40) + ReadAll("new.IBF").substr(104));
}

TEST_F(CMarloConvertTest, AListJoinStopsAtAMissingOrRefusedSourceAndKeepsWhatWasJoined) {
  const struct {
    const char* second;  // "" : missing
    int exitCode;
    const char* message;
  } cases[] = {{"", 1, "Datei existiert nicht : b.IBF"},
               {"chain", 2, "Falsches IBF-Format : b.IBF"},
               {"version", 2, "Falsches IBF-Format : b.IBF"}};
  Start({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    WriteAll("a.IBF", JoinSource(1000, 485, "22", 1));
    // Takes away the file of the row before, since the first row needs it missing.
    std::filesystem::remove("b.IBF");
    std::string second = JoinSource(800, 485, "22", 2);
    // A link other than 0 says that the source is already a chain of modules, and such a source is
    // refused.
    if (std::string(c.second) == "chain") second.replace(475, 8, "00000100");
    // 30 is none of the versions 13, 21 and 22 that the other joins accept.
    if (std::string(c.second) == "version") second.replace(18, 2, "30");
    if (*c.second != 0) WriteAll("b.IBF", second);
    WriteAll("c.IBF", JoinSource(900, 485, "22", 3));
    Main().BuildIbfFromList("all.IBF", {"a.IBF", "b.IBF", "c.IBF"}, "Fw1");
    const std::string joined = ReadAll("all.IBF");
    EXPECT_EQ(joined.size(), 1000U) << "a's module is kept, c is not reached";
    // The link to a second module is not written before that module is accepted, so what was kept
    // is a valid image of one module.
    EXPECT_EQ(FieldText(joined, 475, 8), "00000000");
    EXPECT_EQ(Main().ExitCode(), c.exitCode);
    EXPECT_TRUE(MemoHas(c.message)) << "unattended: the message goes to the memo";
    EXPECT_TRUE(Main().IsClosed());
  }
}

TEST_F(CMarloConvertTest, ASourceThatCannotBeReadLeavesTheTargetAsItWas) {
  Start({});
  WriteAll("a.IBF", JoinSource(1000, 485, "22", 1));
  WriteAll("b.IBF", JoinSource(2000, 485, "22", 2));
  WriteAll("all.IBF", "the old joined file");
  // Replaces the window's way of reading sources to produce a read error for one file; the others
  // are read as usual.
  Main().ReadSource = [](const std::string& path, std::string& bytes, std::string& why) {
    if (path == "b.IBF") {
      why = "b.IBF: Input/output error";
      return false;
    }
    return ReadMarloJoinSource(path, bytes, why);
  };
  Main().BuildIbfFromList("all.IBF", {"a.IBF", "b.IBF"}, "Fw1");
  // Unlike a missing or refused source, a read error gives up the whole join and leaves the
  // existing target untouched.
  EXPECT_EQ(ReadAll("all.IBF"), "the old joined file");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
  // The directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"MARLO.INI", "a.IBF", "all.IBF", "b.IBF"}))
      << "no temporary file";
  EXPECT_TRUE(MemoHas("b.IBF: Input/output error"));
  EXPECT_EQ(Main().ExitCode(), 2);
}

TEST_F(CMarloConvertTest, AnIbcJoinAppendsEachEntryAndAnUnreadableSourceWritesNothing) {
  Start({});
  const std::string a = JoinSource(1000, 485, "22", 1);
  const std::string b = JoinSource(1500, 485, "22", 2);
  WriteAll("a.IBC", Container("a.IBF", a));
  WriteAll("b.IBC", Container("b.IBF", b));
  WriteAll("plain.IBC", a);  // no ZIP archive
  // The answer no keeps the window open after the first join, so the second one can run in it.
  loop.dialogs.answerYes = false;
  Main().BuildIbcFromList("all.IBC", {"a.IBC", "b.IBC"}, "Fw1");
  EXPECT_EQ(loop.dialogs.questions.size(), 1U) << "the close question";
  const auto entries = ArchiveEntries(ReadAll("all.IBC"));
  // The sources' images are joined into one entry; the container does not get an entry for each
  // source.
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].first, "all.IBF");
  // 1000 + 1500 bytes, linked and named like a join of plain images.
  ASSERT_EQ(entries[0].second.size(), 2500U);
  EXPECT_EQ(FieldText(entries[0].second, 475, 8), "000003E8");
  EXPECT_EQ(FieldText(entries[0].second, 1000 + 64, 40), "Fw1");
  EXPECT_EQ(Main().ExitCode(), 0);

  Main().BuildIbcFromList("none.IBC", {"a.IBC", "plain.IBC"}, "Fw1");
  // A container is written as a whole at the end, so a bad second source leaves no file, where a
  // join of plain images keeps what came before.
  EXPECT_FALSE(std::filesystem::exists("none.IBC"));
  ASSERT_FALSE(loop.dialogs.messages.empty());
  // Looks at the last message, since the list may hold earlier ones; this join reports through a
  // dialog.
  EXPECT_EQ(loop.dialogs.messages.back(), "plain.IBC: no IBC container");
  EXPECT_EQ(Main().ExitCode(), 2);
}

TEST_F(CMarloConvertTest, TheMenuJoinAsksForSourcesUntilCancelAndPutsThemInPlace) {
  Start({"/ALL"});
  WriteAll("a.IBF", JoinSource(1000, 485, "22", 1));
  WriteAll("b.IBF", JoinSource(2000, 485, "22", 2));
  // The first name is the target and the others are sources; the dialog after them is answered
  // with a cancel and ends the list.
  names = {"all", "a.IBF", "b.IBF"};
  ASSERT_TRUE(Main().RunControl("BINBINBIN1"));
  const std::string joined = ReadAll("all.IBF");
  ASSERT_EQ(joined.size(), 3000U) << "the default extension is added";
  EXPECT_EQ(FieldText(joined, 475, 8), "000003E8");
  EXPECT_EQ(FieldText(joined, 1000 + 64, 40), "Fw1");
  // A join started from the menu leaves the window open, unlike one from a list.
  EXPECT_FALSE(Main().IsClosed());

  // Over an existing target: its question answered no, or the firmware dialog cancelled, keep it.
  loop.dialogs.answerYes = false;
  names = {"all.IBF", "a.IBF"};
  // Begins the list of names again for the next run; the same is done before the third.
  nextName = 0;
  ASSERT_TRUE(Main().RunControl("BINBINBIN1"));
  EXPECT_EQ(ReadAll("all.IBF"), joined);
  loop.dialogs.answerYes = true;
  // The target may now be replaced, but the firmware dialog is cancelled, so the join ends before
  // it touches the file.
  loop.dialogs.firmwareId = [](std::string&) { return false; };
  nextName = 0;
  ASSERT_TRUE(Main().RunControl("BINBINBIN1"));
  EXPECT_EQ(ReadAll("all.IBF"), joined);
}

// Intel HEX lines of the bytes at the address (an extended linear address record first), then
// the end record.
std::string HexRecords(uint32_t address, const std::string& bytes) {
  std::string text;
  const auto line = [&text](uint8_t type, uint16_t at, const std::string& data) {
    char head[16];
    std::snprintf(head, sizeof(head), ":%02X%04X%02X", static_cast<unsigned>(data.size()), at, type);
    text += head;
    // The sum takes in the count, both bytes of the address, the type and then the data.
    unsigned sum = static_cast<unsigned>(data.size()) + (at >> 8) + (at & 0xFF) + type;
    for (const char c : data) {
      char pair[3];
      std::snprintf(pair, sizeof(pair), "%02X", static_cast<uint8_t>(c));
      text += pair;
      sum += static_cast<uint8_t>(c);
    }
    char check[4];
    // The check byte brings the sum of the record to 0 in its low byte. For the end record the sum
    // is 1 and the byte FF. The outer mask turns 100 into 00 when the sum is already 0.
    std::snprintf(check, sizeof(check), "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += check;
  };
  // Carries the upper 16 bits of the address: 0x30000 gives 00 03. It is written once, so the
  // bytes must not cross a 64 KB border.
  line(4, 0, std::string{static_cast<char>(address >> 24), static_cast<char>(address >> 16)});
  for (size_t at = 0; at < bytes.size(); at += 16) {
    // The last record may be shorter, as substr stops at the end of the data.
    line(0, static_cast<uint16_t>((address & 0xFFFF) + at), bytes.substr(at, 16));
  }
  line(1, 0, "");
  return text;
}

TEST_F(CMarloConvertTest, AParameterFileConvertsSilentlyWithItsOverridesAndEnds) {
  const std::string data = "parameter file data 0123456789";
  // Shows which source wins: an argument goes before the parameter file, so RBRAM=0 with the
  // argument RBRAM=1 gives MEM_RAM, while the value 2 is ignored and the file's stays.
  const struct {
    const char* name;
    std::string file;  // the PARAM section's lines
    std::vector<std::string> arguments;
    const char* output;
    const char* deviceType;
    const char* designation;
  } cases[] = {
      {"an argument sets a radio button",
       "RBRAM=0\nEDITSOFTWARE=Fw Ram\n",
       {"RBRAM=1"},
       "in.IBF",
       "MEM_RAM",
       "Fw Ram"},
      {"an argument other than 1 or 0 leaves it",
       "RBRAM=1\nEDITSOFTWARE=Fw Ram\n",
       {"RBRAM=2"},
       "in.IBF",
       "MEM_RAM",
       "Fw Ram"},
      {"0 clears it", "RBRAM=1\nEDITSOFTWARE=Fw\n", {"/RBRAM=0"}, "in.IBF", "MEM_NO_TYPE", "Fw"},
      {"FIRMWARE names an empty designation", "RBFLASH=1\nFIRMWARE=Fw7\n", {}, "in.IBF", "MEM_FLASH", "Fw7"},
      {"FIRMWARE leaves a designation",
       "RBFLASH=1\nEDITSOFTWARE=Own\nFIRMWARE=Fw7\n",
       {},
       "in.IBF",
       "MEM_FLASH",
       "Own"},
      {"an overridden designation is upper-cased",
       "RBFLASH=1\n",
       {"EDITSOFTWARE=low case"},
       "in.IBF",
       "MEM_FLASH",
       "LOW CASE"},
      {"the input's override keeps its case",
       "RBFLASH=1\nDATEI=other.hex\nEDITSOFTWARE=X\n",
       {"DATEI=Mixed.hex"},
       "Mixed.IBF",
       "MEM_FLASH",
       "X"},
      {"CBFIRMWARE=1 also counts as FIRMWARE", "RBFLASH=1\n", {"CBFIRMWARE=1"}, "in.IBF", "MEM_FLASH", "1"},
      {"the container box", "RBFLASH=1\nCOMPRESS=1\nEDITSOFTWARE=X\n", {}, "in.IBC", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Outputs of the rows before are removed, so a row that writes nothing cannot pass with an old
    // file.
    for (const char* name : {"in.IBF", "in.IBC", "Mixed.IBF"}) std::filesystem::remove(name);
    WriteAll("in.hex", HexRecords(0x30000, data));
    WriteAll("Mixed.hex", HexRecords(0x30000, data));
    // Both numbers are hexadecimal: a length of 40 is 64 bytes, enough for the 30 bytes of data
    // and the checksums. The row's own lines follow in the same section.
    WriteAll("params.ini", "[PARAM]\nDATEI=in.hex\nEditStartadresse=30000\nEditLaenge=40\n" + c.file);
    std::vector<std::string> arguments = {"/@params.ini"};  // no folder: the current one
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Start(arguments);
    // Nobody is asked in such a run; the header is built from the file's and the arguments'
    // values.
    EXPECT_EQ(editorShown, 0);
    EXPECT_TRUE(Main().IsClosed());
    EXPECT_EQ(Main().ExitCode(), 0);
    EXPECT_TRUE(MemoHas("Fertig "));
    const std::string file = ReadAll(c.output);
    // An empty device type marks the container row, whose output is an archive and has no header
    // at these offsets.
    if (*c.deviceType == 0) {
      EXPECT_EQ(ArchiveEntries(file).size(), 1U);
    } else {
      ASSERT_EQ(file.size(), 485U + 0x40);
      EXPECT_EQ(file.substr(485, data.size()), data);
      EXPECT_EQ(FieldText(file, 302, 13), c.deviceType);
      EXPECT_EQ(FieldText(file, 22, 40), c.designation);
    }
    // Ends the row's window, whose file names and overrides must not reach the next.
    loop.main.reset();
  }
}

TEST_F(CMarloConvertTest, AParameterFileWithoutItsInputShowsItAndFailsAndOneWithATargetJoins) {
  WriteAll("params.ini", "[PARAM]\nDATEI=gone.hex\nEDITSOFTWARE=X\n");
  Start({"/@params.ini"});
  // The missing input is written to the memo and no dialog appears, since the run has no user; the
  // window closes with exit code 2.
  EXPECT_TRUE(MemoInOrder({"Datei existiert nicht : gone.hex", "Konvertierung abgebrochen"}));
  EXPECT_EQ(Main().ExitCode(), 2);
  EXPECT_TRUE(Main().IsClosed());
  loop.main.reset();

  // The converter's length bound holds without the editor's check too.
  WriteAll("in.hex", HexRecords(0x30000, "data"));
  WriteAll("params.ini",
           "[PARAM]\nDATEI=in.hex\nEDITSOFTWARE=X\nEditStartadresse=30000\nEditLaenge=10000000\n");
  // The length 10000000 is refused by the editor, which this run does not open, so the converter
  // has to refuse it on its own.
  Start({"/@params.ini"});
  EXPECT_TRUE(MemoHas("Konvertierung abgebrochen"));
  EXPECT_FALSE(std::filesystem::exists("in.IBF"));
  EXPECT_EQ(Main().ExitCode(), 2);
  loop.main.reset();

  WriteAll("a.IBF", JoinSource(1000, 485, "22", 1));
  WriteAll("b.IBF", JoinSource(2000, 485, "22", 2));
  WriteAll("params.ini",
           "[PARAM]\nEDITSOFTWARE=Joined\nCONNECT_TARGET=All.IBF\nCONNECT_SOURCE=a.IBF, b.IBF\n");
  // The blank after the comma in the list of sources is not part of the second name. EDITSOFTWARE,
  // otherwise the designation, gives the modules their firmware name here.
  Start({"/@params.ini"});
  const std::string joined = ReadAll("All.IBF");
  ASSERT_EQ(joined.size(), 3000U);
  EXPECT_EQ(FieldText(joined, 1000 + 64, 40), "Joined");
  EXPECT_FALSE(MemoHas("Berechnen Adressen")) << "nothing is converted";
  EXPECT_EQ(Main().ExitCode(), 0);
}

// ---- basic parameters ----

class CMarloBasicParameterTest : public CMarloMainTest {
protected:
  int typed = 0;
  void SetUp() override {
    CMarloMainTest::SetUp();
    loop.dialogs.password = [this](std::string& password) {
      ++typed;
      password = "abc";
      return true;
    };
  }
  void Connect() {
    StoreThreeModules();
    // The drive compares what it is sent with this text, the same that the dialog's default answer
    // types.
    loop.drive.Drive().password = "abc";
    Start({});
    ASSERT_TRUE(Main().RunControl("Verbinden1"));
    ASSERT_TRUE(
        RunUntil([&] { return Main().Engine().CommandCode == 0 && Main().Engine().ModuleCount == 3; }));
    // Marks the end of the connect's telegrams, so that Sent starts with the first one of the
    // action under test.
    sentBefore = loop.drive.Drive().Received().size();
  }
  size_t sentBefore = 0;
  // The parameter telegrams so far (the drive counts them under the byte 0x01 they carry where a
  // command has its sub-command).
  int ParameterTelegrams() {
    const auto& counts = loop.drive.Drive().TelegramsBySubCommand();
    return counts.count(0x01) != 0 ? counts.at(0x01) : 0;
  }
  // The telegrams sent since the connect: "P<parameter low byte>" for a parameter telegram, "C<sub>"
  // for a command, with its time on the virtual clock.
  std::vector<std::pair<std::string, long long>> Sent() {
    std::vector<std::pair<std::string, long long>> sent;
    const auto& received = loop.drive.Drive().Received();
    for (size_t i = sentBefore; i < received.size(); ++i) {
      const auto& t = received[i];
      char text[8];
      // The byte at 8 tells the two sorts apart. A parameter telegram is labelled with the low
      // byte of its parameter at 11, a command with its sub-command at 9.
      const bool parameter = t[8] == 0x3C || t[8] == 0x0C;
      std::snprintf(text, sizeof(text), "%c%02X", parameter ? 'P' : 'C', parameter ? t[11] : t[9]);
      // The drive keeps a time for each telegram received, at the same index.
      sent.emplace_back(text, loop.drive.TelegramTimes()[i]);
    }
    return sent;
  }
};

TEST_F(CMarloBasicParameterTest, ADriveInPhase2AtOnceGetsThePasswordRightAway) {
  Connect();
  ASSERT_TRUE(Main().RunControl("Basisparam"));
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  const auto sent = Sent();
  ASSERT_GE(sent.size(), 3U);
  // The phase switch takes two telegrams for the same parameter when the drive answers, so PB7
  // appears twice before the password.
  EXPECT_EQ(sent[0].first, "PB7");
  EXPECT_EQ(sent[1].first, "PB7");
  EXPECT_EQ(sent[2].first, "P0B") << "the password follows the phase switch";
  // Equal times on the virtual clock mean that no timer lay between the two telegrams.
  EXPECT_EQ(sent[2].second, sent[1].second) << "without a pause";
  for (const auto& [text, time] : sent) EXPECT_NE(text, "C91") << "no restart";
  const auto& password = loop.drive.Drive().Received()[sentBefore + 2];
  // The password stands as plain characters from byte 17 of the telegram.
  EXPECT_EQ(std::string(password.begin() + 17, password.begin() + 20), "abc");
  EXPECT_TRUE(MemoHas("Basisparameter erfolgreich geladen"));
  EXPECT_TRUE(Main().Engine().Password.empty()) << "the typed text is kept nowhere";
  // The typed password must not appear in the memo either, which a user may see long after the
  // dialog is closed.
  EXPECT_FALSE(MemoHas("abc"));
}

TEST_F(CMarloBasicParameterTest, ASilentDriveIsRestartedOnceThenAskedEveryTwoSeconds) {
  Connect();
  // The drive counts these telegrams from its start, so the faults for the next three tries are
  // numbered from here.
  const int before = ParameterTelegrams();
  for (int k = 1; k <= 3; ++k)
    loop.drive.Drive().faults.push_back({0x01, before + k, EDriveFault::NoAnswer, 0});
  ASSERT_TRUE(Main().RunControl("Basisparam"));
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0 && MemoHas("Basisparameter"); }));
  std::vector<std::string> kinds;
  std::vector<long long> tries;
  for (const auto& [text, time] : Sent()) {
    kinds.push_back(text);
    // Collects the times of the phase switch alone; the restart and the password are not tries.
    if (text == "PB7") tries.push_back(time);
  }
  ASSERT_GE(kinds.size(), 7U);
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 7),
            (std::vector<std::string>{"PB7", "C91", "PB7", "PB7", "PB7", "PB7", "P0B"}))
      << "one restart after the first try; the fourth try is answered, its second half follows";
  // Three unanswered tries, the fourth that is answered, and its second half.
  ASSERT_EQ(tries.size(), 5U);
  // Each unanswered try waits out its answer time (500 ms); the next follows 2 s later.
  EXPECT_EQ(tries[3] - tries[2], 2500);
  // 500 ms for the missing answer and 2000 ms of pause, the same between the second and third try
  // as between the third and fourth.
  EXPECT_EQ(tries[2] - tries[1], 2500);
  const auto sent = Sent();
  // A drive that was not restarted gets the password without a pause, as the test before shows.
  EXPECT_EQ(sent[6].second - sent[5].second, 1000) << "after a restart the password waits 1 s";
  EXPECT_TRUE(MemoHas("Basisparameter erfolgreich geladen"));
}

TEST_F(CMarloBasicParameterTest, AWrongPasswordIsRefusedAndCancelSendsNothing) {
  Connect();
  loop.dialogs.password = [](std::string& password) {
    // A text other than the drive's password; the drive refuses it and the memo says so.
    password = "***";
    return true;
  };
  ASSERT_TRUE(Main().RunControl("Basisparam"));
  ASSERT_TRUE(RunUntil([&] { return Main().Engine().CommandCode == 0; }));
  EXPECT_TRUE(MemoHas("Falsches Passwort"));
  EXPECT_FALSE(MemoHas("Basisparameter erfolgreich geladen"));

  const size_t sent = loop.drive.Drive().Received().size();
  loop.dialogs.password = [](std::string& password) {
    // The text is filled in but the dialog is cancelled, so a right password alone must not start
    // anything.
    password = "abc";
    return false;
  };
  ASSERT_TRUE(Main().RunControl("Basisparam"));
  EXPECT_EQ(loop.drive.Drive().Received().size(), sent);
}

TEST_F(CMarloBasicParameterTest, AbortDuringTheTriesSwallowsThePassword) {
  Connect();
  const int before = ParameterTelegrams();
  // Ten faults are more than the tries that fit into the test's time, so the drive stays silent
  // throughout.
  for (int k = 1; k <= 10; ++k)
    loop.drive.Drive().faults.push_back({0x01, before + k, EDriveFault::NoAnswer, 0});
  // 3.5 s after the start: after the restart's first try, in the pause before the next.
  int fired = 0;
  loop.onTestTimer = [&] {
    // The first firing aborts the command and arms the timer again; the second just ends the wait,
    // 10 seconds later.
    if (++fired == 1) {
      (void)Main().RunControl("SBAbbruch");
      loop.SetTimer(CMainLoop::kTestTimer, 10000);  // then long enough for any later try
    }
  };
  // Armed before the command is started, so the 3.5 seconds count from the start of the tries.
  loop.SetTimer(CMainLoop::kTestTimer, 3500);
  ASSERT_TRUE(Main().RunControl("Basisparam"));
  ASSERT_TRUE(RunUntil([&] { return fired == 2; }));
  std::vector<std::string> kinds;
  for (const auto& [text, time] : Sent()) kinds.push_back(text);
  // The ten seconds after the abort would have had room for several tries at 2.5 seconds each, so
  // the list ending here shows that they were stopped.
  EXPECT_EQ(kinds, (std::vector<std::string>{"PB7", "C91", "PB7"})) << "no further try, no password";
  // The password was typed before the tries began and was waiting to be sent; the abort has to
  // clear it.
  EXPECT_TRUE(Main().Engine().Password.empty());
}

// ---- PC card ----

TEST(MarloCardReadDialogTest, TypesShowTheirAreasAndIdentificationAndOkRefusesWhatIsMissing) {
  CTempFolder folder("marlo-card");
  const std::string ini = folder.PathOf("MARLO.INI");
  std::ofstream(ini) << "[PCCARD]\nCARD1=KTM01.1\nCARD2=RVM01.1\nCARD3=XYZ\n"
                        "[KTM01.1]\nID_STRING=KTM firmware\n[RVM01.1]\nID_STRING=RVM firmware\n";
  CMarloCardReadDialog dialog(ini, 0);
  // Reads the types from the settings; a type without a section of its own is listed as well.
  dialog.Load();
  dialog.Activate();
  EXPECT_EQ(dialog.Types(), (std::vector<std::string>{"KTM01.1", "RVM01.1", "XYZ"}));
  EXPECT_EQ(dialog.GroupCaption, "Datei-Info");
  // The firmware name is checked before the type: both are missing here and the message is about
  // the name.
  EXPECT_EQ(dialog.Accept(), "Firmware darf nicht leer sein");
  dialog.Firmware = "typed";
  EXPECT_EQ(dialog.Accept(), "PC-Card Typ auswählen");
  const struct {
    const char* type;
    std::vector<std::string> boxes;
    const char* firmware;
  } cases[] = {{"KTM01.1", {"PFlash", "DFlash", "EEProm"}, "KTM firmware"},
               {"RVM01.1", {"Flash", "RAM"}, "RVM firmware"},
               {"XYZ", {}, ""},
               {"", {}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    dialog.ChooseType(c.type);
    EXPECT_EQ(dialog.Boxes, c.boxes);
    // Choosing a type replaces the name, also with an empty one, so "typed" from above or the
    // previous type's text does not remain.
    EXPECT_EQ(dialog.Firmware, c.firmware);
    EXPECT_EQ(dialog.Accept().empty(), *c.firmware != 0) << "a type without ID_STRING waits for one typed";
  }
}

TEST_F(CMarloMainTest, ThePageSwitchInvertsTheModeAndNoControlReachesTheCardPage) {
  Start({"/ALL"});
  EXPECT_FALSE(Main().CardMode);
  EXPECT_FALSE(Main().CardButtonsInFront());
  EXPECT_EQ(Main().PageTitles()[3], "PCCard");
  // These controls stay hidden even with /ALL, and RunControl refuses them, so a post naming one
  // has no effect.
  for (const char* name : {"SBToPCCard", "SerialToCard", "MenuPCCard"}) {
    EXPECT_FALSE(Control(name).visible) << name;
    EXPECT_FALSE(Main().RunControl(name)) << name;
  }
  EXPECT_FALSE(Control("SBToPCCard").enabled);

  Main().ShowPage(0);
  // Each call of ShowPage turns the mode round, whichever page it names: it goes on with page 0,
  // off with 1 and on again with 7.
  EXPECT_TRUE(Main().CardMode);
  EXPECT_TRUE(Main().CardButtonsInFront());
  EXPECT_FALSE(Control("MenuSerial").enabled);
  EXPECT_TRUE(Control("MenuPCCard").enabled);
  Main().ShowPage(1);
  EXPECT_FALSE(Main().CardMode);
  EXPECT_TRUE(Control("MenuSerial").enabled);
  EXPECT_FALSE(Control("MenuPCCard").enabled);
  Main().ShowPage(7);
  EXPECT_TRUE(Main().CardMode) << "another mode only inverts the mode";
  // The menus follow the pages 0 and 1 and not the mode; page 7 leaves them as page 1 had set
  // them.
  EXPECT_TRUE(Control("MenuSerial").enabled);

  // The card read reads nothing, so no file is written.
  std::ofstream(IniPath(), std::ios::app) << "[PCCARD]\nCARD1=KTM01.1\n[KTM01.1]\nID_STRING=KTM\n";
  loop.dialogs.cardRead = [](CMarloCardReadDialog& dialog) {
    dialog.ChooseType("KTM01.1");
    // One tick for each area the type has; ChooseType has just filled the boxes, so their number
    // is known here.
    dialog.Checked.assign(dialog.Boxes.size(), true);
    return dialog.Accept().empty();
  };
  loop.dialogs.chooseFile = [](CMarloFileChoice& choice) {
    choice.name = "card.BAK";
    return true;
  };
  // Called directly, because no control leads to it. Both dialogs are answered with yes, so the
  // missing file is not due to a cancel.
  Main().Auslesen21Click();
  EXPECT_FALSE(std::filesystem::exists("card.BAK"));
}

}  // namespace
