// TCommform.cpp - sending, receiving, time-outs, retries and error answers of the serial engine.
#include "firmware-tool/TCommform.h"

#include <algorithm>
#include <cstring>

#include "firmware-tool/MarloProtocolLog.h"
#include "firmware-tool/MarloStrings.h"
#include "foundation/files/CIniFile.h"
#include "foundation/files/Utf8Conv.h"
#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"

namespace {

// Command codes with handlers of their own here.
constexpr uint8_t kCodeConnect = 2;
constexpr uint8_t kCodeModuleHeader = 3;
constexpr uint8_t kCodeErrorReset = 19;
constexpr uint8_t kCodeCommPhase2 = 96;
constexpr uint8_t kCodeBaudTest = 82;
constexpr uint8_t kCodeBaudTestNext = 105;
constexpr uint8_t kCodeFirmwareId = 119;
constexpr uint8_t kCodeSupportedBauds = 136;
constexpr uint8_t kCodeReconnect = 153;
constexpr uint8_t kCodeProbe = 224;

constexpr uint8_t kSubConnect = 0x93;
constexpr uint8_t kSubErrorReset = 0x9F;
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
constexpr int kErrorAnswerBytes = 12;
constexpr int kConnectAnswerBytes = 15;

const char* const kPortNames[] = {"COM1", "COM2", "COM3", "COM4"};

bool IsParameterCode(uint8_t code) {
  switch (code) {
    case 96:
    case 97:
    case 103:
    case 104:
    case 134:
    case 135:
    case 181:
    case 182:
    case 183:
      return true;
    default:
      return false;
  }
}

uint8_t ServiceOfCode(uint8_t code) {
  switch (code) {
    case 32:
    case 33:
    case 48:
    case 49:
    case 64:
    case 65:
    case 101:
    case 102:
    case 105:
      return 3;
    case 119:
    case 136:
      return 0;
    default:
      return 2;
  }
}

int TimeoutTicksOfCode(uint8_t code, int probeTimeout) {
  switch (code) {
    case 2:
    case 82:
    case 96:
    case 104:
    case 105:
    case 153:
      return 5;
    case 8:
    case 18:
    case 41:
    case 51:
    case 179:
      return 500;
    case 33:
    case 49:
    case 65:
    case 102:
      return 0;
    case kCodeProbe:
      return probeTimeout;
    default:
      return 30;
  }
}

// The speed of a rate text; the lowest speed, 110, for a text that names none.
int SpeedOfBaudText(const std::string& text) {
  for (const int rate : {9600, 19200, 38400, 57600, 115200}) {
    if (text == std::to_string(rate)) return rate;
  }
  return 110;
}

// A settings text as UTF-8: read as such when it is valid, else as Latin-1.
std::string SettingsText(const CLunexString& raw) {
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
  m_loop.KillTimer(kTimerTimeout);
  PauseReception();
}

std::string TCommform::Text(int id) const { return GetMarloTextWithoutAccelerators(Language, id); }

std::string TCommform::DeviceOfPort(const std::string& portName) const {
  size_t index = 0;
  for (size_t i = 0; i < std::size(kPortNames); ++i) {
    if (portName == kPortNames[i]) index = i;
  }
  const std::string fallback = "/dev/ttyS" + std::to_string(index);
  return ReadSetting(SettingsFile, "DEVICES", kPortNames[index], fallback.c_str());
}

void TCommform::LoadSettings() {
  const CIniFile com(CLunexString(SettingsFile.c_str()), CLunexString("COM"));
  PortText = std::string(com.GetString(CLunexString("PORT"), CLunexString("COM2")).c_str());
  BaudText = std::string(com.GetString(CLunexString("BAUD"), CLunexString("9600")).c_str());
  DownloadBaudText = std::string(com.GetString(CLunexString("BAUDDOWN"), CLunexString("9600")).c_str());
  ProbeTimeout = com.GetInt(CLunexString("TIMEOUT"), 3);
  BaudTestRepeats = com.GetInt(CLunexString("BAUDTEST"), 20);
  const CIniFile address(CLunexString(SettingsFile.c_str()), CLunexString("ADRESS"));
  ReceiverAddress = static_cast<uint8_t>(address.GetInt(CLunexString("EMPFAENGER"), 1));
  SenderAddress = 0;
  ReceiverAddress2 = ReceiverAddress;
  m_device = DeviceOfPort(PortText);
  m_speed = SpeedOfBaudText(BaudText);
  const std::string panel = " " + PortText + ", " + BaudText;
  m_window.SetPortPanel(panel);
  m_window.AddMemoLine(panel);
}

void TCommform::ConnectLine() {
  if (m_port.IsConnected()) return;
  if (m_port.Open(m_device,
                  CSerialSettings{m_speed, m_evenParity ? ESerialParity::Even : ESerialParity::None})) {
    ResumeReception();
  }
}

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
  if (AbortRequested) {
    AbortRequested = false;
    CommandCode = 0;
    return;
  }
  std::memset(m_tx, 0, sizeof(m_tx));
  m_tx[0] = kTelegramStart;
  if (IsParameterCode(CommandCode)) {
    const uint8_t parameter[] = {
        0x02, 0, 0, 0, 0, 0x8F, SenderAddress, ReceiverAddress, 0x3C, ReceiverAddress2, 0x00, 0xB7, 0x8F};
    std::memcpy(m_tx, parameter, sizeof(parameter));
  } else {
    m_tx[kTelegramServiceAt] = ServiceOfCode(CommandCode);
    m_tx[kTelegramSenderAt] = SenderAddress;
    m_tx[kTelegramReceiverAt] = ReceiverAddress;
    m_tx[8] = ReceiverAddress2;
  }
  switch (CommandCode) {
    case kCodeConnect:
    case kCodeReconnect:
      m_tx[kCommandSubCommandAt] = kSubConnect;
      ModuleCount = 0;
      NextCommand = 0;
      m_txLength = 10;
      break;
    case kCodeErrorReset:
      m_tx[kCommandSubCommandAt] = kSubErrorReset;
      NextCommand = 0;
      m_txLength = 10;
      break;
    default:
      // Code 0 sends nothing; the telegrams of the other codes are built by their own handlers.
      return;
  }
  m_tx[kTelegramLengthAt] = static_cast<uint8_t>(m_txLength - 8);
  m_tx[kTelegramLengthCopyAt] = static_cast<uint8_t>(m_txLength - 8);
  m_tx[kTelegramChecksumAt] = TelegramChecksum(m_tx, static_cast<size_t>(m_txLength));
  m_log.LogNewLine();
  for (int i = 0; i < m_txLength; ++i) m_log.LogByte(false, m_tx[i]);
  SendTelegram();
}

