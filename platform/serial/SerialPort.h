// SerialPort.h - a serial line over termios, and the pseudo-terminal pairs tests put in its place.
//
// CTermiosPort opens a device node without making it the controlling terminal, non-blocking and
// for itself alone: TIOCEXCL keeps other openers out (except root) and an flock on the open file
// keeps out everyone, root too, so a second program on the same device fails to open it. The line
// runs raw at 8 data bits and 1 stop bit, parity even or none, without handshake; DTR is cleared
// where the device has modem lines (a pseudo-terminal has none, which is no error). A write gives
// up once kSerialWriteStallMs pass without a byte going out.
//
// Invariants:
//  1. The port reports the settings it was given, not what tcgetattr reads back: a pseudo-terminal
//     carries no parity (Linux clears PARENB there, so it is not asked for), and a peer that
//     plays the other end of the line takes the parity from here.
//  2. Every byte written and every byte read (also the bytes a close discards unread) is counted
//     in the CLineTraffic the port was given, so a test clock can tell whether bytes are still
//     on their way between the two ends of a pair.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

enum class ESerialParity { None, Even };

struct CSerialSettings {
  int speed = 9600;
  ESerialParity parity = ESerialParity::Even;
  bool operator==(const CSerialSettings&) const = default;
};

// The bytes written into a line and taken out of it, by both of its ends.
class CLineTraffic {
public:
  void Written(size_t count) { m_written += count; }
  void Taken(size_t count) { m_taken += count; }
  // Bytes written at one end that the other has not read yet.
  long long InFlight() const { return m_written.load() - m_taken.load(); }

private:
  std::atomic<long long> m_written{0};
  std::atomic<long long> m_taken{0};
};

// What a serial line offers its user.
class ISerialPort {
public:
  virtual ~ISerialPort() = default;
  // Opens the device at the settings, closing a line open before; false when the device is
  // missing, held by another opener, or refuses the settings.
  [[nodiscard]] virtual bool Open(const std::string& device, const CSerialSettings& settings) = 0;
  virtual void Close() = 0;
  virtual bool IsConnected() const = 0;
  // The settings the open line was given (invariant 1).
  virtual CSerialSettings GetSettings() const = 0;
  // Writes every byte; false when the line is closed, fails, or makes no progress for the stall
  // time (the bytes before that point have gone out).
  [[nodiscard]] virtual bool Send(const uint8_t* data, size_t size) = 0;
  // Reads what has arrived, up to capacity bytes, without waiting; 0 when nothing has.
  virtual size_t Receive(uint8_t* buffer, size_t capacity) = 0;
  // The descriptor an event loop watches for received bytes; -1 when closed.
  virtual int GetDescriptor() const = 0;
};

// The termios line of the file comment.
class CTermiosPort : public ISerialPort {
public:
  explicit CTermiosPort(CLineTraffic* traffic = nullptr) : m_traffic(traffic) {}
  ~CTermiosPort() override;
  CTermiosPort(const CTermiosPort&) = delete;
  CTermiosPort& operator=(const CTermiosPort&) = delete;

  [[nodiscard]] bool Open(const std::string& device, const CSerialSettings& settings) override;
  void Close() override;
  bool IsConnected() const override { return m_descriptor >= 0; }
  CSerialSettings GetSettings() const override { return m_settings; }
  [[nodiscard]] bool Send(const uint8_t* data, size_t size) override;
  size_t Receive(uint8_t* buffer, size_t capacity) override;
  int GetDescriptor() const override { return m_descriptor; }

private:
  void DiscardUnread();

  CLineTraffic* m_traffic;
  int m_descriptor = -1;
  CSerialSettings m_settings;
};

// True for the rates a line can run at: 110 and 9600 to 115200 (the standard steps).
bool IsSerialSpeed(int speed);

// A pseudo-terminal pair: the master end (kept by whoever plays the device) and the path of the
// other end, which a CTermiosPort opens like a serial device. The master's tcgetattr reports the
// settings the other end was given, its rate among them.
class CPseudoTerminalPair {
public:
  CPseudoTerminalPair() = default;
  ~CPseudoTerminalPair() { Close(); }
  CPseudoTerminalPair(const CPseudoTerminalPair&) = delete;
  CPseudoTerminalPair& operator=(const CPseudoTerminalPair&) = delete;

  // Opens a new pair (non-blocking master); false when the system has none to give.
  [[nodiscard]] bool Open();
  void Close();
  int GetMaster() const { return m_master; }
  const std::string& GetPortPath() const { return m_portPath; }
  // The rate the other end runs at now; 0 when it cannot be read.
  int GetLineSpeed() const;

private:
  int m_master = -1;
  // An end held open here so that the master never sees a hang-up while the port is closed and
  // opened again (a reconnect at another speed or parity).
  int m_keeper = -1;
  std::string m_portPath;
};
