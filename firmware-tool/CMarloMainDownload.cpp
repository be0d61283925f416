// CMarloMainDownload.cpp - the main window's download: an image file opened and its modules
// offered, the send list, each module's checks and dialog, and the start of its programming; the
// engine goes on with the next module by itself.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "firmware-tool/CMarloMain.h"
#include "firmware-tool/MarloModuleLines.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "firmware-tool/THex2bin.h"
#include "platform/framework/CWinApp.h"

namespace {

// StartDownload strings four of these together: 101 runs to its end first, then 1 is started with
// 32 queued behind it and 8 or 17 behind that. 119 and 131 are run by SendModules beforehand, to
// learn what the drive holds now.
constexpr uint8_t kSendCodeModeSwitch = 1;
constexpr uint8_t kSendCodeErase = 8;
constexpr uint8_t kSendCodeProgram = 17;
constexpr uint8_t kSendCodeToDownloadRate = 32;
constexpr uint8_t kSendCodeToStandardRate = 101;
constexpr uint8_t kSendCodeFirmwareId = 119;
constexpr uint8_t kSendCodeReadMemory = 131;

constexpr int kSendTextTransfer = 76;
constexpr int kSendTextSend = 115;
constexpr int kSendTextNext = 125;
constexpr int kSendTextOverwrites = 127;
constexpr int kSendTextAreYouSure = 128;
constexpr int kSendTextModulesOf = 160;
constexpr int kSendTextTestChecksums = 606;
constexpr int kSendTextNo = 951;

constexpr int kSendPauseMs = 100;
constexpr uint8_t kSendMemoryFlash = 4;
// Capability bit 1 of the drive's first module: the drive tells its firmware modules apart by
// its firmware identification.
constexpr uint8_t kSendCapabilityFirmwareId = 0x02;
// A memory answer carries its data from byte 11 on, after the byte at index 10 that must be 0.
// With the six checksum bytes it is usable from 17 received bytes up.
constexpr size_t kSendAnswerDataAt = 11;
constexpr size_t kSendChecksumBytes = 6;

// The high nibble comes first, so 0xA5 gives "A5" and 0x07 gives "07".
std::string SendHexByte(uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0xF]};
}

// The text the file side shows as the module's identification: the designation's copy up to
// its first carriage return.
std::string SendIdentification(const CMarloModuleHeader& header) {
  // Without a carriage return find gives npos, and substr then keeps the whole text.
  const std::string text = header.GetField(kHeaderDesignationCopy);
  return text.substr(0, text.find('\r'));
}

// A drive record without these eight leading bytes is shown as an empty module by FillSendDialog,
// whatever checksums were read.
bool SendHasMarker(const uint8_t* record) { return std::memcmp(record, "TOLVENAR", 8) == 0; }

std::string SendRecordName(const uint8_t* record) {
  // The name is a field of fixed width that may fill all its bytes without a terminator, so the
  // length is given here and the text is cut at the first NUL, if there is one.
  const std::string text(reinterpret_cast<const char*>(record + kRecordName), kRecordTextBytes);
  return text.substr(0, text.find('\0'));
}

uint32_t SendRecordLong(const uint8_t* record, size_t at) {
  // Lowest byte first: 00 80 01 00 gives 0x00018000. Each byte is widened before its shift,
  // because a byte promoted to int could be shifted into the sign bit by << 24.
  return uint32_t{record[at]} | uint32_t{record[at + 1]} << 8 | uint32_t{record[at + 2]} << 16 |
         uint32_t{record[at + 3]} << 24;
}

}  // namespace

// Every earlier done mark is dropped, even when the count stays the same. Callers that want to
// keep the marks must not call this.
void CMarloMain::SetSendCount(int count) {
  m_moduleDone.assign(static_cast<size_t>(count), false);
  m_allModulesDone = false;
}

void CMarloMain::Pause(int ms) {
  // Cleared before the timer is armed, since RunUntil waits for this flag to become true. The loop
  // keeps running meanwhile, so other events are still handled during the pause.
  m_pauseOver = false;
  m_loop.SetTimer(kTimerPause, ms);
  (void)m_loop.RunUntil([this] { return m_pauseOver; });  // the loop's end ends the pause too
  m_pauseOver = true;
}

