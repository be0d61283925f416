// CMarloMain.cpp - the main window's model: start-up, switches, closing, controls and connection.
#include "firmware-tool/CMarloMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "firmware-tool/CMarloSearchModel.h"
#include "firmware-tool/MarloJoin.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloModuleLines.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "firmware-tool/THex2bin.h"
#include "foundation/files/CIniFile.h"
#include "platform/framework/CWinApp.h"
#include "platform/process/Process.h"

namespace {

// Command codes the window sends itself.
constexpr uint8_t kMainCodeConnect = 2;
constexpr uint8_t kMainCodeModuleList = 3;
constexpr uint8_t kMainCodeErrorReset = 19;
constexpr uint8_t kMainCodeShutdown = 51;
constexpr uint8_t kMainCodeStandardRateThenShutdown = 64;
constexpr uint8_t kMainCodePhase2 = 96;
constexpr uint8_t kMainCodePhase3 = 104;
constexpr uint8_t kMainCodeBaudTestNext = 105;
constexpr uint8_t kMainCodeFirmwareId = 119;
constexpr uint8_t kMainCodeModeRequest = 145;
constexpr uint8_t kMainCodeReboot = 179;

// Texts of the string table.
constexpr int kMainTextDate = 8;
constexpr int kMainTextConnect = 68;
constexpr int kMainTextDisconnect = 69;
constexpr int kMainTextCounterRepeats = 120;
constexpr int kMainTextCounterTimeouts = 121;
constexpr int kMainTextConnectedPanel = 705;
constexpr int kMainTextDisconnectedPanel = 706;
constexpr int kMainTextExitQuestion = 900;
constexpr int kMainTextExitConnectedQuestion = 901;
constexpr int kMainTextAbort = 721;
constexpr int kMainTextYes = 950;
constexpr int kMainTextNo = 951;

// A drive status that asks for communication phase 2 before the mode request.
constexpr int16_t kStatusNeedsPhase2a = static_cast<int16_t>(0x9003);
// The cast matters: DriveStatus is a signed 16-bit value, in which 0x9004 reads as -28668.
// Compared with the plain constant 36868 it would not match.
constexpr int16_t kStatusNeedsPhase2b = static_cast<int16_t>(0x9004);
constexpr int kModeRequestTries = 3;
constexpr int kNoticeMs = 3000;
constexpr int kBlinkMs = 1000;

bool StartsWith(std::string_view text, std::string_view prefix) {
  // A text shorter than the prefix simply gives false, since substr from 0 cuts at the end and
  // does not throw.
  return text.substr(0, prefix.size()) == prefix;
}

// Characters from..to (1-based, inclusive) of text, as the switches name their values.
std::string Characters(const std::string& text, size_t from, size_t to) {
  // substr throws when its start lies behind the end, so a switch without a value must leave here.
  // For "/SI:ABC" the characters 5 to 254 are "ABC".
  if (text.size() < from) return {};
  return text.substr(from - 1, to - from + 1);
}

// The menu items and tool buttons, by form name, with their captions in the form.
struct SControlRow {
  const char* name;
  const char* caption;
  const char* hint;
};
// The names are the keys of m_controls, used by the handler table, by NameOf and by callers of
// RunControl. A name must be spelled alike in each place, as a wrong one makes Ctl create a new
// control instead of failing. Captions are start values that SetControlText can replace.
constexpr SControlRow kControlRows[] = {
    {"MenuFile", "&Datei", ""},
    {"OpenItem", "Ö&ffnen...", ""},
    {"CloseItem", "Beenden", ""},
    {"MenuConvert", "&Konvertieren", ""},
    {"HEX2BINItem", "ASCII -> IBF", ""},
    {"BINIBF1", "BIN -> IBF", ""},
    {"BINBINBIN1", "IBF+IBF -> IBF", ""},
    {"IBCIBCIBC1", "IBC+IBC -> IBC", ""},
    {"MenuSerial", "Seriell", ""},
    {"Verbinden1", "Verbinden", ""},
    {"SendenItem", "Senden", ""},
    {"Auslesen2", "Auslesen", ""},
    {"Vergleichen1", "Vergleichen", ""},
    {"Abbruch1", "Abbruch", ""},
    {"FehlerReset1", "Fehler Reset", ""},
    {"ScanItem", "Scan", ""},
    {"Reboot2", "Reboot", ""},
    {"Firmwareinfo1", "Firmwareinfo", ""},
    {"MenuPCCard", "&PC-Card", ""},
    {"MenuSerialTest", "Seriell-Test", ""},
    {"Phase2", "-> Phase 2", ""},
    {"Phase31", "-> Phase 3", ""},
    {"SendShutdown1", "Send Shutdown", ""},
    {"Reboot1", "Reboot", ""},
    {"FWAAuslesen", "FWA-Auslesen", ""},
    {"BaudTest1", "Baud Test", ""},
    {"FindHeader1", "Find Header", ""},
    {"EraseFlash1", "Erase Flash", ""},
    {"ProgramFlash1", "Program Flash", ""},
    {"LesenFlash1", "Lesen Flash", ""},
    {"Baudtest2", "Baudtest", ""},
    {"MenuPCCardTest", "PCCARD-Test", ""},
    {"EinstellungenItem", "&Einstellungen", ""},
    {"MenuExtras", "Ex&tras", ""},
    {"Fehlerzaehler", "Fehlerzähler", ""},
    {"Kommentar1", "Kommentar", ""},
    {"ZDR05Phase21", "ZDR05 -> Phase2", ""},
    {"Basisparam", "Basisparameter laden", ""},
    {"SerialToCard", "Seriell <-> PC-Card", ""},
    {"MenuHelp", "&Hilfe", ""},
    {"Inhalt1", "Inhalt", ""},
    {"About", "&Info...", ""},
    {"AuslesenPOP", "Auslesen", ""},
    {"VergleichPop", "Vergleichen", ""},
    {"SBConnect", "", "Verbinden"},
    {"SBdisconn", "", "Trennen"},
    {"SBTransmit", "", "Senden"},
    {"SBScan", "", "Scan"},
    {"SBAbbruch", "", "Abbruch"},
    {"SBRESET", "", "Fehler Reset"},
    {"SBEXIT", "Ende", "Beenden"},
    {"SBToPCCard", "", "Seriell <-> PC-Card"},
    {"SBtoCard", "", "PC-Card"},
    {"SBFromCard", "", "PC-Card"},
    {"SBVErglCard", "", "PC-Card"},
    {"SBCopyCard", "", "PC-Card"},
    {"PanelCOMPort", "", ""},
    {"Panelconnect", "", ""},
    {"PanelWarning", "Steuerspannung nicht ausschalten", ""},
    {"Gauge1", "", ""},
    {"PanelBusy", "", ""},
};

// Which form name a language row's control is.
const char* NameOf(EMarloControl control) {
  switch (control) {
    case EMarloControl::MenuFile:
      return "MenuFile";
    case EMarloControl::MenuOpen:
      return "OpenItem";
    case EMarloControl::MenuExit:
      return "CloseItem";
    case EMarloControl::MenuErrorCounter:
      return "Fehlerzaehler";
    case EMarloControl::MenuConvert:
      return "MenuConvert";
    case EMarloControl::MenuAsciiToIbf:
      return "HEX2BINItem";
    case EMarloControl::MenuHelpContents:
      return "Inhalt1";
    case EMarloControl::MenuConnect:
      return "Verbinden1";
    case EMarloControl::MenuSerial:
      return "MenuSerial";
    case EMarloControl::SBTransmit:
      return "SBTransmit";
    case EMarloControl::SBScan:
      return "SBScan";
    case EMarloControl::SBRESET:
      return "SBRESET";
    case EMarloControl::SBConnect:
      return "SBConnect";
    case EMarloControl::SBdisconn:
      return "SBdisconn";
    case EMarloControl::MenuSend:
      return "SendenItem";
    case EMarloControl::MenuRead:
      return "Auslesen2";
    case EMarloControl::MenuCompare:
      return "Vergleichen1";
    case EMarloControl::PopupRead:
      return "AuslesenPOP";
    case EMarloControl::PopupCompare:
      return "VergleichPop";
    case EMarloControl::MenuAbort:
      return "Abbruch1";
    case EMarloControl::MenuErrorReset:
      return "FehlerReset1";
    case EMarloControl::MenuSettings:
      return "EinstellungenItem";
    case EMarloControl::MenuLoadBasicParameters:
      return "Basisparam";
    case EMarloControl::MenuHelp:
      return "MenuHelp";
    case EMarloControl::SBtoCard:
      return "SBtoCard";
    case EMarloControl::SBFromCard:
      return "SBFromCard";
    case EMarloControl::SBVErglCard:
      return "SBVErglCard";
    case EMarloControl::SBToPCCard:
      return "SBToPCCard";
    case EMarloControl::SBCopyCard:
      return "SBCopyCard";
    case EMarloControl::SBEXIT:
      return "SBEXIT";
    case EMarloControl::SBAbbruch:
      return "SBAbbruch";
    case EMarloControl::PanelWarning:
      return "PanelWarning";
    case EMarloControl::MenuSerialToCard:
      return "SerialToCard";
    default:
      return nullptr;  // the PC-card menu's items, the columns and pages: below
  }
}

}  // namespace

