// TCommform.cpp - sending, receiving, time-outs, retries and error answers of the serial engine.
#include "firmware-tool/TCommform.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "firmware-tool/MarloProtocolLog.h"
#include "firmware-tool/MarloSettings.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/THex2bin.h"
#include "foundation/files/CIniFile.h"
#include "foundation/files/Utf8Conv.h"
#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"

namespace {

// Command codes with handlers of their own here.
constexpr uint8_t kCodeConnect = 2;
constexpr uint8_t kCodeModuleHeader = 3;
constexpr uint8_t kCodeCommPhase2 = 96;
constexpr uint8_t kCodeCommPhase2Reset = 97;
constexpr uint8_t kCodeCommPhase4Reset = 103;
constexpr uint8_t kCodeBaudTest = 82;
constexpr uint8_t kCodeBaudTestNext = 105;
constexpr uint8_t kCodeFirmwareId = 119;
constexpr uint8_t kCodeSupportedBauds = 136;
constexpr uint8_t kCodeReconnect = 153;
constexpr uint8_t kCodeProbe = 224;

// This status stands alone: its answer needs no error number, so ReceiveData takes nine bytes as
// enough for it, and ShowDriveError looks its text up under the key F0.
constexpr uint8_t kStatusUnsupported = 0xF0;
constexpr int kErrorRetries = 5;
constexpr int kTimeoutRetries = 5;
constexpr int kTickMs = 100;

// Texts of the string table.
constexpr int kTextTimeout = 702;
constexpr int kTextConnected = 705;
constexpr int kTextDisconnected = 706;
constexpr int kTextPortUnavailable = 707;
constexpr int kTextTryAddress = 711;
constexpr int kTextTryAddressEnd = 712;
constexpr int kTextRetry = 720;
constexpr int kTextAbort = 721;
constexpr int kTextWrongChecksum = 750;

// The answer bytes a handler reads: the status byte always, the error number of an error
// answer, the walk start of a connect answer.
constexpr int kStatusBytes = 9;
// The low byte of the error number is byte 11, so an error answer needs 12 bytes; the walk start
// of a connect answer fills bytes 11 to 14, which makes 15.
constexpr int kErrorAnswerBytes = 12;
constexpr int kConnectAnswerBytes = 15;
constexpr int kBasicStatusAnswerBytes = 12;

// The baud table: rate texts and the codes a baud request carries for them.
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};

// BaudCode: the rate code of a rate text; 0 for a text that names none.
uint8_t BaudCodeOfText(const std::string& text) {
  for (size_t i = 0; i < std::size(kBaudRates); ++i) {
    if (text == std::to_string(kBaudRates[i])) return kMarloBaudCodes[i];
  }
  // The text 9600 has the code 0 as well, so the result does not tell the lowest rate from an
  // unknown text.
  return 0;
}

// BaudCodeOfIndex: the indices 1 to 4 give 1, 2, 4, 8; any other index 0.
uint8_t BaudCodeOfIndex(int index) {
  return index >= 1 && index < static_cast<int>(std::size(kMarloBaudCodes)) ? kMarloBaudCodes[index] : 0;
}

// The index of a rate text in the baud table; 0 for a text that names none.
int BaudIndexOfText(const std::string& text) {
  for (size_t i = 0; i < std::size(kBaudRates); ++i) {
    if (text == std::to_string(kBaudRates[i])) return static_cast<int>(i);
  }
  return 0;
}

// Low byte first, whatever the order of the machine: 0x12345678 is stored as 78 56 34 12, while
// PutLongBE stores it as 12 34 56 78. at must have room for four bytes.
void PutLongLE(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutLongBE(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
}

uint32_t LongLE(const uint8_t* at) {
  uint32_t value = 0;
  // Each byte is made unsigned before the shift: as an int, a top byte from 0x80 on would be
  // shifted into the sign bit.
  for (int i = 0; i < 4; ++i) value |= uint32_t{at[i]} << (8 * i);
  return value;
}

// The line the protocol log gets before a code is sent; empty for codes without one.
const char* StatusLineOfCode(uint8_t code) {
  switch (code) {
    case 96:
      return "Send Phase2";
    case 103:
      return "Send Phase44";
    case 104:
      return "Send Phase4";
    case 119:
      return "Get FWA";
    case 131:
      return "Read_flash_t";
    case 134:
      return "Send Password";
    case 135:
      return "Send Password read";
    case 136:
      return "GetBaud";
    case 179:
      return "Send Reboot Test";
    case 181:
      return "Send Basis Parameter laden";
    case 182:
      return "Send Basis Parameter test";
    default:
      return "";
  }
}

// A drive module record: the header's marker, version, next-header address, module start and
// length, the restart address (code 51), the capability bits, and what is read from the
// module's end: the stored CRC and additive checksum, then the history trailer.
constexpr char kModuleMarker[] = "TOLVENAR";
constexpr size_t kRecordVersionAt = 10;
constexpr size_t kRecordNextHeaderAt = 12;
constexpr size_t kRecordStartAt = 16;
constexpr size_t kRecordLengthAt = 20;
constexpr size_t kRecordRestartAddressAt = 24;
constexpr size_t kRecordCapabilitiesAt = 120;
constexpr size_t kRecordStoredCrcAt = 200;
constexpr size_t kRecordHistoryAt = 206;
// The trailer is the 8-byte date at 206, the current checksum at 214, the previous one at 218 and
// the 10-byte comment at 222, so it ends with byte 231 of the record.
constexpr size_t kHistoryTrailerBytes = 26;
constexpr size_t kModuleEndChecksumBytes = 6;
constexpr uint8_t kCodeModuleEnd = 83;
// The status byte at 8 and two more bytes come first, so what a read delivers is three bytes
// shorter than the telegram's length byte says.
constexpr size_t kAnswerDataAt = 11;
constexpr int kTextWrongHeaderVersion = 7;
constexpr int kTextReadHeader = 905;
constexpr int kTextDone = 603;
constexpr int kTextReadAddress = 727;
constexpr uint8_t kCodeReturnBaud = 48;
constexpr uint8_t kCodeLeave = 51;
constexpr uint8_t kCodePassword = 134;
constexpr uint8_t kCodePasswordCheck = 135;
constexpr uint8_t kCodeBasicLoad = 181;
constexpr uint8_t kCodeBasicStatus = 182;
constexpr uint8_t kCodeBasicEnd = 183;
constexpr uint8_t kBasicLoaded = 3;
constexpr uint8_t kBasicRunning = 7;
constexpr uint8_t kBasicFailed = 15;
constexpr int kTextWrongPassword = 260;
constexpr int kTextBasicLoaded = 261;
constexpr int kTextBasicFailed = 262;
constexpr int kWaitConfirmMs = 100;
constexpr int kWaitChangeBaudMs = 300;
constexpr int kWaitAfterBaudMs = 1000;
constexpr int kWaitStatusPollMs = 1000;
constexpr int kWaitRetryMs = 1000;
// The quiet line before a repetition: two of the longest answers, 11 bits a byte with parity.
constexpr int kQuietAnswers = 2;
constexpr int kBitsPerByte = 11;
constexpr uint8_t kModuleTypePcCard = 16;
constexpr const char* kAutoBaud = "Auto";
constexpr const char* kFallbackBaud = "19200";
constexpr int kTextAutoBaudUnsupported = 653;
constexpr uint8_t kCapabilityBaudTest = 0x02;
constexpr int kFastestSpeed = 115200;
constexpr int kFastestBaudIndex = 4;
// The address a point-to-point link answers at, and the end of a bus scan.
constexpr uint8_t kPointToPointAddress = 128;
// The baud test's index once 115200 has passed and its last probe runs.
constexpr int kBaudTestPassed = 16;
constexpr uint8_t kCodeErase = 8;
constexpr uint8_t kCodeProgram = 17;
constexpr uint8_t kCodeChecksumTest = 18;
constexpr uint8_t kCodeHistoryTrailer = 21;
constexpr uint8_t kMemoryFlash = 4;
constexpr uint8_t kNoModuleType = 255;
constexpr uint32_t kEraseTrailerBytes = 25;
constexpr size_t kRecordCurrentChecksumAt = 214;
constexpr size_t kRecordPreviousChecksumAt = 218;
constexpr size_t kRecordCommentAt = 222;
constexpr size_t kCommentBytes = 10;
constexpr int kTextErase = 722;
constexpr int kTextChecksumTestOk = 723;
constexpr int kTextProgramAddress = 724;
constexpr int kTextTestChecksums = 725;
constexpr int kTextChecksumTestFailed = 726;
constexpr int kTextModuleProgrammed = 910;
constexpr int kTextAllModulesProgrammed = 911;

// Now as an OLE automation date: days since 30 December 1899, the time as the fraction.
double OleDateNow() {
  constexpr double kDaysFrom1899To1970 = 25569.0;
  const auto seconds =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The clock counts in UTC, so noon on 1 January 1970 UTC gives 25569.5.
  return kDaysFrom1899To1970 + seconds / 86400.0;
}
constexpr uint8_t kCodeMemoryRead = 163;
// Where a password telegram's characters begin: from here on the log shows no byte.
constexpr int kPasswordAt = 17;
constexpr uint32_t kMemoryReadMaxBytes = 230;

// The speed of a rate text; the lowest speed, 110, for a text that names none.
int SpeedOfBaudText(const std::string& text) {
  for (const int rate : {9600, 19200, 38400, 57600, 115200}) {
    if (text == std::to_string(rate)) return rate;
  }
  return 110;
}

// A settings text as UTF-8: read as such when it is valid, else as Latin-1.
std::string SettingsText(const CLunexString& raw) {
  // The check may change the text it is given, so it works on a copy; the Latin-1 conversion must
  // start from the raw bytes.
  CLunexString text = raw;
  if (!MakeValidUtf8(text)) return std::string(raw.c_str());
  CLunexString converted;
  Latin1ToUtf8(raw, converted);
  return std::string(converted.c_str());
}

std::string ReadSetting(const std::string& file, const char* section, const char* key, const char* fallback) {
  const CIniFile ini(CLunexString(file.c_str()), CLunexString(section));
  return std::string(ini.GetString(CLunexString(key), CLunexString(fallback)).c_str());
}

}  // namespace

