// AOstryHaldorPresets.cpp - the settings' store keys, defaults and text rules.
#include "shell/data/AOstryHaldorPresets.h"

#include <iterator>
#include <string_view>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// Typed accessors over the texts of the value store. These keys lie below the session path and
// must not contain it. A getter puts the path in front through Key and reads the store directly. A
// setter turns its value into text and hands the bare key to WriteText, which either stores it at
// once or adds it to a list that ReplayWrites stores later, below the session path of the object
// replaying it.
constexpr const char* kUserAddressKey = "USER.ADDRESS";
constexpr const char* kSalesAddressKey = "SALES.ADDRESS";
constexpr const char* kLanguageKey = "QNCURRENTLANGUAGE";
constexpr const char* kMeasurementSystemKey = "QNCURRENTMEASUREMENTSYSTEM";
constexpr const char* kSaveSearchReportKey = "PROJECT.SETTINGS.SAVESEARCHREPORT";
// Ends in a dot because the colour setters append the name with a plain +, not with JoinStoreKey:
// "SHADE" gives "PROJECT.SETTINGS.COLOR.SHADE".
constexpr const char* kColorKeyPrefix = "PROJECT.SETTINGS.COLOR.";

// The segment of a motor kind in the open-after-saving keys, by kind number.
constexpr const char* kMotorKindSegments[] = {"ROTATIVE", "LINEAR", "MAIN_SPINDLE", "S1"};

// The getters compare with exactly these lower-case words, so another spelling here would turn
// every stored false into true for the "unless false" settings.
CLunexString BoolText(bool value) { return value ? "true" : "false"; }