CMarloMain::CMarloMain(CWinApp& loop, ISerialPort& port, IMarloDialogs& dialogs,
                       CMarloEnvironment environment)
    : m_loop(loop),
      m_port(port),
      m_dialogs(dialogs),
      m_env(std::move(environment)),
      m_headerEditor(m_env.settingsFile, 0),
      m_send(0) {
  // The engine receives this window as its listener while the constructor still runs. The image
  // and the search model are attached right after, because the search model in turn needs the
  // finished engine.
  m_engine = std::make_unique<TCommform>(m_loop, m_port, *this, m_log);
  m_image = std::make_unique<THex2bin>();
  m_engine->Image = m_image.get();
  m_engine->SettingsFile = m_env.settingsFile;
  m_options = std::make_unique<CMarloOptionsModel>(m_env.settingsFile);
  // The search reports and aborts through the window, so its messages follow the AutoProgram rule
  // in Message and its abort resets the same state as the abort button.
  m_search = std::make_unique<CMarloSearchModel>(
      *m_engine, [this](std::string_view text) { Message(text); }, [this] { SBAbbruchClick(); });
  m_engine->SearchDialog = m_search.get();
  ReadSource = ReadMarloJoinSource;
  CreateControls();
}

CMarloMain::~CMarloMain() {
  // The loop is merely referenced and can outlive the window, so timers left running would still
  // fire for a window that is gone.
  m_loop.KillTimer(kTimerBlink);
  m_loop.KillTimer(kTimerNotice);
  m_loop.KillTimer(kTimerWait);
  m_loop.KillTimer(kTimerBasis);
  // The engine holds a plain pointer to the search model; it is cleared before the members are
  // destroyed.
  m_engine->SearchDialog = nullptr;
}

