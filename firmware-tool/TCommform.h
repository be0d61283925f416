// TCommform.h - the serial engine: telegrams to one drive, their answers, time-outs and retries.
//
// A window sets CommandCode and calls ExecuteCommand, then runs the loop until CommandCode is 0
// again (the loop's RunUntil). The engine builds the telegram of the code, sends it, arms the
// answer time-out (a one-shot 100 ms tick armed again at every tick), assembles the answer from
// the received bytes, checks length and checksum, shows drive error answers in the window's memo,
// retries, and goes on with the next code of a sequence by itself. Everything runs on the loop's
// thread: received bytes arrive through a descriptor watch, time-outs through the loop's timers,
// which the application hands to OnTimer.
//
// Invariants:
//  1. An answer is taken only when complete (DatL + 8 bytes) with a good checksum and holding
//     every byte its handler reads: at least the status byte, the error number of an error
//     answer, the walk start of a connect answer. Anything shorter is ignored like a wrong
//     checksum, and the time-out sends the command again.
//  2. Reception pauses while an answer is handled and resumes with every send, so a handler never
//     runs inside another one for the same line.
//  3. The receive buffer is cleared only by the next send: bytes after a complete answer never
//     complete a second one. The index never passes the buffer's last slot.
//  4. A command given up leaves CommandCode 0, so every caller's wait ends.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "firmware-tool/MarloCommandCodes.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloTelegram.h"

class CWinApp;
class THex2bin;
class ISerialPort;
class CMarloProtocolLog;

// The port could not be opened; what() is the text the caller shows.
class CMarloPortError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What the engine shows through the main window.
class IMarloEngineWindow {
public:
  virtual ~IMarloEngineWindow() = default;
  virtual void AddMemoLine(std::string_view text) = 0;
  virtual void AppendToLastMemoLine(std::string_view text) = 0;
  virtual void ReplaceLastMemoLine(std::string_view text) = 0;
  virtual void SetPortPanel(std::string_view text) = 0;
  virtual void ShowWarningPanel(bool visible) = 0;
  virtual void ShowGauge(bool visible) = 0;
  virtual void AdvanceGauge() = 0;
  virtual void RefreshModuleList() = 0;
  virtual void SetBusy(bool busy) = 0;
  // The connected notice, shown modally; it closes itself after three seconds.
  virtual void ShowConnectedNotice(std::string_view caption) = 0;
  // The main window's connect-and-read-modules, after a reconnect (code 153).
  virtual void ConnectAndReadModules() = 0;
  // Saving the drive module of that index during a read into a file.
  virtual void SaveDriveModule(int index) = 0;
  // The main window's Close, after the drive was left in an automatic run.
  virtual void CloseMainWindow() = 0;
  // The send dialog marks the module just programmed done; true when every chosen module is.
  virtual bool MarkSentModuleDone() = 0;
  // Programming the next module of the same image file, from its file position.
  virtual void ProgramNextModule(uint32_t filePosition) = 0;
  virtual void AbortCommand() = 0;
  // After a connect of an unattended run (AutoProgram): load the image and program it.
  virtual void StartAutomaticDownload() {}
};

// What the device search reads from and reports to its dialog. Rate indices are those of the
// baud table: 1 19200, 2 38400, 3 57600, 4 115200.
class IMarloSearchDialog {
public:
  virtual ~IMarloSearchDialog() = default;
  virtual void ReportDevice(int address, int baudIndex, bool evenParity) = 0;
  virtual void SetGauge(int position) = 0;
  virtual bool RateChecked(int baudIndex) const = 0;
  virtual bool PointToPoint() const = 0;
  virtual void SetPointToPoint(bool checked) = 0;
  virtual void SetLabel(std::string_view text) = 0;
  virtual void EndOfScan() = 0;
  virtual void StartScan() = 0;
};

