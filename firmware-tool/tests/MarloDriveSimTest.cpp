// MarloDriveSimTest.cpp - marlo-drive-sim as a process of its own, and the engine against it on
// the real clock: the first line names the line, a connect at 9600 over termios is answered,
// and after SIGTERM the state file counts the telegram and the process is gone.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "firmware-tool/MarloProtocolLog.h"
#include "firmware-tool/TCommform.h"
#include "firmware-tool/tests/MarloEngineFixture.h"
#include "platform/process/Process.h"
#include "platform/tests/support/TempFolder.h"

namespace {

std::string ReadDriveSimFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first line the program wrote, waited for up to 10 s; empty when none came.
std::string WaitForFirstLine(const std::string& output) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp) {
    const std::string text = ReadDriveSimFile(output);
    const size_t end = text.find('\n');
    if (end != std::string::npos) return text.substr(0, end);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::string();
}

class CRealClockLoop : public CWinApp {
public:
  TCommform* engine = nullptr;

protected:
  void OnTimer(unsigned id) override { (void)engine->OnTimer(id); }  // the engine's timers only
};

TEST(MarloDriveSimTest, TheEngineConnectsToTheProgramOnTheRealClock) {
  CTempFolder folder("marlo-drive-sim");
  std::ofstream(folder.PathOf("scenario.ini")) << "[DRIVE]\nADDRESS=1\nSPEED=9600\nWALKSTART=00020000\n";
  const ProcessId drive = SpawnProcess(MARLO_DRIVE_SIM_PATH,
                                       {"--scenario", folder.PathOf("scenario.ini"), "--state-out",
                                        folder.PathOf("state.ini"), "--max-seconds", "60"},
                                       "", folder.PathOf("output.txt"));
  ASSERT_NE(drive, kNoProcess);
  const std::string portPath = WaitForFirstLine(folder.PathOf("output.txt"));
  EXPECT_EQ(portPath.rfind("/dev/pts/", 0), 0u) << portPath;

  {
    CRealClockLoop loop;
    CTermiosPort port;
    CRecordingEngineWindow window;
    CMarloProtocolLog log;
    TCommform engine(loop, port, window, log);
    loop.engine = &engine;
    std::ofstream(folder.PathOf("MARLO.INI")) << "[DEVICES]\nCOM2=" << portPath << "\n";
    engine.SettingsFile = folder.PathOf("MARLO.INI");
    engine.LoadSettings();
    engine.OpenPort(true, 1);
    engine.DriveStatus = -1;
    engine.CommandCode = 2;
    engine.ExecuteCommand();
    ASSERT_TRUE(loop.RunUntil([&engine] { return engine.CommandCode == 0; }));
    EXPECT_EQ(window.notices, std::vector<std::string>{"Verbunden"});
    EXPECT_EQ(std::vector<uint8_t>(engine.ModuleWalkStart, engine.ModuleWalkStart + 4),
              (std::vector<uint8_t>{0x00, 0x00, 0x02, 0x00}));
    engine.ClosePort(true);
  }

  ASSERT_EQ(kill(drive, SIGTERM), 0);
  int exitCode = -1;
  ASSERT_EQ(WaitForProcess(drive, 10000, exitCode), EProcessWait::Exited);
  EXPECT_EQ(exitCode, 0);
  const std::string state = ReadDriveSimFile(folder.PathOf("state.ini"));
  EXPECT_NE(state.find("TELEGRAMS=1\n"), std::string::npos) << state;
  EXPECT_NE(state.find("93=1\n"), std::string::npos) << state;
  EXPECT_EQ(kill(drive, 0), -1) << "no process is left";
}

}  // namespace
