// CSimulatedDrive.h - a drive on the other end of a serial line, for tests and marlo-drive-sim.
//
// Fed the bytes of the line, the drive frames telegrams as a real one does (bytes before the
// start byte are skipped, the length comes from the header, a wrong checksum discards the
// telegram) and answers a telegram addressed to it by its sub-command from its state: the
// connect with the address of the first module header, memory reads from its memory map, and a
// plain good answer for the rest. It answers only at its own rate and a parity it accepts, as a
// drive on a real line hears nothing else; the line tells it both for each telegram.
//
// Faults are set per sub-command and occurrence (the n-th telegram of that sub-command, 0 for
// every one) and shape the answer: none at all, a byte dropped, a wrong checksum, noise in
// front, several writes, an error answer, DatL 0, more than 256 bytes, or an answer late. A dead
// line swallows every telegram from the n-th on, for good or for m telegrams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

enum class EDriveParity { Even, None, Either };

enum class EDriveFault {
  NoAnswer,       // the telegram is heard and not answered
  DropByte,       // value: the index of the answer byte left out (-1: the last)
  WrongChecksum,  // the checksum byte is off by one
  Noise,          // value bytes of 0x55 go out before the answer
  Pieces,         // the answer goes out in value writes
  ErrorAnswer,    // status 5 with the error number value in bytes 10-11
  StatusF0,       // status 0xF0
  EmptyData,      // a header with DatL 0 and nothing after it
  Oversize,       // 300 bytes of a frame that claims 263
  Late,           // the answer goes out value milliseconds later
};

struct CDriveFault {
  uint8_t subCommand = 0;
  int occurrence = 0;  // the n-th telegram of the sub-command, counted from 1; 0 for every one
  EDriveFault kind = EDriveFault::NoAnswer;
  int value = 0;
};

// What the drive needs of its line.
class IDriveLine {
public:
  virtual ~IDriveLine() = default;
  // The rate the line runs at now and whether it carries even parity.
  virtual int LineSpeed() const = 0;
  virtual bool LineEvenParity() const = 0;
  virtual void Write(const std::vector<uint8_t>& bytes) = 0;
  // Calls then after delayMs milliseconds of the line's clock.
  virtual void Later(int delayMs, std::function<void()> then) = 0;
};

class CSimulatedDrive {
public:
  explicit CSimulatedDrive(IDriveLine& line) : m_line(line) {}

  // The drive's state.
  uint8_t address = 1;
  int speed = 9600;
  EDriveParity parity = EDriveParity::Either;
  uint32_t moduleWalkStart = 0;
  std::map<uint32_t, uint8_t> memory;  // bytes not listed read as 0xFF
  std::vector<CDriveFault> faults;
  // The telegram from which the line is dead (counted from 1; 0: never), and for how many
  // telegrams (0: for good).
  int deadFrom = 0;
  int deadFor = 0;
  // The rate a request asked for; the drive moves to it on the confirm, and only then.
  int requestedSpeed = 0;
  // The text the firmware identification (sub-command 2) is answered with, ended by a CR.
  std::string firmwareId;
  // Parameter telegrams: the password the drive takes (code 134 sends one, the password read
  // answers "***" while it is wrong), and the basic-parameter command's statuses, one per status
  // poll, the last one repeated.
  std::string password;
  std::vector<uint8_t> basicStatuses = {3};
  // Erase (0x94) sets a range to 0xFF, program (0x96) stores a block at its address, and the
  // checksum test (0x97) passes when the range's last 6 bytes start with the CRC-32 (low byte
  // first) of the bytes before them; a failed test is an error answer 9005.
  std::map<uint32_t, int> writesAt;  // program telegrams applied, by address
  // A memory cell that stores every byte written to it inverted (-1: none): the checksum test
  // over it fails.
  int64_t brokenCell = -1;
  int lineCarriesUpTo = 0;  // the fastest rate the line carries; 0: any

  // Takes bytes from the line.
  void Feed(const uint8_t* bytes, size_t count);
  // Puts bytes into the memory map from address on.
  void Store(uint32_t at, const std::vector<uint8_t>& bytes);
  // Stores count module headers (at most 3: a boot kernel, a loader, a firmware) chained from the
  // walk start (0x1000 when none is set), each with a module of 256 bytes and its end: a stored
  // checksum and a history trailer of 1 January 2024, 12:30.
  void StoreDemoModules(int count);

  // Telegrams framed with a good checksum, by sub-command; and all of them.
  const std::map<uint8_t, int>& TelegramsBySubCommand() const { return m_bySubCommand; }
  int TelegramCount() const { return m_telegrams; }
  // Every telegram framed, whole, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }

private:
  void Handle(const std::vector<uint8_t>& telegram);
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& telegram);
  const CDriveFault* FaultFor(uint8_t subCommand, int occurrence) const;
  bool Hears() const;

  bool ChecksumHolds(uint32_t at, uint32_t length) const;
  std::vector<uint8_t> ParameterAnswer(const std::vector<uint8_t>& telegram);

  IDriveLine& m_line;
  std::string m_passwordGiven;
  int m_standardSpeed = 0;  // while a baud test's rate is tried, the rate to fall back to
  void FallBackUnlessHeard();
  size_t m_statusPolls = 0;
  std::vector<uint8_t> m_frame;
  std::map<uint8_t, int> m_bySubCommand;
  int m_telegrams = 0;
  std::vector<std::vector<uint8_t>> m_received;
};

// Builds a telegram: header with the lengths and the checksum, from the data bytes after it.
std::vector<uint8_t> BuildDriveTelegram(uint8_t service, uint8_t sender, uint8_t receiver,
                                        const std::vector<uint8_t>& data);
