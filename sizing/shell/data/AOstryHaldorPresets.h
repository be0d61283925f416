// AOstryHaldorPresets.h - the program settings of the sizing application, typed.
//
// The settings live as texts in the value store below the session path the object was made
// for (fixed at construction), so two objects of one session see the same values; this object
// holds none itself. Booleans are stored as "true" and "false", integers as "%d", colours as
// RRGGBB texts. A getter of an absent key gives its default; the rules differ per setting: the
// "unless false" settings are true for any text but exactly "false", the "only when true" ones
// true only for exactly "true". Nothing here fails or reports.
//
// The chart colour getters are constants: what the setters store is never read back.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/store/QNSKeyList.h"
#include "foundation/text/CLunexString.h"
#include "shell/data/CAdress.h"
#include "shell/windows/ColorSetting.h"

class AOstryHaldorPresets {
public:
  // The motor kinds of the open-after-saving settings.
  static constexpr int kRotative = 0;
  static constexpr int kLinear = 1;
  static constexpr int kMainSpindle = 2;
  static constexpr int kS1 = 3;

  // For the session being served (GetSessionPath), or for the session path given.
  AOstryHaldorPresets();
  explicit AOstryHaldorPresets(const CLunexString& sessionPath);
  virtual ~AOstryHaldorPresets() = default;
  // The settings into the user INI file; false when a key was not written (the others are).
  [[nodiscard]] virtual bool SaveToIni(const CLunexString& filePath) = 0;
  // The settings from the user INI file. False, nothing changed, when the file does not exist.
  [[nodiscard]] virtual bool LoadFromIni(const CLunexString& filePath) = 0;

  CAdress GetUserAddress() const;
  CAdress GetSalesAddress() const;
  void SetUserAddress(const CAdress& address);
  void SetSalesAddress(const CAdress& address);
  // Unless false.
  bool GetUseUserAddressAsDefault() const;
  bool GetUseSalesAddressAsDefault() const;
  void SetUseUserAddressAsDefault(bool value);
  void SetUseSalesAddressAsDefault(bool value);
  CLunexString GetAdditionalInformation() const;
  void SetAdditionalInformation(const CLunexString& text);
  // QNCURRENTLANGUAGE; "DE" when absent or empty.
  CLunexString GetLanguage() const;
  // Metric unless QNCURRENTMEASUREMENTSYSTEM is exactly "US".
  bool IsMetric() const;
  void SetMetric(bool metric);
  // False when absent, otherwise unless false.
  bool GetSaveSearchReport() const;
  void SetSaveSearchReport(bool value);
  CLunexString GetSearchReportFileName() const;
  void SetSearchReportFileName(const CLunexString& text);
  // Only when true.
  bool GetShowDisclaimerOnStart() const;
  void SetShowDisclaimerOnStart(bool value);
  // Unless false.
  bool GetCheckCancelEvent() const;
  bool GetCheckDeletePhase() const;
  bool GetCheckDeleteElement() const;
  bool GetCheckDeleteDrive() const;
  bool GetSaveSearchResults() const;
  bool GetUpdateOnStart() const;
  void SetCheckCancelEvent(bool value);
  void SetCheckDeletePhase(bool value);
  void SetCheckDeleteElement(bool value);
  void SetCheckDeleteDrive(bool value);
  void SetSaveSearchResults(bool value);
  void SetUpdateOnStart(bool value);
  // Only when true.
  bool GetUsePreferredTypes() const;
  void SetUsePreferredTypes(bool value);
  // 50, 10 and 16 when absent; otherwise the text's integer (0 for no number). A value of 0 or
  // less is not stored.
  int GetMaxSearchResultCount() const;
  int GetRollFeedTableRowCount() const;
  int GetCamPoints() const;
  void SetMaxSearchResultCount(int value);
  void SetRollFeedTableRowCount(int value);
  void SetCamPoints(int value);
  // The details page's (details) or the spreadsheet export's switch of a motor kind; only when
  // true.
  bool GetOpenAfterSaving(bool details, int motorKind) const;
  void SetOpenAfterSaving(bool details, int motorKind, bool value);
  // The full store path of that switch; a motor kind without a segment puts it directly below
  // PROJECT.SETTINGS.
  CLunexString MakeOpenAfterSavingKey(bool details, int motorKind) const;
  // The same key below the session path.
  static CLunexString OpenAfterSavingKeyBelowSession(bool details, int motorKind);