void CMarloMain::CreateControls() {
  for (const SControlRow& row : kControlRows) {
    CMarloControl& control = m_controls[row.name];
    control.caption = row.caption;
    control.hint = row.hint;
  }
  m_headerTitles = {"Adresse",  "Größe",     "Firmware",  "CRC32",       "CS Add",
                    "Hardware", "Kennung 1", "Kennung 2", "Adr. Reboot", "Adr. Shutdown"};
  m_extendedTitles = {"Firmware", "Time", "Date", "CRC", "CRC", "Comment"};
  m_pageTitles = {"Meldungen", "Header", "Erw. Info", "PCCard"};
  // The PC-card functions are not built: their page and buttons stay hidden.
  for (const char* name : {"SBtoCard", "SBFromCard", "SBVErglCard", "SBCopyCard", "PanelWarning", "Gauge1",
                           "PanelBusy", "MenuPCCardTest"}) {
    // Hidden also means out of reach: RunControl refuses a control that is not visible.
    m_controls[name].visible = false;
  }
  // Menu items and tool buttons with the same effect share a handler. The three connect controls
  // are absent because Verbinden1Click has to know who sent the click; RunControl calls it
  // directly.
  m_handlers = {
      {"OpenItem", &CMarloMain::OpenItemClick},
      {"CloseItem", &CMarloMain::CloseItemClick},
      {"SBEXIT", &CMarloMain::CloseItemClick},
      {"HEX2BINItem", &CMarloMain::HEX2BINItemClick},
      {"BINIBF1", &CMarloMain::BINIBF1Click},
      {"BINBINBIN1", &CMarloMain::BINBINBIN1Click},
      {"IBCIBCIBC1", &CMarloMain::IBCIBCIBC1Click},
      {"SendenItem", &CMarloMain::SendenItemClick},
      {"SBTransmit", &CMarloMain::SendenItemClick},
      {"Auslesen2", &CMarloMain::Auslesen2Click},
      {"Vergleichen1", &CMarloMain::Vergleichen1Click},
      {"Abbruch1", &CMarloMain::SBAbbruchClick},
      {"SBAbbruch", &CMarloMain::SBAbbruchClick},
      {"FehlerReset1", &CMarloMain::SBResetClick},
      {"SBRESET", &CMarloMain::SBResetClick},
      {"ScanItem", &CMarloMain::ScanItemClick},
      {"SBScan", &CMarloMain::ScanItemClick},
      {"Reboot2", &CMarloMain::Reboot2Click},
      {"Reboot1", &CMarloMain::Reboot1Click},
      {"Firmwareinfo1", &CMarloMain::Firmwareinfo1Click},
      {"Phase2", &CMarloMain::Phase2Click},
      {"Phase31", &CMarloMain::Phase31Click},
      {"SendShutdown1", &CMarloMain::SendShutdown1Click},
      {"FWAAuslesen", &CMarloMain::FWAAuslesenClick},
      {"BaudTest1", &CMarloMain::BaudTest1Click},
      {"EinstellungenItem", &CMarloMain::EinstellungenItemClick},
      {"Fehlerzaehler", &CMarloMain::FehlerzaehlerClick},
      {"Kommentar1", &CMarloMain::Kommentar1Click},
      {"ZDR05Phase21", &CMarloMain::ZDR05Phase21Click},
      {"Basisparam", &CMarloMain::BasisparamClick},
      {"SerialToCard", &CMarloMain::SBToPCCardClick},
      {"SBToPCCard", &CMarloMain::SBToPCCardClick},
      {"SBFromCard", &CMarloMain::Auslesen21Click},
      {"Inhalt1", &CMarloMain::Inhalt1Click},
      {"About", &CMarloMain::Aboutclick},
      {"AuslesenPOP", &CMarloMain::AuslesenPOPClick},
      {"VergleichPop", &CMarloMain::VergleichPopClick},
  };
}

// An unknown name creates a new control here, which suits writing. Control is the reading
// counterpart: it returns a shared blank control and leaves the map as it is.
CMarloControl& CMarloMain::Ctl(const std::string& name) { return m_controls[name]; }

const CMarloControl& CMarloMain::Control(const std::string& name) const {
  static const CMarloControl kNone{};
  const auto found = m_controls.find(name);
  return found == m_controls.end() ? kNone : found->second;
}

std::string CMarloMain::Text(int id) const { return std::string(GetMarloText(Language, id)); }

bool CMarloMain::HasSwitch(std::string_view exact) const {
  for (const std::string& argument : m_env.arguments) {
    // The whole argument must match, so "/ALL_" does not count as "/ALL". Arguments are
    // upper-cased first, hence exact has to be given in capitals.
    if (MarloUpper(argument) == exact) return true;
  }
  return false;
}

// ---- start ----

void CMarloMain::FormCreate() {
  bool connectTarget = false;
  bool connectSource = false;
  bool parameterFile = false;
  for (const std::string& argument : m_env.arguments) {
    const std::string upper = MarloUpper(argument);
    connectTarget = connectTarget || StartsWith(upper, "/CONNECT_TARGET");
    connectSource = connectSource || StartsWith(upper, "/CONNECT_SOURCE");
    parameterFile = parameterFile || StartsWith(upper, "/@");
  }
  // A join needs both switches to hide the intro, whereas a parameter file does so alone.
  ShowIntro = !((connectTarget && connectSource) || parameterFile);
  Busy = false;
  // The title is the program's file name without folder and extension: "tools/Marlo.exe" gives
  // "Marlo".
  m_title = std::filesystem::path(m_env.programPath).stem().string();
  m_caption = m_title;
  // The template every new module starts from, copied into the image object.
  m_template.SetField(kHeaderIdentification, GetMarloFixedText(kMarloTextMarker));
  // The template must be complete before InitTemplate, which copies it into the image's header and
  // takes the editor's marker and version from it.
  m_template.SetField(kHeaderVersion, GetMarloFixedText(kMarloTextHeaderVersion));
  m_template.PutLineBreaks(EMarloLineBreaks::All);
  m_headerEditor.LoadCardTypes();
  m_headerEditor.InitTemplate(m_template, m_image->Header());
}

void CMarloMain::LoadSettings() {
  const CMarloMainSettings settings = ReadMarloMainSettings(m_env.settingsFile);
  Language = settings.Language;
  MatchCount = settings.MatchCount;
  Comment = settings.Comment;
  PostCommand = settings.PostCommand;
}

void CMarloMain::FormShow() {
  // Comes first, because the lines below hand Language and Comment on to the engine, the image and
  // the dialogs.
  LoadSettings();
  m_engine->Language = Language;
  m_image->SetLanguage(Language);
  m_headerEditor.SetLanguage(Language);
  m_send.SetLanguage(Language);
  m_engine->Comment = Comment;
  m_engine->LoadSettings();
  SetLanguage(*this, Language, false);
  DebugMode = HasSwitch("/DEBUG");
  const bool allUnderscore = HasSwitch("/ALL_");
  // "/ALL_" includes the effect of "/ALL" and additionally turns on the engine's display of
  // retries.
  ShowAll = HasSwitch("/ALL") || allUnderscore;
  m_engine->ShowRetries = allUnderscore;
  Ctl("MenuSerialTest").visible = DebugMode || allUnderscore;
  Ctl("MenuPCCardTest").visible = false;
  m_activePage = 0;
  // An empty title marks a page as removed: SetActivePage will not open it, and SetControlText
  // does not title it again on a later change of language.
  if (!ShowAll) m_pageTitles[3].clear();  // the PC-card page is removed
  // The serial page: PC-card menus disabled, serial menus enabled.
  ShowPage(1);
  CardMode = false;
  Ctl("FehlerReset1").enabled = true;
  Ctl("MenuConvert").visible = ShowAll;

  for (const std::string& argument : m_env.arguments) {
    if (!StartsWith(MarloUpper(argument), "/@")) continue;
    // Cuts off "/@" and keeps at most 250 characters. The name is taken from the argument as
    // typed, not from the upper-cased copy, because file names can depend on case.
    const std::string name = Characters(argument, 3, 252);
    if (MarloFileExists(name)) {
      AutoImageFile = name;
      AutoProgram = true;
      m_engine->AutoProgram = true;
      RunParameterFile();
      // The first parameter file that exists ends the search, and "/SI:" downloads are not started
      // beside it. A missing file sets exit code 1 and the loop goes on.
      return;
    }
    m_exitCode = 1;
    Message(Text(kMarloTextFileMissing) + name);
  }
  (void)StartAutomaticDownloads();  // without one the window stays open
}

