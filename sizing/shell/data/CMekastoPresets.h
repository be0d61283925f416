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
//
// A load reads the file once per version: the store writes a load made of a version that had
// settled are kept (one file's) and replayed for the next session while the file keeps that
// version.
#pragma once

#include <cstdint>

#include "shell/data/AOstryHaldorPresets.h"

class CMekastoPresets : public AOstryHaldorPresets {
public:
  using AOstryHaldorPresets::AOstryHaldorPresets;
  [[nodiscard]] bool SaveToIni(const CLunexString& filePath) override;
  [[nodiscard]] bool LoadFromIni(const CLunexString& filePath) override;
  // The same, the file's version looked at as if at the time given (GetWallClockNanoseconds, read
  // before the look), which decides whether the version had settled.
  [[nodiscard]] bool LoadFromIni(const CLunexString& filePath, int64_t seenAtNanoseconds);

private:
  // The presets as the file says, through the setters.
  void ReadPresets(const CLunexString& filePath);
};
