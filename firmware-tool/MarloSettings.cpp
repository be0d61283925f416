// MarloSettings.cpp - the settings file's place, the main settings and the options model.
#include "firmware-tool/MarloSettings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "foundation/files/CIniFile.h"
#include "platform/files/FileSystem.h"

namespace {

// Locates the settings file, reads the main settings from it, and backs the options dialog.
// GetIniFileName yields the path that the readers and the options model work on. In the model,
// Activate fills the texts and the selections from the file, and Accept checks the address and
// writes the selections back. Selections are indices into the port and baud tables, with -1 for a
// stored value that is in no table.
constexpr const char* kSettingsName = "MARLO.INI";
constexpr size_t kMaxCommentChars = 10;
constexpr int kMaxReceiverAddress = 128;
// Three characters are enough for the highest address, 128.
constexpr size_t kMaxAddressChars = 3;
constexpr int kTextInvalidAddress = 615;
constexpr int kTextOptionsCaption = 500;
constexpr int kTextFirstPageTab = 501;
constexpr int kTextSenderLabel = 510;
constexpr int kTextReceiverLabel = 511;
constexpr int kTextDeviceAddressLabel = 512;
constexpr int kTextGermanButton = 520;
constexpr int kTextEnglishButton = 521;
constexpr int kTextCancel = 100;

const char* const kOptionConnectBauds[] = {"9600", "19200", "38400", "57600", "115200"};
// "Auto" shifts this table by one against the connect table: "9600" is index 1 here and 0 there,
// so an index must not be used across the two.
const char* const kOptionDownloadBauds[] = {"Auto", "9600", "19200", "38400", "57600", "115200"};

// The entry of the folder whose name is the settings name without case; empty when none is.
std::string FindSettingsIn(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path where =
      folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  // The error-code forms make a missing or unreadable folder end the search with an empty result
  // instead of an exception.
  for (std::filesystem::directory_iterator entry(where, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Returns the name as it is spelled on disk, which a case-sensitive file system needs. The
    // folder is put in front without a separator, so it must be empty or end with one.
    if (MarloUpper(name) == kSettingsName && entry->is_regular_file(error)) return folder + name;
  }
  return std::string();
}

template <size_t N>
int IndexOf(const char* const (&table)[N], const std::string& text) {
  // The comparison is exact, so a stored value in other case or with extra blanks is not found.
  for (size_t i = 0; i < N; ++i) {
    if (text == table[i]) return static_cast<int>(i);
  }
  return -1;
}

std::string Setting(const std::string& file, const char* section, const char* key, const char* fallback) {
  const CIniFile ini(CLunexString(file.c_str()), CLunexString(section));
  return std::string(ini.GetString(CLunexString(key), CLunexString(fallback)).c_str());
}

int IntSetting(const std::string& file, const char* section, const char* key, int fallback) {
  const CIniFile ini(CLunexString(file.c_str()), CLunexString(section));
  return ini.GetInt(CLunexString(key), fallback);
}

bool WriteSetting(const std::string& file, const char* section, const char* key, const std::string& value) {
  CIniFile ini(CLunexString(file.c_str()), CLunexString(section));
  return ini.WriteString(CLunexString(key), CLunexString(value.c_str()));
}

// A decimal number of the address field, -1 for a text that is none.
int AddressValue(const std::string& text) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The test against end refuses texts that only begin with a number, such as "12x". A text like
  // "-5" does parse, and Accept turns it down by its range.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return -1;
  return value;
}

}  // namespace

std::string GetIniFileName(const std::string& executablePath, const std::string& title) {
  // The folder is whatever precedes the first occurrence of the title: "/opt/tools/marlo" with the
  // title "Marlo" gives "/opt/tools/". With no match the folder is empty and the current directory
  // is searched.
  const size_t at = title.empty() ? std::string::npos : MarloUpper(executablePath).find(MarloUpper(title));
  const std::string folder = at == std::string::npos ? std::string() : executablePath.substr(0, at);
  const std::string found = FindSettingsIn(folder);
  if (!found.empty()) return found;
  // The fallback path is returned whether or not a file exists there.
  return GetSpecialFolder(ESpecialFolder::Config) + "/marlo/" + kSettingsName;
}