bool CMarloMain::StartAutomaticDownloads() {
  bool started = false;
  for (const std::string& argument : m_env.arguments) {
    if (!StartsWith(MarloUpper(argument), "/SI:")) continue;
    std::string name = Characters(argument, 5, 254);
    // "/SI:main" becomes "main.IBF", while "/SI:main.ibc" stays as typed.
    if (name.find('.') == std::string::npos) name += ".IBF";
    AutoImageFile = name;
    if (MarloFileExists(name)) {
      // The connect runs from the loop, once the window stands.
      AutoProgram = true;
      m_engine->AutoProgram = true;
      // OnEvent answers this event with Verbinden1Click, so the connection begins after the
      // start-up steps are through. m_autoDownload lets Close tell an unfinished download from a
      // finished one.
      m_loop.PostEvent(kAutoConnectEvent);
      m_autoDownload = true;
      started = true;
    } else {
      m_exitCode = 1;
      Message(Text(kMarloTextFileMissing) + name);
    }
  }
  return started;
}

void CMarloMain::FormActivate() {
  Ctl("SBToPCCard").visible = false;
  Ctl("MenuPCCard").visible = false;
  Ctl("SerialToCard").visible = false;
  Ctl("Kommentar1").visible = false;
  Ctl("ZDR05Phase21").visible = true;
  if (HasSwitch("/DEBUG")) (void)m_log.OpenLog("Marlo.prt");  // a log that cannot open records nothing
  // "/QUE" shows the comment item again that was hidden a few lines above, so it has to stand
  // before the engine is told whether the comment is visible.
  if (HasSwitch("/QUE")) {
    Ctl("Kommentar1").visible = true;
    Ctl("ZDR05Phase21").visible = true;
  }
  m_engine->CommentVisible = Control("Kommentar1").visible;
  if (HasSwitch("/V1")) V1Mode = true;
  m_engine->V1Mode = V1Mode;
  for (const std::string& argument : m_env.arguments) {
    // Dropping the slash leaves the port's name: "/com3" gives "COM3".
    if (StartsWith(MarloUpper(argument), "/COM"))
      m_engine->SelectPort(MarloUpper(Characters(argument, 2, 11)));
  }
  for (const std::string& argument : m_env.arguments) {
    // The speed follows the five characters of the switch, so "/BAUD38400" gives "38400".
    if (StartsWith(MarloUpper(argument), "/BAUD")) m_engine->SelectSpeed(Characters(argument, 6, 15));
  }
  // Start calls the three form steps without looking at their outcome, so the end of the program
  // has to be noticed here, before files are joined or sent.
  if (m_closed) return;  // a parameter-file run has ended the program already
  // The join of /CONNECT_TARGET: the names keep the case typed, so the files are found.
  std::string target;
  std::vector<std::string> sources;
  std::string firmware;
  for (const std::string& argument : m_env.arguments) {
    const std::string upper = MarloUpper(argument);
    const size_t equals = argument.find('=');
    // A switch without an equals sign has an empty value. An empty target or source list then
    // means that no join takes place.
    const std::string value =
        equals == std::string::npos ? std::string() : MarloTrim(argument.substr(equals + 1));
    if (StartsWith(upper, "/CONNECT_TARGET")) target = value;
    if (StartsWith(upper, "/CONNECT_SOURCE")) {
      // Sources add up over several switches and lists, in the order given, whereas a second
      // target replaces the first.
      for (std::string& item : MarloSplitList(value)) sources.push_back(std::move(item));
    }
    if (upper.find("FIRMWARE") != std::string::npos) firmware = value;
  }
  if (!target.empty() && !sources.empty()) {
    // A join replaces the rest of the start, so image files named on the command line are not
    // programmed in the same run.
    BuildFromList(target, sources, firmware);
    return;
  }
  for (const std::string& argument : m_env.arguments) {
    // Looks for the first argument that is not a switch and ends in .IBF or .IBC in either case.
    // The break below ends the search there, even if the file is missing; further image files are
    // ignored.
    if (argument.empty() || argument[0] == '/') continue;
    const std::string extension = MarloUpper(std::filesystem::path(argument).extension().string());
    if (extension != ".IBF" && extension != ".IBC") continue;
    if (MarloFileExists(argument)) {
      ProgramFromFile(argument);
    } else {
      m_exitCode = 1;
      Message(Text(kMarloTextFileMissing) + argument);
    }
    break;
  }
  UpdateControls();
}

void CMarloMain::Start() {
  // The order is fixed: FormCreate builds the template, FormShow loads the settings, and
  // FormActivate applies port and speed switches afterwards, so that they override the stored
  // choice.
  FormCreate();
  FormShow();
  FormActivate();
}

// ---- closing ----

bool CMarloMain::CloseQuery() {
  // An unattended run has nobody to answer, so it closes without a question.
  if (AutoProgram) return true;
  const int question = m_engine->Connected ? kMainTextExitConnectedQuestion : kMainTextExitQuestion;
  return m_dialogs.AskYesNo(Text(question), Text(kMainTextYes), Text(kMainTextNo));
}