  uint32_t GetSpeedCurveColor() const { return 0x008000; }
  uint32_t GetJerkCurveColor() const { return 0x4D4D4D; }
  uint32_t GetAccelerationCurveColor() const { return 0xFF0000; }
  uint32_t GetDistanceCurveColor() const { return 0x0000FF; }
  uint32_t GetPhaseMarkerColor() const { return 0xC0C0C0; }
  uint32_t GetShadeColor() const { return 0xDCDCDC; }
  void SetSpeedCurveColor(uint32_t colour);
  void SetJerkCurveColor(uint32_t colour);
  void SetAccelerationCurveColor(uint32_t colour);
  void SetDistanceCurveColor(uint32_t colour);
  void SetPhaseMarkerColor(uint32_t colour);
  void SetShadeColor(uint32_t colour);

  ColorSetting GetAccelerationBarColor() const { return SolidBar(0x807346); }
  ColorSetting GetBrakeBarColor() const { return SolidBar(0x19A6FF); }
  ColorSetting GetWorkBarColor() const { return SolidBar(0x8AE667); }
  ColorSetting GetSpeedGearBarColor() const { return SolidBar(0x739199); }
  ColorSetting GetWaitWithPowerBarColor() const { return SolidBar(0xBFB68F); }
  ColorSetting GetWaitWithoutPowerBarColor() const { return SolidBar(0x26EBFF); }
  void SetAccelerationBarColor(const ColorSetting& setting);
  void SetBrakeBarColor(const ColorSetting& setting);
  void SetWorkBarColor(const ColorSetting& setting);
  void SetSpeedGearBarColor(const ColorSetting& setting);
  void SetWaitWithPowerBarColor(const ColorSetting& setting);
  void SetWaitWithoutPowerBarColor(const ColorSetting& setting);

  // A store write of the setters: the key below the session path and the text; the key's parsed
  // form when it is a path of plain names (no index, "*" or "ROOT"), which then follows the
  // session path's parsed form as is.
  struct CStoreWrite {
    CLunexString key;
    CLunexString text;
    bool plain = false;
    QNSKeyList keys;
  };
  // The writes in the order made.
  using StoreWrites = std::vector<CStoreWrite>;

protected:
  // While a list is given, the setters add their writes to it instead of storing them; null
  // stores again.
  void RecordWritesInto(StoreWrites* writes) { m_recorded = writes; }
  // Stores the writes below this object's session path, in their order.
  void ReplayWrites(const StoreWrites& writes) const;
  // The key below the session path.
  CLunexString Key(const CLunexString& key) const;

private:
  static ColorSetting SolidBar(uint32_t colour) {
    ColorSetting setting;
    setting.kind = ColorSetting::kSolid;
    setting.solidColor = colour;
    return setting;
  }
  bool IsStoredUnlessFalse(const char* key) const;
  bool IsStoredExactlyTrue(const char* key) const;
  void WriteText(const CLunexString& key, const CLunexString& text);
  void StoreBool(const char* key, bool value);
  int StoredCount(const char* key, int absentValue) const;
  void StoreCount(const char* key, int value);
  void StoreCurveColor(const char* key, uint32_t colour);
  void StoreBarColor(const char* key, const ColorSetting& setting);

  CLunexString m_sessionPath;
  StoreWrites* m_recorded = nullptr;
};