void TCommform::SendTelegram() {
  ResumeReception();
  m_log.LogStatus("Send Status =" + std::to_string(CommandCode));
  RxLength = 0;
  std::memset(RxBuffer, 0, sizeof(RxBuffer));
  Receiving = true;
  const int ticks = TimeoutTicksOfCode(CommandCode, ProbeTimeout);
  if (ticks > 0) StartTimeout(ticks);
  // A write that gives up is answered by nothing: the time-out repeats the command.
  (void)m_port.Send(m_tx, static_cast<size_t>(m_txLength));
}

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
  if (id != kTimerTimeout) return false;
  if (!TimeoutArmed) return true;
  if (--TimeoutCounter > 0) {
    m_loop.SetTimer(kTimerTimeout, kTickMs);
    return true;
  }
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
  struct CResume {
    TCommform& engine;
    ~CResume() {
      if (engine.m_port.IsConnected()) engine.ResumeReception();
    }
  } resume{*this};
  if (!Receiving) return;
  for (size_t i = 0; i < count; ++i) {
    RxBuffer[RxLength] = bytes[i];
    m_log.LogByte(true, bytes[i]);
    if (RxLength != 0 || bytes[i] == kTelegramStart) ++RxLength;
    if (RxLength == static_cast<int>(kTelegramMaxBytes)) RxLength = kTelegramMaxBytes - 1;
  }
  RxBuffer[RxLength] = 0;
  if (RxLength != RxBuffer[kTelegramLengthAt] + static_cast<int>(kTelegramHeaderBytes)) return;
  if (TelegramChecksum(RxBuffer, static_cast<size_t>(RxLength)) != RxBuffer[kTelegramChecksumAt]) {
    m_window.AddMemoLine(Text(kTextWrongChecksum));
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
  }
  if (RxLength < needed) return;
  StopTimeout();
  HandleAnswer();
}