// A path of non-empty names only, none of them the grammar's "*" or "ROOT" (in any case), and no
// index: its parsed form appended to another path's is the parsed form of the two joined by a dot.
bool IsPlainNamePath(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  // The bound is inclusive so that a trailing dot is noticed: for "A." the second round starts at
  // 2, the size, and finds an empty name. For "A.B" the start ends at 4, past the size of 3, and
  // the path passes.
  while (start <= path.size()) {
    size_t end = path.find('.', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    // The star counts only as a whole name, so "A*" passes, while a bracket anywhere in a name
    // refuses the path.
    if (name.empty() || name == "*" || name.find_first_of("[]") != std::string_view::npos) return false;
    // Setting bit 0x20 makes an upper-case ASCII letter lower case, so "ROOT" and "Root" are both
    // refused. The size test comes first because four characters are read; "ROOTS" is an ordinary
    // name.
    if (name.size() == 4 && (name[0] | 0x20) == 'r' && (name[1] | 0x20) == 'o' && (name[2] | 0x20) == 'o' &&
        (name[3] | 0x20) == 't')
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

AOstryHaldorPresets::AOstryHaldorPresets() : m_sessionPath(GetSessionPath()) {}

AOstryHaldorPresets::AOstryHaldorPresets(const CLunexString& sessionPath) : m_sessionPath(sessionPath) {}

// For reads and direct writes. Recorded keys stay without the session path, which is added when
// they are replayed.
CLunexString AOstryHaldorPresets::Key(const CLunexString& key) const {
  return JoinStoreKey(m_sessionPath, key);
}

// An absent key reads as the empty text, which is not "false", so the setting is on until someone
// switches it off. "FALSE" or "0" also count as on.
bool AOstryHaldorPresets::IsStoredUnlessFalse(const char* key) const {
  return GetStoreText(Key(key)) != "false";
}

// The opposite default: an absent key, "TRUE" or "1" all give false.
bool AOstryHaldorPresets::IsStoredExactlyTrue(const char* key) const {
  return GetStoreText(Key(key)) == "true";
}

// The one way out for the setters of this class. While a list is set nothing reaches the store, so
// the getters go on giving the old values until the list is replayed.
void AOstryHaldorPresets::WriteText(const CLunexString& key, const CLunexString& text) {
  if (m_recorded != nullptr) {
    CStoreWrite& write = m_recorded->emplace_back();
    write.key = key;
    write.text = text;
    write.plain = IsPlainNamePath(std::string_view(key));
    // Parsed once here so that a replay need not parse the key again. For a path that is not plain
    // the list stays empty and must not be used; the flag says so.
    if (write.plain) write.keys = QNSKeyList(key);
    return;
  }
  SetStoreText(Key(key), text);
}

// Writes straight to the store and not through WriteText, so replaying while recording is on does
// not lengthen a list, not even the one being walked. The list order is kept, so of two writes to
// one key the later one is made last.
void AOstryHaldorPresets::ReplayWrites(const StoreWrites& writes) const {
  // The session path is parsed once and each plain key's parsed form appended to it, which is
  // what parsing the joined path would give; any other path goes the usual way.
  const bool plainSession = IsPlainNamePath(std::string_view(m_sessionPath));
  // When the session path is not plain (an empty one is not either) this holds the parse of an
  // empty text and goes unused, since the loop then sends every write the usual way.
  const QNSKeyList session(CQNSTextArg(plainSession ? std::string_view(m_sessionPath) : std::string_view()));
  for (const CStoreWrite& write : writes) {
    if (!plainSession || !write.plain) {
      SetStoreText(Key(write.key), write.text);
      continue;
    }
    // A fresh copy for each write, because Append extends the list it is called on; appending to
    // the session's own list would chain the keys of all writes together.
    QNSKeyList keys(session);
    keys.Append(write.keys);
    // A key the store refuses reads back as empty, as an absent one does.
    (void)CQNSStore::Root().SetString(keys, std::string_view(write.text));
  }
}

void AOstryHaldorPresets::StoreBool(const char* key, bool value) { WriteText(key, BoolText(value)); }

// GetString's result, not the text, tells an absent key from a stored one. With a default of 50 an
// absent key gives 50, but a stored text without a number gives 0, so callers must expect 0.
int AOstryHaldorPresets::StoredCount(const char* key, int absentValue) const {
  CLunexString text;
  if (!CQNSStore::GetString(Key(key), text)) return absentValue;
  return CVariant(text).ToInt();
}

void AOstryHaldorPresets::StoreCount(const char* key, int value) {
  // The value stored before stays in force: after 200, a call with 0 still leaves 200. A count can
  // therefore not be reset to its default this way.
  if (value <= 0) return;
  CLunexString text;
  text.Format("%d", value);
  WriteText(key, text);
}

void AOstryHaldorPresets::StoreCurveColor(const char* key, uint32_t colour) {
  WriteText(CLunexString(kColorKeyPrefix) + key, FormatColorHex(colour));
}

// One setting may become several texts. ColorSetting chooses the paths under the given key, and
// each one passes through WriteText, so bar colours are recorded like any other setting.
void AOstryHaldorPresets::StoreBarColor(const char* key, const ColorSetting& setting) {
  ColorSetting::ForEachStoreValue(
      setting, CLunexString(kColorKeyPrefix) + key,
      [this](const CLunexString& path, const CLunexString& text) { WriteText(path, text); });
}

// LoadFromStore takes the full store path, hence Key here, while the setter passes the bare key.
CAdress AOstryHaldorPresets::GetUserAddress() const {
  CAdress address;
  // Always true; absent fields read as empty texts.
  (void)address.LoadFromStore(Key(kUserAddressKey));
  return address;
}

CAdress AOstryHaldorPresets::GetSalesAddress() const {
  CAdress address;
  // Always true; absent fields read as empty texts.
  (void)address.LoadFromStore(Key(kSalesAddressKey));
  return address;
}

// The bare key is right here because WriteText or the replay adds the session path. With Key the
// path would be put in front twice.
void AOstryHaldorPresets::SetUserAddress(const CAdress& address) {
  // A key the store refuses reads back as empty.
  address.ForEachStoreValue(
      kUserAddressKey, [this](const CLunexString& path, const CLunexString& text) { WriteText(path, text); });
}

void AOstryHaldorPresets::SetSalesAddress(const CAdress& address) {
  // A key the store refuses reads back as empty.
  address.ForEachStoreValue(kSalesAddressKey, [this](const CLunexString& path, const CLunexString& text) {
    WriteText(path, text);
  });
}

// The literal is repeated in the setter. If only one of the two is changed, the getter finds no
// key and reports true whatever was set.
bool AOstryHaldorPresets::GetUseUserAddressAsDefault() const {
  return IsStoredUnlessFalse("USER.USE_AS_DEFAULT");
}
bool AOstryHaldorPresets::GetUseSalesAddressAsDefault() const {
  return IsStoredUnlessFalse("SALES.USE_AS_DEFAULT");
}
void AOstryHaldorPresets::SetUseUserAddressAsDefault(bool value) { StoreBool("USER.USE_AS_DEFAULT", value); }
void AOstryHaldorPresets::SetUseSalesAddressAsDefault(bool value) {
  StoreBool("SALES.USE_AS_DEFAULT", value);
}

CLunexString AOstryHaldorPresets::GetAdditionalInformation() const {
  return GetStoreText(Key("DLGDATA.ADDITIONAL_INFORMATION"));
}
void AOstryHaldorPresets::SetAdditionalInformation(const CLunexString& text) {
  WriteText("DLGDATA.ADDITIONAL_INFORMATION", text);
}

// The text comes back as stored, without a change of case. This class only reads the key and has
// no setter for it.
CLunexString AOstryHaldorPresets::GetLanguage() const {
  const CLunexString language = GetStoreText(Key(kLanguageKey));
  return language.IsEmpty() ? CLunexString("DE") : language;
}

// Only "US" is tested, so the "SI" the setter writes is read merely as not being "US"; a
// lower-case "us" counts as metric too.
bool AOstryHaldorPresets::IsMetric() const { return GetStoreText(Key(kMeasurementSystemKey)) != "US"; }
void AOstryHaldorPresets::SetMetric(bool metric) { WriteText(kMeasurementSystemKey, metric ? "SI" : "US"); }

bool AOstryHaldorPresets::GetSaveSearchReport() const {
  CLunexString text;
  // Absence is tested separately because the usual "unless false" rule would report an absent key
  // as true. Any text that is found, other than "false", switches the report on.
  if (!CQNSStore::GetString(Key(kSaveSearchReportKey), text)) return false;
  return text != "false";
}
void AOstryHaldorPresets::SetSaveSearchReport(bool value) { StoreBool(kSaveSearchReportKey, value); }

CLunexString AOstryHaldorPresets::GetSearchReportFileName() const {
  return GetStoreText(Key("PROJECT.SETTINGS.SEARCHREPORTFILENAME"));
}
void AOstryHaldorPresets::SetSearchReportFileName(const CLunexString& text) {
  WriteText("PROJECT.SETTINGS.SEARCHREPORTFILENAME", text);
}

bool AOstryHaldorPresets::GetShowDisclaimerOnStart() const {
  return IsStoredExactlyTrue("PROJECT.SETTINGS.SHOWDISCLAIMERONSTART");
}
void AOstryHaldorPresets::SetShowDisclaimerOnStart(bool value) {
  StoreBool("PROJECT.SETTINGS.SHOWDISCLAIMERONSTART", value);
}

// This and the five getters after it are on in a session that has stored nothing, so the
// confirmations stay active until one is explicitly set to false.
bool AOstryHaldorPresets::GetCheckCancelEvent() const {
  return IsStoredUnlessFalse("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_CANCEL_EVENT");
}
bool AOstryHaldorPresets::GetCheckDeletePhase() const {
  return IsStoredUnlessFalse("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_DELETE_PHASE");
}
bool AOstryHaldorPresets::GetCheckDeleteElement() const {
  return IsStoredUnlessFalse("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_DELETE_ELEMENT");
}
bool AOstryHaldorPresets::GetCheckDeleteDrive() const {
  return IsStoredUnlessFalse("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_DELETE_DRIVE");
}
bool AOstryHaldorPresets::GetSaveSearchResults() const {
  return IsStoredUnlessFalse("PROJECT.SETTINGS.SAVESEARCHRESULTS");
}
bool AOstryHaldorPresets::GetUpdateOnStart() const {
  return IsStoredUnlessFalse("PROJECT.SETTINGS.UPDATE_ON_START");
}
void AOstryHaldorPresets::SetCheckCancelEvent(bool value) {
  StoreBool("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_CANCEL_EVENT", value);
}
void AOstryHaldorPresets::SetCheckDeletePhase(bool value) {
  StoreBool("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_DELETE_PHASE", value);
}
void AOstryHaldorPresets::SetCheckDeleteElement(bool value) {
  StoreBool("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_DELETE_ELEMENT", value);
}
void AOstryHaldorPresets::SetCheckDeleteDrive(bool value) {
  StoreBool("PROJECT.SETTINGS.SECURITY_CHECKS.CHECK_DELETE_DRIVE", value);
}
void AOstryHaldorPresets::SetSaveSearchResults(bool value) {
  StoreBool("PROJECT.SETTINGS.SAVESEARCHRESULTS", value);
}
void AOstryHaldorPresets::SetUpdateOnStart(bool value) {
  StoreBool("PROJECT.SETTINGS.UPDATE_ON_START", value);
}

bool AOstryHaldorPresets::GetUsePreferredTypes() const {
  return IsStoredExactlyTrue("PROJECT.SETTINGS.USE_PREFERRED_TYPES");
}
void AOstryHaldorPresets::SetUsePreferredTypes(bool value) {
  StoreBool("PROJECT.SETTINGS.USE_PREFERRED_TYPES", value);
}

int AOstryHaldorPresets::GetMaxSearchResultCount() const {
  return StoredCount("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", 50);
}
int AOstryHaldorPresets::GetRollFeedTableRowCount() const {
  return StoredCount("PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT", 10);
}
int AOstryHaldorPresets::GetCamPoints() const { return StoredCount("PROJECT.SETTINGS.CAM_POINTS", 16); }
void AOstryHaldorPresets::SetMaxSearchResultCount(int value) {
  StoreCount("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", value);
}
void AOstryHaldorPresets::SetRollFeedTableRowCount(int value) {
  StoreCount("PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT", value);
}
void AOstryHaldorPresets::SetCamPoints(int value) { StoreCount("PROJECT.SETTINGS.CAM_POINTS", value); }

// Details for kind 1 gives "PROJECT.SETTINGS.LINEAR.OPEN_DETAIL_AFTER_SAVING"; for kind -1 or 4 it
// gives "PROJECT.SETTINGS.OPEN_DETAIL_AFTER_SAVING", so all kinds outside the table share one
// switch.
CLunexString AOstryHaldorPresets::OpenAfterSavingKeyBelowSession(bool details, int motorKind) {
  CLunexString key = "PROJECT.SETTINGS";
  // The kind is the index into the segment table, whose order must match the kRotative to kS1
  // constants. Both bounds are needed as the kind is a signed number from the caller.
  if (motorKind >= 0 && motorKind < static_cast<int>(std::size(kMotorKindSegments))) {
    key = JoinStoreKey(key, kMotorKindSegments[motorKind]);
  }
  return JoinStoreKey(key, details ? "OPEN_DETAIL_AFTER_SAVING" : "OPEN_EXPORT_AFTER_SAVING");
}

CLunexString AOstryHaldorPresets::MakeOpenAfterSavingKey(bool details, int motorKind) const {
  return Key(OpenAfterSavingKeyBelowSession(details, motorKind));
}

bool AOstryHaldorPresets::GetOpenAfterSaving(bool details, int motorKind) const {
  return GetStoreText(MakeOpenAfterSavingKey(details, motorKind)) == "true";
}
void AOstryHaldorPresets::SetOpenAfterSaving(bool details, int motorKind, bool value) {
  // Takes the key below the session, not MakeOpenAfterSavingKey, since the session path is added
  // further on.
  WriteText(OpenAfterSavingKeyBelowSession(details, motorKind), BoolText(value));
}

// The names passed by the colour setters are the last part of the key and thus part of the stored
// format; renaming one leaves the old value behind under its old key.
void AOstryHaldorPresets::SetSpeedCurveColor(uint32_t colour) { StoreCurveColor("SPEED_CURVE", colour); }
void AOstryHaldorPresets::SetJerkCurveColor(uint32_t colour) { StoreCurveColor("JERK_CURVE", colour); }
void AOstryHaldorPresets::SetAccelerationCurveColor(uint32_t colour) {
  StoreCurveColor("ACCELERATION_CURVE", colour);
}
void AOstryHaldorPresets::SetDistanceCurveColor(uint32_t colour) {
  StoreCurveColor("DISTANCE_CURVE", colour);
}
void AOstryHaldorPresets::SetPhaseMarkerColor(uint32_t colour) { StoreCurveColor("PHASE_MARKER", colour); }
void AOstryHaldorPresets::SetShadeColor(uint32_t colour) { StoreCurveColor("SHADE", colour); }

void AOstryHaldorPresets::SetAccelerationBarColor(const ColorSetting& setting) {
  StoreBarColor("ACCELERATION_BAR", setting);
}
void AOstryHaldorPresets::SetBrakeBarColor(const ColorSetting& setting) {
  StoreBarColor("BRAKE_BAR", setting);
}
void AOstryHaldorPresets::SetWorkBarColor(const ColorSetting& setting) { StoreBarColor("WORK_BAR", setting); }
void AOstryHaldorPresets::SetSpeedGearBarColor(const ColorSetting& setting) {
  StoreBarColor("SPEEDGEAR_BAR", setting);
}
void AOstryHaldorPresets::SetWaitWithPowerBarColor(const ColorSetting& setting) {
  StoreBarColor("WAITWITHPOWER_BAR", setting);
}
void AOstryHaldorPresets::SetWaitWithoutPowerBarColor(const ColorSetting& setting) {
  StoreBarColor("WAITWITHOUTPOWER_BAR", setting);
}