void CMarloMain::ProgramFromFile(const std::string& name) {
  if (!MarloFileExists(name)) {
    Message(Text(kMarloTextFileMissing) + name);
    return;
  }
  m_imageFile = name;
  m_caption = m_title + name;
  m_moduleDone.clear();
  m_allModulesDone = false;
  m_image->ImageName = name;
  std::vector<SMarloModuleEntry> modules;
  if (!m_image->WalkModules(modules)) {
    Message(m_image->GetLastMessage());
    return;
  }
  m_headerEditor.ClearModules();
  m_moduleList = {};
  for (size_t i = 0; i < modules.size(); ++i) {
    const CMarloModuleHeader& header = modules[i].header;
    (void)m_headerEditor.AddModuleEntry(header.GetField(kHeaderDesignation), modules[i].start, i);
    if (!ShowAll) {
      m_moduleList.lines.push_back({header.GetField(kHeaderDesignation), header.GetField(kHeaderCrc),
                                    header.GetField(kHeaderAdditive)});
    }
    // Called once per module with a growing count, so three modules end with three unset marks. A
    // file without modules leaves the list empty, as cleared above.
    SetSendCount(static_cast<int>(i + 1));
  }
  m_headerEditor.FillModuleBox();
  m_image->ImageName = name;
  // The walk only listed the modules; this loads the one at position 0, whose header fills the
  // editor and the label below.
  if (!m_image->LoadImage(0, 0)) {
    Message(m_image->GetLastMessage());
    return;
  }
  m_headerEditor.HeaderToDialog(m_image->Header());
  if (ShowAll) {
    (void)m_dialogs.EditHeader(m_headerEditor);  // it shows the file; nothing is sent
    return;
  }
  m_moduleList.label = Text(kSendTextModulesOf) + " " + SendIdentification(m_image->Header());
  m_moduleList.sendCaption = Text(kSendTextSend);
  m_moduleList.nextCaption = Text(kSendTextNext);
  // Sending needs the drive's module list. While it is empty the dialog only shows the file, and
  // the check after the dialog stops here even if it was confirmed.
  m_moduleList.sendEnabled = m_engine->ModuleCount != 0;
  UpdateControls();
  if (!m_dialogs.ShowModuleList(m_moduleList) || !m_moduleList.sendEnabled) return;
  if (CardMode) return;  // programming a card is not built: nothing is sent
  // m_imageFile is set by now, so this takes the branch that asks for no file and goes straight to
  // the send.
  SendenItemClick();
}

bool CMarloMain::OpenSendFile(const std::string& givenName, bool newRun) {
  std::string name = givenName;
  // A name without a dot gets the default extension: "FW12" becomes "FW12.IBF", while "FW12.IBC"
  // stays as it is.
  if (MarloUpper(name).find('.') == std::string::npos) name += ".IBF";
  m_imageFile = name;
  m_caption = m_title + " - " + name;
  m_image->ImageName = name;
  std::vector<SMarloModuleEntry> modules;
  if (!m_image->WalkModules(modules)) {
    Message(m_image->GetLastMessage());
    return false;
  }
  m_send.ClearModules();
  for (size_t i = 0; i < modules.size(); ++i) {
    (void)m_send.AddModule(modules[i].header.GetField(kHeaderDesignation), modules[i].start, i);
    if (newRun) SetSendCount(static_cast<int>(i + 1));
  }
  // With newRun false the done marks of the file survive as long as its module count is unchanged.
  // A different count makes them meaningless, so they start afresh.
  if (m_moduleDone.size() != modules.size()) SetSendCount(static_cast<int>(modules.size()));
  return true;
}

void CMarloMain::SendenItemClick() {
  if (!m_imageFile.empty()) {
    // Passing false keeps the done marks, as this is the file already open and not a new choice.
    if (!OpenSendFile(m_imageFile, false)) return;
    if (m_engine->ModuleCount > 0 || ReadModules()) (void)SendModules(m_imageFile, 0);
    return;
  }
  CMarloFileChoice choice{Control("SendenItem").caption, {".IBF", ".IBC"}, {}, false};
  if (!m_dialogs.ChooseFile(choice)) return;
  m_moduleDone.clear();
  if (!OpenSendFile(choice.name, true)) return;
  if (m_engine->ModuleCount <= 0 && !ReadModules()) return;
  (void)SendModules(m_imageFile, 0);
}