TCommform::TCommform(CWinApp& loop, ISerialPort& port, IMarloEngineWindow& window, CMarloProtocolLog& log)
    : m_loop(loop), m_port(port), m_window(window), m_log(log) {}

TCommform::~TCommform() {
  // The descriptor callback holds this engine's address, and timers still armed would go on firing
  // for it, so both are taken out of the loop. The port itself is not closed here.
  for (const unsigned id :
       {kTimerTimeout, kTimerWait100, kTimerChangeBaud, kTimerWait, kTimerQuiet, kTimer1}) {
    m_loop.KillTimer(id);
  }
  PauseReception();
}

std::string TCommform::Text(int id) const { return GetMarloTextWithoutAccelerators(Language, id); }

std::string TCommform::DeviceOfPort(const std::string& portName) const {
  // A name that is not in the list keeps index 0 and so counts as COM1. COM3 has index 2 and falls
  // back to /dev/ttyS2 unless the [DEVICES] section names another device.
  size_t index = 0;
  for (size_t i = 0; i < std::size(kMarloPortNames); ++i) {
    if (portName == kMarloPortNames[i]) index = i;
  }
  const std::string fallback = "/dev/ttyS" + std::to_string(index);
  return ReadSetting(SettingsFile, "DEVICES", kMarloPortNames[index], fallback.c_str());
}

// Only the device for the next opening changes; a port that is already open stays as it is until
// it is closed and ConnectLine opens it again. The same holds for SelectSpeed.
void TCommform::SelectPort(const std::string& portName) { m_device = DeviceOfPort(portName); }

void TCommform::SelectSpeed(const std::string& rateText) { m_speed = SpeedOfBaudText(rateText); }

void TCommform::LoadSettings() {
  const CIniFile com(CLunexString(SettingsFile.c_str()), CLunexString("COM"));
  PortText = std::string(com.GetString(CLunexString("PORT"), CLunexString("COM2")).c_str());
  BaudText = std::string(com.GetString(CLunexString("BAUD"), CLunexString("9600")).c_str());
  DownloadBaudText = std::string(com.GetString(CLunexString("BAUDDOWN"), CLunexString("9600")).c_str());
  ProbeTimeout = com.GetInt(CLunexString("TIMEOUT"), 3);
  BaudTestRepeats = com.GetInt(CLunexString("BAUDTEST"), 20);
  const CIniFile address(CLunexString(SettingsFile.c_str()), CLunexString("ADRESS"));
  // The cast keeps the low eight bits only; the addresses the options dialog accepts, 0 to 128,
  // fit.
  ReceiverAddress = static_cast<uint8_t>(address.GetInt(CLunexString("EMPFAENGER"), 1));
  SenderAddress = 0;
  ReceiverAddress2 = ReceiverAddress;
  m_device = DeviceOfPort(PortText);
  m_speed = SpeedOfBaudText(BaudText);
  const std::string panel = " " + PortText + ", " + BaudText;
  // Kept because a baud request later replaces what follows the comma: " COM2, 9600" becomes "
  // COM2,19200".
  m_portPanel = panel;
  m_window.SetPortPanel(panel);
  m_window.AddMemoLine(panel);
}

void TCommform::ConnectLine() {
  // An open port keeps its old speed and parity, so whoever changes either must close it first. A
  // failed opening is not reported here; callers ask IsConnected afterwards.
  if (m_port.IsConnected()) return;
  if (m_port.Open(m_device,
                  CSerialSettings{m_speed, m_evenParity ? ESerialParity::Even : ESerialParity::None})) {
    ResumeReception();
  }
}

// With show false nothing happens, and the port is not opened. A negative address leaves out the
// memo line that names the address being tried. A port that cannot be opened is reported by an
// exception, before Connected is set.
void TCommform::OpenPort(bool show, int address) {
  if (!show) return;
  AbortRequested = false;
  if (address >= 0) {
    m_window.AddMemoLine(Text(kTextTryAddress) + std::to_string(address) + Text(kTextTryAddressEnd));
  }
  ConnectLine();
  if (!m_port.IsConnected()) throw CMarloPortError(Text(kTextPortUnavailable));
  Connected = true;
}

// Ends the session, unlike Disconnect: the module list is emptied and the command dropped. The
// count is set to 0 before the refresh, so that the window draws an empty list.
void TCommform::ClosePort(bool show) {
  if (!show) return;
  m_window.AddMemoLine(Text(kTextDisconnected));
  ModuleCount = 0;
  m_window.RefreshModuleList();
  PauseReception();
  m_port.Close();
  Connected = false;
  CommandCode = 0;
}

// Closes the line in the middle of a command: CommandCode and the modules read so far stay, so the
// command can go on after ConnectLine has opened the port with another speed or parity.
void TCommform::Disconnect() {
  if (m_port.IsConnected()) {
    PauseReception();
    m_port.Close();
  }
  Connected = false;
}

void TCommform::ReconnectWithParity(bool even) {
  PauseReception();
  m_port.Close();
  m_evenParity = even;
  ConnectLine();
}

void TCommform::PauseReception() {
  if (m_watched < 0) return;
  // Must come before the port is closed. A reopened port can get the same descriptor number, and
  // ResumeReception would then take it for watched already and return without watching it.
  m_loop.UnwatchDescriptor(m_watched);
  m_watched = -1;
}

void TCommform::ResumeReception() {
  const int descriptor = m_port.GetDescriptor();
  if (descriptor < 0 || descriptor == m_watched) return;
  PauseReception();
  m_watched = descriptor;
  m_loop.WatchDescriptor(descriptor, [this] { OnPortReadable(); });
}

void TCommform::ExecuteCommand() {
  // An abort asked for while an answer or a wait is pending takes effect here, before the next
  // telegram is built. The request is used up, so the command after it runs normally.
  if (AbortRequested) {
    AbortRequested = false;
    CommandCode = 0;
    return;
  }
  const std::optional<CMarloCommandCode> entry = FindMarloCommandCode(CommandCode);
  if (!entry || !BuildTelegram(*entry)) return;
  // Both length bytes count the data without the 8-byte header, so a telegram of 10 bytes carries
  // 2 twice. They are set before the checksum because it covers them.
  m_tx[kTelegramLengthAt] = static_cast<uint8_t>(m_txLength - 8);
  m_tx[kTelegramLengthCopyAt] = static_cast<uint8_t>(m_txLength - 8);
  m_tx[kTelegramChecksumAt] = TelegramChecksum(m_tx, static_cast<size_t>(m_txLength));
  if (CommandCode == kCodeMemoryRead)
    m_window.ReplaceLastMemoLine(Text(kTextReadAddress) + FormatMarloHex8(MemAddress));
  const std::string_view statusLine = StatusLineOfCode(CommandCode);
  if (!statusLine.empty()) m_log.LogStatus(statusLine);
  m_log.LogNewLine();
  const bool secret = entry->handler == EMarloHandler::Password;
  for (int i = 0; i < m_txLength; ++i) {
    if (secret && i >= kPasswordAt) {
      m_log.LogSecretByte();
    } else {
      m_log.LogByte(false, m_tx[i]);
    }
  }
  SendTelegram();
  // The port changes its rate only 300 ms after the confirmation was handed over, so that the
  // telegram can still leave at the old rate.
  if (entry->handler == EMarloHandler::BaudConfirm) m_loop.SetTimer(kTimerChangeBaud, kWaitChangeBaudMs);
}

