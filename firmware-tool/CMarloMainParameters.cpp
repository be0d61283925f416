// CMarloMainParameters.cpp - the parameter-file run of /@: the header editor's fields read from
// the file's section PARAM, each followed by its command-line override, then a silent conversion,
// a join or an unattended download, after which the program ends.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "firmware-tool/CMarloMain.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "firmware-tool/THex2bin.h"
#include "foundation/files/CIniFile.h"

namespace {

constexpr const char* kParamSection = "PARAM";

// The keys whose values are file names: they keep the case typed, so the files are found.
bool IsPathKey(const std::string& key) {
  return key == "DATEI" || key == "CONNECT_TARGET" || key == "CONNECT_SOURCE";
}

// A radio button of a group set by one key: "1" checks it, "0" unchecks it. A group left with
// none checked reads as none: no device type, and for the pairs (PROGRAM/DATA, big/little
// endian) as the second button, since the header takes the first button's state.
template <typename T>
void SetRadio(T& group, T button, T none, bool checked) {
  if (checked) {
    group = button;
  } else if (group == button) {
    group = none;
  }
}

}  // namespace

bool CMarloMain::GetParamValue(const std::string& name, std::string& value) const {
  const std::string key = MarloUpper(name);
  bool found = false;
  for (const std::string& argument : m_env.arguments) {
    if (MarloUpper(argument).find(key) == std::string::npos) continue;
    const size_t equals = argument.find('=');
    const std::string text = MarloTrim(equals == std::string::npos ? argument : argument.substr(equals + 1));
    value = IsPathKey(key) ? text : MarloUpper(text);
    found = true;  // the last one wins
  }
  return found;
}

bool CMarloMain::GetParamFlag(const std::string& name, bool& flag) const {
  std::string value;
  if (!GetParamValue(name, value)) return false;
  if (value == "1") flag = true;
  if (value == "0") flag = false;
  return value == "1" || value == "0";
}

bool CMarloMain::LoadParameterFile(const std::string& file) {
  const CIniFile ini(CLunexString(file.c_str()), CLunexString(kParamSection));
  const auto flag = [&](const char* key, bool& target) {
    target = ini.GetInt(CLunexString(key), 0) == 1;
    (void)GetParamFlag(key, target);  // no override leaves the file's value
  };
  const auto text = [&](const char* key, std::string& target) {
    target = ini.GetString(CLunexString(key), CLunexString("")).c_str();
    (void)GetParamValue(key, target);  // no override leaves the file's value
  };
  // A radio button: its value checks or unchecks it.
  const auto radio = [&](const char* key, auto& group, auto button, auto none) {
    bool checked = ini.GetInt(CLunexString(key), 0) == 1;
    SetRadio(group, button, none, checked);
    if (GetParamFlag(key, checked)) SetRadio(group, button, none, checked);
  };
  CMarloHeaderEditor& editor = m_headerEditor;
  bool binary = false;
  flag("BINARY", binary);
  m_image->InputIsBinary = binary;
  flag("COMPRESS", editor.Compress);
  text("CBADDINFO", editor.Additional);
  std::string input;
  text("DATEI", input);
  text("EDITSOFTWARE", editor.Designation);
  flag("CBFIRMWARE", editor.Firmware);
  flag("CBLOADER", editor.Loader);
  flag("CBBOOTKERNEL", editor.BootKernel);
  radio("RBPROGRAM", editor.Program, true, false);
  radio("RBDATA", editor.Program, false, false);
  radio("RBBIGENDIAN", editor.BigEndian, true, false);
  radio("RBLittleENDIAN", editor.BigEndian, false, false);
  text("EditName", editor.User);
  text("EditOffset", editor.Offset);
  text("EditStartadresse", editor.StartAddress);
  text("EditLaenge", editor.Length);
  for (const auto& [key, type] :
       {std::pair{"RBNOType", EMarloDeviceType::NoType}, std::pair{"RBRAM", EMarloDeviceType::Ram},
        std::pair{"RBDPR", EMarloDeviceType::Dpr}, std::pair{"RBFLASH", EMarloDeviceType::Flash},
        std::pair{"RBROM", EMarloDeviceType::Rom}}) {
    radio(key, editor.DeviceType, type, EMarloDeviceType::NoType);
  }
  flag("CBPowerFail", editor.PowerFail);
  text("PCTypeBox", editor.CardType);
  text("PCBereichBox", editor.CardArea);
  if (MarloTrim(editor.Designation).empty()) text("FIRMWARE", editor.Designation);
  text("FIRMADR", editor.NameAddress);
  text("FIRMLAE", editor.NameLength);
  std::string target;
  std::string sourceList;
  text("CONNECT_TARGET", target);
  text("CONNECT_SOURCE", sourceList);
  m_parameterInput = input;

  bool result = true;
  target = MarloTrim(target);
  if (!target.empty()) {
    result = false;
    const std::vector<std::string> sources = MarloSplitList(sourceList);
    if (!sources.empty()) BuildFromList(target, sources, editor.Designation);
  }
  if (MarloFileExists(input)) {
    result = true;
  } else if (target.empty()) {
    Message(Text(kMarloTextFileMissing) + input);
  }
  return result;
}

void CMarloMain::RunParameterFile() {
  std::string file = AutoImageFile;
  if (!std::filesystem::path(file).has_parent_path()) {
    std::error_code error;
    file = (std::filesystem::current_path(error) / file).string();
  }
  if (!LoadParameterFile(file) || m_closed) return;  // a join ends the program by itself
  if (!ConvertFile(m_parameterInput, true)) m_exitCode = 2;
  if (StartAutomaticDownloads()) return;
  // Nothing to download: the run ends here, its exit code says how the conversion ended.
  (void)Close();
}
