// CMarloMain.h - the firmware tool's main window as a model: its start-up, switches and closing,
// its menus, tool buttons and module lists, the rule that enables its controls, the connection
// and the drive search.
//
// The window holds no widgets: every control is a CMarloControl under its form name (a menu
// item, a tool button, a panel, a notebook page), and whoever shows the window (a page in a
// browser, a test) reads them and raises a control through RunControl, which runs its handler
// when the control is visible and enabled. Modal dialogs go through IMarloDialogs; a dialog
// that waits for its answer runs the loop nested (the loop's RunUntil), as every wait for the
// engine does, so timers, the port and other requests go on meanwhile.
//
// Invariants:
//  1. UpdateControls is a function of the state (the engine's CommandCode and Connected, the
//     selected module line, the switches); every handler ends with it, so what is shown never
//     lags behind a handler.
//  2. The engine exists once; the windows that the program creates at start are created once.
//  3. A run without a user (AutoProgram) asks nothing: a message goes to stderr and the memo
//     and counts as read.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "firmware-tool/CMarloHeaderEditor.h"
#include "firmware-tool/CMarloSendDialog.h"
#include "firmware-tool/MarloControl.h"
#include "firmware-tool/MarloLanguage.h"
#include "firmware-tool/MarloProtocolLog.h"
#include "firmware-tool/MarloSettings.h"
#include "firmware-tool/TCommform.h"

class CWinApp;
class CMarloCardReadDialog;
class CMarloJoin;
class ISerialPort;
class CMarloSearchModel;
class THex2bin;

// The modal dialogs of the window.
class IMarloDialogs {
public:
  virtual ~IMarloDialogs() = default;
  // True for the yes-button.
  [[nodiscard]] virtual bool AskYesNo(std::string_view question, std::string_view yes,
                                      std::string_view no) = 0;
  virtual void ShowMessage(std::string_view text) = 0;
  // The options dialog on the model; true for "OK".
  [[nodiscard]] virtual bool ShowOptions(CMarloOptionsModel& model) = 0;
  // The comment dialog: the field shows text (at most 10 characters); true for "OK".
  [[nodiscard]] virtual bool EditComment(std::string& text) = 0;
  // The error counter; its reset button calls the window's ResetErrorCounters.
  virtual void ShowErrorCounter() = 0;
  virtual void ShowAbout() = 0;
  // The drive search dialog; true when it closed with "Verbinden".
  [[nodiscard]] virtual bool ShowSearch(CMarloSearchModel& search) = 0;
  // The connected notice is shown (true) and closed again (false).
  virtual void ShowNotice(bool shown) = 0;
  // A file dialog; true with choice.name set for "OK".
  [[nodiscard]] virtual bool ChooseFile(CMarloFileChoice& choice) = 0;
  // The "FWA" dialog; true for "Senden".
  [[nodiscard]] virtual bool ShowModuleList(const CMarloModuleListDialog& dialog) = 0;
  // The send dialog, filled; its result.
  [[nodiscard]] virtual EMarloSendResult ShowSend(CMarloSendDialog& dialog) = 0;
  // The header editor, prepared; true when "OK" passed the editor's checks (Accept).
  [[nodiscard]] virtual bool EditHeader(CMarloHeaderEditor& editor) = 0;
  // "Passwort": the field shows "*" for each of at most 20 characters; true for "OK". The text
  // typed goes to password only.
  [[nodiscard]] virtual bool AskPassword(std::string& password) = 0;
  // "Read PCCard", loaded and activated; true when its "OK" passed its Accept.
  [[nodiscard]] virtual bool ShowCardRead(CMarloCardReadDialog& dialog) = 0;
  // "Firmware ID": the firmware name of a joined file, at most 40 characters; true for "OK".
  [[nodiscard]] virtual bool EditFirmwareId(std::string& firmware) = 0;
};

// Where the program runs: its file, its arguments (without the program), its settings file.
struct CMarloEnvironment {
  std::string programPath;
  std::vector<std::string> arguments;
  std::string settingsFile;
};

// The image a conversion of input writes: the input's name cut at the first place its
// extension's text stands, with ".IBC" for a container, else ".IBF".
std::string MarloConvertOutputName(const std::string& input, bool container);

// Who raised Verbinden1Click: the menu item or one of the two tool buttons.
enum class EMarloSender { Menu, SBConnect, SBdisconn };