// Fills m_tx and m_txLength for CommandCode and sets NextCommand where the command has a fixed
// successor. Length and checksum bytes are left to ExecuteCommand. False means that nothing is to
// be sent; CommandCode can have changed by then.
bool TCommform::BuildTelegram(const CMarloCommandCode& entry) {
  std::memset(m_tx, 0, sizeof(m_tx));
  m_tx[0] = kTelegramStart;
  m_tx[kTelegramServiceAt] = entry.service;
  m_tx[kTelegramSenderAt] = SenderAddress;
  m_tx[kTelegramReceiverAt] = entry.handler == EMarloHandler::Probe ? ScanAddress : ReceiverAddress;
  m_txLength = entry.length;
  if (entry.layout == EMarloTemplate::Parameter) {
    // This layout moves the selector to byte 8 and the address to byte 9, the reverse of the other
    // one, and adds the parameter number, low byte first.
    m_tx[8] = entry.selector;
    m_tx[9] = ReceiverAddress2;
    m_tx[11] = static_cast<uint8_t>(kDefaultParameterNumber & 0xFF);
    m_tx[12] = static_cast<uint8_t>(kDefaultParameterNumber >> 8);
  } else {
    m_tx[8] = entry.handler == EMarloHandler::Probe ? ScanAddress : ReceiverAddress2;
    m_tx[kCommandSubCommandAt] = entry.selector;
  }
  switch (CommandCode) {
    case 1:
    case 146:
      m_tx[10] = ModuleType;
      break;
    case 145:
      m_tx[10] = 1;
      break;
    case 2:
    case 153:
    case 224:
      // A connect starts from an empty module list, and NextCommand 0 keeps the successor of an
      // earlier command from running after its answer.
      ModuleCount = 0;
      NextCommand = 0;
      break;
    case 3: {
      // The answer is stored at Modules[ModuleCount], so a full table must stop the walk before
      // the telegram goes out.
      if (ModuleCount >= static_cast<int>(kMaxDriveModules)) return false;
      // The first header lies where the connect answer said; each later one where the record
      // before it points.
      const uint32_t at =
          ModuleCount == 0 ? LongLE(ModuleWalkStart) : LongLE(Modules[ModuleCount - 1] + kRecordNextHeaderAt);
      PutLongLE(m_tx + 10, at);
      // 200 bytes reach up to the stored CRC in the record, which is read from the module's end by
      // code 83.
      m_tx[14] = 200;
      break;
    }
    case 83: {
      if (ModuleCount >= static_cast<int>(kMaxDriveModules)) return false;
      const uint8_t* record = Modules[ModuleCount];
      const uint16_t version =
          static_cast<uint16_t>(record[kRecordVersionAt] | (record[kRecordVersionAt + 1] << 8));
      // The checksums are the last 6 bytes within the module's length, and the history trailer
      // follows behind it. A module at 0x1000 with the length 0x200 is read from 0x11FA.
      PutLongLE(m_tx + 10,
                LongLE(record + kRecordStartAt) + LongLE(record + kRecordLengthAt) - kModuleEndChecksumBytes);
      // Version 1 has the 6 checksum bytes only; version 2 adds the 26 bytes of the trailer, which
      // makes 32.
      m_tx[14] = version == 1 ? 6 : version == 2 ? 32 : 0;
      break;
    }
    case 19:
      NextCommand = 0;
      break;
    case 32:
    case 48:
    case 64:
    case 101: {
      m_tx[10] = BaudCodeOfText(TargetBaudText);
      const size_t comma = m_portPanel.find(',');
      if (comma != std::string::npos) m_portPanel.resize(comma + 1);
      m_portPanel += TargetBaudText;
      m_window.SetPortPanel(m_portPanel);
      // A rate request and its confirmation are neighbours: 32 and 33, 48 and 49, 64 and 65, 101
      // and 102. A new request code needs its confirmation at the next number.
      NextCommand = static_cast<uint8_t>(CommandCode + 1);
      break;
    }
    case 33:
      NextCommand = AfterBaudCommand;
      break;
    case 49:
      // An automatic run leaves the drive after the return to the standard rate, whatever
      // ReturnToStandardBaud was given as the command to follow.
      NextCommand = AutoProgram ? kCodeLeave : AfterBaudCommand;
      break;
    case 65:
      NextCommand = kCodeLeave;
      break;
    case 102:
      NextCommand = 0;
      break;
    case 41:
      PutLongLE(m_tx + 10, MemAddress);
      PutLongLE(m_tx + 14, MemLength);
      m_window.AddMemoLine(Text(kTextTestChecksums));
      m_log.LogStatus("Checksum : " +
                      (Image != nullptr ? Image->Header().GetField(kHeaderAddressOffset) : std::string()) +
                      FormatMarloHex8(MemLength));
      break;
    case 51:
      if (!DriveAnswered && ModuleCount == 0) {
        // Nothing was ever heard of the drive: there is nothing to restart.
        CommandCode = 0;
        ClosePort(true);
        return false;
      }
      // The record keeps the address low byte first, but this command sends it high byte first:
      // 0x00012000 goes out as 00 01 20 00.
      PutLongBE(m_tx + 10, LongLE(Modules[0] + kRecordRestartAddressAt));
      break;
    case 104:
    case 103:
      m_tx[11] = 0x7F;
      m_tx[12] = 0x00;
      m_tx[13] = CommandCode == 104 ? 3 : 0;
      break;
    case 96:
      m_tx[13] = 3;
      break;
    case 105:
      // Each rate gets the full number of probes; HandleBaudTestProbeAnswer counts them down.
      BaudTestCounter = BaudTestRepeats;
      m_log.LogText(std::to_string(BaudTestIndex) + "<>" + std::to_string(BaudIndexOfText(TargetBaudText)));
      if (BaudIndexOfText(TargetBaudText) == BaudTestIndex % 16) {
        m_tx[10] = 1;
      } else {
        m_tx[11] = 8;
      }
      m_tx[12] = BaudCodeOfIndex(BaudTestIndex % 16);
      break;
    case 131:
    case 163:
      PutLongLE(m_tx + 10, MemAddress);
      // Code 163 reads in blocks of at most 230 bytes and follows itself, so 500 bytes take
      // requests for 230, 230 and 40. Code 131 is a single read of the low byte of MemLength.
      m_tx[14] = CommandCode == 131
                     ? static_cast<uint8_t>(MemLength & 0xFF)
                     : static_cast<uint8_t>(std::min<uint32_t>(MemLength, kMemoryReadMaxBytes));
      NextCommand = CommandCode == 131 ? 0 : 163;
      break;
    case 134: {
      // A longer password is cut. Byte 13 carries the length in use, byte 15 the maximum, and the
      // telegram ends with the last character, so its length replaces the table's.
      const size_t length = std::min(Password.size(), kMaxPasswordBytes);
      m_tx[11] = 0x0B;
      m_tx[12] = 0x01;
      m_tx[13] = static_cast<uint8_t>(length);
      m_tx[15] = static_cast<uint8_t>(kMaxPasswordBytes);
      std::memcpy(m_tx + kPasswordAt, Password.data(), length);
      m_txLength = static_cast<int>(kPasswordAt + length);
      // The typed text lives only as long as it takes to send it.
      std::fill(Password.begin(), Password.end(), '\0');
      Password.clear();
      break;
    }
    case 135:
      m_tx[11] = 0x0B;
      m_tx[12] = 0x01;
      break;
    case 181:
      m_tx[11] = 0xFE;
      m_tx[12] = 0x8F;
      m_tx[13] = 3;
      break;
    case 182:
      m_tx[11] = 0xFE;
      m_tx[12] = 0x8F;
      m_window.SetBusy(true);
      break;
    case 183:
      m_tx[11] = 0xFE;
      m_tx[12] = 0x8F;
      break;
    case 8:
    case 17:
    case 18:
    case 21:
      return BuildProgramTelegram();
    default:
      break;
  }
  // An entry of length 0 has nothing to send.
  return m_txLength > 0;
}

