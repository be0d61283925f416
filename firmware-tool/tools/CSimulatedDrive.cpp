// CSimulatedDrive.cpp - framing, answers and faults of the simulated drive.
#include "firmware-tool/tools/CSimulatedDrive.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "firmware-tool/MarloChecksums.h"
#include "firmware-tool/MarloTelegram.h"

namespace {

// Plays the drive's side of the telegram protocol against a memory map. Feed cuts the byte stream
// into telegrams and hands those with a good checksum to Handle, which counts them, applies their
// effect on memory and rate, has Answer or ParameterAnswer build the reply, and lets a configured
// fault bend or withhold it. Replies leave through the IDriveLine, directly or after a delay. The
// telegram counters drive the faults, the dead line and the fallback from a trial rate, so the
// order of the steps in Handle matters.
constexpr uint8_t kSubConnect = 0x93;
constexpr uint8_t kSubReadMemory = 0x92;
constexpr uint8_t kSubBaudRequest = 7;
constexpr uint8_t kSubFirmwareId = 2;
constexpr uint8_t kSubErase = 0x94;
constexpr uint8_t kSubProgram = 0x96;
constexpr uint8_t kSubChecksum = 0x97;
constexpr uint16_t kChecksumError = 0x9005;
// In a program telegram the address takes bytes 10-13, and the block to store starts here, behind
// byte 14.
constexpr size_t kProgramDataAt = 15;
// Parameter telegrams: byte 8, the parameter number in bytes 11-12, the password from byte 17.
constexpr uint8_t kParameterSelector = 0x3C;
constexpr uint8_t kStatusPollSelector = 0x0C;
constexpr uint8_t kServiceParameterWrite = 0x8F;
constexpr uint16_t kPasswordParameter = 0x010B;
constexpr uint16_t kBasicParameterCommand = 0x8FFE;
constexpr size_t kPasswordAt = 17;
constexpr uint8_t kSubBaudConfirm = 0xFF;
constexpr uint8_t kSubBaudTestSetUp = 8;
constexpr uint8_t kServiceBaud = 3;
constexpr int kTrialQuietMs = 700;

// The speed of a rate code of a request; 0 for a code that names none.
int SpeedOfBaudCode(uint8_t code) {
  switch (code) {
    case 0:
      return 9600;
    case 1:
      return 19200;
    case 2:
      return 38400;
    case 4:
      return 57600;
    case 8:
      return 115200;
    default:
      return 0;
  }
}
constexpr uint8_t kErrorStatus = 5;
constexpr uint8_t kUnsupportedStatus = 0xF0;
constexpr size_t kOversizeBytes = 300;

void PutLongLE(std::vector<uint8_t>& data, uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads low byte first; bytes past the telegram's end count as zero, so a telegram ending after 34
// 12 gives 0x1234.
uint32_t LongLE(const std::vector<uint8_t>& telegram, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && at + i < telegram.size(); ++i) value |= uint32_t{telegram[at + i]} << (8 * i);
  return value;
}

}  // namespace

std::vector<uint8_t> BuildDriveTelegram(uint8_t service, uint8_t sender, uint8_t receiver,
                                        const std::vector<uint8_t>& data) {
  // Sized once and filled in place: the header, then the data behind it.
  constexpr size_t kHeaderBytes = 8;
  std::vector<uint8_t> telegram(kHeaderBytes + data.size());
  telegram[0] = kTelegramStart;
  // The length is one byte, held twice, so it wraps above 255: 292 data bytes are entered as 36.
  // The Oversize fault overwrites both copies for that reason.
  telegram[2] = static_cast<uint8_t>(data.size());
  telegram[3] = static_cast<uint8_t>(data.size());
  telegram[5] = service;
  telegram[6] = sender;
  telegram[7] = receiver;
  std::copy(data.begin(), data.end(), telegram.begin() + kHeaderBytes);
  // Filled in last, because the checksum is computed over the finished header and data.
  telegram[kTelegramChecksumAt] = TelegramChecksum(telegram.data(), telegram.size());
  return telegram;
}

// Overwrites cells already present and leaves the others alone, so a later block wins where two
// overlap.
void CSimulatedDrive::Store(uint32_t at, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) memory[at + static_cast<uint32_t>(i)] = bytes[i];
}

