// CMarloHeaderEditor.cpp - the module header editor's fields, conversions and checks.
#include "firmware-tool/CMarloHeaderEditor.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloModuleLines.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/THex2bin.h"
#include "foundation/files/CIniFile.h"
#include "platform/process/Process.h"

namespace {

constexpr int kEditorTextDesignationEmpty = 610;
constexpr int kEditorTextKindEmpty = 612;
constexpr int kEditorTextUserEmpty = 614;
constexpr int kEditorTextLengthInvalid = 616;
constexpr int kEditorTextLengthOdd = 617;
constexpr int kEditorTextVersionInvalid = 618;
constexpr int kEditorTextCardTypeEmpty = 622;
constexpr int kEditorTextCardAreaEmpty = 623;
constexpr int kEditorTextAtMost = 624;
constexpr int kEditorTextCharacters = 625;

constexpr const char* kEditorMarker = "TOLVENAR";
constexpr size_t kEditorMaxCardTypes = 10;

struct SEditorDeviceText {
  EMarloDeviceType type;
  const char* text;
};
// Read in both directions: HeaderToDialog searches a header field for these texts, DialogToHeader
// writes the text of the chosen type. No text may contain another one, or the search would match
// twice.
constexpr SEditorDeviceText kEditorDeviceTexts[] = {{EMarloDeviceType::NoType, "MEM_NO_TYPE"},
                                                    {EMarloDeviceType::Ram, "MEM_RAM"},
                                                    {EMarloDeviceType::Dpr, "MEM_DPR"},
                                                    {EMarloDeviceType::Flash, "MEM_FLASH"},
                                                    {EMarloDeviceType::Rom, "MEM_ROM"}};

// A whole text of hex digits as a number; false for an empty text, another character or more
// than 32 bits.
bool EditorParseHex(std::string_view text, uint32_t& value) {
  if (text.empty()) return false;
  // from_chars takes no sign, no "0x" and no leading blank, and stops at the first character that
  // is no digit. "12G" therefore returns false but has already put 0x12 into value, so callers
  // must test the result before they use the number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

std::string EditorPadHex8(const std::string& text) {
  // "10000" becomes "00010000". A text of more than eight characters comes back unchanged; Accept
  // refuses such a text beforehand.
  return text.size() >= 8 ? text : std::string(8 - text.size(), '0') + text;
}

std::string EditorHex(uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<size_t>(digits), '0');
  // Filled from the right, four bits a digit. Bits beyond the requested digits are dropped:
  // 0x12345 with four digits gives "2345".
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

uint32_t EditorReadLE(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  // Starts at the highest byte, so the bytes 78 56 34 12 give 0x12345678 whatever the byte order
  // of the machine. count may be at most 4, the size of the result.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

uint32_t EditorSwap32(uint32_t v) {
  // 0x12345678 becomes 0x78563412. Swapping twice gives the first value back, which is why reading
  // and writing the CRC text can share this function.
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

std::string EditorSetting(const std::string& file, const std::string& section, const std::string& key) {
  const CIniFile ini(CLunexString(file.c_str()), CLunexString(section.c_str()));
  return std::string(ini.GetString(CLunexString(key.c_str()), CLunexString("")).c_str());
}

}  // namespace

CMarloHeaderEditor::CMarloHeaderEditor(std::string settingsFile, int language)
    : m_settingsFile(std::move(settingsFile)), m_language(language) {}

std::string CMarloHeaderEditor::Text(int id) const { return std::string(GetMarloText(m_language, id)); }

std::string CMarloHeaderEditor::Caption(int id) const {
  return GetMarloTextWithoutAccelerators(m_language, id);
}

void CMarloHeaderEditor::LoadCardTypes() {
  m_cardTypes.clear();
  // An empty place is skipped, not taken as the end of the list, so CARD5 is still found when
  // CARD4 is missing.
  for (size_t i = 1; i <= kEditorMaxCardTypes; ++i) {
    std::string type = EditorSetting(m_settingsFile, "PCCARD", "CARD" + std::to_string(i));
    if (!type.empty()) m_cardTypes.push_back(std::move(type));
  }
}

std::string CMarloHeaderEditor::Crc32Text() const {
  // Memory order: the lowest byte first; big endian reads the bytes the other way round.
  const uint32_t shown = BigEndian ? m_crc : EditorSwap32(m_crc);
  // For m_crc 0x12345678 the field shows "78563412" in little endian and "12345678" in big endian.
  // The stored value stays the same, so switching BigEndian changes the display alone.
  return EditorHex(shown, 8);
}

std::string CMarloHeaderEditor::AdditiveText() const {
  // 0x12AB shows as "12AB" in little endian and as "AB12" in big endian. The shift is done in int
  // and can pass 16 bits; the cast cuts the surplus off.
  const uint16_t shown = BigEndian ? static_cast<uint16_t>(m_additive >> 8 | m_additive << 8) : m_additive;
  return EditorHex(shown, 4);
}

void CMarloHeaderEditor::InitTemplate(const CMarloModuleHeader& templ, CMarloModuleHeader& out) {
  m_crc = 0;
  m_additive = 0;
  Marker = templ.GetField(kHeaderIdentification);
  Version = templ.GetField(kHeaderVersion);
  Designation.clear();
  NameAddress.clear();
  NameLength.clear();
  Additional.clear();
  User.clear();
  Firmware = true;
  Loader = false;
  BootKernel = false;
  Program = true;
  DeviceType = EMarloDeviceType::Flash;
  TypedDesignation = true;
  // Short hex texts are enough here, since DialogToHeader pads them to eight digits: "00" is
  // written as "00000000" and "10000" as "00010000".
  Offset = "00";
  StartAddress = "00";
  Length = "10000";
  PowerFail = false;
  // Cut to the field's width, so that a long logon name does not make Accept refuse a header the
  // user has not touched yet.
  User = GetLogonUserName().substr(0, kUserWidth);
  // The caller's header becomes a plain copy of the template. The defaults set above live in the
  // editor and reach a header through DialogToHeader.
  out = templ;
}

void CMarloHeaderEditor::HeaderToDialog(const CMarloModuleHeader& header) {
  ShowChecksumPanels(true);
  Marker = header.GetField(kHeaderIdentification);
  Version = header.GetField(kHeaderVersion);
  Designation = header.GetField(kHeaderDesignation);
  const std::string kind = header.GetField(kHeaderKind);
  // The kind field can hold several words, and each flag is searched for by itself: "Firmware
  // Loader " sets two flags and clears BootKernel.
  Firmware = kind.find("Firmware") != std::string::npos;
  Loader = kind.find("Loader") != std::string::npos;
  BootKernel = kind.find("Boot-Kernel") != std::string::npos;
  Program = header.GetField(kHeaderContents) == "PROGRAM";
  Additional = header.GetField(kHeaderAdditional);
  User = header.GetField(kHeaderUser);
  StartAddress = header.GetField(kHeaderStartAddress);
  Length = header.GetField(kHeaderDataLength);
  Offset = header.GetField(kHeaderAddressOffset);
  const std::string device = header.GetField(kHeaderDeviceType);
  // A device text that matches no row leaves DeviceType as it was before the call.
  for (const SEditorDeviceText& entry : kEditorDeviceTexts) {
    if (device.find(entry.text) != std::string::npos) DeviceType = entry.type;
  }
  // The first word decides: "Big Endian" and nothing else is big endian.
  const std::string order = header.GetField(kHeaderByteOrder);
  // Without a blank, find gives npos and substr takes the whole text, so "Big" alone counts as big
  // endian too. An empty field means little endian.
  BigEndian = order.substr(0, order.find(' ')) == "Big";
  PowerFail = header.GetField(kHeaderPowerFail).find("POWER FAIL") != std::string::npos;
  CardType = header.GetTrimmedField(kHeaderCardType);
  CardArea = header.GetTrimmedField(kHeaderCardArea);
  NameAddress = header.GetField(kHeaderNameAddress);
  NameLength = header.GetField(kHeaderNameLength);
  // The stored CRC text holds the bytes lowest first, two digits each.
  uint32_t crcText = 0;
  // The text "78563412" is parsed as 0x78563412 and swapped to 0x12345678, the form m_crc keeps. A
  // field that is not a whole hex number gives 0.
  m_crc = EditorParseHex(header.GetField(kHeaderCrc), crcText) ? EditorSwap32(crcText) : 0;
  uint32_t additive = 0;
  m_additive =
      EditorParseHex(header.GetField(kHeaderAdditive), additive) ? static_cast<uint16_t>(additive) : 0;
  TypedDesignation = true;
  // A header that was read is shown for viewing. A caller that wants it edited calls
  // SetEditable(true) afterwards, which also replaces Version by the program's own header version.
  SetEditable(false);
}

void CMarloHeaderEditor::DialogToHeader(const CMarloModuleHeader& templ, CMarloModuleHeader& out) {
  // The padding changes the dialog's own fields as well, so the editor then shows what the header
  // holds.
  Offset = EditorPadHex8(Offset);
  StartAddress = EditorPadHex8(StartAddress);
  Length = EditorPadHex8(Length);
  // The copy has to come first: what no SetField below covers comes from the template, and a later
  // copy would wipe the fields out again.
  out = templ;
  out.SetField(kHeaderIdentification, Marker);
  out.SetField(kHeaderLength, EditorHex(kModuleHeaderBytes, 4));
  out.SetField(kHeaderVersion, Version);
  out.SetField(kHeaderDesignation, Designation);
  out.SetField(kHeaderDesignationCopy, Designation);
  // The words are the ones HeaderToDialog searches for. Firmware and BootKernel together give
  // "Firmware Boot-Kernel"; no flag gives an empty text.
  std::string kind;
  if (Firmware) kind += "Firmware ";
  if (Loader) kind += "Loader ";
  if (BootKernel) kind += "Boot-Kernel";
  out.SetField(kHeaderKind, kind);
  out.SetField(kHeaderContents, Program ? "PROGRAM" : "DATA");
  out.SetField(kHeaderAdditional, Additional);
  out.SetField(kHeaderUser, User);
  out.SetField(kHeaderStartAddress, StartAddress);
  out.SetField(kHeaderDataLength, Length);
  out.SetField(kHeaderAddressOffset, Offset);
  // The reverse of the swap in HeaderToDialog, so a CRC survives reading and writing. The stored
  // text does not depend on BigEndian; that choice affects the shown text.
  out.SetField(kHeaderCrc, EditorHex(EditorSwap32(m_crc), 8));
  out.SetField(kHeaderAdditive, EditorHex(m_additive, 4));
  for (const SEditorDeviceText& entry : kEditorDeviceTexts) {
    if (entry.type == DeviceType) out.SetField(kHeaderDeviceType, entry.text);
  }
  out.SetField(kHeaderByteOrder, BigEndian ? "Big Endian" : "Little Endian");
  // The blanks replace a "POWER FAIL" the template may carry, so that HeaderToDialog reads the
  // flag back as off.
  out.SetField(kHeaderPowerFail, PowerFail ? "POWER FAIL" : std::string(20, ' '));
  out.SetField(kHeaderCardType, CardType);
  out.SetField(kHeaderCardArea, CardArea);
  out.SetField(kHeaderNameAddress, NameAddress);
  out.SetField(kHeaderNameLength, NameLength);
  out.SetField(kHeaderNextModule, "00000000");
}

void CMarloHeaderEditor::DriveRecordToDialog(const uint8_t* record, const CMarloModuleHeader& templ,
                                             CMarloModuleHeader& out) {
  // Compares the marker's characters without a terminating zero, so the record may go on with
  // other bytes behind them. The caller must pass at least kDriveModuleRecordBytes bytes, because
  // the view below covers that many.
  if (std::memcmp(record, kEditorMarker, std::strlen(kEditorMarker)) != 0) return;
  const std::string_view bytes(reinterpret_cast<const char*>(record), kDriveModuleRecordBytes);
  const auto text = [&](size_t at, size_t width) {
    const std::string_view field = bytes.substr(at, width);
    // The text ends at the first zero byte; a field filled to its full width has none and is taken
    // whole.
    return std::string(field.substr(0, field.find('\0')));
  };
  Marker = text(0, 10);
  Designation = text(kRecordName, kDesignationWidth);
  StartAddress = EditorHex(EditorReadLE(record + kRecordStart, 4), 8);
  Length = EditorHex(EditorReadLE(record + kRecordLength, 4), 8);
  m_crc = EditorReadLE(record + kRecordStoredCrc, 4);
  m_additive = static_cast<uint16_t>(EditorReadLE(record + kRecordAdditive, 2));
  // One bit for each kind: the value 5 sets BootKernel and Firmware and clears Loader.
  const uint32_t kinds = EditorReadLE(record + kRecordKindBits, 2);
  BootKernel = (kinds & 1) != 0;
  Loader = (kinds & 2) != 0;
  Firmware = (kinds & 4) != 0;
  DeviceType = EMarloDeviceType::Flash;
  BigEndian = (record[kRecordCapabilities] & 1) != 0;
  Offset = "00";
  out = templ;
  // Two fields go straight into the header. The addresses, checksums and kinds stay in the editor
  // until DialogToHeader writes them.
  out.SetField(kHeaderIdentification, Marker);
  out.SetField(kHeaderDesignation, Designation);
}

void CMarloHeaderEditor::SetEditable(bool editable) {
  m_editable = editable;
  if (editable) Version = std::string(GetMarloFixedText(kMarloTextHeaderVersion));
}

bool CMarloHeaderEditor::AddModuleEntry(std::string name, uint32_t position, size_t index) {
  // Entries must be added with rising index. Index 2 on an empty list makes three entries, the
  // first two blank; index 0 on a longer list drops everything behind the first.
  if (index >= kMaxImageModules) return false;
  if (m_modules.size() <= index) m_modules.resize(index + 1);
  m_modules[index] = {std::move(name), position};
  m_modules.resize(index + 1);
  return true;
}

bool CMarloHeaderEditor::ChooseModule(int index, THex2bin& image) {
  // FillModuleBox sets -1 for an empty box, and that value ends here.
  if (index < 0 || static_cast<size_t>(index) >= m_modules.size()) return false;
  m_chosenModule = index;
  if (!image.LoadImage(0, m_modules[static_cast<size_t>(index)].position)) return false;
  HeaderToDialog(image.Header());
  return true;
}

void CMarloHeaderEditor::ChooseCardType(const std::string& type) {
  CardType = type;
  m_cardAreas.clear();
  const std::string areas = EditorSetting(m_settingsFile, type, "AREA");
  size_t from = 0;
  while (from <= areas.size() && !areas.empty()) {
    // The last piece has no comma behind it, so min ends it at the text's end, and from then moves
    // past the end and stops the loop. "PFLASH,,DFLASH" gives two areas, as empty pieces are left
    // out.
    const size_t comma = std::min(areas.find(',', from), areas.size());
    if (comma > from) m_cardAreas.push_back(areas.substr(from, comma - from));
    from = comma + 1;
  }
}

void CMarloHeaderEditor::ChooseCardArea(const std::string& area) {
  CardArea = area;
  // The lengths are hex texts and equal the sizes of this type's areas in kMarloCardAreas. Other
  // card types keep the length the user entered.
  if (CardType != "KTM01.1") return;
  if (area == "PFLASH" || area == "EEPROM") Length = "10000";
  if (area == "DFLASH") Length = "80000";
}

void CMarloHeaderEditor::ChooseTypedDesignation(bool typed) {
  TypedDesignation = typed;
  if (typed) {
    NameAddress.clear();
    NameLength.clear();
  }
}

std::string CMarloHeaderEditor::TooLong(std::string_view label, std::string_view text, size_t width) const {
  // A text of exactly the width passes: 40 characters are accepted for the designation, 41 are
  // not. The count is in bytes, so a character stored in two bytes counts twice.
  if (text.size() <= width) return {};
  return std::string(label) + ": " + Text(kEditorTextAtMost) + std::to_string(width) +
         Text(kEditorTextCharacters);
}

std::string CMarloHeaderEditor::Accept() const {
  // Nothing the header cannot hold is taken: no field is cut behind the user's back. The labels
  // without a text of their own are the form's.
  const struct {
    std::string label;
    const std::string& text;
    size_t width;
  } widths[] = {{Caption(103), Designation, kDesignationWidth},
                {Caption(107), User, kUserWidth},
                {Caption(110), StartAddress, kHexWidth},
                {Caption(111), Length, kHexWidth},
                {"Offset (HEX)", Offset, kHexWidth},
                {Caption(552), NameAddress, kHexWidth},
                {Caption(554), NameLength, kHexWidth},
                {Caption(109), VersionNumber, kHexWidth},
                {"Add. Info", Additional, kAdditionalWidth},
                {"PC-Card", CardType, kCardWidth},
                {"PC-Card", CardArea, kCardWidth}};
  // The table refers to the fields without copying them, and its order decides which message comes
  // first when several texts are too long.
  for (const auto& field : widths) {
    std::string message = TooLong(field.label, field.text, field.width);
    if (!message.empty()) return message;
  }
  if (TypedDesignation && Designation.empty()) return Text(kEditorTextDesignationEmpty);
  // Kind and length are checked for headers without a card type alone; a card header may leave the
  // three kind flags off.
  if (CardType.empty()) {
    if (!Firmware && !Loader && !BootKernel) return Text(kEditorTextKindEmpty);
    uint32_t length = 0;
    // The limit itself is refused too. Length is hex, so "10000" means 65536 bytes, and the parsed
    // number is used here just for the check.
    if (!EditorParseHex(Length, length) || length == 0 || length >= kMaxConversionModuleLength) {
      return Text(kEditorTextLengthInvalid);
    }
    if (length % 2 != 0) return Text(kEditorTextLengthOdd);
  }
  if (CardHeader) {
    if (CardType.empty()) return Text(kEditorTextCardTypeEmpty);
    if (CardArea.empty()) return Text(kEditorTextCardAreaEmpty);
  }
  if (!VersionNumber.empty()) {
    uint32_t number = 0;
    // The version number is optional, but if given it must be hex from 1 to FFFF: "0" and "10000"
    // are both refused.
    if (!EditorParseHex(VersionNumber, number) || number < 1 || number > 0xFFFF)
      return Text(kEditorTextVersionInvalid);
  }
  if (User.empty()) return Text(kEditorTextUserEmpty);
  return {};
}