class CMarloMain : public IMarloEngineWindow, public IMarloMainWindowTexts {
public:
  // The loop's timer ids the window uses; the application's OnTimer hands them to OnTimer.
  static constexpr unsigned kTimerBlink = 0xC1001;
  static constexpr unsigned kTimerNotice = 0xC1002;
  static constexpr unsigned kTimerPause = 0xC1003;
  // The basic-parameter load's one-shot timers: the next phase-2 try, the password after a restart.
  static constexpr unsigned kTimerWait = 0xC1004;
  static constexpr unsigned kTimerBasis = 0xC1005;
  // The event posted to the loop after a connect, to read the drive's module list.
  static constexpr const char* kReadModulesEvent = "marlo-read-modules";
  // The events of an unattended download (/SI:): the connect, and the download once connected.
  static constexpr const char* kAutoConnectEvent = "marlo-auto-connect";
  static constexpr const char* kAutoDownloadEvent = "marlo-auto-download";

  CMarloMain(CWinApp& loop, ISerialPort& port, IMarloDialogs& dialogs, CMarloEnvironment environment);
  ~CMarloMain() override;
  CMarloMain(const CMarloMain&) = delete;
  CMarloMain& operator=(const CMarloMain&) = delete;

  // The start in its three stages: the window's creation, its first showing, its activation.
  void FormCreate();
  void FormShow();
  void FormActivate();
  // All three in turn, as the program starts.
  void Start();

  // The close question; true when the window may close.
  [[nodiscard]] bool CloseQuery();
  // Closes the window after the question (answered already: none); true when it closed (the
  // loop is then told to exit).
  bool Close(bool answered = false);
  bool IsClosed() const { return m_closed; }
  // The program's exit status: 0, 1 when a file named on the command line was missing, 3 when an
  // unattended download did not complete.
  int ExitCode() const { return m_exitCode; }

  // Runs the handler of the control (a form name of Controls) when it is visible and enabled;
  // false when there is none or it may not run now.
  bool RunControl(const std::string& name);
  // The idle update (see the file comment).
  void UpdateControls();

  // The loop's timers and events of the window and its engine; true when the id was theirs.
  bool OnTimer(unsigned id);
  bool OnEvent(const std::string& event);

  // The handlers, by the form's names.
  void OpenItemClick();
  void CloseItemClick();
  void HEX2BINItemClick();
  void BINIBF1Click();
  void BINBINBIN1Click();
  void IBCIBCIBC1Click();
  void Verbinden1Click(EMarloSender sender);
  void SendenItemClick();
  void Auslesen2Click();
  void Vergleichen1Click();
  void SBAbbruchClick();
  void SBResetClick();
  void ScanItemClick();
  void Reboot1Click();
  void Reboot2Click();
  void Firmwareinfo1Click();
  void Phase2Click();
  void Phase31Click();
  void SendShutdown1Click();
  void FWAAuslesenClick();
  void BaudTest1Click();
  void EinstellungenItemClick();
  void FehlerzaehlerClick();
  void Kommentar1Click();
  void ZDR05Phase21Click();
  void BasisparamClick();
  // Sends the password (code 134) unless the last command was given up.
  void RunBasicParameterStep();
  void SBToPCCardClick();
  // The page switch: 0 the PC-card page, 1 the serial page; either inverts CardMode, as does any
  // other mode alone.
  void ShowPage(int mode);
  // "PC-Card Auslesen": the read dialog, a backup file, one card read per checked area.
  void Auslesen21Click();
  // Whether the PC-card buttons lie in front of the serial ones.
  bool CardButtonsInFront() const { return m_cardButtonsInFront; }
  void Inhalt1Click();
  void Aboutclick();
  void AuslesenPOPClick();
  void VergleichPopClick();
  // A click on a line of the module list (-1: none selected).
  void SelectModuleLine(int line);

