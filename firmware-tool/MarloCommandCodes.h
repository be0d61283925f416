// MarloCommandCodes.h - every command code the serial engine knows, written once: the telegram
// template it starts from, its service byte, its length, how long its answer may take and which
// handler takes the answer. A code that is not in the table builds and sends nothing.
#pragma once

#include <cstdint>
#include <optional>

// The two telegram layouts. A command carries the second receiver address in byte 8 and the
// sub-command in byte 9; a parameter telegram carries 0x3C (0x0C for the basic-parameter
// status poll) in byte 8, the second receiver address in byte 9 and a parameter number from
// byte 11 on.
enum class EMarloTemplate : uint8_t { Command, Parameter };

// Who takes the answer of a code.
enum class EMarloHandler : uint8_t {
  Default,          // error: shown and repeated; good: NextCommand
  ModeSwitch,       // 1
  Connect,          // 2, 153
  ModuleWalk,       // 3, 83
  Erase,            // 8
  Program,          // 17
  ChecksumTest,     // 18
  HistoryTrailer,   // 21
  BaudRequest,      // 32, 48, 64, 101
  BaudConfirm,      // 33, 49, 65, 102 (never answered)
  ChecksumCompare,  // 41
  Leave,            // 51
  BaudTestProbe,    // 82
  PhaseFirst,       // 96, 104: any answer goes on with the second half
  EndOnAnyAnswer,   // 97, 103, 183
  BaudTestSetUp,    // 105
  FirmwareId,       // 119
  Password,         // 134
  PasswordCheck,    // 135
  SupportedBauds,   // 136
  ModeStatus,       // 145, 146
  MemoryRead,       // 163
  RestartTest,      // 179
  BasicLoad,        // 181
  BasicStatus,      // 182
  Probe,            // 224
};

struct CMarloCommandCode {
  uint8_t code;
  EMarloTemplate layout;
  uint8_t service;
  // Byte 9 of a command (the sub-command), byte 8 of a parameter telegram.
  uint8_t selector;
  // The telegram's length in bytes; 0 where it depends on the data (a program block, the
  // password).
  uint8_t length;
  // Ticks of 100 ms the answer may take; 0: none is awaited; -1: the device search's probe
  // time-out.
  int16_t timeoutTicks;
  EMarloHandler handler;
};

inline constexpr int16_t kProbeTimeoutTicks = -1;
// The parameter number a parameter telegram carries unless its code sets another.
inline constexpr uint16_t kDefaultParameterNumber = 0x8FB7;

