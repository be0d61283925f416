// MarloDriveSimMain.cpp - marlo-drive-sim: the simulated drive as a program, on a pseudo-terminal.
//
//   marlo-drive-sim [--scenario FILE] [--state-out FILE] [--max-seconds N]
//
// Opens a pseudo-terminal pair and prints the path of the end a serial port opens as its first
// line; serves the drive on the other end until SIGTERM, SIGINT or N seconds (default 120, at
// most kMaxDriveSimSeconds); then closes the pair and writes its state to the state file. The
// scenario is an INI file:
//   [DRIVE]  ADDRESS (1), SPEED (9600), WALKSTART (hex, 0), DEADFROM, DEADFOR, MODULES (0: how
//            many demo modules the drive holds, at most 3), PASSWORD (the password the drive
//            takes for its basic parameters, "")
//   [FAULTS] any key, value "sub-command (hex),occurrence,kind,value", kind one of NOANSWER,
//            DROPBYTE, WRONGCHECKSUM, NOISE, PIECES, ERROR, F0, EMPTY, OVERSIZE, LATE
// The line carries no parity here, so the drive answers at either. The state file lists the
// telegrams framed, in all ([STATE] TELEGRAMS) and per sub-command ([TELEGRAMS] hex=count), and
// the memory written ([MEMORY] hex address=hex byte).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "firmware-tool/tools/CSimulatedDrive.h"
#include "firmware-tool/tools/DriveSimLimits.h"
#include "foundation/files/CIniFile.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/process/StopSignals.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr int kDriveSimPollMs = 20;

using SimClock = std::chrono::steady_clock;

class CProgramLine : public IDriveLine {
public:
  explicit CProgramLine(CPseudoTerminalPair& pair) : m_pair(pair) {}
  int LineSpeed() const override { return m_pair.GetLineSpeed(); }
  bool LineEvenParity() const override { return true; }
  void Write(const std::vector<uint8_t>& bytes) override {
    size_t sent = 0;
    const auto giveUp = SimClock::now() + std::chrono::milliseconds(500);
    while (sent < bytes.size() && SimClock::now() < giveUp) {
      const ssize_t count = write(m_pair.GetMaster(), bytes.data() + sent, bytes.size() - sent);
      if (count > 0) sent += static_cast<size_t>(count);
    }
  }
  void Later(int delayMs, std::function<void()> then) override {
    m_later.emplace(SimClock::now() + std::chrono::milliseconds(delayMs), std::move(then));
  }
  // Runs what is due; answers the milliseconds until the next, at most limitMs.
  int RunDue(int limitMs) {
    while (!m_later.empty() && m_later.begin()->first <= SimClock::now()) {
      const std::function<void()> then = std::move(m_later.begin()->second);
      m_later.erase(m_later.begin());
      then();
    }
    if (m_later.empty()) return limitMs;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_later.begin()->first - SimClock::now())
            .count();
    return static_cast<int>(std::max<long long>(0, std::min<long long>(left, limitMs)));
  }

private:
  CPseudoTerminalPair& m_pair;
  std::multimap<SimClock::time_point, std::function<void()>> m_later;
};

bool ParseFaultKind(const std::string& name, EDriveFault& kind) {
  static const std::map<std::string, EDriveFault> kKinds = {{"NOANSWER", EDriveFault::NoAnswer},
                                                            {"DROPBYTE", EDriveFault::DropByte},
                                                            {"WRONGCHECKSUM", EDriveFault::WrongChecksum},
                                                            {"NOISE", EDriveFault::Noise},
                                                            {"PIECES", EDriveFault::Pieces},
                                                            {"ERROR", EDriveFault::ErrorAnswer},
                                                            {"F0", EDriveFault::StatusF0},
                                                            {"EMPTY", EDriveFault::EmptyData},
                                                            {"OVERSIZE", EDriveFault::Oversize},
                                                            {"LATE", EDriveFault::Late}};
  const auto found = kKinds.find(name);
  if (found == kKinds.end()) return false;
  kind = found->second;
  return true;
}

// "93,1,LATE,3500"; false for a text that is not one.
bool ParseFault(const std::string& text, CDriveFault& fault) {
  char kind[32] = {};
  unsigned subCommand = 0;
  int occurrence = 0;
  int value = 0;
  if (std::sscanf(text.c_str(), "%x,%d,%31[A-Z0-9],%d", &subCommand, &occurrence, kind, &value) < 3)
    return false;
  if (subCommand > 0xFF || occurrence < 0) return false;
  fault.subCommand = static_cast<uint8_t>(subCommand);
  fault.occurrence = occurrence;
  fault.value = value;
  return ParseFaultKind(kind, fault.kind);
}