void TCommform::HandleAnswer() {
  switch (CommandCode) {
    case kCodeConnect:
    case kCodeReconnect:
      HandleConnectAnswer();
      break;
    default:
      HandleDefaultAnswer();
      break;
  }
}

void TCommform::HandleConnectAnswer() {
  if (CheckAnswerStatus() != 0) {
    if (RetryAfterError()) ExecuteCommand();
    return;
  }
  if (DriveStatus != 0) {
    m_window.AppendToLastMemoLine(" " + Text(kTextConnected));
    m_window.SetBusy(false);
    m_window.ShowConnectedNotice(Text(kTextConnected));
  }
  DriveStatus = 0;
  std::memcpy(ModuleWalkStart, RxBuffer + 11, sizeof(ModuleWalkStart));
  ModuleCount = 0;
  const bool reconnect = CommandCode == kCodeReconnect;
  CommandCode = NextCommand;
  if (!reconnect) {
    ExecuteCommand();
    return;
  }
  m_window.ConnectAndReadModules();
}

void TCommform::HandleDefaultAnswer() {
  if (CheckAnswerStatus() != 0) {
    ShowDriveError();
    if (RetryAfterError()) ExecuteCommand();
    return;
  }
  CommandCode = NextCommand;
  ExecuteCommand();
}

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
    key = {kHex[high >> 4], kHex[high & 0x0F], kHex[low >> 4], kHex[low & 0x0F]};
  }
  const CIniFile errors(CLunexString(SettingsFile.c_str()),
                        CLunexString(Language == kMarloGerman ? "FEHLER" : "ERROR"));
  const std::string text = SettingsText(errors.GetString(CLunexString(key.c_str()), CLunexString("")));
  if (key == "F0" || !text.empty()) {
    m_window.AddMemoLine(text);
    return;
  }
  m_window.AddMemoLine((Language == kMarloGerman ? "unbekannt Nr. = " : "unknown Nr. = ") + key);
}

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
  if ((CommandCode == kCodeConnect || CommandCode == kCodeModuleHeader) && m_evenParity) {
    ReconnectWithParity(false);
    TimeoutRetries = kTimeoutRetries;
    return true;
  }
  if (CommandCode == kCodeBaudTestNext) {
    TargetBaudText = "19200";
    DownloadBaudText = "19200";
  }
  CommandCode = 0;
  // Switching back from the download rate (code 48) comes with the baud-rate commands; until
  // then the link never leaves the standard rate and TargetBaudText stays empty.
  return false;
}

void TCommform::OnTimeout() {
  if (CommandCode == kCodeProbe) return;  // the device search handles its own probes
  ++TimeoutCount;
  switch (CommandCode) {
    case kCodeBaudTest:
    case kCodeBaudTestNext:
    case kCodeSupportedBauds:
      return;  // the baud test's ends come with the baud-rate commands
    case kCodeCommPhase2:
      DriveStatus = 1;
      CommandCode = 0;
      return;
    case kCodeFirmwareId:
      CommandCode = 0;
      return;
    case kCodeConnect:
      break;
    default:
      if (TimeoutRetries >= 1 && TimeoutRetries <= 3) {
        m_log.LogText("Timeout");
        m_window.AddMemoLine(Text(kTextTimeout));
      }
      Receiving = false;
      break;
  }
  RetryAfterTimeout();
}

void TCommform::RetryAfterTimeout() {
  if (TimeoutRetries == 1) {
    if (CommandCode == kCodeConnect) {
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
  ExecuteCommand();
}
