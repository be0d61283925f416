// MarloEngineFixture.h - the serial engine against the simulated drive on a pseudo-terminal pair,
// on the loop's jumping clock, with the main window replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "firmware-tool/MarloProtocolLog.h"
#include "firmware-tool/TCommform.h"
#include "firmware-tool/tools/CDriveOnPair.h"
#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"
#include "platform/tests/support/LineClock.h"
#include "platform/tests/support/TempFolder.h"

// Records what the engine shows.
class CRecordingEngineWindow : public IMarloEngineWindow {
public:
  std::vector<std::string> memo;
  std::string portPanel;
  std::vector<std::string> notices;
  int moduleListRefreshes = 0;
  int connectAndReads = 0;
  int aborts = 0;
  int gaugeSteps = 0;
  bool busy = false;
  int mainWindowCloses = 0;
  int modulesDone = 0;
  int modulesChosen = 1;
  std::vector<uint32_t> nextModules;
  std::vector<int> savedModules;

  void AddMemoLine(std::string_view text) override { memo.emplace_back(text); }
  void AppendToLastMemoLine(std::string_view text) override {
    if (memo.empty()) memo.emplace_back();
    memo.back() += text;
  }
  void ReplaceLastMemoLine(std::string_view text) override {
    if (memo.empty()) memo.emplace_back();
    memo.back() = text;
  }
  void AdvanceGauge() override { ++gaugeSteps; }
  void SaveDriveModule(int index) override { savedModules.push_back(index); }
  void CloseMainWindow() override { ++mainWindowCloses; }
  bool MarkSentModuleDone() override { return ++modulesDone == modulesChosen; }
  void ProgramNextModule(uint32_t filePosition) override { nextModules.push_back(filePosition); }
  void SetPortPanel(std::string_view text) override { portPanel = text; }
  void ShowWarningPanel(bool /*visible*/) override {}
  void ShowGauge(bool /*visible*/) override {}
  void RefreshModuleList() override { ++moduleListRefreshes; }
  void SetBusy(bool isBusy) override { busy = isBusy; }
  void ShowConnectedNotice(std::string_view caption) override { notices.emplace_back(caption); }
  void ConnectAndReadModules() override { ++connectAndReads; }
  void AbortCommand() override { ++aborts; }
};

// The loop with the engine, its port and the drive; timers go to whichever owns them.
class CMarloEngineLoop : public CWinApp {
public:
  CLineTraffic traffic;
  CLineClock clock{traffic};
  CTermiosPort port{&traffic};
  CRecordingEngineWindow window;
  CMarloProtocolLog log;
  TCommform engine{*this, port, window, log};
  CDriveOnPair drive{*this, traffic, [this] { return port.GetSettings().parity == ESerialParity::Even; }};
  CMarloEngineLoop() { SetClock(&clock); }

protected:
  void OnTimer(unsigned id) override {
    if (!engine.OnTimer(id)) (void)drive.OnTimer(id);  // ids of neither are not armed here
  }
};

class CMarloEngineTest : public ::testing::Test {
protected:
  CTempFolder folder{"marlo-engine"};
  CMarloEngineLoop loop;

  std::string IniPath() const { return folder.PathOf("MARLO.INI"); }

  // Writes the settings file with COM2 on the drive's pair and the extra lines, loads it and
  // opens the port; with debug, the protocol log is open too.
  void Start(const std::string& extra = "", bool debug = false) {
    ASSERT_TRUE(loop.drive.Open());
    std::ofstream(IniPath()) << "[DEVICES]\nCOM2=" << loop.drive.GetPortPath() << "\n" << extra;
    if (debug) {
      ASSERT_TRUE(loop.log.OpenLog(folder.PathOf("Marlo.prt")));
    }
    loop.engine.SettingsFile = IniPath();
    loop.engine.LoadSettings();
    loop.engine.OpenPort(true, 1);
  }

  // Runs the code to its end (CommandCode 0); false when the loop ended otherwise.
  [[nodiscard]] bool RunCommand(uint8_t code) {
    loop.engine.CommandCode = code;
    loop.engine.ExecuteCommand();
    return loop.RunUntil([this] { return loop.engine.CommandCode == 0; });
  }

  // Lets the clock run on by ms (later bytes arrive meanwhile).
  void RunFor(int ms) {
    const long long until = loop.clock.NowMs() + ms;
    loop.SetTimer(1, ms);
    ASSERT_TRUE(loop.RunUntil([&] { return loop.clock.NowMs() >= until; }));
  }

  // When each telegram the drive framed came, in ms of the loop's clock.
  const std::vector<long long>& SendTimes() const { return loop.drive.TelegramTimes(); }
};
