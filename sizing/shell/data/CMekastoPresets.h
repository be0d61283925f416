// CMekastoPresets.h - the presets mirrored to and from the user INI file.
//
// The file's sections: "SYSTEM" (address switches, additional information, update and
// preferred-type switches), "UserAdress" and "SalesAdress", "Colors", one section per bar
// colour, "SearchReport", "SecurityChecks", "System" (disclaimer, saved search results),
// "LANGUAGES", "MotorSearch", "MotionProfile" and "DetailsOpenExportFileAfterSaving". Section
// names compare without case, so "SYSTEM" and "System" are one.
//
// Some settings do not travel back: the additional information is written (its line breaks as
// the texts "\r" and "\n") but loads as empty, the jerk colour loads as its fixed value, and
// "LanguageID" is read by the runtime host at start-up, not here.
#pragma once

#include "shell/data/AOstryHaldorPresets.h"

class CMekastoPresets : public AOstryHaldorPresets {
public:
  using AOstryHaldorPresets::AOstryHaldorPresets;
  [[nodiscard]] bool SaveToIni(const CLunexString& filePath) override;
  [[nodiscard]] bool LoadFromIni(const CLunexString& filePath) override;
};