void CMarloMain::FillSendDialog(uint32_t position, const uint8_t* driveChecksums) {
  const TCommform& engine = *m_engine;
  const CMarloModuleHeader& header = m_image->Header();
  m_send.SetPageKind(CMarloSendDialog::kPageSerial);
  m_send.CurrentPosition = position;
  m_send.FileFirmware = header.GetField(kHeaderDesignation);
  m_send.FileCrc32 = header.GetField(kHeaderCrc);
  m_send.FileAdditive = header.GetField(kHeaderAdditive);
  // The index is -1 when no drive module belongs to the file's module, so it must be checked
  // before it is used on the records.
  const bool known = engine.CurrentDriveModule >= 0 && engine.CurrentDriveModule < engine.ModuleCount;
  const uint8_t* record = known ? engine.Modules[engine.CurrentDriveModule] : nullptr;
  m_send.DeviceText = m_image->IsMultiModule() ? engine.FirmwareId : (record ? SendRecordName(record) : "");
  m_send.DriveFirmware = kEmptyModuleText;
  m_send.DriveCrc32.clear();
  m_send.DriveAdditive.clear();
  if (record != nullptr && SendHasMarker(record) && driveChecksums != nullptr) {
    m_send.DriveFirmware = SendRecordName(record);
    const uint8_t* b = driveChecksums;
    // The byte order named in the file's header decides how the six bytes are read. For 11 22 33
    // 44 55 66, "Big Endian" shows 44332211 and 5566; any other value shows 11223344 and 6655.
    if (header.GetTrimmedField(kHeaderByteOrder) == "Big Endian") {
      m_send.DriveCrc32 = SendHexByte(b[3]) + SendHexByte(b[2]) + SendHexByte(b[1]) + SendHexByte(b[0]);
      m_send.DriveAdditive = SendHexByte(b[4]) + SendHexByte(b[5]);
    } else {
      m_send.DriveCrc32 = SendHexByte(b[0]) + SendHexByte(b[1]) + SendHexByte(b[2]) + SendHexByte(b[3]);
      m_send.DriveAdditive = SendHexByte(b[5]) + SendHexByte(b[4]);
    }
  }
  m_send.ResetExtended();
}

// Compares what FillSendDialog put into m_send, so it must run after that call. With MatchCount 4,
// "ABCD12" and "abcd99" match; a count of 0 or less turns the comparison off.
bool CMarloMain::NamesMatch() {
  if (MatchCount <= 0) return true;
  const std::string file = MarloTrim(m_send.FileFirmware);
  const std::string drive = MarloTrim(m_send.DriveFirmware);
  const size_t count = static_cast<size_t>(MatchCount);
  if (drive.empty() || MarloUpper(file.substr(0, count)) == MarloUpper(drive.substr(0, count))) return true;
  const std::string question = file + Text(kSendTextOverwrites) + drive + Text(kSendTextAreYouSure);
  if (AutoProgram) {
    // Nobody is there to answer: nothing is overwritten without a person.
    std::fprintf(stderr, "%s %s\n", question.c_str(), Text(kSendTextNo).c_str());
    AddMemoLine(question);
    return false;
  }
  return m_dialogs.AskYesNo(question, Text(950), Text(kSendTextNo));
}

void CMarloMain::StartDownload(const std::string& name) {
  TCommform& engine = *m_engine;
  AddMemoLine(GetMarloTextWithoutAccelerators(Language, kSendTextTransfer) + "  " + name +
              "  Modul : " + m_image->Header().GetField(kHeaderDesignation));
  m_currentSendModule = m_send.CurrentPosition;
  // The target rate is read by the command that follows, so it is set twice: first the present
  // rate for the return to standard, then the download rate for the queued switch.
  engine.TargetBaudText = engine.BaudText;
  if (!RunCommand(kSendCodeToStandardRate)) return;
  Pause(kSendPauseMs);
  engine.TargetBaudText = engine.DownloadBaudText;
  engine.CommandCode = kSendCodeModeSwitch;
  engine.NextCommand = kSendCodeToDownloadRate;
  // Flash has to be erased before it can be written, so programming is entered through the erase
  // there; other memory goes straight to programming.
  engine.AfterBaudCommand = engine.MemoryType == kSendMemoryFlash ? kSendCodeErase : kSendCodeProgram;
  // Only starts the chain and does not wait for it, unlike RunCommand above. The gauge is
  // therefore set up while the engine is already at work.
  engine.ExecuteCommand();
  m_gauge = static_cast<int>(m_image->GetBlockCounter());
  m_gaugeMax = static_cast<int>(m_image->GetFullBlockCount());
  ShowGauge(true);
}