class TCommform {
public:
  // The loop's timer ids the engine uses; the application's OnTimer hands them to OnTimer.
  static constexpr unsigned kTimerTimeout = 0xC0001;
  // The rate change's three waits: the confirm after the request's answer (Timerwait100), the
  // port's new speed after the confirm (TimerAendernBaud), the next command after that (Timerwait).
  static constexpr unsigned kTimerWait100 = 0xC0002;
  static constexpr unsigned kTimerChangeBaud = 0xC0003;
  static constexpr unsigned kTimerWait = 0xC0004;
  // The quiet line a repetition waits for.
  static constexpr unsigned kTimerQuiet = 0xC0005;
  static constexpr unsigned kTimer1 = 0xC0006;

  TCommform(CWinApp& loop, ISerialPort& port, IMarloEngineWindow& window, CMarloProtocolLog& log);
  ~TCommform();
  TCommform(const TCommform&) = delete;
  TCommform& operator=(const TCommform&) = delete;

  // The settings file every read goes to, the language of the texts and the switch "/ALL_".
  std::string SettingsFile;
  int Language = 0;
  bool ShowRetries = false;

  // Reads the port, the rates and the drive address from the settings file and shows the port.
  void LoadSettings();
  // Connects the port (show false: does nothing); throws CMarloPortError with the text 707 when
  // it cannot be opened. The address, when 0 or more, goes to the memo.
  void OpenPort(bool show, int address);
  void ClosePort(bool show);
  void Disconnect();
  // Builds and sends the telegram of CommandCode.
  void ExecuteCommand();
  // Takes bytes the port received (the port's watch calls it; so may a test).
  void ReceiveData(const uint8_t* bytes, size_t count);
  // The loop's timer handler; true when the id was the engine's.
  bool OnTimer(unsigned id);
  // The device node the port name stands for ([DEVICES] of the settings file).
  std::string DeviceOfPort(const std::string& portName) const;
  // The line the next open uses: the device of a port name (a name the port table does not
  // have gives the first port), the speed of a rate text (a text the baud table does not have
  // gives the lowest speed, 110), or a speed and the parity themselves. PortText, the name the
  // settings give, stays as it is.
  void SelectPort(const std::string& portName);
  void SelectSpeed(const std::string& rateText);
  void SetPortSpeed(int speed) { m_speed = speed; }
  // Moves the line to the rate of BaudIndex in the baud table (the device search's rates).
  void SwitchBaud();
  void SetEvenParity(bool even) { m_evenParity = even; }
  const std::string& Device() const { return m_device; }
  int PortSpeed() const { return m_speed; }
  bool EvenParity() const { return m_evenParity; }

  // The engine's state.
  uint8_t CommandCode = 0;
  uint8_t NextCommand = 0;
  uint8_t ErrorRetries = 0;
  uint8_t TimeoutRetries = 0;
  bool Receiving = false;
  uint8_t ReceiverAddress = 1;
  uint8_t ReceiverAddress2 = 1;
  uint8_t SenderAddress = 0;
  int16_t DriveStatus = 0;
  int RxLength = 0;
  uint8_t RxBuffer[kTelegramMaxBytes] = {};
  bool TimeoutArmed = false;
  int TimeoutCounter = 0;
  bool AbortRequested = false;
  bool Aborted = false;
  bool Connected = false;
  uint8_t ModuleWalkStart[4] = {};
  int ModuleCount = 0;
  int ErrorCount = 0;
  int TimeoutCount = 0;
  std::string BaudText = "9600";
  std::string DownloadBaudText = "9600";
  std::string TargetBaudText;
  std::string PortText = "COM2";
  int ProbeTimeout = 3;
  int BaudTestRepeats = 20;
  // What the codes' telegrams carry: the module kind of a mode switch, the range of a memory
  // read or checksum compare, the receiver of a search probe, the rate of a baud test step.
  uint8_t ModuleType = 0;
  uint32_t MemAddress = 0;
  uint32_t MemLength = 0;
  uint8_t ScanAddress = 0;
  int BaudTestIndex = 0;
  int BaudIndex = 0;
  int ScanParityStep = 0;
  bool ContinueSearch = false;
  IMarloSearchDialog* SearchDialog = nullptr;
  int BaudTestCounter = 0;
  // The password the user typed for code 134; cleared as soon as it is sent and never logged.
  std::string Password;
  // The module records read from the drive, ModuleCount of them.
  uint8_t Modules[kMaxDriveModules][kDriveModuleRecordBytes] = {};
  // Results of single commands: the checksum compare (41) and the firmware identification (119).
  bool ChecksumsEqual = false;
  // The image a memory read writes into (its output begun by the caller), and the next drive
  // module the main window saves during a read (-1: a single range).
  THex2bin* Image = nullptr;
  int ReadModuleIndex = -1;
  // The sequence's state around a rate change.
  uint8_t AfterBaudCommand = 0;
  bool AtDownloadBaud = false;
  bool AutoProgram = false;
  bool DriveAnswered = false;
  // Programming: the drive record the image matches (-1: none), the memory type and the flags
  // FindModule sets, the switch "/V1", and the comment written into the history trailer when
  // the main window shows its comment item.
  int CurrentDriveModule = -1;
  uint8_t MemoryType = 0;
  bool PowerFail = false;
  bool V1Mode = false;
  bool CommentVisible = false;
  std::string Comment;