bool LoadScenario(const std::string& path, CSimulatedDrive& drive) {
  const CLunexString file(path.c_str());
  const CIniFile section(file, CLunexString("DRIVE"));
  drive.address = static_cast<uint8_t>(section.GetInt(CLunexString("ADDRESS"), 1));
  drive.speed = section.GetInt(CLunexString("SPEED"), 9600);
  drive.moduleWalkStart = static_cast<uint32_t>(
      std::strtoul(section.GetString(CLunexString("WALKSTART"), CLunexString("0")).c_str(), nullptr, 16));
  drive.deadFrom = section.GetInt(CLunexString("DEADFROM"), 0);
  drive.deadFor = section.GetInt(CLunexString("DEADFOR"), 0);
  drive.StoreDemoModules(section.GetInt(CLunexString("MODULES"), 0));
  drive.password = section.GetString(CLunexString("PASSWORD"), CLunexString("")).c_str();
  const CIniFile faults(file, CLunexString("FAULTS"));
  CLunexStringList keys;
  const int count = faults.GetKeys(keys);
  for (int i = 0; i < count; ++i) {
    const CLunexString key = keys.GetAt(i);
    if (key.IsEmpty() || key.GetAt(0) == ';') continue;
    CDriveFault fault;
    const std::string text = faults.GetString(key, CLunexString("")).c_str();
    if (!ParseFault(text, fault)) {
      std::fprintf(stderr, "marlo-drive-sim: fault %s is not sub-command,occurrence,kind[,value]\n",
                   text.c_str());
      return false;
    }
    drive.faults.push_back(fault);
  }
  return true;
}

bool WriteState(const std::string& path, const CSimulatedDrive& drive) {
  std::ofstream out(path, std::ios::trunc);
  out << "[STATE]\nTELEGRAMS=" << drive.TelegramCount() << "\n[TELEGRAMS]\n";
  char line[32];
  for (const auto& [subCommand, count] : drive.TelegramsBySubCommand()) {
    std::snprintf(line, sizeof(line), "%02X=%d\n", subCommand, count);
    out << line;
  }
  out << "[MEMORY]\n";
  for (const auto& [address, byte] : drive.memory) {
    std::snprintf(line, sizeof(line), "%08X=%02X\n", address, byte);
    out << line;
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario;
  std::string stateOut;
  int maxSeconds = 120;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--scenario") {
      scenario = argv[i + 1];
    } else if (option == "--state-out") {
      stateOut = argv[i + 1];
    } else if (option == "--max-seconds") {
      maxSeconds = std::clamp(std::atoi(argv[i + 1]), 1, kMaxDriveSimSeconds);
    } else {
      std::fprintf(stderr, "marlo-drive-sim: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  CStopSignalWatch stop;
  CPseudoTerminalPair pair;
  if (!pair.Open()) {
    std::fprintf(stderr, "marlo-drive-sim: no pseudo-terminal pair\n");
    return 1;
  }
  CProgramLine line(pair);
  CSimulatedDrive drive(line);
  if (!scenario.empty() && !LoadScenario(scenario, drive)) return 2;
  std::printf("%s\n", pair.GetPortPath().c_str());
  std::fflush(stdout);

  const auto end = SimClock::now() + std::chrono::seconds(maxSeconds);
  while (SimClock::now() < end && !stop.WaitFor(0)) {
    pollfd entry{pair.GetMaster(), POLLIN, 0};
    if (poll(&entry, 1, line.RunDue(kDriveSimPollMs)) > 0 && (entry.revents & POLLIN) != 0) {
      uint8_t buffer[512];
      const ssize_t count = read(pair.GetMaster(), buffer, sizeof(buffer));
      if (count > 0) drive.Feed(buffer, static_cast<size_t>(count));
    }
    (void)line.RunDue(0);  // answers that fell due while waiting go out now
  }
  pair.Close();
  if (!stateOut.empty() && !WriteState(stateOut, drive)) {
    std::fprintf(stderr, "marlo-drive-sim: cannot write %s\n", stateOut.c_str());
    return 1;
  }
  return 0;
}
