// CDriveOnPair.h - the simulated drive in the test's process, on a pseudo-terminal pair.
//
// The drive serves the master end of a pair the object opens; the engine's port opens the other
// end by its path. The drive reads on the loop's thread (a descriptor watch) and answers with
// the loop's timers, so it runs on the test's clock; every byte it reads or writes is counted
// in the line's traffic. The rate comes from the pair (the master reports the rate its other
// end was given); the parity from the settings the engine's port reports, since a
// pseudo-terminal carries none.
#pragma once

#include <functional>
#include <map>

#include "firmware-tool/tools/CSimulatedDrive.h"
#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"

class CDriveOnPair : public IDriveLine {
public:
  // Timer ids from this one on are the drive's.
  static constexpr unsigned kFirstTimerId = 0xD0000;

  CDriveOnPair(CWinApp& loop, CLineTraffic& traffic, std::function<bool()> evenParity);
  ~CDriveOnPair() override;
  CDriveOnPair(const CDriveOnPair&) = delete;
  CDriveOnPair& operator=(const CDriveOnPair&) = delete;

  // Opens the pair and starts serving it; false when no pair could be had.
  [[nodiscard]] bool Open();
  const std::string& GetPortPath() const { return m_pair.GetPortPath(); }
  CSimulatedDrive& Drive() { return m_drive; }
  // Every byte the drive read from the line and wrote into it, in order.
  const std::vector<uint8_t>& BytesHeard() const { return m_heard; }
  const std::vector<uint8_t>& BytesWritten() const { return m_written; }
  // When each telegram was framed, in milliseconds of the loop's clock.
  const std::vector<long long>& TelegramTimes() const { return m_telegramTimes; }

  // The loop's timer handler hands its ids here; true when the id was the drive's.
  bool OnTimer(unsigned id);

  int LineSpeed() const override { return m_pair.GetLineSpeed(); }
  bool LineEvenParity() const override { return m_evenParity(); }
  void Write(const std::vector<uint8_t>& bytes) override;
  void Later(int delayMs, std::function<void()> then) override;

private:
  void OnReadable();

  CWinApp& m_loop;
  CLineTraffic& m_traffic;
  std::function<bool()> m_evenParity;
  CPseudoTerminalPair m_pair;
  CSimulatedDrive m_drive{*this};
  std::map<unsigned, std::function<void()>> m_later;
  unsigned m_nextTimer = kFirstTimerId;
  std::vector<uint8_t> m_heard;
  std::vector<uint8_t> m_written;
  std::vector<long long> m_telegramTimes;
};