  // Matches the current image's header against the drive's module list (index -1: not found)
  // and prepares the programming fields; false when the header names no known module kind.
  [[nodiscard]] bool FindModule(int& index);
  std::string FirmwareId;

  // The bytes of the last telegram sent.
  const uint8_t* SentTelegram() const { return m_tx; }
  int SentLength() const { return m_txLength; }

private:
  void SendTelegram();
  void StartTimeout(int ticks);
  void StopTimeout();
  void OnPortReadable();
  void HandleAnswer();
  void HandleConnectAnswer();
  void HandleDefaultAnswer();
  void HandleModuleWalkAnswer();
  void HandleMemoryReadAnswer();
  void ReturnToStandardBaud(uint8_t afterBaudCommand);
  void HandleBaudRequestAnswer();
  void HandleBasicParameterAnswer();
  void HandleModeSwitchAnswer();
  void HandleLeaveAnswer();
  void HandleChecksumTestAnswer();
  void Resend();
  int QuietLineMs() const;
  [[nodiscard]] bool HasHistoryTrailer() const;
  [[nodiscard]] bool BuildProgramTelegram();
  void ChangePortSpeed();
  void HandleChecksumCompareAnswer();
  void HandleFirmwareIdAnswer();
  void HandleModeStatusAnswer();
  void HandleSupportedBaudsAnswer();
  void HandleBaudTestSetUpAnswer();
  void HandleBaudTestProbeAnswer();
  void OnBaudTestTimeout();
  void EndBaudTest(const std::string& rate);
  // Takes DownloadBaudText as the target, reopens the line, and sends NextCommand after the
  // wait that follows a rate change.
  void GoOnAtDownloadRate();
  void HandleProbeAnswer();
  void OnScanTimeout();
  void ShowScanLabel();
  [[nodiscard]] bool BuildTelegram(const CMarloCommandCode& entry);
  void OnTimeout();
  void RetryAfterTimeout();
  [[nodiscard]] uint8_t CheckAnswerStatus();
  [[nodiscard]] bool RetryAfterError();
  void ShowDriveError();
  void ConnectLine();
  void ReconnectWithParity(bool even);
  void PauseReception();
  void ResumeReception();
  std::string Text(int id) const;

  CWinApp& m_loop;
  ISerialPort& m_port;
  IMarloEngineWindow& m_window;
  CMarloProtocolLog& m_log;
  uint8_t m_tx[kTelegramMaxBytes] = {};
  int m_txLength = 0;
  int m_watched = -1;
  bool m_evenParity = true;
  int m_speed = 9600;
  std::string m_device;
  std::string m_portPanel;
  bool m_draining = false;
};