// Returns false just when the user declines. Pass answered as true when the question has been put
// already; a second call after closing returns true and repeats nothing.
bool CMarloMain::Close(bool answered) {
  if (m_closed) return true;
  if (!answered && !CloseQuery()) return false;
  // Set before the clean-up, so a Close reached again from one of its steps returns at once, and
  // connect or download events still in the queue are ignored.
  m_closed = true;
  // Exit code 3 stands for a download that was started but did not finish. An earlier error code
  // is kept, since it names the first cause.
  if (AutoProgram && m_autoDownload && !m_allModulesDone && m_exitCode == 0) {
    // An unattended download that did not complete is no success for whoever started it.
    const std::string abort = Text(kMainTextAbort);
    std::fprintf(stderr, "%s\n", abort.c_str());
    m_exitCode = 3;
  }
  m_engine->SetEvenParity(false);
  // The port is given up before the post command runs, so that the started program can open the
  // same line.
  if (m_engine->Connected) m_engine->ClosePort(true);
  m_log.CloseLog();
  RunPostCommand();
  m_loop.PostEvent(CWinApp::kExitEvent);
  return true;
}

void CMarloMain::RunPostCommand() {
  if (PostCommand.empty()) return;
  std::string command = PostCommand;
  const size_t mark = command.find('#');
  // The first "#" alone stands for the port: with PortText "COM2" the command "copy #" becomes
  // "copy COM2".
  if (mark != std::string::npos) command.replace(mark, 1, m_engine->PortText);
  // Measured after the port has been put in, so the limit applies to the command as it would be
  // run. The message goes to the memo in debug mode alone.
  if (command.size() > kMaxPostCommandBytes) {
    if (DebugMode) {
      AddMemoLine("POSTCMD: more than " + std::to_string(kMaxPostCommandBytes) + " characters, not started");
    }
    return;
  }
  const std::vector<std::string> words = SplitCommandLine(command);
  if (words.empty()) return;
  // Cleared first, so that an old error number is not reported as the reason for a failed start.
  // If the start sets none, ENOENT is shown.
  errno = 0;
  const ProcessId child = SpawnProcess(words[0], {words.begin() + 1, words.end()}, std::string());
  if (child == kNoProcess) {
    // A start that failed has no process to report; the number is the system's reason.
    if (DebugMode) Message("Error in winexec : " + std::to_string(errno != 0 ? errno : ENOENT));
    return;
  }
  // The started program is not waited for, so it can go on after this one has ended.
  DetachProcess(child);
}

// ---- messages ----

void CMarloMain::Message(std::string_view text) {
  // A message box would hold up an unattended run until someone closed it, so the text goes to the
  // error output and the memo instead.
  if (AutoProgram) {
    // A string_view need not end in a zero byte, hence the explicit length in the format.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    AddMemoLine(text);
    return;
  }
  m_dialogs.ShowMessage(text);
}

// ---- controls ----

bool CMarloMain::RunControl(const std::string& name) {
  UpdateControls();  // as the idle update left it when the loop last had nothing to do
  const auto control = m_controls.find(name);
  // Keeps the rule of a real window: a hidden or disabled control cannot be clicked.
  // UpdateControls has just run, so the test uses the engine's present state.
  if (control == m_controls.end() || !control->second.visible || !control->second.enabled) return false;
  if (name == "Verbinden1") {
    Verbinden1Click(EMarloSender::Menu);
  } else if (name == "SBConnect") {
    Verbinden1Click(EMarloSender::SBConnect);
  } else if (name == "SBdisconn") {
    Verbinden1Click(EMarloSender::SBdisconn);
  } else {
    const auto handler = m_handlers.find(name);
    if (handler == m_handlers.end()) return false;  // a test item that does nothing
    (this->*handler->second)();
  }
  UpdateControls();
  return true;
}

void CMarloMain::UpdateControls() {
  // A command code of 0 means that no command is running. The states below are worked out anew
  // from the engine and the selection, so a value set by hand on one of these controls lasts until
  // the next call.
  const bool idle = m_engine->CommandCode == 0;
  const bool connected = m_engine->Connected;
  Ctl("PanelBusy").visible = !idle;
  for (const char* name : {"SendenItem", "SBTransmit", "ZDR05Phase21", "Reboot2", "Firmwareinfo1",
                           "Basisparam", "FehlerReset1", "SBRESET"}) {
    Ctl(name).enabled = connected && idle;
  }
  for (const char* name : {"SBScan", "ScanItem", "OpenItem", "CloseItem", "SBEXIT"}) Ctl(name).enabled = idle;
  for (const char* name :
       {"Phase2", "SendShutdown1", "FindHeader1", "EraseFlash1", "ProgramFlash1", "LesenFlash1"}) {
    // These test items need a connection but not an idle engine, unlike the group above.
    Ctl(name).enabled = connected;
  }
  Ctl("SBAbbruch").enabled = !idle;
  Ctl("Abbruch1").enabled = !idle;
  Ctl("EinstellungenItem").enabled = !connected;
  // Reading and comparing act on one module, so they need a selected line that still lies within
  // the engine's list.
  const bool lineSelected = m_selectedLine >= 0 && m_selectedLine < m_engine->ModuleCount;
  for (const char* name : {"Auslesen2", "Vergleichen1", "AuslesenPOP", "VergleichPop"}) {
    Ctl(name).enabled = idle && lineSelected;
  }
  Ctl("Panelconnect").caption = Text(connected ? kMainTextConnectedPanel : kMainTextDisconnectedPanel);
  Ctl("SBConnect").down = connected;
  Ctl("SBdisconn").down = !connected;
  for (const char* name : {"SBConnect", "SBdisconn", "Verbinden1"}) Ctl(name).enabled = idle;
  Ctl("SBToPCCard").enabled = false;
  Ctl("SerialToCard").enabled = false;
}

void CMarloMain::SetActivePage(int page) {
  // A request for a removed page or a number out of range is ignored, and the page shown before
  // stays.
  if (page >= 0 && page < static_cast<int>(m_pageTitles.size()) &&
      !m_pageTitles[static_cast<size_t>(page)].empty()) {
    m_activePage = page;
  }
}

void CMarloMain::SelectModuleLine(int line) {
  // -1 stands for no selection; a line outside the list is turned into it, which disables the read
  // and compare items.
  m_selectedLine = line >= 0 && line < m_engine->ModuleCount ? line : -1;
  UpdateControls();
}

// ---- timers and events ----