void CSimulatedDrive::StoreDemoModules(int count) {
  struct SDemoModule {
    const char* name;
    const char* hardware;
    uint16_t kindBits;
  };
  static constexpr SDemoModule kModules[] = {
      {"Boot-Kernel ZDR05 1.02", "ZDR05 control board", 0x01},
      {"Loader ZDR05 2.10", "ZDR05 control board", 0x02},
      {"Firmware ZDR05 4.31", "ZDR05 control board", 0x04},
  };
  // A walk start already set is kept. Otherwise it becomes 0x1000, which is also what the connect
  // answer then reports, even when count is 0.
  if (moduleWalkStart == 0) moduleWalkStart = 0x1000;
  const int modules = std::min(count, static_cast<int>(std::size(kModules)));
  for (int i = 0; i < modules; ++i) {
    // Headers lie 0x1000 apart from the walk start, while the modules sit at 0x10000, 0x20000 and
    // 0x30000 whatever the walk start is.
    const uint32_t at = moduleWalkStart + 0x1000 * static_cast<uint32_t>(i);
    const uint32_t start = 0x10000 * static_cast<uint32_t>(i + 1);
    const uint32_t length = 0x100;
    std::vector<uint8_t> header(200, 0);
    const auto put = [&header](size_t offset, uint32_t value, int bytes) {
      for (int b = 0; b < bytes; ++b)
        header[offset + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * b));
    };
    std::memcpy(header.data(), "TOLVENAR", 8);
    put(10, 2, 2);                                  // header version
    // The last header stores 0 here, which ends the chain: with two modules from 0x1000, the first
    // points to 0x2000 and the second to 0.
    put(12, i + 1 < modules ? at + 0x1000 : 0, 4);  // the next header
    put(16, start, 4);                              // start address
    put(20, length, 4);                             // length with the 6 checksum bytes
    put(24, start, 4);                              // the leave command's start address
    put(28, start + 0x10, 4);                       // reboot address
    put(32, start + 0x20, 4);                       // shutdown address
    std::memcpy(header.data() + 36, kModules[i].name, std::strlen(kModules[i].name));
    std::memcpy(header.data() + 76, kModules[i].hardware, std::strlen(kModules[i].hardware));
    put(116, kModules[i].kindBits, 2);
    put(118, 0x01, 2);  // code
    Store(at, header);
    // The module's end: CRC, additive checksum, the date as an OLE date, two checksums, comment.
    std::vector<uint8_t> end(32, 0);
    // A fixed pattern that differs by module, not a CRC computed from the module's bytes.
    const uint32_t crc = 0x1A2B3C00u + static_cast<uint32_t>(i);
    for (int b = 0; b < 4; ++b) end[static_cast<size_t>(b)] = static_cast<uint8_t>(crc >> (8 * b));
    end[4] = 0x34;
    end[5] = 0x12;
    const double date = 45292.0 + 12.5 / 24.0;
    std::memcpy(end.data() + 6, &date, sizeof(date));
    for (int b = 0; b < 4; ++b) end[14 + static_cast<size_t>(b)] = static_cast<uint8_t>(crc >> (8 * b));
    std::memcpy(end.data() + 22, "demo", 4);
    // Only the first 6 bytes, the CRC and the additive checksum, count towards the module's
    // length. For the first module they fill 0x100FA to 0x100FF, and the other 26 bytes follow
    // from 0x10100.
    Store(start + length - 6, end);
  }
}

// The partial telegram stays in m_frame between calls, so a telegram may arrive split over several
// calls, and one call may complete several.
void CSimulatedDrive::Feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (m_frame.empty() && bytes[i] != kTelegramStart) continue;
    m_frame.push_back(bytes[i]);
    if (m_frame.size() < kTelegramHeaderBytes) continue;
    const size_t length = kTelegramHeaderBytes + m_frame[kTelegramLengthAt];
    if (m_frame.size() < length) continue;
    std::vector<uint8_t> telegram;
    // The swap empties m_frame before the checksum is looked at, so the search for a start byte
    // resumes with the next byte. The bytes of a discarded telegram are not searched again.
    telegram.swap(m_frame);
    if (TelegramChecksum(telegram.data(), telegram.size()) == telegram[kTelegramChecksumAt]) Handle(telegram);
  }
}