void TCommform::SendTelegram() {
  ResumeReception();
  m_log.LogStatus("Send Status =" + std::to_string(CommandCode));
  // Emptied before the write: a handler that reads past the end of a short answer then finds
  // zeros, not bytes of the answer before.
  RxLength = 0;
  std::memset(RxBuffer, 0, sizeof(RxBuffer));
  Receiving = true;
  // Looked up again, because BuildTelegram can have moved on from programming to the trailer or
  // the checksum test, and the time-out must be that of the code really sent.
  const std::optional<CMarloCommandCode> entry = FindMarloCommandCode(CommandCode);
  // Ticks last 100 ms. The value kProbeTimeoutTicks is a mark that stands for the TIMEOUT setting,
  // whose default of 3 gives 300 ms. With 0 ticks no time-out is armed.
  const int ticks = !entry                                      ? 0
                    : entry->timeoutTicks == kProbeTimeoutTicks ? ProbeTimeout
                                                                : entry->timeoutTicks;
  if (ticks > 0) StartTimeout(ticks);
  // A write that gives up is answered by nothing: the time-out repeats the command.
  (void)m_port.Send(m_tx, static_cast<size_t>(m_txLength));
}

// The timer runs for one tick at a time; OnTimer counts down and arms it again until the counter
// reaches 0.
void TCommform::StartTimeout(int ticks) {
  TimeoutCounter = ticks;
  TimeoutArmed = true;
  m_loop.SetTimer(kTimerTimeout, kTickMs);
}

void TCommform::StopTimeout() {
  TimeoutArmed = false;
  m_loop.KillTimer(kTimerTimeout);
}

bool TCommform::OnTimer(unsigned id) {
  switch (id) {
    // These waits carry no command of their own: what is sent is whatever CommandCode holds when
    // the timer fires, so it must be set before the wait is armed.
    case kTimerWait100:
    case kTimerWait:
    case kTimer1:
      ExecuteCommand();
      return true;
    case kTimerChangeBaud:
      ChangePortSpeed();
      return true;
    case kTimerQuiet:
      m_draining = false;
      ExecuteCommand();
      return true;
    default:
      break;
  }
  // False tells the caller that the timer is not one of the engine's.
  if (id != kTimerTimeout) return false;
  // A tick that still arrives after StopTimeout is swallowed; it must not repeat a command that
  // has been answered.
  if (!TimeoutArmed) return true;
  if (--TimeoutCounter > 0) {
    m_loop.SetTimer(kTimerTimeout, kTickMs);
    return true;
  }
  // Stopped first, since OnTimeout may send again and so arm a new time-out that must stay.
  StopTimeout();
  OnTimeout();
  return true;
}

void TCommform::OnPortReadable() {
  uint8_t bytes[kTelegramMaxBytes];
  const size_t count = m_port.Receive(bytes, sizeof(bytes));
  if (count > 0) ReceiveData(bytes, count);
}

void TCommform::ReceiveData(const uint8_t* bytes, size_t count) {
  PauseReception();
  // Handlers leave this function by many paths and may close or reopen the port on the way. The
  // destructor resumes on each of these paths, and only when the port is still open.
  struct CResume {
    TCommform& engine;
    ~CResume() {
      if (engine.m_port.IsConnected()) engine.ResumeReception();
    }
  } resume{*this};
  if (m_draining) {
    // Dropped, but logged: the log shows every byte the line carried.
    for (size_t i = 0; i < count; ++i) m_log.LogByte(true, bytes[i]);
    // Each byte that arrives starts the quiet time again, so the repetition goes out only after an
    // unbroken pause.
    m_loop.SetTimer(kTimerQuiet, QuietLineMs());
    return;
  }
  if (!Receiving) return;
  for (size_t i = 0; i < count; ++i) {
    RxBuffer[RxLength] = bytes[i];
    m_log.LogByte(true, bytes[i]);
    // Until a start byte is seen RxLength stays 0 and the next byte overwrites the last: FF 02
    // leaves just the 02 in the buffer. Once a telegram has begun, 0x02 is ordinary data.
    if (RxLength != 0 || bytes[i] == kTelegramStart) ++RxLength;
    // Held at 255, so that further bytes overwrite the last place and the 0 written after the loop
    // still lies inside the buffer.
    if (RxLength == static_cast<int>(kTelegramMaxBytes)) RxLength = kTelegramMaxBytes - 1;
  }
  RxBuffer[RxLength] = 0;
  // Complete only at exactly the announced length: a length byte of 3 needs 11 bytes. Fewer wait
  // for the next read; surplus bytes in the same read make the lengths differ, and the time-out
  // takes over.
  if (RxLength != RxBuffer[kTelegramLengthAt] + static_cast<int>(kTelegramHeaderBytes)) return;
  if (TelegramChecksum(RxBuffer, static_cast<size_t>(RxLength)) != RxBuffer[kTelegramChecksumAt]) {
    m_window.AddMemoLine(Text(kTextWrongChecksum));
    // The time-out is still armed here, so the command is repeated later, now on a line without
    // parity.
    if ((CommandCode == kCodeConnect || CommandCode == kCodeModuleHeader) && m_evenParity)
      ReconnectWithParity(false);
    return;
  }
  // Invariant 1: an answer too short for what its handler reads waits for the time-out.
  const bool error = RxLength > static_cast<int>(kAnswerStatusAt) && RxBuffer[kAnswerStatusAt] != 0;
  int needed = kStatusBytes;
  if (error && RxBuffer[kAnswerStatusAt] != kStatusUnsupported) {
    needed = kErrorAnswerBytes;
  } else if (!error && (CommandCode == kCodeConnect || CommandCode == kCodeReconnect)) {
    needed = kConnectAnswerBytes;
  } else if (!error && CommandCode == kCodeBasicStatus) {
    needed = kBasicStatusAnswerBytes;
  }
  if (RxLength < needed) return;
  // Stopped before the handler runs, because the handler may send the next command and arm its
  // time-out.
  StopTimeout();
  HandleAnswer();
}

void TCommform::HandleAnswer() {
  const std::optional<CMarloCommandCode> entry = FindMarloCommandCode(CommandCode);
  // A code without a table entry is treated like one with the default handler.
  switch (entry ? entry->handler : EMarloHandler::Default) {
    case EMarloHandler::Connect:
      HandleConnectAnswer();
      break;
    case EMarloHandler::ModuleWalk:
      HandleModuleWalkAnswer();
      break;
    case EMarloHandler::MemoryRead:
      HandleMemoryReadAnswer();
      break;
    case EMarloHandler::BaudRequest:
      HandleBaudRequestAnswer();
      break;
    case EMarloHandler::ChecksumTest:
      HandleChecksumTestAnswer();
      break;
    case EMarloHandler::ModeSwitch:
      HandleModeSwitchAnswer();
      break;
    case EMarloHandler::Leave:
      HandleLeaveAnswer();
      break;
    case EMarloHandler::Password:
    case EMarloHandler::PasswordCheck:
    case EMarloHandler::BasicLoad:
    case EMarloHandler::BasicStatus:
      HandleBasicParameterAnswer();
      break;
    case EMarloHandler::ChecksumCompare:
      HandleChecksumCompareAnswer();
      break;
    case EMarloHandler::FirmwareId:
      HandleFirmwareIdAnswer();
      break;
    case EMarloHandler::ModeStatus:
      HandleModeStatusAnswer();
      break;
    case EMarloHandler::SupportedBauds:
      HandleSupportedBaudsAnswer();
      break;
    case EMarloHandler::BaudTestSetUp:
      HandleBaudTestSetUpAnswer();
      break;
    case EMarloHandler::BaudTestProbe:
      HandleBaudTestProbeAnswer();
      break;
    case EMarloHandler::Probe:
      HandleProbeAnswer();
      break;
    case EMarloHandler::PhaseFirst:
      // The phase switches do not look at the status: the second half follows any answer.
      TimeoutRetries = 0;
      CommandCode = CommandCode == kCodeCommPhase2 ? kCodeCommPhase2Reset : kCodeCommPhase4Reset;
      ExecuteCommand();
      break;
    case EMarloHandler::EndOnAnyAnswer:
      // An error is shown but not repeated; the command is over either way.
      if (CheckAnswerStatus() != 0) ShowDriveError();
      CommandCode = 0;
      break;
    case EMarloHandler::RestartTest:
      if (CheckAnswerStatus() != 0) {
        ShowDriveError();
        if (RetryAfterError()) Resend();
        return;
      }
      CommandCode = 0;
      break;
    default:
      HandleDefaultAnswer();
      break;
  }
}

