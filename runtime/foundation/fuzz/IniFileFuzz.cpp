// IniFileFuzz.cpp - libFuzzer target for the INI file reader and writer (CIniFile).
//
// Settings, axis and export files of other installations are INI files. The input's first three
// lines are a section, a key and a value; the rest is the file. Every key the section lists is
// read as text, integer and number; then the value is written under the key. Checked: nothing
// crashes; a write that succeeds reads back as the very value written (unless it is the marker
// that stands for an absent key) and leaves every other key of the section as it read before; a
// write that fails leaves the file byte for byte. Inputs are cut at 4096 bytes.
#include "foundation/files/CIniFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"

namespace {

constexpr size_t kIniFuzzMaxInput = 4096;

void IniFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "IniFileFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

// One folder for the whole run, removed at exit.
class CIniFuzzFolder {
public:
  CIniFuzzFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/inifuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    m_folder = pattern;
    m_file = m_folder + "/settings.ini";
  }
  ~CIniFuzzFolder() {
    unlink(m_file.c_str());
    rmdir(m_folder.c_str());
  }
  const std::string& File() const { return m_file; }

private:
  std::string m_folder;
  std::string m_file;
};

std::string IniFuzzNextLine(std::string_view& text) {
  const size_t end = text.find('\n');
  std::string line(text.substr(0, end));
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

std::string IniFuzzFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key names the section lists (comment lines left out) with the text each reads as.
std::vector<std::pair<CLunexString, CLunexString>> IniFuzzReadSection(const CIniFile& ini) {
  CLunexStringList keys;
  std::vector<std::pair<CLunexString, CLunexString>> values;
  if (ini.GetKeys(keys) == 0) return values;
  for (int index = 0; index < keys.GetSize(); ++index) {
    const CLunexString key = keys.GetAt(index);
    // Only crashes and sanitizer reports count for the number readings.
    (void)ini.GetInt(key, 0);
    (void)ini.GetDouble(key, 0.0);
    values.emplace_back(key, ini.GetString(key, "INIFILEERROR"));
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CIniFuzzFolder folder;
  if (size > kIniFuzzMaxInput) size = kIniFuzzMaxInput;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string section = IniFuzzNextLine(text);
  const std::string key = IniFuzzNextLine(text);
  const std::string value = IniFuzzNextLine(text);
  {
    std::ofstream out(folder.File(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    IniFuzzCheck(static_cast<bool>(out), __LINE__);
  }

  CIniFile ini(CLunexString(folder.File()), CLunexString(section));
  CLunexString sectionText;
  (void)ini.GetSectionText(sectionText);
  const std::vector<std::pair<CLunexString, CLunexString>> before = IniFuzzReadSection(ini);
  const std::string bytesBefore = IniFuzzFileBytes(folder.File());

  if (!ini.WriteString(CLunexString(key), CLunexString(value))) {
    IniFuzzCheck(IniFuzzFileBytes(folder.File()) == bytesBefore, __LINE__);
    return 0;
  }
  if (value != "INIFILEERROR")
    IniFuzzCheck(ini.GetString(CLunexString(key), "INIFILEERROR") == value, __LINE__);
  // The key as the reader compares it: trimmed, without ASCII case.
  CLunexString writtenKey(key);
  writtenKey.Trim();
  for (const auto& [name, read] : before) {
    // A listed line without "=" keeps its blanks, but is read as the key it names trimmed.
    CLunexString readKey(name);
    readKey.Trim();
    if (readKey.CompareNoCase(writtenKey.c_str()) == 0) continue;
    IniFuzzCheck(ini.GetString(name, "INIFILEERROR") == read, __LINE__);
  }
  return 0;
}