bool CMarloMain::SendModules(const std::string& name, uint32_t position) {
  TCommform& engine = *m_engine;
  // Position 0 marks the start of a run. AllModules is reset so that the dialog appears for the
  // first module; once it is set, later modules go without the dialog.
  if (position == 0) {
    m_send.AllChecked = true;
    m_send.AllModules = false;
  }
  for (;;) {
    engine.PowerFail = false;
    m_image->ImageName = name;
    if (!m_image->LoadImage(0, position)) return true;
    m_send.FileText = SendIdentification(m_image->Header());
    if (!engine.FindModule(engine.CurrentDriveModule)) {
      // A kind the drive cannot be asked for: the run ends here rather than wait for ever.
      AddMemoLine(Text(kMarloTextWrongImageFormat));
      ShowWarningPanel(false);
      engine.CommandCode = 0;
      return true;
    }
    // The flag was cleared at the top of this turn, so it speaks for the present module and not
    // for an earlier one.
    if (engine.PowerFail) ShowWarningPanel(true);
    // The checksum test runs only at the start of the file; modules reached at later positions are
    // not tested again.
    if (position == 0) {
      AddMemoLine(Text(kSendTextTestChecksums));
      if (!m_image->LoadImage(2)) {
        Message(Text(kMarloTextFileDamaged));
        ShowWarningPanel(false);
        engine.CommandCode = 0;
        return true;
      }
    }
    uint8_t checksums[kSendChecksumBytes] = {};
    bool checksumsRead = false;
    if (engine.CurrentDriveModule != -1) {
      // The identification is fetched only if the drive supports it, the file holds several
      // modules and it is not known yet, so later turns reuse the first answer.
      if ((engine.Modules[0][kRecordCapabilities] & kSendCapabilityFirmwareId) != 0 &&
          m_image->IsMultiModule() && engine.FirmwareId.empty()) {
        if (!RunCommand(kSendCodeFirmwareId)) return false;
      }
      const uint8_t* record = engine.Modules[engine.CurrentDriveModule];
      // The checksums are the last six bytes of the module: start 0x10000 and length 0x8000 give
      // 0x17FFA, up to 0x17FFF.
      engine.MemAddress = SendRecordLong(record, kRecordStart) + SendRecordLong(record, kRecordLength) - 6;
      engine.MemLength = kSendChecksumBytes;
      // The six bytes go to the answer, not into a file.
      THex2bin* image = engine.Image;
      engine.Image = nullptr;
      const bool ran = RunCommand(kSendCodeReadMemory);
      // Put back before the result is looked at, so that a failed command does not leave the
      // engine without its image.
      engine.Image = image;
      if (!ran) return false;
      if (engine.RxLength >= static_cast<int>(kSendAnswerDataAt + kSendChecksumBytes) &&
          engine.RxBuffer[10] == 0) {
        std::memcpy(checksums, engine.RxBuffer + kSendAnswerDataAt, kSendChecksumBytes);
        checksumsRead = true;
      }
    }
    FillSendDialog(position, checksumsRead ? checksums : nullptr);
    EMarloSendResult result = EMarloSendResult::Send;
    // An unattended run, or one where AllModules was chosen, keeps the preset Send and shows no
    // dialog. NamesMatch still applies to it.
    if (!AutoProgram && !m_send.AllModules) {
      m_send.Activate();
      result = m_dialogs.ShowSend(m_send);
    }
    switch (result) {
      case EMarloSendResult::Send:
        if (!NamesMatch()) {
          ShowWarningPanel(false);
          // An idle engine is what RunAutomaticDownload waits for, so a refused module must leave
          // the code at 0 or that wait would go on.
          engine.CommandCode = 0;
          return false;
        }
        StartDownload(name);
        return true;
      case EMarloSendResult::Skip:
        // The header names the next module's position. The loop then loads that module and repeats
        // the drive lookup and checksum read for it.
        position = m_image->Header().GetHexField(kHeaderNextModule);
        continue;
      case EMarloSendResult::Backup:
        ShowWarningPanel(false);
        // AllChecked backs up from index 0 onward; otherwise only the drive module matching this
        // file module is read, and without a match there is nothing to save.
        if (m_send.AllChecked) {
          ReadModuleIndex = 0;
          SaveReadData(0);
          return true;
        }
        ReadModuleIndex = -1;
        if (engine.CurrentDriveModule == -1) return true;
        SelectModuleLine(engine.CurrentDriveModule);
        // Set before the read starts, as the proposed name: "drive.IBF" gives "drive".
        m_backupPreset = std::filesystem::path(name).replace_extension().string();
        Auslesen2Click();
        return true;
      case EMarloSendResult::Cancel:
        ShowWarningPanel(false);
        engine.CommandCode = 0;
        return false;
    }
  }
}

void CMarloMain::RunAutomaticDownload() {
  TCommform& engine = *m_engine;
  if (engine.ModuleCount < 1) (void)ReadModules();
  m_moduleDone.clear();
  if (OpenSendFile(AutoImageFile, true)) (void)SendModules(m_imageFile, 0);
  UpdateControls();
  // The run ends when the engine closes the window after leaving the drive; a run given up or
  // stopped leaves the engine idle with the window open.
  if (!m_loop.RunUntil([this] { return m_closed || m_engine->CommandCode == 0; })) return;
  // Reached when the engine went idle with the window still open; if the loop itself ended, the
  // function has already returned.
  if (!m_closed) (void)Close(true);
}
