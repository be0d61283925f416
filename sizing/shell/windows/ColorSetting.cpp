// ColorSetting.cpp - the bar colour's INI and store forms.
#include "shell/windows/ColorSetting.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/files/CIniFile.h"
#include "mechanics/framework/PageUtilities.h"

// Moves a bar colour between a setting and its INI and store forms, where the kind decides which
// keys are touched. ReadFromIni and WriteToIni share one set of keys, so a key changed in one must
// change in the other. WriteToStore only hands SetStoreText to ForEachStoreValue, which alone
// knows the store's keys and texts.
bool ColorSetting::ReadFromIni(CIniFile& ini, const CLunexString& section, const CLunexString& prefix,
                               ColorSetting& setting) {
  ini.SetSection(section);
  const CLunexString status = ini.GetString(prefix + "ColorStatus", "Solid");
  if (status == "Solid") {
    setting.kind = kSolid;
    setting.solidColor = static_cast<uint32_t>(ini.GetInt(prefix + "ColorSolid", 0));
  } else if (status == "Gradient") {
    setting.kind = kGradient;
    // The setting's present middle is the fallback here, while both colours fall back to 0.
    setting.middle = ini.GetDouble(prefix + "Middle", setting.middle);
    setting.gradientStart = static_cast<uint32_t>(ini.GetInt(prefix + "ColorGradientStart", 0));
    setting.gradientEnd = static_cast<uint32_t>(ini.GetInt(prefix + "ColorGradientEnd", 0));
  } else {
    return false;
  }
  return true;
}

bool ColorSetting::WriteToIni(CIniFile& ini, const CLunexString& section, const CLunexString& prefix,
                              const ColorSetting& setting) {
  ini.SetSection(section);
  if (setting.kind == kGradient) {
    bool written = ini.WriteString(prefix + "ColorStatus", "Gradient");
    // The write stands left of && so that it runs even when an earlier one failed; the other order
    // would skip the remaining keys.
    written = ini.WriteDouble(prefix + "Middle", setting.middle) && written;
    written = ini.WriteInt(prefix + "ColorGradientStart", static_cast<int>(setting.gradientStart)) && written;
    return ini.WriteInt(prefix + "ColorGradientEnd", static_cast<int>(setting.gradientEnd)) && written;
  }
  const bool written = ini.WriteString(prefix + "ColorStatus", "Solid");
  // A 0x00BBGGRR value fits a signed int: the largest, 0xFFFFFF, is written as 16777215.
  return ini.WriteInt(prefix + "ColorSolid", static_cast<int>(setting.solidColor)) && written;
}

bool ColorSetting::WriteToStore(const ColorSetting& setting, const CLunexString& prefix) {
  ForEachStoreValue(setting, prefix, SetStoreText);
  return true;
}

void ColorSetting::ForEachStoreValue(
    const ColorSetting& setting, const CLunexString& prefix,
    const std::function<void(const CLunexString& key, const CLunexString& text)>& write) {
  // As in WriteToIni, a kind other than kGradient is written as solid.
  if (setting.kind == kGradient) {
    write(JoinStoreKey(prefix, "COLORSTATUS"), "GRADIENT");
    write(JoinStoreKey(prefix, "MIDDLE"), CVariant(setting.middle).ToString(-1));
    write(JoinStoreKey(prefix, "COLOR_GRADIENT_START"), FormatColorHex(setting.gradientStart));
    write(JoinStoreKey(prefix, "COLOR_GRADIENT_END"), FormatColorHex(setting.gradientEnd));
  } else {
    write(JoinStoreKey(prefix, "COLORSTATUS"), "SOLID");
    write(JoinStoreKey(prefix, "COLOR_SOLID"), FormatColorHex(setting.solidColor));
  }
}
