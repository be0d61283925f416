// CMekastoPresets.cpp - the presets' sections of the user INI file.
#include "shell/data/CMekastoPresets.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "foundation/files/CIniFile.h"
#include "platform/files/FileSystem.h"
#include "shell/internal/IniFileExists.h"

namespace {

// Saves presets to the sections of an INI file and loads them back, using tables that pair
// repeated keys with getters and setters. Each read or write goes to the section set last, so the
// order of SetSection calls matters. A load turns the file into a recording of store writes, or
// takes the recording kept from an earlier load of the same path and version, and then replays it.
// That kept recording is shared by all presets objects of the process and guarded by a mutex.
constexpr const char* kSystemSection = "SYSTEM";
constexpr const char* kUserAddressSection = "UserAdress";
constexpr const char* kSalesAddressSection = "SalesAdress";
constexpr const char* kColorsSection = "Colors";

using PresetGetter = bool (AOstryHaldorPresets::*)() const;
using PresetSetter = void (AOstryHaldorPresets::*)(bool);
using BarGetter = ColorSetting (AOstryHaldorPresets::*)() const;
using BarSetter = void (AOstryHaldorPresets::*)(const ColorSetting&);

// Ties an INI key to the getter and setter of its flag, so that saving and loading walk one table
// and use the same key names.
struct CSecurityCheckKey {
  const char* iniKey;
  PresetGetter get;
  PresetSetter set;
};
constexpr CSecurityCheckKey kSecurityCheckKeys[] = {
    {"BeforeCancelEvent", &AOstryHaldorPresets::GetCheckCancelEvent,
     &AOstryHaldorPresets::SetCheckCancelEvent},
    {"BeforeDeletingPhase", &AOstryHaldorPresets::GetCheckDeletePhase,
     &AOstryHaldorPresets::SetCheckDeletePhase},
    {"BeforeDeletingElement", &AOstryHaldorPresets::GetCheckDeleteElement,
     &AOstryHaldorPresets::SetCheckDeleteElement},
    {"BeforeDeletingDrive", &AOstryHaldorPresets::GetCheckDeleteDrive,
     &AOstryHaldorPresets::SetCheckDeleteDrive},
};

struct CBarSection {
  const char* section;
  BarGetter get;
  BarSetter set;
};
constexpr CBarSection kBarSections[] = {
    {"AccelerationBar", &AOstryHaldorPresets::GetAccelerationBarColor,
     &AOstryHaldorPresets::SetAccelerationBarColor},
    {"BrakeBar", &AOstryHaldorPresets::GetBrakeBarColor, &AOstryHaldorPresets::SetBrakeBarColor},
    {"WorkBar", &AOstryHaldorPresets::GetWorkBarColor, &AOstryHaldorPresets::SetWorkBarColor},
    {"SpeedGearBar", &AOstryHaldorPresets::GetSpeedGearBarColor, &AOstryHaldorPresets::SetSpeedGearBarColor},
    {"WaitWithPowerBar", &AOstryHaldorPresets::GetWaitWithPowerBarColor,
     &AOstryHaldorPresets::SetWaitWithPowerBarColor},
    {"WaitWithoutPowerBar", &AOstryHaldorPresets::GetWaitWithoutPowerBarColor,
     &AOstryHaldorPresets::SetWaitWithoutPowerBarColor},
};

// The motor kind and the details flag together select one setting. Each pair may appear in one row
// only, as a second row with the same pair would overwrite the first on load.
struct COpenAfterSavingKey {
  const char* iniKey;
  int motorKind;
  bool details;
};
constexpr COpenAfterSavingKey kOpenAfterSavingKeys[] = {
    {"RotativeDetails", AOstryHaldorPresets::kRotative, true},
    {"RotativeLines", AOstryHaldorPresets::kRotative, false},
    {"LinearDetails", AOstryHaldorPresets::kLinear, true},
    {"LinearLines", AOstryHaldorPresets::kLinear, false},
    {"MainSpindleDetails", AOstryHaldorPresets::kMainSpindle, true},
    {"MainSpindleLines", AOstryHaldorPresets::kMainSpindle, false},
    {"S1Details", AOstryHaldorPresets::kS1, true},
    {"S1Lines", AOstryHaldorPresets::kS1, false},
};

// The user INI file of one save: it remembers whether every write went through, so that a save
// that lost a key says so while it still writes the others.
class CPresetIniFile : public CIniFile {
public:
  using CIniFile::CIniFile;
  // CAdress::SaveToIni knows the file only as a CIniFile, but its calls reach this override, so
  // lost address keys are counted as well.
  [[nodiscard]] bool WriteString(const CLunexString& key, const CLunexString& value) override {
    const bool written = CIniFile::WriteString(key, value);
    m_allWritten = m_allWritten && written;
    return written;
  }
  bool AllWritten() const { return m_allWritten; }

private:
  // One failed write turns this false, and no later success sets it back.
  bool m_allWritten = true;
};

// A failed write is counted by the file (CPresetIniFile); the save goes on with the next key.
void WritePresetText(CIniFile& ini, const char* key, const CLunexString& value) {
  (void)ini.WriteString(key, value);
}
void WritePresetBool(CIniFile& ini, const char* key, bool value) {
  WritePresetText(ini, key, value ? "true" : "false");
}
// The value is narrowed to int and must fit one; a colour such as 0xC0C0C0 (12632256) does.
void WritePresetInt(CIniFile& ini, const char* key, int64_t value) {
  // Counted by the file, as above.
  (void)ini.WriteInt(key, static_cast<int>(value));
}

// Any text but "false" counts as true, so "0" or "no" reads as true. The default text decides only
// when the key is missing.
bool ReadUnlessFalse(const CIniFile& ini, const char* key, const char* defaultText) {
  return ini.GetString(key, defaultText) != "false";
}
// The stricter counterpart: any text but "true" counts as false, so "yes" is false here and true
// in ReadUnlessFalse.
bool ReadOnlyWhenTrue(const CIniFile& ini, const char* key, const char* defaultText) {
  return ini.GetString(key, defaultText) == "true";
}

// Every carriage return becomes the two characters "\r", every line feed "\n".
CLunexString EscapeLineBreaks(const CLunexString& text) {
  CLunexString escaped;
  // An INI value ends with its line, so a raw break would cut the text short. The four characters
  // a, CR, LF, b become six, all on one line.
  for (const char ch : text) {
    if (ch == '\r') {
      escaped += "\\r";
    } else if (ch == '\n') {
      escaped += "\\n";
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

}  // namespace

bool CMekastoPresets::SaveToIni(const CLunexString& filePath) {
  CPresetIniFile ini(filePath, kSystemSection);
  const bool useUserAddress = GetUseUserAddressAsDefault();
  // The flag is written in either case. When it is false the address section is skipped, so an
  // address from an earlier save stays in the file, but ReadPresets passes it over.
  WritePresetBool(ini, "SaveUserAddressAsDefaultUserAddress", useUserAddress);
  // The address and colour writes below are counted by the file.
  if (useUserAddress) (void)GetUserAddress().SaveToIni(ini, kUserAddressSection);
  // Saving the address leaves the file on the address's section; without this reset the next flag
  // would be written there.
  ini.SetSection(kSystemSection);
  const bool useSalesAddress = GetUseSalesAddressAsDefault();
  WritePresetBool(ini, "SaveSalesAddressAsDefaultSalesAddress", useSalesAddress);
  // Counted by the file.
  if (useSalesAddress) (void)GetSalesAddress().SaveToIni(ini, kSalesAddressSection);
  ini.SetSection(kSystemSection);
  WritePresetText(ini, "AdditionalInformation", EscapeLineBreaks(GetAdditionalInformation()));
  WritePresetBool(ini, "UpdateOnStart", GetUpdateOnStart());
  WritePresetBool(ini, "UsePreferredTypes", GetUsePreferredTypes());

  ini.SetSection(kColorsSection);
  WritePresetInt(ini, "JerkCurve", GetJerkCurveColor());
  WritePresetInt(ini, "SpeedCurve", GetSpeedCurveColor());
  WritePresetInt(ini, "AccelerationCurve", GetAccelerationCurveColor());
  WritePresetInt(ini, "DistanceCurve", GetDistanceCurveColor());
  WritePresetInt(ini, "PhaseMarker", GetPhaseMarkerColor());
  WritePresetInt(ini, "Shade", GetShadeColor());
  for (const CBarSection& bar : kBarSections)
    // Counted by the file.
    (void)ColorSetting::WriteToIni(ini, bar.section, "", (this->*bar.get)());

  ini.SetSection("SearchReport");
  WritePresetText(ini, "File", GetSearchReportFileName());
  WritePresetBool(ini, "SaveReport", GetSaveSearchReport());
  ini.SetSection("SecurityChecks");
  for (const CSecurityCheckKey& check : kSecurityCheckKeys)
    WritePresetBool(ini, check.iniKey, (this->*check.get)());
  ini.SetSection("System");
  WritePresetBool(ini, "ShowDisclaimerDialogOnStart", GetShowDisclaimerOnStart());
  WritePresetBool(ini, "SaveSearchResults", GetSaveSearchResults());
  ini.SetSection("LANGUAGES");
  WritePresetText(ini, "MeasurementID", IsMetric() ? "SI" : "US");
  WritePresetText(ini, "LanguageID", GetLanguage());
  ini.SetSection("MotorSearch");
  WritePresetInt(ini, "MaxSearchResultCount", GetMaxSearchResultCount());
  ini.SetSection("MotionProfile");
  WritePresetInt(ini, "FeedTableRowcount", GetRollFeedTableRowCount());
  WritePresetInt(ini, "CAMPoints", GetCamPoints());
  ini.SetSection("DetailsOpenExportFileAfterSaving");
  for (const COpenAfterSavingKey& key : kOpenAfterSavingKeys) {
    WritePresetBool(ini, key.iniKey, GetOpenAfterSaving(key.details, key.motorKind));
  }
  ini.SetSection(kSystemSection);
  return ini.AllWritten();
}

namespace {

// The store writes the last load made of a file whose version had settled, with that version.
struct CKeptPresetWrites {
  // Held while the three members below are read or replaced, so that a path and version are not
  // paired with the writes of another file.
  std::mutex lock;
  CLunexString path;
  CFileVersion version;
  // Null until a recording is first kept. A load holds its own shared pointer, so its recording
  // stays alive when another load replaces this one, and being const it cannot change during a
  // replay.
  std::shared_ptr<const AOstryHaldorPresets::StoreWrites> writes;
};

// Built on the first call; C++ initialises such a local static once, even when threads arrive
// together.
CKeptPresetWrites& KeptPresetWrites() {
  static CKeptPresetWrites kept;
  return kept;
}

}  // namespace

bool CMekastoPresets::LoadFromIni(const CLunexString& filePath) {
  // The clock is read before the overload asks for the file's version, so a slow load cannot make
  // a fresh version count as settled.
  return LoadFromIni(filePath, GetWallClockNanoseconds());
}

bool CMekastoPresets::LoadFromIni(const CLunexString& filePath, int64_t seenAtNanoseconds) {
  if (!IniFileExists(filePath)) return false;
  CKeptPresetWrites& kept = KeptPresetWrites();
  CFileVersion version;
  const bool versionKnown = GetFileVersion(std::string_view(filePath), version);
  std::shared_ptr<const StoreWrites> writes;
  // Without a known version the kept recording cannot be matched, so the file is read again and
  // its recording is not kept.
  if (versionKnown) {
    const std::lock_guard<std::mutex> guard(kept.lock);
    // Only the pointer is copied under the lock. Reading and replaying run outside it, so two
    // threads may read the same file at once, and the one that finishes last leaves its recording.
    if (kept.writes != nullptr && kept.path == filePath && kept.version == version) writes = kept.writes;
  }
  if (writes == nullptr) {
    auto recorded = std::make_shared<StoreWrites>();
    // The setters store again however the read ends.
    struct CRecording {
      CMekastoPresets& presets;
      // This also runs when ReadPresets throws. The guard is declared after the list and so
      // destroyed before it, which means the presets let go of the pointer while the list still
      // exists. It also ends with this block, so recording is off before the replay below.
      ~CRecording() { presets.RecordWritesInto(nullptr); }
    } const recording{*this};
    RecordWritesInto(recorded.get());
    ReadPresets(filePath);
    writes = recorded;
    // Only a version that had settled stands for its contents, and only when the file kept it
    // while it was read.
    CFileVersion after;
    // When a condition fails, the recording is still replayed below, but it is not kept and the
    // next load reads the file again.
    if (versionKnown && IsFileVersionSettled(version, seenAtNanoseconds) &&
        GetFileVersion(std::string_view(filePath), after) && after == version) {
      const std::lock_guard<std::mutex> guard(kept.lock);
      kept.path = filePath;
      kept.version = version;
      kept.writes = writes;
    }
  }
  // A kept recording and a fresh one both pass through here, so either way the store receives its
  // writes from the replay.
  ReplayWrites(*writes);
  return true;
}

// Runs while LoadFromIni has recording switched on, so the setters' writes are collected and reach
// the store with the replay. Called without a recording, the setters would store directly.
void CMekastoPresets::ReadPresets(const CLunexString& filePath) {
  // The presets come from one version of the file, asked for once.
  const CIniFile::CReadBatch batch;
  CIniFile ini(filePath, kSystemSection);
  const bool useUserAddress = ReadUnlessFalse(ini, "SaveUserAddressAsDefaultUserAddress", "true");
  SetUseUserAddressAsDefault(useUserAddress);
  // Starts with ten empty texts. With the flag false it is set that way and replaces any address
  // held before; with the flag true, a key missing from the file leaves its field empty.
  CAdress userAddress;
  if (useUserAddress) userAddress.LoadFromIni(ini, kUserAddressSection);
  SetUserAddress(userAddress);
  // Loading the address moved the file to the address's section. Without this reset the sales flag
  // would be looked up there and, when not found, read as true.
  ini.SetSection(kSystemSection);
  const bool useSalesAddress = ReadUnlessFalse(ini, "SaveSalesAddressAsDefaultSalesAddress", "true");
  SetUseSalesAddressAsDefault(useSalesAddress);
  CAdress salesAddress;
  if (useSalesAddress) salesAddress.LoadFromIni(ini, kSalesAddressSection);
  SetSalesAddress(salesAddress);
  ini.SetSection(kSystemSection);
  SetAdditionalInformation("");
  SetUpdateOnStart(ReadUnlessFalse(ini, "UpdateOnStart", "true"));
  // Unlike its neighbours this one is false when the key is missing; a key that is present still
  // reads as true unless its text is "false".
  SetUsePreferredTypes(ReadUnlessFalse(ini, "UsePreferredTypes", "false"));

  ini.SetSection(kColorsSection);
  SetJerkCurveColor(GetJerkCurveColor());
  // The given default applies when the key is missing. The cast wraps a negative number from the
  // file: -1 becomes 0xFFFFFFFF.
  SetSpeedCurveColor(static_cast<uint32_t>(ini.GetInt("SpeedCurve", 0x008000)));
  SetAccelerationCurveColor(static_cast<uint32_t>(ini.GetInt("AccelerationCurve", 0x0000FF)));
  SetDistanceCurveColor(static_cast<uint32_t>(ini.GetInt("DistanceCurve", 0xFF0000)));
  SetPhaseMarkerColor(static_cast<uint32_t>(ini.GetInt("PhaseMarker", 0xC0C0C0)));
  SetShadeColor(static_cast<uint32_t>(ini.GetInt("Shade", 0)));
  // One setting serves all six bars: a bar whose kind does not read keeps what the bar before
  // it left.
  ColorSetting bar;
  // The table's order matters for this fallback: an unreadable BrakeBar takes the setting of
  // AccelerationBar, and the first bar falls back to a default-built ColorSetting.
  for (const CBarSection& section : kBarSections) {
    (void)ColorSetting::ReadFromIni(ini, section.section, "", bar);
    (this->*section.set)(bar);
  }

  ini.SetSection("SearchReport");
  SetSearchReportFileName(ini.GetString("File", ""));
  SetSaveSearchReport(ReadUnlessFalse(ini, "SaveReport", "true"));
  ini.SetSection("SecurityChecks");
  for (const CSecurityCheckKey& check : kSecurityCheckKeys) {
    (this->*check.set)(ReadUnlessFalse(ini, check.iniKey, "true"));
  }
  ini.SetSection("System");
  // A missing key gives true, but a key with any text other than "true" gives false, the opposite
  // of the security checks above.
  SetShowDisclaimerOnStart(ReadOnlyWhenTrue(ini, "ShowDisclaimerDialogOnStart", "true"));
  SetSaveSearchResults(ReadOnlyWhenTrue(ini, "SaveSearchResults", "true"));
  ini.SetSection("LANGUAGES");
  // Only "US" switches metric off; a missing key or any other text means metric.
  SetMetric(ini.GetString("MeasurementID", "SI") != "US");
  ini.SetSection("MotorSearch");
  SetMaxSearchResultCount(ini.GetInt("MaxSearchResultCount", 50));
  ini.SetSection("MotionProfile");
  SetRollFeedTableRowCount(ini.GetInt("FeedTableRowcount", 10));
  SetCamPoints(ini.GetInt("CAMPoints", 16));
  ini.SetSection("DetailsOpenExportFileAfterSaving");
  // SaveToIni walks the same table, so each key returns to the motor kind and details flag it was
  // saved from. A missing key sets its pair to true.
  for (const COpenAfterSavingKey& key : kOpenAfterSavingKeys) {
    SetOpenAfterSaving(key.details, key.motorKind, ReadUnlessFalse(ini, key.iniKey, "true"));
  }
  ini.SetSection(kSystemSection);
}