// The walk alternates between two reads that fill the same record: code 3 brings the header, code
// 83 the checksums and the trailer. ModuleCount goes up only when the record is finished, so the
// request for code 83 still finds the header at Modules[ModuleCount].
void TCommform::HandleModuleWalkAnswer() {
  if (CheckAnswerStatus() != 0) {
    ShowDriveError();
    if (RetryAfterError()) Resend();
    return;
  }
  if (ModuleCount >= static_cast<int>(kMaxDriveModules)) {
    CommandCode = 0;
    return;
  }
  uint8_t* record = Modules[ModuleCount];
  const uint8_t* data = RxBuffer + kAnswerDataAt;
  if (CommandCode == kCodeModuleHeader) {
    const uint16_t version = static_cast<uint16_t>(data[kRecordVersionAt] | data[kRecordVersionAt + 1] << 8);
    const bool marked = std::memcmp(data, kModuleMarker, sizeof(kModuleMarker) - 1) == 0;
    // Version-1 headers say nothing of the drive's capabilities.
    if (version == 1) std::memset(RxBuffer + kAnswerDataAt + kRecordCapabilitiesAt, 0, 4);
    // An unknown version is reported but does not stop the walk; the read of its module end then
    // asks for 0 bytes.
    if (version != 1 && version != 2 && marked) m_window.AddMemoLine(Text(kTextWrongHeaderVersion));
    std::memcpy(record, data, kDriveModuleRecordBytes);
    if (marked) {
      CommandCode = kCodeModuleEnd;
      ExecuteCommand();
      return;
    }
    // No header here: the chain ends with this record, counted and listed.
    std::memset(record + kRecordStoredCrcAt, 0, 6);
    ++ModuleCount;
    m_window.AddMemoLine(Text(kTextReadHeader) + std::to_string(ModuleCount));
    m_window.RefreshModuleList();
    CommandCode = 0;
    return;
  }
  const uint16_t version =
      static_cast<uint16_t>(record[kRecordVersionAt] | record[kRecordVersionAt + 1] << 8);
  std::memcpy(record + kRecordStoredCrcAt, data, 6);
  if (version == 1) {
    std::memset(record + kRecordHistoryAt, 0, kHistoryTrailerBytes);
  } else if (version == 2) {
    std::memcpy(record + kRecordHistoryAt, data + 6, kHistoryTrailerBytes);
  }
  ++ModuleCount;
  m_window.AddMemoLine(Text(kTextReadHeader) + std::to_string(ModuleCount));
  // The walk goes on only with a next address, a marked header and a free record; without the last
  // test a chain of headers that leads back to itself would not end.
  const bool more = LongLE(record + kRecordNextHeaderAt) != 0 &&
                    std::memcmp(record, kModuleMarker, sizeof(kModuleMarker) - 1) == 0 &&
                    ModuleCount < static_cast<int>(kMaxDriveModules);
  if (more) {
    CommandCode = kCodeModuleHeader;
    ExecuteCommand();
    return;
  }
  m_window.RefreshModuleList();
  CommandCode = 0;
}

void TCommform::HandleMemoryReadAnswer() {
  if (CheckAnswerStatus() != 0) {
    // A read never repeats an error answer: the file would get a gap or a block twice.
    ShowDriveError();
    CommandCode = 0;
    return;
  }
  MemAddress += kMemoryReadMaxBytes;
  m_window.AdvanceGauge();
  // The test keeps the unsigned length from wrapping below 0 at the last block: 500 goes to 270,
  // to 40, to 0. The address moves by a full block even then, which no longer matters.
  MemLength = MemLength < kMemoryReadMaxBytes ? 0 : MemLength - kMemoryReadMaxBytes;
  // The length byte also counts the status byte and the two bytes behind it, which do not belong
  // in the file.
  const int dataBytes = static_cast<int>(RxBuffer[kTelegramLengthAt]) - 3;
  bool written = true;
  if (Image != nullptr && dataBytes > 0) {
    written = Image->WriteImageStep(1, RxBuffer + kAnswerDataAt, static_cast<size_t>(dataBytes));
  }
  if (!written) {
    CommandCode = 0;
    return;
  }
  if (MemLength > 0) {
    ExecuteCommand();
    return;
  }
  // An index of 0 or more means that modules are read one after another. The return below skips
  // the closing step, so the image is completed and the standard rate restored only after the last
  // marked module.
  if (ReadModuleIndex >= 0) {
    // The next module with the maker marker, after the one just read.
    ++ReadModuleIndex;
    while (ReadModuleIndex < ModuleCount &&
           std::memcmp(Modules[ReadModuleIndex], kModuleMarker, sizeof(kModuleMarker) - 1) != 0) {
      ++ReadModuleIndex;
    }
    if (ReadModuleIndex < ModuleCount) {
      m_window.SaveDriveModule(ReadModuleIndex);
      return;
    }
  }
  // A file that cannot be put in place is no read that succeeded: no "done" for it.
  if (Image != nullptr && !Image->WriteImageStep(2)) {
    m_window.AddMemoLine(Image->GetLastMessage());
  } else {
    m_window.AddMemoLine(Text(kTextDone));
  }
  m_window.ShowGauge(false);
  ReturnToStandardBaud(0);
}

// Starts a chain that the timers carry on: code 48 is sent, its answer brings the confirmation 49
// after 100 ms, the port changes 300 ms after that, and a second later afterBaudCommand follows.
// With 0 the chain ends at the port change.
void TCommform::ReturnToStandardBaud(uint8_t afterBaudCommand) {
  AfterBaudCommand = afterBaudCommand;
  TargetBaudText = BaudText;
  AtDownloadBaud = false;
  CommandCode = kCodeReturnBaud;
  ExecuteCommand();
}

void TCommform::HandleBaudRequestAnswer() {
  if (CheckAnswerStatus() != 0) {
    ShowDriveError();
    if (RetryAfterError()) Resend();
    return;
  }
  // NextCommand is the confirmation that BuildTelegram chose for this request; building that one
  // sets NextCommand anew to what comes after the rate change.
  CommandCode = NextCommand;
  m_loop.SetTimer(kTimerWait100, kWaitConfirmMs);
}

void TCommform::ChangePortSpeed() {
  const std::optional<CMarloCommandCode> entry = FindMarloCommandCode(CommandCode);
  // The timer was armed 300 ms ago; if another command has taken over since, the rate must not
  // change under it.
  if (!entry || entry->handler != EMarloHandler::BaudConfirm) return;
  Disconnect();
  // The drive was sent the rate code of the text; the port follows that code (a text the
  // table does not know was sent as code 0, 9600).
  const uint8_t code = BaudCodeOfText(TargetBaudText);
  for (size_t i = 0; i < std::size(kMarloBaudCodes); ++i) {
    if (kMarloBaudCodes[i] == code) m_speed = kBaudRates[i];
  }
  ConnectLine();
  Connected = m_port.IsConnected();
  CommandCode = NextCommand;
  // A change that ends the command has nothing to send after its wait; a wait armed anyway would
  // send whatever command the window has started by then a second time.
  if (CommandCode != 0) m_loop.SetTimer(kTimerWait, kWaitAfterBaudMs);
}

// The steps follow each other as 134, 135, 181, 182 and 183. Code 182 is repeated every second
// while the drive reports that it is still running, and the window stays busy until that ends.
void TCommform::HandleBasicParameterAnswer() {
  if (CheckAnswerStatus() != 0) {
    // Loading basic parameters never repeats a step the drive refused.
    ShowDriveError();
    if (CommandCode == kCodeBasicStatus) m_window.SetBusy(false);
    CommandCode = 0;
    return;
  }
  switch (CommandCode) {
    case kCodePassword:
      CommandCode = kCodePasswordCheck;
      break;
    case kCodePasswordCheck: {
      const int datL = RxBuffer[kTelegramLengthAt];
      // The telegram ends at byte datL + 7, so this looks at the first three of its last four
      // bytes. Three asterisks there mean that the password was not accepted.
      if (std::memcmp(RxBuffer + datL + 4, "***", 3) == 0) {
        m_window.AddMemoLine(Text(kTextWrongPassword));
        CommandCode = 0;
        return;
      }
      CommandCode = kCodeBasicLoad;
      break;
    }
    case kCodeBasicLoad:
      CommandCode = kCodeBasicStatus;
      break;
    default: {
      const uint8_t status = RxBuffer[kAnswerDataAt];
      if (status == kBasicRunning) {
        m_loop.SetTimer(kTimerWait, kWaitStatusPollMs);
        return;
      }
      m_window.SetBusy(false);
      if (status == 0) {
        CommandCode = 0;
        return;
      }
      // A status the drive does not document is a failed load too, and ends the command.
      m_window.AddMemoLine(Text(status == kBasicLoaded ? kTextBasicLoaded : kTextBasicFailed));
      // Only the two documented results, loaded and failed, are closed with code 183.
      if (status != kBasicLoaded && status != kBasicFailed) {
        CommandCode = 0;
        return;
      }
      CommandCode = kCodeBasicEnd;
      break;
    }
  }
  ExecuteCommand();
}

