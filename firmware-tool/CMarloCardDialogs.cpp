// CMarloCardDialogs.cpp - the PC-card read dialog.
#include "firmware-tool/CMarloCardDialogs.h"

#include "firmware-tool/MarloStrings.h"
#include "foundation/files/CIniFile.h"

namespace {

constexpr size_t kCardDialogMaxTypes = 10;
constexpr int kCardTextFileInfo = 113;
constexpr int kCardTextChooseType = 220;
constexpr int kCardTextFirmwareEmpty = 221;

// A key that is not set reads as an empty text through the default given here; Load takes an empty
// CARDn as an unused place.
std::string CardSetting(const std::string& file, const std::string& section, const std::string& key) {
  const CIniFile ini(CLunexString(file.c_str()), CLunexString(section.c_str()));
  return std::string(ini.GetString(CLunexString(key.c_str()), CLunexString("")).c_str());
}

}  // namespace

CMarloCardReadDialog::CMarloCardReadDialog(std::string settingsFile, int language)
    : m_settingsFile(std::move(settingsFile)), m_language(language) {}

void CMarloCardReadDialog::Load() {
  // Both lists are emptied and filled together, because ChooseType finds the ID string of
  // m_types[i] at m_idStrings[i].
  m_types.clear();
  m_idStrings.clear();
  for (size_t i = 1; i <= kCardDialogMaxTypes; ++i) {
    std::string type = CardSetting(m_settingsFile, "PCCARD", "CARD" + std::to_string(i));
    // Gaps in the numbering are allowed: with CARD1 and CARD3 set and CARD2 empty, the list holds
    // two types.
    if (type.empty()) continue;
    m_idStrings.push_back(CardSetting(m_settingsFile, type, "ID_STRING"));
    m_types.push_back(std::move(type));
  }
}

void CMarloCardReadDialog::Activate() { GroupCaption = GetMarloText(m_language, kCardTextFileInfo); }

void CMarloCardReadDialog::ChooseType(const std::string& type) {
  Type = type;
  // The panel shows PFlash before DFlash: the order of the form, not the order of the reads.
  Boxes.clear();
  if (type == "KTM01.1") Boxes = {"PFlash", "DFlash", "EEProm"};
  if (type == "RVM01.1" || type == "RVM02.1") Boxes = {"Flash", "RAM"};
  Checked.assign(Boxes.size(), false);
  Firmware.clear();
  // When two entries name the same type, the last one gives the ID string. A type that is not in
  // the list leaves Firmware empty, so Accept refuses it.
  for (size_t i = 0; i < m_types.size(); ++i) {
    if (m_types[i] == type) Firmware = m_idStrings[i];
  }
}

std::string CMarloCardReadDialog::Accept() const {
  // With nothing chosen both texts are empty, and this message is the one shown.
  if (Firmware.empty()) return std::string(GetMarloText(m_language, kCardTextFirmwareEmpty));
  if (Type.empty()) return std::string(GetMarloText(m_language, kCardTextChooseType));
  return {};
}