bool CSimulatedDrive::Hears() const {
  if (m_line.LineSpeed() != speed) return false;
  // With a limit of 57600, a drive set to 115200 hears nothing even when the line runs at 115200
  // too.
  if (lineCarriesUpTo > 0 && speed > lineCarriesUpTo) return false;
  if (parity == EDriveParity::Either) return true;
  return m_line.LineEvenParity() == (parity == EDriveParity::Even);
}

// The first matching entry wins, so a fault for one occurrence must stand before an entry with
// occurrence 0 for the same sub-command. The pointer refers into faults and holds only while that
// list is unchanged.
const CDriveFault* CSimulatedDrive::FaultFor(uint8_t subCommand, int occurrence) const {
  for (const CDriveFault& fault : faults) {
    if (fault.subCommand == subCommand && (fault.occurrence == 0 || fault.occurrence == occurrence))
      return &fault;
  }
  return nullptr;
}

void CSimulatedDrive::Handle(const std::vector<uint8_t>& telegram) {
  // At another rate or parity the bytes are garbage to a real drive: nothing is framed.
  if (!Hears()) return;
  // Counting comes before the dead-line and address checks, so telegrams that get no answer still
  // advance the occurrence numbers and the total.
  ++m_telegrams;
  m_received.push_back(telegram);
  // A telegram too short to hold a sub-command is counted under 0.
  const uint8_t subCommand = telegram.size() > kCommandSubCommandAt ? telegram[kCommandSubCommandAt] : 0;
  const int occurrence = ++m_bySubCommand[subCommand];
  // With deadFrom 3 and deadFor 2, telegrams 3 and 4 are swallowed and the fifth is answered
  // again.
  if (deadFrom > 0 && m_telegrams >= deadFrom && (deadFor == 0 || m_telegrams < deadFrom + deadFor)) return;
  if (telegram[kTelegramReceiverAt] != address) return;
  // The confirm gets no answer and returns before any fault is looked up. The new rate applies
  // from the next telegram on; with no rate pending the speed stays as it is.
  if (subCommand == kSubBaudConfirm) {
    if (requestedSpeed != 0) speed = requestedSpeed;
    requestedSpeed = 0;
    return;
  }
  if (subCommand == kSubErase && telegram.size() >= 18) {
    const uint32_t at = LongLE(telegram, 10);
    const uint32_t length = LongLE(telegram, 14);
    for (uint32_t i = 0; i < length; ++i) memory[at + i] = 0xFF;
  }
  const CDriveFault* refusal = FaultFor(subCommand, occurrence);
  // Only these two kinds keep a block from being stored. With NoAnswer or a damaged answer the
  // block is written all the same, so a repeated telegram raises writesAt again.
  const bool refused = refusal != nullptr &&
                       (refusal->kind == EDriveFault::ErrorAnswer || refusal->kind == EDriveFault::StatusF0);
  if (subCommand == kSubProgram && telegram.size() >= kProgramDataAt && !refused) {
    const uint32_t at = LongLE(telegram, 10);
    Store(at, std::vector<uint8_t>(telegram.begin() + kProgramDataAt, telegram.end()));
    // The end is exclusive: a telegram of 19 bytes for 0x2000 stores 4 bytes and ends at 0x2004.
    const auto end = static_cast<int64_t>(at + telegram.size() - kProgramDataAt);
    if (brokenCell >= int64_t{at} && brokenCell < end) {
      // Flipped after the store, so the cell holds the inverse of the byte just written, 0xA5 for
      // 0x5A, however often the block is repeated.
      memory[static_cast<uint32_t>(brokenCell)] ^= 0xFF;
    }
    ++writesAt[at];
  }
  // The rate is only remembered here, so this answer still goes out at the old one. An unknown
  // code gives 0 and drops an earlier request.
  if (subCommand == kSubBaudRequest && telegram.size() > 10) requestedSpeed = SpeedOfBaudCode(telegram[10]);
  // During a rate trial, a telegram that gets this far starts a new quiet period; the timer set
  // before it then finds a changed count and does nothing.
  if (m_standardSpeed != 0) FallBackUnlessHeard();

  // Built before the fault is applied, since several faults alter the regular answer. Answer also
  // advances state such as the status polls, even if nothing is sent afterwards.
  std::vector<uint8_t> answer = Answer(telegram);
  if (subCommand == kSubChecksum && telegram.size() >= 18 &&
      !ChecksumHolds(LongLE(telegram, 10), LongLE(telegram, 14))) {
    answer = BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt],
                                {kErrorStatus, subCommand, static_cast<uint8_t>(kChecksumError >> 8),
                                 static_cast<uint8_t>(kChecksumError & 0xFF)});
  }
  const CDriveFault* fault = FaultFor(subCommand, occurrence);
  if (fault == nullptr) {
    m_line.Write(answer);
    if (subCommand == kSubBaudTestSetUp && telegram[kTelegramServiceAt] == kServiceBaud &&
        telegram.size() > 12) {
      // The rate under test is tried after the answer; unheard, the drive falls back.
      if (m_standardSpeed == 0) m_standardSpeed = speed;
      speed = SpeedOfBaudCode(telegram[12]);
      FallBackUnlessHeard();
    }
    return;
  }
  const auto answerWith = [&](uint8_t status, std::vector<uint8_t> tail) {
    std::vector<uint8_t> data(2 + tail.size());
    data[0] = status;
    data[1] = subCommand;
    std::copy(tail.begin(), tail.end(), data.begin() + 2);
    return BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], data);
  };
  switch (fault->kind) {
    case EDriveFault::NoAnswer:
      return;
    case EDriveFault::DropByte: {
      const size_t at = fault->value < 0 ? answer.size() - 1 : static_cast<size_t>(fault->value);
      // An index beyond the answer leaves it whole.
      if (at < answer.size()) answer.erase(answer.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    }
    case EDriveFault::WrongChecksum:
      ++answer[kTelegramChecksumAt];
      break;
    case EDriveFault::Noise: {
      std::vector<uint8_t> noisy(static_cast<size_t>(fault->value), 0x55);
      noisy.insert(noisy.end(), answer.begin(), answer.end());
      answer.swap(noisy);
      break;
    }
    case EDriveFault::Pieces: {
      const size_t pieces = static_cast<size_t>(fault->value > 1 ? fault->value : 2);
      // Rounded up so that no byte is left over: 11 bytes in 3 pieces go out as 4, 4 and 3. The
      // writes can be fewer than asked for, as 11 bytes in 7 pieces give a step of 2 and 6 writes.
      const size_t step = (answer.size() + pieces - 1) / pieces;
      for (size_t at = 0; at < answer.size(); at += step) {
        m_line.Write(std::vector<uint8_t>(
            answer.begin() + static_cast<std::ptrdiff_t>(at),
            answer.begin() + static_cast<std::ptrdiff_t>(std::min(answer.size(), at + step))));
      }
      return;
    }
    case EDriveFault::ErrorAnswer:
      // The error number goes out high byte first, so 0x9005 becomes 90 05.
      answer = answerWith(kErrorStatus,
                          {static_cast<uint8_t>(fault->value >> 8), static_cast<uint8_t>(fault->value)});
      break;
    case EDriveFault::StatusF0:
      answer = answerWith(kUnsupportedStatus, {0, 0});
      break;
    case EDriveFault::EmptyData:
      answer = BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], {});
      break;
    case EDriveFault::Oversize: {
      // A frame whose length (DatL 255, 263 bytes) is beyond any buffer, and more bytes than it.
      std::vector<uint8_t> data(kOversizeBytes - kTelegramHeaderBytes, 0x02);
      answer = BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], data);
      // Set after the telegram is built, so the checksum still belongs to the wrapped length.
      answer[kTelegramLengthAt] = answer[kTelegramLengthCopyAt] = 0xFF;
      break;
    }
    case EDriveFault::Late:
      // The lambda holds its own copy of the answer, because the local one is gone when the timer
      // fires.
      m_line.Later(fault->value, [this, answer] { m_line.Write(answer); });
      return;
  }
  m_line.Write(answer);
}

