// CMarloCardDialogs.h - the PC-card read dialog ("Read PCCard") as a model, and the card areas
// each card type offers.
//
// The card access itself is not part of this program: the window's card read reports that
// nothing was read, so the dialog can be filled and accepted but no card file is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One area of a card type: the box the dialog shows, the area's name and the bytes one read
// covers.
struct SMarloCardArea {
  const char* type;
  const char* box;
  const char* area;
  uint32_t size;
};

inline constexpr SMarloCardArea kMarloCardAreas[] = {
    {"KTM01.1", "DFlash", "DFLASH", 0x80000}, {"KTM01.1", "PFlash", "PFLASH", 0x10000},
    {"KTM01.1", "EEProm", "EEPROM", 0x10000}, {"RVM01.1", "Flash", "FLASH", 0x400000},
    {"RVM01.1", "RAM", "RAM", 0x10000},       {"RVM02.1", "Flash", "FLASH", 0x800000},
    {"RVM02.1", "RAM", "RAM", 0x20000},
};

class CMarloCardReadDialog {
public:
  CMarloCardReadDialog(std::string settingsFile, int language);

  // The creation: the type box from [PCCARD] CARD1 to CARD10, each type's ID_STRING kept.
  void Load();
  // The activation: the group caption.
  void Activate();
  // A type chosen: its area boxes shown (none checked), the firmware field its ID_STRING.
  void ChooseType(const std::string& type);
  // "OK": empty when the dialog may close, else the message.
  [[nodiscard]] std::string Accept() const;

  std::string Caption = "Read PCCard";
  std::string GroupCaption;
  std::string Type;      // the chosen type ("" none)
  std::string Firmware;  // the firmware field
  // The boxes shown for the type, in the order the panel shows them, and which are checked.
  std::vector<std::string> Boxes;
  std::vector<bool> Checked;
  const std::vector<std::string>& Types() const { return m_types; }

private:
  std::string m_settingsFile;
  int m_language;
  std::vector<std::string> m_types;
  std::vector<std::string> m_idStrings;
};