void TCommform::HandleModeSwitchAnswer() {
  if (CheckAnswerStatus() != 0) {
    ShowDriveError();
    if (RetryAfterError()) {
      // The mode switch is repeated after a fixed second, not through Resend, and ExecuteCommand
      // builds the same command again.
      m_loop.SetTimer(kTimerWait, kWaitRetryMs);
    } else if (ModuleType == kModuleTypePcCard) {
      ClosePort(true);
    }
    return;
  }
  // Lets code 51 restart the drive later even when no module has been read.
  DriveAnswered = true;
  const bool testable = ModuleCount > 0 && (Modules[0][kRecordCapabilitiesAt] & kCapabilityBaudTest) != 0;
  // A rate given as a number goes straight to GoOnAtDownloadRate. "Auto" runs the baud test if the
  // first module's capability bit allows it, except on a line already at 115200, which is taken as
  // the result; without that bit it becomes 19200.
  if (DownloadBaudText == kAutoBaud && testable) {
    if (m_speed != kFastestSpeed) {
      // The baud test finds the fastest rate the line carries; it ends with NextCommand.
      CommandCode = kCodeSupportedBauds;
      m_loop.SetTimer(kTimer1, kWaitAfterBaudMs);
      return;
    }
    DownloadBaudText = std::to_string(kFastestSpeed);
  }
  if (DownloadBaudText == kAutoBaud) {
    m_window.AddMemoLine(Text(kTextAutoBaudUnsupported));
    DownloadBaudText = kFallbackBaud;
  }
  GoOnAtDownloadRate();
}

void TCommform::GoOnAtDownloadRate() {
  // The drive is moved to the download rate from the standard one.
  Disconnect();
  m_speed = SpeedOfBaudText(BaudText);
  // The port is reopened at the standard rate; the download rate is only noted here, as the target
  // that the next baud request sends to the drive.
  TargetBaudText = DownloadBaudText;
  AtDownloadBaud = true;
  ConnectLine();
  Connected = m_port.IsConnected();
  CommandCode = NextCommand;
  m_loop.SetTimer(kTimerWait, kWaitAfterBaudMs);
}

void TCommform::SwitchBaud() {
  m_log.LogText("Switch to Baud : " + std::to_string(BaudIndex));
  Disconnect();
  // An index outside the table keeps the speed as it is, but the port is closed and opened again
  // all the same.
  if (BaudIndex >= 0 && BaudIndex < static_cast<int>(std::size(kBaudRates))) m_speed = kBaudRates[BaudIndex];
  ConnectLine();
  Connected = m_port.IsConnected();
}

void TCommform::HandleSupportedBaudsAnswer() {
  const uint8_t status = CheckAnswerStatus();
  // A drive that does not know this query can still be tested, and the rates in a good answer are
  // not used either; the test finds out by trying.
  if (status != 0 && status != kStatusUnsupported) {
    ShowDriveError();
    if (RetryAfterError()) Resend();
    return;
  }
  // The test begins one step above the standard rate: with 9600, index 0, the first rate tried is
  // 19200, index 1.
  BaudTestIndex = BaudIndexOfText(BaudText) + 1;
  CommandCode = kCodeBaudTestNext;
  ExecuteCommand();
}

void TCommform::HandleBaudTestSetUpAnswer() {
  if (CheckAnswerStatus() != 0) {
    if (RetryAfterError()) Resend();
    return;
  }
  // The drive has answered at the old rate; from here on the port must run at the new one, or the
  // probes of code 82 would go out at the wrong speed.
  BaudIndex = BaudTestIndex;
  SwitchBaud();
  CommandCode = kCodeBaudTest;
  ExecuteCommand();
}

void TCommform::HandleBaudTestProbeAnswer() {
  if (CheckAnswerStatus() != 0) {
    if (RetryAfterError()) Resend();
    return;
  }
  // With the default of 20 repeats a rate passes after 20 good answers; while some are left, the
  // same probe is sent again.
  if (--BaudTestCounter > 0) {
    ExecuteCommand();
    return;
  }
  if (BaudTestIndex == kFastestBaudIndex) {
    BaudIndex = kFastestBaudIndex;
    SwitchBaud();
    // The port already runs at 115200 for one last probe; BaudIndex now names the standard rate,
    // so the SwitchBaud after that probe, or after its time-out, goes back there. The counter is
    // at or below 0 by then, so one answer is enough.
    BaudIndex = BaudIndexOfText(BaudText);
    BaudTestIndex = kBaudTestPassed;
    ExecuteCommand();
    return;
  }
  if (BaudTestIndex == kBaudTestPassed) {
    SwitchBaud();
    BaudTestIndex = kFastestBaudIndex + 1;
    const std::string fastest = std::to_string(kFastestSpeed);
    m_window.AddMemoLine("Baudrate " + fastest);
    EndBaudTest(fastest);
    return;
  }
  // The port is not switched here, so the set-up for the next rate goes out at the rate that has
  // just passed.
  ++BaudTestIndex;
  BaudIndex = 0;
  CommandCode = kCodeBaudTestNext;
  ExecuteCommand();
}

void TCommform::OnBaudTestTimeout() {
  m_window.AddMemoLine("Timeout in Baudtest");
  SwitchBaud();
  if (BaudTestIndex == kBaudTestPassed) BaudTestIndex = kFastestBaudIndex + 1;
  // The rate used lies two steps below the index. A failure at 115200, index 4, gives 38400; one
  // at 57600 gives 19200. A last probe that fails counts as index 5 and gives 57600. Raising low
  // indices to 3 makes 19200 the lowest result.
  if (BaudTestIndex <= 2) BaudTestIndex = 3;
  // A rate that failed is not trusted, nor the one just below it.
  const std::string rate = std::to_string(kBaudRates[BaudTestIndex % kBaudTestPassed - 2]);
  m_window.AddMemoLine("Baudrate " + rate);
  EndBaudTest(rate);
}

void TCommform::EndBaudTest(const std::string& rate) {
  StopTimeout();
  // The result replaces "Auto", so a later mode switch uses this rate without a new test until the
  // setting is filled again.
  DownloadBaudText = rate;
  GoOnAtDownloadRate();
}

void TCommform::HandleProbeAnswer() {
  if (CheckAnswerStatus() != 0) {
    if (RetryAfterError()) Resend();
    return;
  }
  if (SearchDialog != nullptr) {
    SearchDialog->ReportDevice(ScanAddress, BaudIndex, m_port.GetSettings().parity == ESerialParity::Even);
  }
  // A device found is probed no further at this parity: the search goes on at once.
  OnScanTimeout();
}

// Needs an open search dialog, and m_speed must already be that of the next probe.
void TCommform::ShowScanLabel() {
  SearchDialog->SetLabel(Text(kTextTryAddress) + std::to_string(ScanAddress) + Text(kTextTryAddressEnd) +
                         "  " + std::to_string(m_speed) + " Baud");
}

// Takes the scan one step further, both after silence and after a device was found, and sends the
// next probe. The order is parity first, then address, then rate. A search dialog that has gone
// ends the scan.
void TCommform::OnScanTimeout() {
  StopTimeout();
  if (SearchDialog == nullptr) {
    CommandCode = 0;
    return;
  }
  // Every address is probed with even parity, then with none.
  switch (ScanParityStep) {
    case 0:
      Disconnect();
      m_evenParity = false;
      ScanParityStep = 1;
      ConnectLine();
      break;
    case 1: {
      Disconnect();
      m_evenParity = true;
      ScanParityStep = 0;
      const bool pointToPoint = SearchDialog->PointToPoint();
      // A point-to-point link has the one address 128, so the rate changes after each pair of
      // probes; on a bus the addresses count up to 127 before it does.
      ScanAddress = pointToPoint ? kPointToPointAddress : static_cast<uint8_t>(ScanAddress + 1);
      SearchDialog->SetGauge(ScanAddress);
      if (ScanAddress >= kPointToPointAddress) {
        if (!pointToPoint) ScanAddress = 0;
        int next = BaudIndex + 1;
        while (next <= kFastestBaudIndex && !SearchDialog->RateChecked(next)) ++next;
        if (next > kFastestBaudIndex) {
          CommandCode = 0;
          m_window.AbortCommand();
          SearchDialog->EndOfScan();
          // After the last rate a point-to-point scan turns the option off and starts the bus scan
          // at once. The bus scan ends the search and turns the option on again for the next one.
          if (pointToPoint) {
            SearchDialog->SetPointToPoint(false);
            ContinueSearch = true;
            SearchDialog->StartScan();
          } else {
            SearchDialog->SetPointToPoint(true);
          }
          return;
        }
        BaudIndex = next;
      }
      SwitchBaud();
      ShowScanLabel();
      break;
    }
    default:
      Disconnect();
      ShowScanLabel();
      m_evenParity = false;
      ScanParityStep = 0;
      ConnectLine();
      break;
  }
  Connected = m_port.IsConnected();
  ExecuteCommand();
}

