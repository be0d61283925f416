// CMarloHeaderEditor.h - the module header editor ("Header"): the fields of one module header
// as a dialog, the template every new module starts from, and the checks of its "OK".
//
// The editor never writes a file: a caller prepares it (InitTemplate, HeaderToDialog or
// DriveRecordToDialog, SetEditable, CardHeader), lets the user change its fields, and on a
// successful Accept takes the header back with DialogToHeader. The fields are public: whoever
// shows the editor (a page, a test) sets them as the user typed or clicked.
//
// Invariants:
//  1. Accept changes nothing; a failing check names its one message and the fields stay as typed.
//  2. A text longer than its header field is refused by Accept before any other check, so no
//     header field is ever cut without the user knowing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "firmware-tool/MarloModuleHeader.h"

class THex2bin;

// A module of the opened file in the box "Modul".
struct SMarloModuleChoice {
  std::string name;
  uint32_t position = 0;
};

enum class EMarloDeviceType { NoType, Ram, Dpr, Flash, Rom };

class CMarloHeaderEditor {
public:
  // The widths of the fields the user types into.
  static constexpr size_t kUserWidth = 20;
  static constexpr size_t kDesignationWidth = 40;
  static constexpr size_t kAdditionalWidth = 80;
  static constexpr size_t kHexWidth = 8;
  static constexpr size_t kCardWidth = 10;

  CMarloHeaderEditor(std::string settingsFile, int language);

  void SetLanguage(int language) { m_language = language; }
  // The card-type list from [PCCARD] CARD1 to CARD10 (the dialog's creation).
  void LoadCardTypes();

  // The fields (form names in the comments).
  std::string Marker;        // EditKennung, read-only
  std::string Version;       // EditVersion, read-only
  std::string Designation;   // EditSoftware
  bool Firmware = true;      // CBFirmware
  bool Loader = false;       // CBLoader
  bool BootKernel = false;   // CBBoot_kernel
  bool Program = true;       // RBPROGRAM (false: RBDATA)
  std::string Additional;    // ed_info
  std::string User;          // EditName
  std::string StartAddress;  // EditStartadresse
  std::string Length;        // EditLaenge
  std::string Offset;        // EditOffset
  EMarloDeviceType DeviceType = EMarloDeviceType::Flash;
  bool BigEndian = false;        // RBBigEndian (false: RBLittleEndian)
  bool PowerFail = false;        // CBPowerfail
  std::string CardType;          // PCTYPEBox
  std::string CardArea;          // PCBereichBox
  std::string VersionNumber;     // EditVNR
  bool TypedDesignation = true;  // rb_eingabe (false: rb_adr)
  std::string NameAddress;       // ed_adr
  std::string NameLength;        // ed_laenge
  bool Compress = false;         // CB_compress
  // Set by the caller: the header describes a PC-card area.
  bool CardHeader = false;

  // The dialog's state besides its fields.
  bool Editable() const { return m_editable; }
  bool ChecksumPanelsShown() const { return m_checksumPanels; }
  bool VersionNumberEnabled() const { return CardType == "KTM01.1"; }
  const std::vector<std::string>& CardTypes() const { return m_cardTypes; }
  const std::vector<std::string>& CardAreas() const { return m_cardAreas; }
  const std::vector<SMarloModuleChoice>& ModuleChoices() const { return m_modules; }
  int ChosenModule() const { return m_chosenModule; }
  // The checksum fields as shown in the chosen byte order.
  std::string Crc32Text() const;
  std::string AdditiveText() const;
  // A caption of the string table by its id, in the editor's language.
  std::string Caption(int id) const;

  void InitTemplate(const CMarloModuleHeader& templ, CMarloModuleHeader& out);
  void HeaderToDialog(const CMarloModuleHeader& header);
  void DialogToHeader(const CMarloModuleHeader& templ, CMarloModuleHeader& out);
  // Only for a record with the maker marker; any other leaves the editor and out as they were.
  void DriveRecordToDialog(const uint8_t* record, const CMarloModuleHeader& templ, CMarloModuleHeader& out);
  void SetEditable(bool editable);
  void ShowChecksumPanels(bool shown) { m_checksumPanels = shown; }

  void ClearModules() { m_modules.clear(); }
  // False when index lies beyond the box's places.
  bool AddModuleEntry(std::string name, uint32_t position, size_t index);
  void FillModuleBox() { m_chosenModule = m_modules.empty() ? -1 : 0; }
  // "Modul": the module at that place is loaded from the image and shown; false when it cannot be.
  [[nodiscard]] bool ChooseModule(int index, THex2bin& image);

  // A card type chosen: the area list comes from the key AREA of its own section.
  void ChooseCardType(const std::string& type);
  // An area chosen; for "KTM01.1" it sets the length of the area.
  void ChooseCardArea(const std::string& area);
  // "Datenadr. (HEX)" (false) or "Eingabe" (true).
  void ChooseTypedDesignation(bool typed);

  // "OK": the checks in their order; empty when the header may be taken, else the message.
  [[nodiscard]] std::string Accept() const;

private:
  std::string Text(int id) const;
  std::string TooLong(std::string_view label, std::string_view text, size_t width) const;

  std::string m_settingsFile;
  int m_language;
  std::vector<std::string> m_cardTypes;
  std::vector<std::string> m_cardAreas;
  std::vector<SMarloModuleChoice> m_modules;
  int m_chosenModule = -1;
  uint32_t m_crc = 0;       // the CRC-32's four bytes in memory order, the first the lowest
  uint16_t m_additive = 0;  // the additive checksum's value
  bool m_editable = true;
  bool m_checksumPanels = false;
};