// Compares the telegram count now with the count after the quiet time: 12 and still 12 restores
// the standard speed, 13 leaves the trial rate. Once m_standardSpeed is 0 again, timers still
// pending have no effect.
void CSimulatedDrive::FallBackUnlessHeard() {
  const int heard = m_telegrams;
  m_line.Later(kTrialQuietMs, [this, heard] {
    if (m_standardSpeed == 0 || m_telegrams != heard) return;
    speed = m_standardSpeed;
    m_standardSpeed = 0;
  });
}

// For a length of 0x100 the CRC covers the first 250 bytes and is compared with bytes 250-253; the
// last two are not checked. Cells absent from the map enter the CRC as 0xFF, and a range shorter
// than 6 bytes fails.
bool CSimulatedDrive::ChecksumHolds(uint32_t at, uint32_t length) const {
  if (length < 6) return false;
  std::string bytes;
  for (uint32_t i = 0; i < length; ++i) {
    const auto found = memory.find(at + i);
    bytes.push_back(static_cast<char>(found != memory.end() ? found->second : 0xFF));
  }
  uint32_t crc = 0;
  if (!ComputeMarloCrc(std::string_view(bytes).substr(0, length - 6), crc)) return false;
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= uint32_t{static_cast<uint8_t>(bytes[length - 6 + i])} << (8 * i);
  return stored == crc;
}