void TCommform::HandleLeaveAnswer() {
  if (CheckAnswerStatus() != 0) {
    if (RetryAfterError()) {
      ExecuteCommand();
    } else {
      ClosePort(true);
    }
    return;
  }
  ClosePort(true);
  TargetBaudText = BaudText;
  AtDownloadBaud = false;
  // The line is closed and the next opening starts a new session, so it must begin at the standard
  // rate, not at the download rate.
  m_speed = SpeedOfBaudText(BaudText);
  CommandCode = 0;
  if (AutoProgram) m_window.CloseMainWindow();
}

// Matches the image to a drive module by its start address, offset included, and derives the type
// bytes for the telegrams. True says only that the kind of image is known: a module the drive does
// not hold yet gives true with index -1.
bool TCommform::FindModule(int& index) {
  index = -1;
  if (Image == nullptr) return false;
  const CMarloModuleHeader& header = Image->Header();
  const uint32_t start = header.GetHexField(kHeaderStartAddress) + header.GetHexField(kHeaderAddressOffset);
  for (int i = 0; i < ModuleCount; ++i) {
    if (LongLE(Modules[i] + kRecordStartAt) == start) {
      index = i;
      break;
    }
  }
  const std::string device = header.GetField(kHeaderDeviceType);
  MemoryType = 0;
  // The tests are not exclusive and the last match wins, so a device text that names both MEM_RAM
  // and MEM_FLASH counts as flash. The kinds below work the same way.
  if (device.find("MEM_RAM") != std::string::npos) MemoryType = 2;
  if (device.find("MEM_DPR") != std::string::npos) MemoryType = 3;
  if (device.find("MEM_FLASH") != std::string::npos) MemoryType = kMemoryFlash;
  PowerFail = header.GetField(kHeaderPowerFail).find("POWER FAIL") != std::string::npos;
  const std::string kind = header.GetField(kHeaderKind);
  ModuleType = kNoModuleType;
  if (kind.find("Firmware") != std::string::npos) ModuleType = 2;
  if (kind.find("Loader") != std::string::npos) ModuleType = 0;
  if (kind.find("Boot-Kernel") != std::string::npos) ModuleType = 1;
  return ModuleType != kNoModuleType;
}

// Tells whether programming writes a trailer. It rests on the record of CurrentDriveModule, so a
// module not found in the drive gets none, and a V1Mode run writes none either.
bool TCommform::HasHistoryTrailer() const {
  if (V1Mode || CurrentDriveModule < 0 || CurrentDriveModule >= ModuleCount) return false;
  const uint8_t* record = Modules[CurrentDriveModule];
  return (record[kRecordVersionAt] | record[kRecordVersionAt + 1] << 8) >= 2;
}

// Builds the steps of one module: erase 8, blocks 17 until the image has no more, the trailer 21
// if there is one, then the checksum test 18. Addresses sent are those of the image plus its
// address offset.
bool TCommform::BuildProgramTelegram() {
  if (Image == nullptr) return false;
  const CMarloModuleHeader& header = Image->Header();
  const uint32_t offset = header.GetHexField(kHeaderAddressOffset);
  const uint32_t start = offset + header.GetHexField(kHeaderStartAddress);
  const uint32_t length = header.GetHexField(kHeaderDataLength);
  switch (CommandCode) {
    case kCodeErase:
      // The erase covers the trailer's place too (one byte short of its 26, as drives expect).
      PutLongLE(m_tx + 10, start);
      PutLongLE(m_tx + 14, length + (HasHistoryTrailer() ? kEraseTrailerBytes : 0));
      NextCommand = kCodeProgram;
      m_window.AddMemoLine(Text(kTextErase));
      // This empty line is what the programming step overwrites with the block addresses; without
      // it the erase message would be replaced.
      m_window.AddMemoLine("");
      m_log.LogStatus("Erase : " + header.GetField(kHeaderStartAddress) + header.GetField(kHeaderDataLength));
      return true;
    case kCodeProgram: {
      // A repetition sends the block it repeats; only a fresh send takes the next one.
      if (ErrorRetries == 0 && TimeoutRetries == 0) {
        // No further block means that programming is finished. The code changes here and the
        // telegram is built afresh for it; neither follow-up step loads a block, so this goes one
        // level deep only.
        if (!Image->LoadImage(1, 0, true, MemoryType == kMemoryFlash)) {
          CommandCode = HasHistoryTrailer() ? kCodeHistoryTrailer : kCodeChecksumTest;
          m_window.ShowGauge(false);
          const std::optional<CMarloCommandCode> next = FindMarloCommandCode(CommandCode);
          return next && BuildTelegram(*next);
        }
        if (Image->GetBlockCounter() % 10 == 0) {
          m_window.ReplaceLastMemoLine(Text(kTextProgramAddress) +
                                       FormatMarloHex8(offset + Image->GetBlockAddress()));
        }
      }
      const std::string_view block = Image->GetBlock();
      PutLongLE(m_tx + 10, offset + Image->GetBlockAddress());
      m_tx[14] = MemoryType;
      std::memcpy(m_tx + 15, block.data(), block.size());
      // The length follows the block, so a block of 64 bytes makes a telegram of 79, and a shorter
      // last block is sent at its own size.
      m_txLength = static_cast<int>(15 + block.size());
      NextCommand = kCodeProgram;
      return true;
    }
    case kCodeHistoryTrailer: {
      uint8_t* record = Modules[CurrentDriveModule];
      const double now = OleDateNow();
      std::memcpy(record + kRecordHistoryAt, &now, sizeof(now));
      if (CommentVisible) {
        std::memset(record + kRecordCommentAt, 0, kCommentBytes);
        std::memcpy(record + kRecordCommentAt, Comment.data(), std::min(Comment.size(), kCommentBytes));
      }
      // The current checksum moves to the previous one only if the module's stored checksum
      // differs from it. Programming the same module again therefore leaves both as they are,
      // instead of losing the previous one.
      if (std::memcmp(record + kRecordCurrentChecksumAt, record + kRecordStoredCrcAt, 4) != 0) {
        std::memcpy(record + kRecordPreviousChecksumAt, record + kRecordCurrentChecksumAt, 4);
        std::memcpy(record + kRecordCurrentChecksumAt, record + kRecordStoredCrcAt, 4);
      }
      // The first address behind the module's data, where code 83 also reads the trailer.
      PutLongLE(m_tx + 10, start + length);
      m_tx[14] = MemoryType;
      std::memcpy(m_tx + 15, record + kRecordHistoryAt, kHistoryTrailerBytes);
      NextCommand = kCodeChecksumTest;
      return true;
    }
    default:
      PutLongLE(m_tx + 10, start);
      PutLongLE(m_tx + 14, length);
      m_window.AddMemoLine(Text(kTextTestChecksums));
      m_log.LogStatus("Checksum : " + header.GetField(kHeaderAddressOffset) + FormatMarloHex8(length));
      return true;
  }
}

void TCommform::HandleChecksumTestAnswer() {
  m_window.ShowWarningPanel(false);
  if (CheckAnswerStatus() != 0) {
    m_window.AddMemoLine(Text(kTextChecksumTestFailed));
    ShowDriveError();
    if (RetryAfterError()) Resend();
    return;
  }
  m_window.AddMemoLine(Text(kTextChecksumTestOk));
  m_window.AddMemoLine(Text(kTextModuleProgrammed));
  if (m_window.MarkSentModuleDone()) m_window.AddMemoLine(Text(kTextAllModulesProgrammed));
  const uint32_t next = Image != nullptr ? Image->Header().GetHexField(kHeaderNextModule) : 0;
  if (next != 0) {
    // Cleared before the call, because the window may set the command for the next module in it.
    CommandCode = 0;
    m_window.ProgramNextModule(next);
    return;
  }
  // The reconnect reads the modules anew at the standard rate, so that the list shows what has
  // just been programmed. In an automatic run code 49 leaves the drive instead.
  ReturnToStandardBaud(kCodeReconnect);
}

void TCommform::HandleChecksumCompareAnswer() {
  // Any answer ends the compare; only a good one says the checksums are equal.
  ChecksumsEqual = CheckAnswerStatus() == 0;
  if (!ChecksumsEqual) ShowDriveError();
  CommandCode = 0;
}

void TCommform::HandleFirmwareIdAnswer() {
  const uint8_t status = CheckAnswerStatus();
  if (status == kStatusUnsupported) {
    CommandCode = 0;
    return;
  }
  if (status != 0) {
    ShowDriveError();
    if (RetryAfterError()) Resend();
    return;
  }
  const int end = std::min(RxLength, static_cast<int>(RxBuffer[kTelegramLengthAt]) + 8);
  FirmwareId.clear();
  // The text starts behind the status byte and the two bytes after it and ends at a carriage
  // return or at the end of the telegram.
  for (int i = 11; i < end && RxBuffer[i] != '\r'; ++i) FirmwareId += static_cast<char>(RxBuffer[i]);
  CommandCode = 0;
}