  // The download: an opened file's modules offered, the send list filled, one module's checks,
  // dialog and start (false when the user stopped the run).
  void ProgramFromFile(const std::string& name);
  [[nodiscard]] bool OpenSendFile(const std::string& name, bool newRun);
  bool SendModules(const std::string& name, uint32_t position);
  // Converts the input into an image after the header editor (silent: as the editor stands);
  // true when all passes ran. The memo shows the passes and how it ended.
  bool ConvertFile(const std::string& name, bool silent);
  // The joins of a list of single-module files into target, with the firmware name; both end the
  // program (the IBC form with the close question unless the run is unattended). Exit codes: 0
  // joined, 1 a source missing, 2 a source refused or unreadable or the target not written.
  void BuildIbfFromList(const std::string& target, const std::vector<std::string>& sources,
                        const std::string& firmware);
  void BuildIbcFromList(const std::string& target, const std::vector<std::string>& sources,
                        const std::string& firmware);
  // The IBF join when target ends in ".IBF" (in any case), else the IBC join.
  void BuildFromList(const std::string& target, const std::vector<std::string>& sources,
                     const std::string& firmware);
  // The parameter-file run of /@ (AutoImageFile names the file): reads it, then converts silently,
  // joins or downloads, and ends the program.
  void RunParameterFile();
  // Reads the parameter file into the header editor and the run's values, each key followed by
  // its override; true when the conversion may run.
  bool LoadParameterFile(const std::string& file);
  // The command-line override of a key: the last argument containing its name, the text after its
  // first "=" (file names as typed, other texts upper-cased); a flag only for "1" and "0".
  [[nodiscard]] bool GetParamValue(const std::string& name, std::string& value) const;
  [[nodiscard]] bool GetParamFlag(const std::string& name, bool& flag) const;

  // How a join reads its sources (a test puts a failing reader here).
  std::function<bool(const std::string&, std::string&, std::string&)> ReadSource;

  // The file the download, the compare and the read-back work on ("" none).
  const std::string& ImageFile() const { return m_imageFile; }
  // The backup file last read back, when the current image is one and it is in place ("" none):
  // the page offers it for download.
  std::string BackupFile() const;
  CMarloHeaderEditor& HeaderEditor() { return m_headerEditor; }
  CMarloSendDialog& SendDialog() { return m_send; }
  int SendModuleCount() const { return static_cast<int>(m_moduleDone.size()); }
  // Reads the drive module of that index into the backup file: 0 begins the file, a larger
  // index appends to it.
  void SaveReadData(int index);

  // The error counter's texts and its reset.
  std::string ErrorCounterText() const;
  std::string TimeoutCounterText() const;
  void ResetErrorCounters();
  // The about box's lines.
  std::vector<std::string> AboutLines() const;

  // Reads the drive's module list, after the mode request (with phase 2 where the drive asks
  // for it); true when the drive has a module.
  bool ReadModules();
  void ConnectAndReadModules() override { (void)ReadModules(); }  // the engine needs no answer

  // What the window shows.
  const std::map<std::string, CMarloControl>& Controls() const { return m_controls; }
  const CMarloControl& Control(const std::string& name) const;
  const std::vector<std::string>& Memo() const { return m_memo; }
  const std::string& Caption() const { return m_caption; }
  int SelectedLine() const { return m_selectedLine; }
  int ActivePage() const { return m_activePage; }
  void SetActivePage(int page);
  bool NoticeShown() const { return m_noticeShown; }
  // Work goes on although no command runs at this moment: the module list is about to be read
  // after a connect (its event is posted, not yet run), or a download pauses between commands.
  bool WorkPending() const { return m_readAfterConnect || !m_pauseOver; }
  // The notice's OK button: it closes before its time.
  void CloseNotice() { m_noticeShown = false; }
  const std::string& NoticeCaption() const { return m_noticeCaption; }
  std::string Text(int id) const;

  // The program-wide state and the switches.
  int Language = 0;
  int MatchCount = 6;
  std::string Comment;
  std::string PostCommand;
  bool DebugMode = false;
  bool ShowAll = false;
  bool V1Mode = false;
  bool ShowIntro = false;
  bool AutoProgram = false;
  std::string AutoImageFile;
  bool Busy = false;
  bool CardMode = false;
  int ReadModuleIndex = 0;

  TCommform& Engine() { return *m_engine; }
  const TCommform& Engine() const { return *m_engine; }
  CWinApp& Loop() { return m_loop; }

  // IMarloEngineWindow
  void AddMemoLine(std::string_view text) override;
  void AppendToLastMemoLine(std::string_view text) override;
  void ReplaceLastMemoLine(std::string_view text) override;
  void SetPortPanel(std::string_view text) override;
  void ShowWarningPanel(bool visible) override;
  void ShowGauge(bool visible) override;
  void AdvanceGauge() override;
  void RefreshModuleList() override;
  void SetBusy(bool busy) override;
  void ShowConnectedNotice(std::string_view caption) override;
  void SaveDriveModule(int index) override;
  void CloseMainWindow() override;
  bool MarkSentModuleDone() override;
  void ProgramNextModule(uint32_t filePosition) override;
  void AbortCommand() override;
  void StartAutomaticDownload() override;