bool CMarloMain::OnTimer(unsigned id) {
  if (id == kTimerBlink) {
    if (Control("PanelWarning").visible) Ctl("PanelWarning").down = !Control("PanelWarning").down;
    if (Busy) AppendToLastMemoLine(".");
    // The timer is set again on every tick and so keeps itself going after Busy has ended; the
    // dots stop because of the test above. The destructor ends it.
    m_loop.SetTimer(kTimerBlink, kBlinkMs);
    return true;
  }
  if (id == kTimerNotice) {
    // This flag is what ShowConnectedNotice waits for, so clearing it lets that call go on.
    m_noticeShown = false;
    return true;
  }
  if (id == kTimerPause) {
    m_pauseOver = true;
    return true;
  }
  if (id == kTimerWait) {
    m_engine->ExecuteCommand();
    return true;
  }
  if (id == kTimerBasis) {
    // Basic parameters are loaded one step for each tick, which leaves the loop free between two
    // steps.
    RunBasicParameterStep();
    UpdateControls();
    return true;
  }
  // Timers that are not the window's own belong to the engine, such as kTimer1 that BaudTest1Click
  // sets.
  return m_engine->OnTimer(id);
}

bool CMarloMain::OnEvent(const std::string& event) {
  if (event == kAutoConnectEvent) {
    // The event may have been waiting in the queue while the window was closed, so the state is
    // checked when it arrives.
    if (!m_closed) Verbinden1Click(EMarloSender::Menu);
    return true;
  }
  if (event == kAutoDownloadEvent) {
    if (!m_closed) RunAutomaticDownload();
    return true;
  }
  if (event != kReadModulesEvent) return false;
  if (m_readAfterConnect && !m_closed) {
    // Cleared before the read, because ReadModules runs the loop itself and a second event handled
    // in there would otherwise start another read inside the first.
    m_readAfterConnect = false;
    (void)ReadModules();  // an empty list shows as such
    UpdateControls();
  }
  return true;
}

// ---- the engine's calls ----

void CMarloMain::AddMemoLine(std::string_view text) {
  // The oldest line makes room, so the memo stays within kMaxMemoLines during long runs.
  if (m_memo.size() >= kMaxMemoLines) m_memo.erase(m_memo.begin());
  m_memo.emplace_back(text);
}

void CMarloMain::AppendToLastMemoLine(std::string_view text) {
  // back() on an empty vector is undefined, so a first line is created before text is added to it.
  if (m_memo.empty()) m_memo.emplace_back();
  m_memo.back() += text;
}

void CMarloMain::ReplaceLastMemoLine(std::string_view text) {
  if (m_memo.empty()) m_memo.emplace_back();
  m_memo.back() = text;
}

void CMarloMain::SetPortPanel(std::string_view text) { Ctl("PanelCOMPort").caption = text; }
void CMarloMain::ShowWarningPanel(bool visible) { Ctl("PanelWarning").visible = visible; }
void CMarloMain::ShowGauge(bool visible) {
  Ctl("Gauge1").visible = visible;
  // Hiding the gauge also resets it, so the next transfer counts from 0.
  if (!visible) m_gauge = 0;
}
void CMarloMain::AdvanceGauge() { ++m_gauge; }

void CMarloMain::RefreshModuleList() {
  // A shorter list can leave the selected line behind its end; such a selection is dropped.
  if (m_selectedLine >= m_engine->ModuleCount) m_selectedLine = -1;
}

void CMarloMain::SetBusy(bool busy) {
  Busy = busy;
  // Starting is enough: the blink timer renews itself in OnTimer, and clearing Busy merely ends
  // the dots.
  if (busy) m_loop.SetTimer(kTimerBlink, kBlinkMs);
}

void CMarloMain::ShowConnectedNotice(std::string_view caption) {
  m_noticeCaption = caption;
  m_noticeShown = true;
  m_dialogs.ShowNotice(true);
  // The notice stays for three seconds. The call does not return before then, yet the loop keeps
  // running, so other timers and events are handled in the meantime.
  m_loop.SetTimer(kTimerNotice, kNoticeMs);
  (void)m_loop.RunUntil([this] { return !m_noticeShown; });  // the loop's end closes it too
  m_noticeShown = false;
  m_dialogs.ShowNotice(false);
  // After a connect the list of the drive's modules is read, once the connect has ended.
  if (m_engine->CommandCode == kMainCodeConnect && !AutoProgram) {
    m_readAfterConnect = true;
    m_loop.PostEvent(kReadModulesEvent);
  }
}

void CMarloMain::SaveDriveModule(int index) { SaveReadData(index); }
void CMarloMain::CloseMainWindow() { (void)Close(); }  // AutoProgram: no question

bool CMarloMain::MarkSentModuleDone() {
  // An unknown position must not mark a module: a negative index turns into a huge number by the
  // cast and fails the range test below.
  const size_t index = static_cast<size_t>(m_send.IndexOfPosition(m_currentSendModule));
  if (index < m_moduleDone.size()) m_moduleDone[index] = true;
  // An empty list does not count as done. Otherwise a run that has sent nothing would set
  // m_allModulesDone, and Close would take it for a finished download.
  bool all = !m_moduleDone.empty();
  for (const bool done : m_moduleDone) all = all && done;
  m_allModulesDone = all;
  return all;
}

void CMarloMain::ProgramNextModule(uint32_t filePosition) {
  (void)SendModules(m_imageFile, filePosition);
  UpdateControls();
}

void CMarloMain::AbortCommand() { SBAbbruchClick(); }

// Posting lets the engine's calling step finish before RunAutomaticDownload starts from the loop.
void CMarloMain::StartAutomaticDownload() { m_loop.PostEvent(kAutoDownloadEvent); }

void CMarloMain::SetControlText(EMarloControl control, EMarloTextKind kind, int index,
                                std::string_view text) {
  if (control == EMarloControl::HeaderColumns || control == EMarloControl::ExtendedColumns) {
    // Column titles are reached by index, not by control name. An index beyond the titles is
    // ignored, so a language table with more entries does no harm.
    std::vector<std::string>& titles =
        control == EMarloControl::HeaderColumns ? m_headerTitles : m_extendedTitles;
    if (index >= 0 && index < static_cast<int>(titles.size()))
      titles[static_cast<size_t>(index)] = MarloTrim(std::string(text));
    return;
  }
  if (control == EMarloControl::NotebookPages) {
    // A page with an empty title has been removed in FormShow and must not come back through a
    // change of language.
    if (index >= 0 && index < static_cast<int>(m_pageTitles.size()) &&
        !m_pageTitles[static_cast<size_t>(index)].empty()) {
      m_pageTitles[static_cast<size_t>(index)] = text;
    }
    return;
  }
  const char* name = NameOf(control);
  if (name == nullptr) return;  // the PC-card menu's items: the page is not built
  CMarloControl& target = Ctl(name);
  (kind == EMarloTextKind::Hint ? target.hint : target.caption) = text;
}