void TCommform::HandleModeStatusAnswer() {
  // An error answer is no failure here: the caller reads the drive's state from DriveStatus.
  const uint8_t status = CheckAnswerStatus();
  // The two bytes form a signed number: 01 02 gives 258, and a high byte from 0x80 on gives a
  // negative state.
  DriveStatus =
      status == 0 ? 0 : static_cast<int16_t>(RxBuffer[kAnswerErrorHighAt] << 8 | RxBuffer[kAnswerErrorLowAt]);
  CommandCode = 0;
}

void TCommform::HandleConnectAnswer() {
  if (CheckAnswerStatus() != 0) {
    if (RetryAfterError()) Resend();
    return;
  }
  // The notice is shown only when the drive's last known state was not 0, for instance after code
  // 96 had timed out; a connect in the normal state stays quiet.
  if (DriveStatus != 0) {
    std::string connected(" ");
    connected += Text(kTextConnected);
    m_window.AppendToLastMemoLine(connected);
    m_window.SetBusy(false);
    m_window.ShowConnectedNotice(Text(kTextConnected));
  }
  DriveStatus = 0;
  std::memcpy(ModuleWalkStart, RxBuffer + 11, sizeof(ModuleWalkStart));
  ModuleCount = 0;
  // Noted before CommandCode is overwritten, since both connect codes share this handler.
  const bool reconnect = CommandCode == kCodeReconnect;
  CommandCode = NextCommand;
  if (!reconnect) {
    ExecuteCommand();
    if (AutoProgram && CommandCode == 0) m_window.StartAutomaticDownload();
    return;
  }
  m_window.ConnectAndReadModules();
}

void TCommform::HandleDefaultAnswer() {
  if (CheckAnswerStatus() != 0) {
    ShowDriveError();
    if (RetryAfterError()) Resend();
    return;
  }
  CommandCode = NextCommand;
  ExecuteCommand();
}

// An answer of any kind ends the count of time-outs, but only a good one ends the count of errors.
// Both must be 0 for BuildProgramTelegram to take the next block, so handlers have to call this
// before they go on.
uint8_t TCommform::CheckAnswerStatus() {
  TimeoutRetries = 0;
  const uint8_t status = RxBuffer[kAnswerStatusAt];
  if (status == 0) ErrorRetries = 0;
  return status;
}

void TCommform::ShowDriveError() {
  if (Language != kMarloGerman && Language != kMarloEnglish) return;
  std::string key = "F0";
  if (RxBuffer[kAnswerStatusAt] != kStatusUnsupported) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const uint8_t high = RxBuffer[kAnswerErrorHighAt];
    const uint8_t low = RxBuffer[kAnswerErrorLowAt];
    // The key is the error number as four upper-case hex digits: the bytes 1A and 05 give "1A05".
    key = {kHex[high >> 4], kHex[high & 0x0F], kHex[low >> 4], kHex[low & 0x0F]};
  }
  const CIniFile errors(CLunexString(SettingsFile.c_str()),
                        CLunexString(Language == kMarloGerman ? "FEHLER" : "ERROR"));
  const std::string text = SettingsText(errors.GetString(CLunexString(key.c_str()), CLunexString("")));
  // The text for F0 is shown even when the settings have none; another key without a text is shown
  // as an unknown number.
  if (key == "F0" || !text.empty()) {
    m_window.AddMemoLine(text);
    return;
  }
  m_window.AddMemoLine((Language == kMarloGerman ? "unbekannt Nr. = " : "unknown Nr. = ") + key);
}

// True asks the caller to repeat the command. The first error sets the counter to 5 and the next
// ones count it down to 1, so five repetitions are granted before the sixth error gives up; the
// three codes named here get one. On false CommandCode has already been dealt with, and the way
// back to the standard rate may be under way.
bool TCommform::RetryAfterError() {
  if (ErrorRetries == 0) {
    const bool once = CommandCode == kCodeBaudTestNext || CommandCode == kCodeFirmwareId ||
                      CommandCode == kCodeSupportedBauds;
    ErrorRetries = once ? 1 : kErrorRetries;
    ++ErrorCount;
    return true;
  }
  if (ErrorRetries > 1) {
    --ErrorRetries;
    ++ErrorCount;
    return true;
  }
  ErrorRetries = 0;
  StopTimeout();
  m_window.ShowWarningPanel(false);
  m_window.ShowGauge(false);
  m_window.AddMemoLine(Text(kTextAbort));
  // Errors here can come from the parity, so an even line is tried again without parity before the
  // command is given up. ErrorRetries is 0 again, which grants a full new set of repetitions.
  if ((CommandCode == kCodeConnect || CommandCode == kCodeModuleHeader) && m_evenParity) {
    ReconnectWithParity(false);
    TimeoutRetries = kTimeoutRetries;
    return true;
  }
  if (CommandCode == kCodeBaudTestNext) {
    // Both texts are made equal, so that the test further down sends the link back to the standard
    // rate.
    TargetBaudText = "19200";
    DownloadBaudText = "19200";
  }
  const std::optional<CMarloCommandCode> entry = FindMarloCommandCode(CommandCode);
  const bool baudRequest = entry && entry->handler == EMarloHandler::BaudRequest;
  CommandCode = 0;
  // A link left at the download rate goes back to the standard one; a rate request given up
  // does not ask again, or a drive refusing it would be asked for ever.
  if (TargetBaudText == DownloadBaudText && !baudRequest) ReturnToStandardBaud(0);
  return false;
}

void TCommform::OnTimeout() {
  if (CommandCode == kCodeProbe) {
    OnScanTimeout();  // an address that does not answer is no error: the search goes on
    return;
  }
  ++TimeoutCount;
  switch (CommandCode) {
    case kCodeBaudTest:
      OnBaudTestTimeout();
      return;
    case kCodeBaudTestNext:
    case kCodeSupportedBauds:
      // The test cannot be started: the safe rate.
      Disconnect();
      EndBaudTest(kFallbackBaud);
      return;
    case kCodeCommPhase2:
      // Silence is recorded as a state other than 0, which makes the next good connect show its
      // notice.
      DriveStatus = 1;
      CommandCode = 0;
      return;
    case kCodeFirmwareId:
      CommandCode = 0;
      return;
    case kCodeConnect:
      break;
    default:
      // The counter is 0 at the first time-out, then 5 and 4, so the first three pass without a
      // message and the memo line appears from the fourth on.
      if (TimeoutRetries >= 1 && TimeoutRetries <= 3) {
        m_log.LogText("Timeout");
        m_window.AddMemoLine(Text(kTextTimeout));
      }
      Receiving = false;
      break;
  }
  RetryAfterTimeout();
}

// The first time-out sets the counter to 5, and each further one takes one off; the command is
// sent five more times, and the sixth time-out ends it.
void TCommform::RetryAfterTimeout() {
  if (TimeoutRetries == 1) {
    if (CommandCode == kCodeConnect) {
      // A connect does not give up: after five attempts it changes the parity and starts over,
      // until an abort is requested or an answer comes.
      ReconnectWithParity(!m_evenParity);
      TimeoutRetries = kTimeoutRetries;
    } else {
      m_window.AddMemoLine(Text(kTextAbort));
      TimeoutRetries = 0;
      CommandCode = 0;
      Aborted = true;
      m_window.ShowWarningPanel(false);
      m_window.ShowGauge(false);
      return;
    }
  } else if (TimeoutRetries == 0) {
    TimeoutRetries = kTimeoutRetries;
  } else {
    --TimeoutRetries;
  }
  if (ShowRetries) m_window.AddMemoLine(Text(kTextRetry));
  Resend();
}

void TCommform::Resend() {
  // Answers carry no sequence number: a late answer to the telegram given up would be taken
  // for the answer to its repetition, and every answer after it would belong to the telegram
  // before. So the repetition waits until the line has been quiet for two answers' time.
  StopTimeout();
  Receiving = false;
  // While this is set ReceiveData discards what arrives, so reception has to stay on. When the
  // quiet timer fires, OnTimer clears it and ExecuteCommand builds the telegram again.
  m_draining = true;
  ResumeReception();
  m_loop.SetTimer(kTimerQuiet, QuietLineMs());
}

int TCommform::QuietLineMs() const {
  const int speed = m_speed > 0 ? m_speed : 1;
  // Rounded up: 2 answers of 256 bytes at 11 bits are 5632 bits, which take 587 ms at 9600 and 49
  // ms at 115200.
  return (kQuietAnswers * static_cast<int>(kTelegramMaxBytes) * kBitsPerByte * 1000 + speed - 1) / speed;
}