std::vector<uint8_t> CSimulatedDrive::ParameterAnswer(const std::vector<uint8_t>& telegram) {
  // Low byte first: 0B 01 is parameter 0x010B. Answer lets only telegrams of at least 13 bytes
  // through, so both bytes exist.
  const uint16_t number = static_cast<uint16_t>(telegram[11] | telegram[12] << 8);
  std::vector<uint8_t> data = {0, address, 0};
  if (number == kPasswordParameter && telegram[kTelegramServiceAt] == kServiceParameterWrite) {
    const size_t length = std::min<size_t>(telegram[13], telegram.size() - kPasswordAt);
    m_passwordGiven.assign(telegram.begin() + kPasswordAt,
                           telegram.begin() + static_cast<std::ptrdiff_t>(kPasswordAt + length));
  } else if (number == kPasswordParameter) {
    // A matching password is masked with one '#' per character, so the reader can tell it from the
    // "***" of a wrong one without seeing it.
    const std::string text = m_passwordGiven == password ? std::string(m_passwordGiven.size(), '#') : "***";
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
  } else if (number == kBasicParameterCommand && telegram[8] == kStatusPollSelector &&
             !basicStatuses.empty()) {
    // With statuses 1, 1, 3 the polls read 1, 1, 3, 3 and so on; the index stops at the last entry
    // while the counter runs on.
    data.push_back(basicStatuses[std::min(m_statusPolls, basicStatuses.size() - 1)]);
    ++m_statusPolls;
  }
  return BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], data);
}

std::vector<uint8_t> CSimulatedDrive::Answer(const std::vector<uint8_t>& telegram) {
  // Byte 8 is tested before the sub-command, so a parameter telegram is not mistaken for a command
  // whose sub-command byte happens to match.
  if (telegram.size() >= 13 && (telegram[8] == kParameterSelector || telegram[8] == kStatusPollSelector))
    return ParameterAnswer(telegram);
  const uint8_t subCommand = telegram.size() > kCommandSubCommandAt ? telegram[kCommandSubCommandAt] : 0;
  // Status 0, the sub-command echoed and a zero are the whole answer for sub-commands without a
  // branch below, such as erase and program.
  std::vector<uint8_t> data = {0, subCommand, 0};
  if (subCommand == kSubConnect) {
    PutLongLE(data, moduleWalkStart);
  } else if (subCommand == kSubFirmwareId && telegram[kTelegramServiceAt] == 0) {
    // Grown in place to its final size: the id, then its CR.
    const size_t idAt = data.size();
    data.resize(idAt + firmwareId.size() + 1);
    std::copy(firmwareId.begin(), firmwareId.end(), data.begin() + static_cast<std::ptrdiff_t>(idAt));
    data.back() = '\r';
  } else if (subCommand == kSubReadMemory && telegram.size() >= 15) {
    const uint32_t at = LongLE(telegram, 10);
    // Byte 14 is the number of bytes wanted: a read of 16 returns 19 data bytes, the three above
    // and then the memory.
    for (uint32_t i = 0; i < telegram[14]; ++i) {
      const auto found = memory.find(at + i);
      data.push_back(found != memory.end() ? found->second : 0xFF);
    }
  }
  return BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], data);
}