// ---- commands ----

bool CMarloMain::RunCommand(uint8_t code) {
  // Gives the engine the code, starts the first step and runs the loop until the code is 0 again.
  // An abort sets 0 as well, so true means that the command has ended, not that it succeeded;
  // false means that the loop itself has ended.
  m_engine->CommandCode = code;
  m_engine->ExecuteCommand();
  UpdateControls();
  const bool running = m_loop.RunUntil([this] { return m_engine->CommandCode == 0; });
  UpdateControls();
  return running;
}

void CMarloMain::StartCommand(uint8_t code) {
  // Unlike RunCommand this does not wait: the click returns after the first step, and timers and
  // events carry the command on.
  m_engine->CommandCode = code;
  m_engine->ExecuteCommand();
}

bool CMarloMain::ReadModules() {
  // The old list is dropped first, so a read that fails leaves an empty list and not the modules
  // of an earlier read.
  m_engine->ModuleCount = 0;
  m_selectedLine = -1;
  // The mode request is repeated while the drive answers 0x9003 or 0x9004, with phase 2 run after
  // each such answer. If the first answer is 0x9003 and the second another status, the order is
  // request, phase 2, request, module list. After three tries the list is asked for in either
  // case.
  for (int attempt = 0; attempt < kModeRequestTries; ++attempt) {
    m_engine->ModuleType = 1;
    UpdateControls();
    if (!RunCommand(kMainCodeModeRequest)) return false;
    const int16_t status = m_engine->DriveStatus;
    if (status != kStatusNeedsPhase2a && status != kStatusNeedsPhase2b) break;
    if (!RunCommand(kMainCodePhase2)) return false;
  }
  if (!RunCommand(kMainCodeModuleList)) return false;
  return m_engine->ModuleCount > 0;
}

// ---- handlers ----

void CMarloMain::OpenItemClick() {
  CMarloFileChoice choice{Control("OpenItem").caption, {".IBF", ".IBC"}, {}, false};
  if (!m_dialogs.ChooseFile(choice)) return;
  ProgramFromFile(choice.name);
}

void CMarloMain::CloseItemClick() { (void)Close(); }  // "Nein" keeps the window open
void CMarloMain::AuslesenPOPClick() {
  if (CardMode) {
    ReadCardHeader();
  } else {
    Auslesen2Click();
  }
}
void CMarloMain::VergleichPopClick() {
  if (!CardMode) Vergleichen1Click();
}

void CMarloMain::SBAbbruchClick() {
  // The abort can come while RunCommand waits inside the loop. Setting the code to 0 is what ends
  // that wait, and AbortRequested tells the engine that this was no normal end.
  Busy = false;
  // The code has to be read before it is set to 0 below. Aborting a shutdown still closes the
  // port, so the program does not stay connected.
  if (m_engine->CommandCode == kMainCodeShutdown) m_engine->ClosePort(true);
  m_engine->CommandCode = 0;
  m_engine->AbortRequested = true;
  ShowGauge(false);
  ShowWarningPanel(false);
}

void CMarloMain::SBResetClick() { (void)RunCommand(kMainCodeErrorReset); }  // an ended loop ends all
void CMarloMain::Reboot1Click() { StartCommand(kMainCodeReboot); }
void CMarloMain::Reboot2Click() { StartCommand(kMainCodeReboot); }
void CMarloMain::Firmwareinfo1Click() { (void)ReadModules(); }  // the list shows what was read
void CMarloMain::Phase2Click() { StartCommand(kMainCodePhase2); }
void CMarloMain::ZDR05Phase21Click() { StartCommand(kMainCodePhase2); }
void CMarloMain::Phase31Click() { StartCommand(kMainCodePhase3); }
void CMarloMain::SendShutdown1Click() { StartCommand(kMainCodeModeRequest); }
void CMarloMain::FWAAuslesenClick() { StartCommand(kMainCodeFirmwareId); }

void CMarloMain::BaudTest1Click() {
  if (!RunCommand(kMainCodeModeRequest)) return;
  // The test starts at index 1 and goes on from the engine's timer, first after one second. The
  // handler stays here until the engine sets the code to 0, then reboots the drive.
  m_engine->BaudTestIndex = 1;
  m_engine->CommandCode = kMainCodeBaudTestNext;
  m_loop.SetTimer(TCommform::kTimer1, 1000);
  UpdateControls();
  if (!m_loop.RunUntil([this] { return m_engine->CommandCode == 0; })) return;
  (void)RunCommand(kMainCodeReboot);  // the loop's end ends the test too
}

void CMarloMain::Verbinden1Click(EMarloSender sender) {
  TCommform& engine = *m_engine;
  // The two buttons work in one direction each and do nothing if that state is reached already.
  // The menu item has no such test and switches between the two states.
  if (sender == EMarloSender::SBConnect && engine.Connected) return;
  if (sender == EMarloSender::SBdisconn && !engine.Connected) return;
  if (engine.Connected) {
    engine.AbortRequested = false;
    Ctl("Verbinden1").caption = Text(kMainTextConnect);
    // If the line runs at the download rate, the engine first goes back to the rate in BaudText
    // and then shuts down; otherwise the shutdown starts directly.
    if (engine.AtDownloadBaud) {
      engine.TargetBaudText = engine.BaudText;
      engine.AtDownloadBaud = false;
      engine.CommandCode = kMainCodeStandardRateThenShutdown;
    } else {
      engine.CommandCode = kMainCodeShutdown;
    }
    // Clears a follow-up command left from before, so that nothing runs after the shutdown.
    engine.NextCommand = 0;
    engine.ExecuteCommand();
    UpdateControls();
    return;
  }
  try {
    // Opening comes before the changes below: if it throws, the caption, the busy state and the
    // command code are still those of an unconnected window.
    engine.OpenPort(true, engine.ReceiverAddress);
  } catch (const CMarloPortError& error) {
    Message(error.what());
    UpdateControls();
    return;
  }
  engine.FirmwareId.clear();
  Ctl("Verbinden1").caption = Text(kMainTextDisconnect);
  SetBusy(true);
  // Replaces the status of an earlier connection. -1 is neither of the two values that make
  // ReadModules ask for phase 2.
  engine.DriveStatus = -1;
  engine.NextCommand = 0;
  engine.CommandCode = kMainCodeConnect;
  engine.ExecuteCommand();
  UpdateControls();
}