CMarloMainSettings ReadMarloMainSettings(const std::string& settingsFile) {
  CMarloMainSettings settings;
  settings.Language = IntSetting(settingsFile, "GLOBAL", "SPRACHE", 0);
  settings.MatchCount = IntSetting(settingsFile, "GLOBAL", "MATCHCOUNT", 6);
  settings.Comment = Setting(settingsFile, "GLOBAL", "COMMENT", "").substr(0, kMaxCommentChars);
  settings.PostCommand = Setting(settingsFile, "GLOBAL", "POSTCMD", "");
  return settings;
}

// These three lookups do not check the index; it must lie inside the table, so -1 must not be
// passed.
const char* CMarloOptionsModel::PortName(int index) { return kMarloPortNames[index]; }
const char* CMarloOptionsModel::ConnectBaud(int index) { return kOptionConnectBauds[index]; }
const char* CMarloOptionsModel::DownloadBaud(int index) { return kOptionDownloadBauds[index]; }

void CMarloOptionsModel::Activate(int language) {
  const auto text = [language](int id) { return std::string(GetMarloText(language, id)); };
  Caption = text(kTextOptionsCaption);
  // The three tab texts must keep consecutive numbers, 501 to 503.
  for (int page = 0; page < 3; ++page) PageTabs[page] = text(kTextFirstPageTab + page);
  SenderLabel = text(kTextSenderLabel);
  ReceiverLabel = text(kTextReceiverLabel);
  DeviceAddressLabel = text(kTextDeviceAddressLabel);
  GermanButton = text(kTextGermanButton);
  EnglishButton = text(kTextEnglishButton);
  CancelButton = text(kTextCancel);

  // The fallback counts only for a missing entry. An entry that is present but unknown gives -1,
  // so nothing is selected.
  CheckedPort = IndexOf(kMarloPortNames, Setting(m_file, "COM", "PORT", "COM2"));
  ConnectBaudIndex = IndexOf(kOptionConnectBauds, Setting(m_file, "COM", "BAUD", "9600"));
  DownloadBaudIndex = IndexOf(kOptionDownloadBauds, Setting(m_file, "COM", "BAUDDOWN", "9600"));
  const int chosen = IntSetting(m_file, "GLOBAL", "SPRACHE", 0);
  CheckedLanguage = chosen == kMarloGerman || chosen == kMarloEnglish ? chosen : -1;
  // Only the length is limited here; whether the text is a valid number is decided in Accept.
  ReceiverAddress = Setting(m_file, "ADRESS", "EMPFAENGER", "0").substr(0, kMaxAddressChars);
}

bool CMarloOptionsModel::Accept(int& language, std::string& error) {
  // Checked before anything is written, so a bad address leaves both the file and the caller's
  // language as they were. The message uses the language passed in, not the one just chosen.
  const int address = AddressValue(ReceiverAddress);
  if (address < 0 || address > kMaxReceiverAddress) {
    error = std::string(GetMarloText(language, kTextInvalidAddress));
    return false;
  }
  // With no language selected (-1), English is stored.
  const int chosen = CheckedLanguage == kMarloGerman ? kMarloGerman : kMarloEnglish;
  // The chain stops at the first write that fails; entries written before it stay in the file. A
  // selection of -1 is stored as an empty text.
  const bool written =
      WriteSetting(m_file, "COM", "PORT", CheckedPort >= 0 ? kMarloPortNames[CheckedPort] : "") &&
      WriteSetting(m_file, "COM", "BAUD",
                   ConnectBaudIndex >= 0 ? kOptionConnectBauds[ConnectBaudIndex] : "") &&
      WriteSetting(m_file, "COM", "BAUDDOWN",
                   DownloadBaudIndex >= 0 ? kOptionDownloadBauds[DownloadBaudIndex] : "") &&
      WriteSetting(m_file, "GLOBAL", "SPRACHE", std::to_string(chosen)) &&
      WriteSetting(m_file, "ADRESS", "EMPFAENGER", ReceiverAddress);
  // Set before the result is tested, so the caller gets the new language even when writing failed.
  language = chosen;
  if (!written) {
    error = "MARLO.INI: " + m_file;
    return false;
  }
  return true;
}
