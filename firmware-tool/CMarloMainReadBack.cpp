// CMarloMainReadBack.cpp - the main window's reads from the drive: one module or all of them
// into a backup file, and the compare of the checksums stored on the drive with a file's.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "firmware-tool/CMarloMain.h"
#include "firmware-tool/MarloModuleLines.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "firmware-tool/THex2bin.h"

namespace {

// Copies modules from the drive into a backup file and compares a file's checksum bytes with those
// on the drive. Both kinds of read take the same path: the header is confirmed in the editor,
// address and length go into the engine, the image writer prepares the file, and StartRead
// launches the commands. StartRead relies on all of that being set beforehand. The compare reads
// six bytes and looks at them in the engine's receive buffer instead.
constexpr uint8_t kReadCodeModeSwitch = 1;
constexpr uint8_t kReadCodeToDownloadRate = 32;
constexpr uint8_t kReadCodeChecksumTest = 41;
constexpr uint8_t kReadCodeReadMemory = 131;
constexpr uint8_t kReadCodeModeStatus = 146;
constexpr uint8_t kReadCodeReadBlocks = 163;
constexpr uint8_t kReadNoModuleType = 255;

constexpr int kReadTextRead = 72;
constexpr int kReadTextChecksumInvalid = 713;
constexpr int kReadTextEqual = 730;
constexpr int kReadTextDifferent = 731;
constexpr int kReadTextAbort = 721;

constexpr uint32_t kReadBlockBytes = 230;
constexpr size_t kReadChecksumBytes = 6;
constexpr size_t kReadAnswerDataAt = 11;

// Takes hex digits up to the first other character, so "1A0" gives 0x1A0 and an empty text gives
// 0. Beyond eight digits the leading ones are shifted out of the 32 bits.
uint32_t ReadHexField(const std::string& text) {
  uint32_t value = 0;
  for (const char c : text) {
    const int digit = MarloHexDigit(c);
    if (digit < 0) break;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

// The name may fill its field without a zero byte, so the full field is taken first and then cut
// at the first zero, if there is one.
std::string ReadRecordName(const uint8_t* record) {
  const std::string text(reinterpret_cast<const char*>(record + kRecordName), kRecordTextBytes);
  return text.substr(0, text.find('\0'));
}

}  // namespace

std::string CMarloMain::BackupFile() const {
  if (MarloUpper(m_imageFile).find(".BAK") == std::string::npos) return {};
  return MarloFileExists(m_imageFile) ? m_imageFile : std::string();
}

// index is not checked here; both callers do that first. After a false return the dialog's values
// have not been passed to the image header.
bool CMarloMain::ConfirmReadHeader(int index) {
  m_headerEditor.CardHeader = false;
  m_headerEditor.ShowChecksumPanels(false);
  m_headerEditor.SetEditable(true);
  m_headerEditor.DriveRecordToDialog(m_engine->Modules[index], m_image->Header(), m_image->Header());
  UpdateControls();
  if (!m_dialogs.EditHeader(m_headerEditor)) return false;
  const CMarloModuleHeader current = m_image->Header();
  m_headerEditor.DialogToHeader(current, m_image->Header());
  return true;
}

// The last ticked box wins: boot kernel over loader over firmware. With none ticked ModuleType
// keeps its value, which is why StartRead sets 255 beforehand.
void CMarloMain::TakeModuleType() {
  TCommform& engine = *m_engine;
  if (m_headerEditor.Firmware) engine.ModuleType = 2;
  if (m_headerEditor.Loader) engine.ModuleType = 0;
  if (m_headerEditor.BootKernel) engine.ModuleType = 1;
}

void CMarloMain::StartRead() {
  TCommform& engine = *m_engine;
  engine.ModuleType = kReadNoModuleType;
  TakeModuleType();
  engine.ReadModuleIndex = ReadModuleIndex;
  // All three codes are set before ExecuteCommand: the mode switch runs first, then the change of
  // rate, then the block read.
  engine.CommandCode = kReadCodeModeSwitch;
  engine.NextCommand = kReadCodeToDownloadRate;
  engine.AfterBaudCommand = kReadCodeReadBlocks;
  engine.ExecuteCommand();
  m_gauge = 0;
  // Integer division: 1000 bytes give a maximum of 4.
  m_gaugeMax = static_cast<int>(engine.MemLength / kReadBlockBytes);
  ShowGauge(true);
}

void CMarloMain::Auslesen2Click() {
  TCommform& engine = *m_engine;
  ReadModuleIndex = -1;
  if (m_selectedLine < 0 || m_selectedLine >= engine.ModuleCount) return;
  CMarloFileChoice choice{Control("Auslesen2").caption, {".BAK"}, m_backupPreset, true};
  m_backupPreset.clear();
  if (!m_dialogs.ChooseFile(choice) || choice.name.empty()) return;
  if (!ConfirmReadHeader(m_selectedLine)) return;
  // The offset counts here: start "1000" and offset "200" read from 0x1200. SaveReadData uses the
  // start address alone.
  engine.MemAddress = ReadHexField(m_headerEditor.StartAddress) + ReadHexField(m_headerEditor.Offset);
  engine.MemLength = ReadHexField(m_headerEditor.Length);
  std::string name = choice.name;
  if (std::filesystem::path(name).extension().empty()) name += ".BAK";
  m_imageFile = name;
  m_image->ImageName = name;
  if (!m_image->WriteImageStep(0)) {
    Message(m_image->GetLastMessage());
    return;
  }
  TakeModuleType();
  UpdateControls();
  if (!RunCommand(kReadCodeModeStatus)) return;
  // Cleared first, so that a true value afterwards comes from this test and not from an earlier
  // one.
  engine.ChecksumsEqual = false;
  if (!RunCommand(kReadCodeChecksumTest)) return;
  if (!engine.ChecksumsEqual && !m_dialogs.AskYesNo(Text(kReadTextChecksumInvalid), Text(950), Text(951)))
    return;
  StartRead();
}

void CMarloMain::SaveReadData(int index) {
  TCommform& engine = *m_engine;
  if (index < 0 || index >= engine.ModuleCount) return;
  if (index == 0) {
    CMarloFileChoice choice{Control("Auslesen2").caption, {".BAK"}, m_backupPreset, true};
    m_backupPreset.clear();
    if (!m_dialogs.ChooseFile(choice) || choice.name.empty()) return;
    std::string name = choice.name;
    if (MarloUpper(name).find(".BAK") == std::string::npos) name += ".BAK";
    m_imageFile = name;
  }
  if (!ConfirmReadHeader(index)) {
    // The run stops; what was read so far is not put in place.
    engine.CommandCode = 0;
    engine.AbortRequested = true;
    if (index > 0) AddMemoLine(Text(kReadTextAbort));
    ShowGauge(false);
    return;
  }
  engine.MemAddress = ReadHexField(m_headerEditor.StartAddress);
  engine.MemLength = ReadHexField(m_headerEditor.Length);
  m_image->ImageName = m_imageFile;
  // Index 0 has just chosen the file and begins it with step 0, as a single read does; later
  // modules keep that file name and use step 3.
  if (!m_image->WriteImageStep(index == 0 ? 0 : 3)) {
    Message(m_image->GetLastMessage());
    engine.CommandCode = 0;
    return;
  }
  AddMemoLine(ReadRecordName(engine.Modules[index]) + " : " +
              GetMarloTextWithoutAccelerators(Language, kReadTextRead));
  AddMemoLine("");
  ReadModuleIndex = index;
  StartRead();
}

void CMarloMain::Vergleichen1Click() {
  TCommform& engine = *m_engine;
  CMarloFileChoice choice{Control("Vergleichen1").caption, {".IBF", ".IBC"}, {}, false};
  if (!m_dialogs.ChooseFile(choice)) return;
  m_imageFile = choice.name;
  m_caption = m_title + " - " + choice.name;
  m_image->ImageName = choice.name;
  uint8_t stored[kReadChecksumBytes] = {};
  if (!m_image->LoadImage(0, 0) || !m_image->LoadImage(5, 0) ||
      m_image->GetBlock().size() < kReadChecksumBytes) {
    Message(m_image->GetLastMessage());
    return;
  }
  std::memcpy(stored, m_image->GetBlock().data(), kReadChecksumBytes);
  (void)m_image->LoadImage(4);
  const CMarloModuleHeader& header = m_image->Header();
  // The compared bytes are the last six of the module: start 0x1000 and length 0x200 give 0x11FA.
  engine.MemAddress = header.GetHexField(kHeaderStartAddress) + header.GetHexField(kHeaderDataLength) - 6;
  engine.MemLength = kReadChecksumBytes;
  // The six bytes go to the answer, not into a file.
  THex2bin* image = engine.Image;
  engine.Image = nullptr;
  engine.RxLength = 0;
  const bool ran = RunCommand(kReadCodeReadMemory);
  // Put back before ran is tested, so that a failed command does not leave the engine without its
  // image.
  engine.Image = image;
  if (!ran) return;
  // Takes at least 11 + 6 = 17 bytes and a zero in byte 10; otherwise the result shown is
  // "different".
  const bool answered =
      engine.RxLength >= static_cast<int>(kReadAnswerDataAt + kReadChecksumBytes) && engine.RxBuffer[10] == 0;
  const bool equal =
      answered && std::memcmp(engine.RxBuffer + kReadAnswerDataAt, stored, kReadChecksumBytes) == 0;
  Message(Text(equal ? kReadTextEqual : kReadTextDifferent));
}
