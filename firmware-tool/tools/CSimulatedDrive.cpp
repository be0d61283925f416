// CSimulatedDrive.cpp - framing, answers and faults of the simulated drive.
#include "firmware-tool/tools/CSimulatedDrive.h"

#include "firmware-tool/MarloTelegram.h"

namespace {

constexpr uint8_t kSubConnect = 0x93;
constexpr uint8_t kSubReadMemory = 0x92;
constexpr uint8_t kErrorStatus = 5;
constexpr uint8_t kUnsupportedStatus = 0xF0;
constexpr size_t kOversizeBytes = 300;

void PutLongLE(std::vector<uint8_t>& data, uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t LongLE(const std::vector<uint8_t>& telegram, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && at + i < telegram.size(); ++i) value |= uint32_t{telegram[at + i]} << (8 * i);
  return value;
}

}  // namespace

std::vector<uint8_t> BuildDriveTelegram(uint8_t service, uint8_t sender, uint8_t receiver,
                                        const std::vector<uint8_t>& data) {
  std::vector<uint8_t> telegram = {kTelegramStart,
                                   0,
                                   static_cast<uint8_t>(data.size()),
                                   static_cast<uint8_t>(data.size()),
                                   0,
                                   service,
                                   sender,
                                   receiver};
  telegram.insert(telegram.end(), data.begin(), data.end());
  telegram[kTelegramChecksumAt] = TelegramChecksum(telegram.data(), telegram.size());
  return telegram;
}

void CSimulatedDrive::Store(uint32_t at, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) memory[at + static_cast<uint32_t>(i)] = bytes[i];
}

void CSimulatedDrive::Feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (m_frame.empty() && bytes[i] != kTelegramStart) continue;
    m_frame.push_back(bytes[i]);
    if (m_frame.size() < kTelegramHeaderBytes) continue;
    const size_t length = kTelegramHeaderBytes + m_frame[kTelegramLengthAt];
    if (m_frame.size() < length) continue;
    std::vector<uint8_t> telegram;
    telegram.swap(m_frame);
    if (TelegramChecksum(telegram.data(), telegram.size()) == telegram[kTelegramChecksumAt]) Handle(telegram);
  }
}

bool CSimulatedDrive::Hears() const {
  if (m_line.LineSpeed() != speed) return false;
  if (parity == EDriveParity::Either) return true;
  return m_line.LineEvenParity() == (parity == EDriveParity::Even);
}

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
  ++m_telegrams;
  m_received.push_back(telegram);
  const uint8_t subCommand = telegram.size() > kCommandSubCommandAt ? telegram[kCommandSubCommandAt] : 0;
  const int occurrence = ++m_bySubCommand[subCommand];
  if (deadFrom > 0 && m_telegrams >= deadFrom && (deadFor == 0 || m_telegrams < deadFrom + deadFor)) return;
  if (telegram[kTelegramReceiverAt] != address) return;

  std::vector<uint8_t> answer = Answer(telegram);
  const CDriveFault* fault = FaultFor(subCommand, occurrence);
  if (fault == nullptr) {
    m_line.Write(answer);
    return;
  }
  const auto answerWith = [&](uint8_t status, std::vector<uint8_t> tail) {
    std::vector<uint8_t> data = {status, subCommand};
    data.insert(data.end(), tail.begin(), tail.end());
    return BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], data);
  };
  switch (fault->kind) {
    case EDriveFault::NoAnswer:
      return;
    case EDriveFault::DropByte: {
      const size_t at = fault->value < 0 ? answer.size() - 1 : static_cast<size_t>(fault->value);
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
      const size_t step = (answer.size() + pieces - 1) / pieces;
      for (size_t at = 0; at < answer.size(); at += step) {
        m_line.Write(std::vector<uint8_t>(
            answer.begin() + static_cast<std::ptrdiff_t>(at),
            answer.begin() + static_cast<std::ptrdiff_t>(std::min(answer.size(), at + step))));
      }
      return;
    }
    case EDriveFault::ErrorAnswer:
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
      answer[kTelegramLengthAt] = answer[kTelegramLengthCopyAt] = 0xFF;
      break;
    }
    case EDriveFault::Late:
      m_line.Later(fault->value, [this, answer] { m_line.Write(answer); });
      return;
  }
  m_line.Write(answer);
}

std::vector<uint8_t> CSimulatedDrive::Answer(const std::vector<uint8_t>& telegram) const {
  const uint8_t subCommand = telegram.size() > kCommandSubCommandAt ? telegram[kCommandSubCommandAt] : 0;
  std::vector<uint8_t> data = {0, subCommand, 0};
  if (subCommand == kSubConnect) {
    PutLongLE(data, moduleWalkStart);
  } else if (subCommand == kSubReadMemory && telegram.size() >= 15) {
    const uint32_t at = LongLE(telegram, 10);
    for (uint32_t i = 0; i < telegram[14]; ++i) {
      const auto found = memory.find(at + i);
      data.push_back(found != memory.end() ? found->second : 0xFF);
    }
  }
  return BuildDriveTelegram(telegram[kTelegramServiceAt], address, telegram[kTelegramSenderAt], data);
}