  // IMarloMainWindowTexts
  void SetControlText(EMarloControl control, EMarloTextKind kind, int index, std::string_view text) override;
  void SetHelpFile(std::string_view name) override { m_helpFile = name; }
  void Repaint() override {}

  // The page's cells of the two module lists, one line per record.
  std::vector<std::vector<std::string>> HeaderLines() const;
  std::vector<std::vector<std::string>> ExtendedLines() const;
  // The column titles of the two lists.
  const std::vector<std::string>& HeaderTitles() const { return m_headerTitles; }
  const std::vector<std::string>& ExtendedTitles() const { return m_extendedTitles; }
  // The notebook's page titles; an empty title is a removed page.
  const std::vector<std::string>& PageTitles() const { return m_pageTitles; }
  const std::string& HelpFile() const { return m_helpFile; }
  int GaugePosition() const { return m_gauge; }
  int GaugeMaximum() const { return m_gaugeMax; }

private:
  void CreateControls();
  CMarloControl& Ctl(const std::string& name);
  // Runs the engine's command and waits until it has ended; false when the loop ended.
  bool RunCommand(uint8_t code);
  // A single command, not awaited.
  void StartCommand(uint8_t code);
  // A message: the dialog, or with AutoProgram stderr and the memo.
  void Message(std::string_view text);
  void LoadSettings();
  void RunPostCommand();
  // Sets the done flags of a new run for count modules.
  void SetSendCount(int count);
  // The send dialog's file and drive sides for the loaded module.
  void FillSendDialog(uint32_t position, const uint8_t* driveChecksums);
  // The name question of a "Senden"; true to go on.
  [[nodiscard]] bool NamesMatch();
  void StartDownload(const std::string& name);
  void RunAutomaticDownload();
  // "Auslesen" of the module list in PC-card mode: the header editor for a card area.
  void ReadCardHeader();
  // The /SI: arguments: each file found is downloaded after a connect; true when one was.
  bool StartAutomaticDownloads();
  // The header editor filled from the drive's record and shown for a read; false for cancel.
  [[nodiscard]] bool ConfirmReadHeader(int index);
  // The module kind of the editor's boxes: the last checked one wins.
  void TakeModuleType();
  // Starts the block reads of MemAddress/MemLength into the backup file.
  void StartRead();
  void Pause(int ms);
  // Conversions and joins (CMarloMainConvert.cpp).
  enum class EJoinStep { Appended, Missing, Refused, Unreadable };
  void ConvertFromMenu(bool binary, const std::string& caption);
  void JoinFromMenu(bool container, const std::string& caption);
  EJoinStep AppendJoinSource(CMarloJoin& join, const std::string& name, bool container);
  bool PutJoinedInPlace(const std::string& target, const CMarloJoin& join, bool container);
  bool HasSwitch(std::string_view exact) const;

  CWinApp& m_loop;
  ISerialPort& m_port;
  IMarloDialogs& m_dialogs;
  CMarloEnvironment m_env;
  CMarloProtocolLog m_log;
  std::unique_ptr<TCommform> m_engine;
  std::unique_ptr<CMarloOptionsModel> m_options;
  std::unique_ptr<CMarloSearchModel> m_search;
  std::unique_ptr<THex2bin> m_image;
  CMarloModuleHeader m_template;
  CMarloHeaderEditor m_headerEditor;
  CMarloSendDialog m_send;
  CMarloModuleListDialog m_moduleList;
  std::string m_imageFile;
  std::string m_backupPreset;  // the name the backup dialog starts with
  std::vector<bool> m_moduleDone;
  uint32_t m_currentSendModule = 0;
  bool m_allModulesDone = false;
  bool m_pauseOver = true;
  std::map<std::string, CMarloControl> m_controls;
  std::map<std::string, void (CMarloMain::*)()> m_handlers;
  std::vector<std::string> m_memo;
  std::vector<std::string> m_headerTitles;
  std::vector<std::string> m_extendedTitles;
  std::vector<std::string> m_pageTitles;
  std::string m_caption;
  std::string m_title;
  std::string m_helpFile = "MARLOD.HLP";
  std::string m_noticeCaption;
  int m_selectedLine = -1;
  int m_activePage = 0;
  int m_gauge = 0;
  int m_gaugeMax = 0;
  int m_exitCode = 0;
  bool m_noticeShown = false;
  bool m_closed = false;
  bool m_readAfterConnect = false;
  std::string m_parameterInput;  // DATEI of the parameter file
  bool m_autoDownload = false;   // a /SI: download was started
  bool m_cardButtonsInFront = false;
};