inline constexpr CMarloCommandCode kMarloCommandCodes[] = {
    {1, EMarloTemplate::Command, 2, 0x90, 15, 30, EMarloHandler::ModeSwitch},
    {2, EMarloTemplate::Command, 2, 0x93, 10, 5, EMarloHandler::Connect},
    {3, EMarloTemplate::Command, 2, 0x92, 15, 30, EMarloHandler::ModuleWalk},
    {8, EMarloTemplate::Command, 2, 0x94, 18, 500, EMarloHandler::Erase},
    {17, EMarloTemplate::Command, 2, 0x96, 0, 30, EMarloHandler::Program},
    {18, EMarloTemplate::Command, 2, 0x97, 18, 500, EMarloHandler::ChecksumTest},
    {19, EMarloTemplate::Command, 2, 0x9F, 10, 30, EMarloHandler::Default},
    {21, EMarloTemplate::Command, 2, 0x96, 41, 30, EMarloHandler::HistoryTrailer},
    {32, EMarloTemplate::Command, 3, 7, 12, 30, EMarloHandler::BaudRequest},
    {33, EMarloTemplate::Command, 3, 0xFF, 10, 0, EMarloHandler::BaudConfirm},
    {41, EMarloTemplate::Command, 2, 0x97, 18, 500, EMarloHandler::ChecksumCompare},
    {48, EMarloTemplate::Command, 3, 7, 12, 30, EMarloHandler::BaudRequest},
    {49, EMarloTemplate::Command, 3, 0xFF, 10, 0, EMarloHandler::BaudConfirm},
    {51, EMarloTemplate::Command, 2, 0x91, 14, 500, EMarloHandler::Leave},
    {64, EMarloTemplate::Command, 3, 7, 12, 30, EMarloHandler::BaudRequest},
    {65, EMarloTemplate::Command, 3, 0xFF, 10, 0, EMarloHandler::BaudConfirm},
    {82, EMarloTemplate::Command, 2, 0x93, 10, 5, EMarloHandler::BaudTestProbe},
    {83, EMarloTemplate::Command, 2, 0x92, 15, 30, EMarloHandler::ModuleWalk},
    {96, EMarloTemplate::Parameter, 0x8F, 0x3C, 15, 5, EMarloHandler::PhaseFirst},
    {97, EMarloTemplate::Parameter, 0x8F, 0x3C, 15, 30, EMarloHandler::EndOnAnyAnswer},
    {101, EMarloTemplate::Command, 3, 7, 12, 30, EMarloHandler::BaudRequest},
    {102, EMarloTemplate::Command, 3, 0xFF, 10, 0, EMarloHandler::BaudConfirm},
    {103, EMarloTemplate::Parameter, 0x8F, 0x3C, 15, 30, EMarloHandler::EndOnAnyAnswer},
    {104, EMarloTemplate::Parameter, 0x8F, 0x3C, 15, 5, EMarloHandler::PhaseFirst},
    {105, EMarloTemplate::Command, 3, 8, 13, 5, EMarloHandler::BaudTestSetUp},
    {119, EMarloTemplate::Command, 0, 2, 10, 30, EMarloHandler::FirmwareId},
    {131, EMarloTemplate::Command, 2, 0x92, 15, 30, EMarloHandler::Default},
    {134, EMarloTemplate::Parameter, 0x8F, 0x3C, 0, 30, EMarloHandler::Password},
    {135, EMarloTemplate::Parameter, 0x80, 0x3C, 13, 30, EMarloHandler::PasswordCheck},
    {136, EMarloTemplate::Command, 0, 4, 10, 30, EMarloHandler::SupportedBauds},
    {145, EMarloTemplate::Command, 2, 0x90, 15, 30, EMarloHandler::ModeStatus},
    {146, EMarloTemplate::Command, 2, 0x90, 15, 30, EMarloHandler::ModeStatus},
    {153, EMarloTemplate::Command, 2, 0x93, 10, 5, EMarloHandler::Connect},
    {163, EMarloTemplate::Command, 2, 0x92, 15, 30, EMarloHandler::MemoryRead},
    {179, EMarloTemplate::Command, 2, 0x91, 14, 500, EMarloHandler::RestartTest},
    {181, EMarloTemplate::Parameter, 0x8F, 0x3C, 15, 30, EMarloHandler::BasicLoad},
    {182, EMarloTemplate::Parameter, 0x8F, 0x0C, 15, 30, EMarloHandler::BasicStatus},
    {183, EMarloTemplate::Parameter, 0x8F, 0x3C, 15, 30, EMarloHandler::EndOnAnyAnswer},
    {224, EMarloTemplate::Command, 2, 0x93, 10, kProbeTimeoutTicks, EMarloHandler::Probe},
};

// The table's entry of a code; none for a code the engine does not know.
constexpr std::optional<CMarloCommandCode> FindMarloCommandCode(uint8_t code) {
  for (const CMarloCommandCode& entry : kMarloCommandCodes) {
    if (entry.code == code) return entry;
  }
  return std::nullopt;
}

// The rate codes of the baud table (9600, 19200, 38400, 57600, 115200) a baud request carries.
inline constexpr uint8_t kMarloBaudCodes[] = {0, 1, 2, 4, 8};