void CMarloMain::ScanItemClick() {
  m_search->Activate();
  // The search runs inside this dialog. Leaving it without a choice, or accepting it with no
  // device selected, changes no setting made below.
  if (!m_dialogs.ShowSearch(*m_search)) return;
  const CMarloFoundDevice* device = m_search->Selected();
  if (device == nullptr) return;
  TCommform& engine = *m_engine;
  engine.ReceiverAddress = static_cast<uint8_t>(device->address);
  engine.ReceiverAddress2 = engine.ReceiverAddress;
  engine.BaudText = CMarloSearchModel::kRateTexts[device->baudIndex];
  // Rate and parity must be set before the line is opened again, as the drive was found with
  // exactly these values. baudIndex has to be a valid place in kRateTexts, which is not tested
  // here.
  engine.SelectSpeed(engine.BaudText);
  engine.SetEvenParity(device->evenParity);
  engine.Disconnect();  // the line opens anew at the drive's rate and parity
  try {
    engine.OpenPort(true, engine.ReceiverAddress);
  } catch (const CMarloPortError& error) {
    Message(error.what());
    return;
  }
  std::string panel = Control("PanelCOMPort").caption;
  const size_t comma = panel.find(',');
  // Keeps the port's name and the comma and replaces the old rate: "COM1,9600" becomes
  // "COM1,38400". Without a comma the rate is added to the whole text.
  if (comma != std::string::npos) panel.resize(comma + 1);
  SetPortPanel(panel + engine.BaudText);
  Ctl("Verbinden1").caption = Text(kMainTextDisconnect);
  SetBusy(true);
  engine.DriveStatus = -1;
  engine.NextCommand = 0;
  engine.CommandCode = kMainCodeConnect;
  engine.ExecuteCommand();
}

void CMarloMain::EinstellungenItemClick() {
  const int before = Language;
  m_options->Activate(Language);
  // A refused entry shows its error and opens the dialog again. The loop ends when the options are
  // accepted; cancelling leaves the function without loading anything anew.
  for (;;) {
    if (!m_dialogs.ShowOptions(*m_options)) return;
    std::string error;
    if (m_options->Accept(Language, error)) break;
    m_dialogs.ShowMessage(error);
  }
  if (Language != before) SetLanguage(*this, Language, true);
  // Reads the settings file again, so that the window and the engine go on with the stored values.
  // The item is disabled while connected, so a running connection does not change under the user.
  LoadSettings();
  m_engine->Language = Language;
  m_engine->LoadSettings();
}

void CMarloMain::FehlerzaehlerClick() { m_dialogs.ShowErrorCounter(); }

std::string CMarloMain::ErrorCounterText() const {
  return Text(kMainTextCounterRepeats) + ": " + std::to_string(m_engine->ErrorCount);
}

std::string CMarloMain::TimeoutCounterText() const {
  return Text(kMainTextCounterTimeouts) + ": " + std::to_string(m_engine->TimeoutCount);
}

void CMarloMain::ResetErrorCounters() {
  m_engine->ErrorCount = 0;
  m_engine->TimeoutCount = 0;
}

void CMarloMain::Kommentar1Click() {
  std::string text = Comment;
  if (!m_dialogs.EditComment(text)) return;
  // Cut to the limit before it is stored, so the window, the engine and the settings file hold the
  // same text.
  if (text.size() > kMaxCommentBytes) text.resize(kMaxCommentBytes);
  Comment = text;
  m_engine->Comment = text;
  CIniFile global(CLunexString(m_env.settingsFile.c_str()), CLunexString("GLOBAL"));
  // A failed write is reported, but the new comment stays in use for this run.
  if (!global.WriteString(CLunexString("COMMENT"), CLunexString(text.c_str()))) {
    m_dialogs.ShowMessage(Text(kMarloTextCannotCreateFile) + m_env.settingsFile);
  }
}

void CMarloMain::Inhalt1Click() {
  // The help file is looked for beside the program, not in the current folder, so the place from
  // which the program was started does not matter.
  const std::filesystem::path help = std::filesystem::path(m_env.programPath).parent_path() / m_helpFile;
  if (!MarloFileExists(help.string())) return;
  (void)OpenDocument(help.string());  // a desktop without a viewer shows nothing, as without help
}

void CMarloMain::Aboutclick() { m_dialogs.ShowAbout(); }

std::vector<std::string> CMarloMain::AboutLines() const {
  return {m_title, "32Bit", Text(kMainTextDate) + " 20 Nov 2002", "Marlo 1.0"};
}

// ---- module lists ----

std::vector<std::vector<std::string>> CMarloMain::HeaderLines() const {
  std::vector<std::vector<std::string>> lines;
  // Bounded twice, by the number of modules reported and by kMaxDriveModules. Row i shows module
  // i, the same numbering SelectModuleLine uses, so rows must not be left out or sorted here.
  for (int i = 0; i < m_engine->ModuleCount && i < static_cast<int>(kMaxDriveModules); ++i) {
    const auto cells = GetMarloHeaderCells(m_engine->Modules[i]);
    lines.emplace_back(cells.begin(), cells.end());
  }
  return lines;
}

std::vector<std::vector<std::string>> CMarloMain::ExtendedLines() const {
  std::vector<std::vector<std::string>> lines;
  // Runs over the same modules in the same order as HeaderLines, so that a line number means the
  // same module on both pages.
  for (int i = 0; i < m_engine->ModuleCount && i < static_cast<int>(kMaxDriveModules); ++i) {
    const auto cells = GetMarloExtendedCells(m_engine->Modules[i]);
    lines.emplace_back(cells.begin(), cells.end());
  }
  return lines;
}
