// CIniFile.cpp - INI sections read and written through our own profile reader and writer.
//
// The reader behaves like the system profile read it stands in for: it takes a buffer size and
// hands back at most size - 1 bytes, which is why GetString repeats the read with a doubled
// buffer while the answer fills it. The writer rewrites the file through a temporary file in the
// same folder and renames it over the original, so readers see either the old or the new file,
// never a half-written one.
//
// A session's set-up reads dozens of keys of one file, so the reader keeps each file's text,
// lines and an index of where each section's keys stand as last read, with the file's version
// (identity, size, times; FileSystem.h). Every read still asks the file system for the version,
// one status call, and reads the file again when it differs: a file changed by anyone is seen at
// the next read. Since a second write in the same tick of the file system's clock can keep size
// and times, a text is used again only when the file's version had settled as it was read
// (IsFileVersionSettled); a file written just before is read every time until it has settled.
// The writer drops the file's text at once.
#include "foundation/files/CIniFile.h"

#include "platform/files/FileSystem.h"
#include "platform/text/AsciiText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <locale.h>

#include <charconv>

#include "foundation/FoundationLimits.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// A read with this text as default that answers this text found no key.
constexpr const char* kIniAbsentMarker = "INIFILEERROR";
// The first read buffer; doubled while a value fills it.
constexpr size_t kIniFirstBufferSize = 300;

// One line of a profile file: [begin, end) is its text without the line end, next is where the
// following line starts (the content's size after the last line).
struct CIniProfileLine {
  size_t begin;
  size_t end;
  size_t next;
};

enum class EIniLineKind { Blank, Comment, Section, Key, Other };

// What a line says: for a section header its trimmed name, for a key line its trimmed key and
// value, and where the value part starts (just after "=").
struct CIniLineMeaning {
  EIniLineKind kind = EIniLineKind::Other;
  std::string_view name;
  std::string_view value;
  size_t valueOffset = 0;
};

std::vector<CIniProfileLine> IniSplitProfileLines(std::string_view content) {
  std::vector<CIniProfileLine> lines;
  size_t begin = 0;
  while (begin < content.size()) {
    size_t lineFeed = content.find('\n', begin);
    size_t next = lineFeed == std::string_view::npos ? content.size() : lineFeed + 1;
    size_t end = lineFeed == std::string_view::npos ? content.size() : lineFeed;
    if (end > begin && content[end - 1] == '\r') --end;
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

CIniLineMeaning IniReadLineMeaning(std::string_view line) {
  CIniLineMeaning meaning;
  std::string_view text = TrimView(line);
  if (text.empty()) {
    meaning.kind = EIniLineKind::Blank;
  } else if (text.front() == ';') {
    meaning.kind = EIniLineKind::Comment;
  } else if (text.front() == '[') {
    size_t close = text.find(']');
    meaning.kind = EIniLineKind::Section;
    meaning.name = TrimView(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
  } else if (size_t equals = line.find('='); equals != std::string_view::npos) {
    meaning.kind = EIniLineKind::Key;
    meaning.name = TrimView(line.substr(0, equals));
    meaning.value = TrimView(line.substr(equals + 1));
    meaning.valueOffset = equals + 1;
  }
  return meaning;
}

// The value as it is read: one pair of matching enclosing quotes is not part of it.
std::string_view IniUnquoteValue(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where the section's first matching header, its first matching key and its last non-blank line
// are; the indexes point into the line list, -1 when absent.
struct CIniSectionPlace {
  int header = -1;
  int key = -1;
  int lastFilled = -1;
};

CIniSectionPlace IniLocateKey(std::string_view content, const std::vector<CIniProfileLine>& lines,
                              std::string_view section, std::string_view key) {
  CIniSectionPlace place;
  for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
    const CIniProfileLine& line = lines[static_cast<size_t>(index)];
    CIniLineMeaning meaning = IniReadLineMeaning(content.substr(line.begin, line.end - line.begin));
    if (place.header < 0) {
      if (meaning.kind == EIniLineKind::Section && EqualsNoCaseAscii(meaning.name, section)) {
        place.header = index;
        place.lastFilled = index;
      }
      continue;
    }
    if (meaning.kind == EIniLineKind::Section) break;
    if (meaning.kind != EIniLineKind::Blank) place.lastFilled = index;
    if (meaning.kind == EIniLineKind::Key && EqualsNoCaseAscii(meaning.name, key)) {
      place.key = index;
      break;
    }
  }
  return place;
}

// Reads the whole file. False when it cannot be read; errorNumber then tells why. With version,
// the version of the open file before its bytes were read (false when it had none to give).
bool IniReadWholeFile(const CLunexString& systemPath, std::string& content, int& errorNumber,
                      CFileVersion* version = nullptr, bool* versionKnown = nullptr) {
  content.clear();
  std::FILE* file = std::fopen(systemPath.c_str(), "rb");
  if (file == nullptr) {
    errorNumber = errno;
    return false;
  }
  if (version != nullptr) *versionKnown = GetOpenFileVersion(fileno(file), *version);
  char chunk[8192];
  size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) content.append(chunk, count);
  bool failed = std::ferror(file) != 0;
  errorNumber = failed ? EIO : 0;
  std::fclose(file);
  return !failed;
}

// A name as the index holds it: section and key names compare without ASCII case.
std::string IniFoldedName(std::string_view name) {
  std::string folded(name);
  for (char& ch : folded) ch = ToLowerAscii(ch);
  return folded;
}

// Where a read finds each key: for every section name its first header only, and in that
// section each key's first line, as IniLocateKey finds them line by line. Keys before the first
// header and in a later header of a name already seen are found by no read.
using CIniKeyLines = std::unordered_map<std::string, int>;
using CIniSectionIndex = std::unordered_map<std::string, CIniKeyLines>;

CIniSectionIndex IniIndexSections(std::string_view content, const std::vector<CIniProfileLine>& lines) {
  CIniSectionIndex sections;
  CIniKeyLines* current = nullptr;
  for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
    const CIniProfileLine& line = lines[static_cast<size_t>(index)];
    const CIniLineMeaning meaning = IniReadLineMeaning(content.substr(line.begin, line.end - line.begin));
    if (meaning.kind == EIniLineKind::Section) {
      const auto [entry, entered] = sections.try_emplace(IniFoldedName(meaning.name));
      current = entered ? &entry->second : nullptr;
    } else if (meaning.kind == EIniLineKind::Key && current != nullptr) {
      (void)current->try_emplace(IniFoldedName(meaning.name), index);
    }
  }
  return sections;
}

// A file's text as one read found it, with its lines and their index; shared, never changed once
// made.
struct CIniFileText {
  CFileVersion version;
  bool settled = false;  // the version had settled when it was read (FileSystem.h)
  std::string content;
  std::vector<CIniProfileLine> lines;
  CIniSectionIndex sections;

  // The line of the key in the section (both trimmed already), -1 when a read finds none.
  int FindKeyLine(std::string_view section, std::string_view key) const {
    const auto found = sections.find(IniFoldedName(section));
    if (found == sections.end()) return -1;
    const auto keyLine = found->second.find(IniFoldedName(key));
    return keyLine == found->second.end() ? -1 : keyLine->second;
  }
};

struct CIniTextCache {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const CIniFileText>, std::less<>> texts;
};

CIniTextCache& IniTexts() {
  static CIniTextCache cache;
  return cache;
}

// The texts a read batch of this thread has used, by system path.
struct CIniBatchTexts {
  int depth = 0;
  std::map<std::string, std::shared_ptr<const CIniFileText>, std::less<>> texts;
};

CIniBatchTexts& IniBatchTexts() {
  thread_local CIniBatchTexts batch;
  return batch;
}

// Called with the cache's lock held.
void IniEraseText(CIniTextCache& cache, const CLunexString& systemPath) {
  const auto found = cache.texts.find(std::string_view(systemPath));
  if (found != cache.texts.end()) cache.texts.erase(found);
}

void IniForgetText(const CLunexString& systemPath) {
  IniBatchTexts().texts.erase(std::string(systemPath));
  CIniTextCache& cache = IniTexts();
  std::lock_guard<std::mutex> guard(cache.lock);
  IniEraseText(cache, systemPath);
}

// The file's text and lines: the kept ones while the file's version is the one they were read
// from and had settled, else read now (and kept when the file is small enough). Null when the
// file cannot be read.
std::shared_ptr<const CIniFileText> IniReadFileTextNow(const CLunexString& systemPath);

// The file's text for a read: inside a read batch the one the batch used already.
std::shared_ptr<const CIniFileText> IniReadFileText(const CLunexString& systemPath) {
  CIniBatchTexts& batch = IniBatchTexts();
  if (batch.depth == 0) return IniReadFileTextNow(systemPath);
  const auto used = batch.texts.find(std::string_view(systemPath));
  if (used != batch.texts.end()) return used->second;
  std::shared_ptr<const CIniFileText> text = IniReadFileTextNow(systemPath);
  // An unreadable file is asked again by the next read.
  if (text != nullptr && batch.texts.size() < kMaxCachedIniFiles) batch.texts[std::string(systemPath)] = text;
  return text;
}

std::shared_ptr<const CIniFileText> IniReadFileTextNow(const CLunexString& systemPath) {
  CIniTextCache& cache = IniTexts();
  CFileVersion current;
  if (GetFileVersion(std::string_view(systemPath), current)) {
    std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.texts.find(std::string_view(systemPath));
    if (found != cache.texts.end() && found->second->settled && found->second->version == current)
      return found->second;
  }
  // The clock is read before the file, so that a write during the read counts as a late one.
  const int64_t readAt = GetWallClockNanoseconds();
  auto text = std::make_shared<CIniFileText>();
  int errorNumber = 0;
  bool versionKnown = false;
  if (!IniReadWholeFile(systemPath, text->content, errorNumber, &text->version, &versionKnown)) {
    IniForgetText(systemPath);
    return nullptr;
  }
  text->lines = IniSplitProfileLines(text->content);
  text->sections = IniIndexSections(text->content, text->lines);
  text->settled = versionKnown && IsFileVersionSettled(text->version, readAt);
  std::lock_guard<std::mutex> guard(cache.lock);
  if (!text->settled || text->content.size() > kMaxCachedIniFileBytes) {
    IniEraseText(cache, systemPath);
  } else {
    // A program keeps a handful of INI files; more than the bound start the table afresh.
    if (cache.texts.size() >= kMaxCachedIniFiles) cache.texts.clear();
    cache.texts[std::string(systemPath)] = text;
  }
  return text;
}

// The private-profile read: the value of the key in the first matching section, else the
// default, cut to at most bufferSize - 1 bytes.
CLunexString IniReadProfileString(const CLunexString& systemPath, std::string_view section,
                                  std::string_view key, const CLunexString& defaultValue, size_t bufferSize) {
  std::string_view answer = defaultValue;
  const std::shared_ptr<const CIniFileText> text = IniReadFileText(systemPath);
  if (text != nullptr) {
    const int keyLine = text->FindKeyLine(TrimView(section), TrimView(key));
    if (keyLine >= 0) {
      const CIniProfileLine& line = text->lines[static_cast<size_t>(keyLine)];
      answer = IniUnquoteValue(
          IniReadLineMeaning(std::string_view(text->content).substr(line.begin, line.end - line.begin))
              .value);
    }
  }
  size_t room = bufferSize > 0 ? bufferSize - 1 : 0;
  return CLunexString(answer.data(), answer.size() < room ? answer.size() : room);
}

// A section, key or value that would not read back as the same one line is refused: a line
// break would start a new line, "=" would end the key early, "]" would end the section name,
// and a key starting with ";" or "[" would read as a comment or a header.
bool IniCanStore(std::string_view section, std::string_view key, std::string_view value) {
  auto hasLineBreak = [](std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
  };
  if (section.empty() || key.empty()) return false;
  if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
  if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) return false;
  return key.front() != ';' && key.front() != '[';
}

// The value as it stands in the file so that it reads back as itself: the reader trims blanks
// and takes one pair of enclosing quotes off, so a value that either would change goes inside a
// pair of double quotes.
std::string IniStoredValue(std::string_view value) {
  if (TrimView(value) == value && IniUnquoteValue(value) == value) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

// The private-profile write: updates the key in place, or adds it at the end of its section, or
// adds the section at the end of the file; creates a missing file.
bool IniWriteProfileString(const CLunexString& systemPath, std::string_view section, std::string_view key,
                           std::string_view value) {
  section = TrimView(section);
  key = TrimView(key);
  if (!IniCanStore(section, key, value)) return false;
  const std::string stored = IniStoredValue(value);
  std::string content;
  int errorNumber = 0;
  if (!IniReadWholeFile(systemPath, content, errorNumber) && errorNumber != ENOENT) return false;

  // New lines take the line end the file already uses.
  size_t firstLineFeed = content.find('\n');
  std::string lineEnd =
      firstLineFeed != std::string::npos && firstLineFeed > 0 && content[firstLineFeed - 1] == '\r' ? "\r\n"
                                                                                                    : "\n";
  std::string keyLine = std::string(key) + "=" + stored;

  std::vector<CIniProfileLine> lines = IniSplitProfileLines(content);
  CIniSectionPlace place = IniLocateKey(content, lines, section, key);
  if (place.key >= 0) {
    // Only the value changes; the key's spelling and the blanks after "=" stay.
    const CIniProfileLine& line = lines[static_cast<size_t>(place.key)];
    size_t valueStart =
        line.begin +
        IniReadLineMeaning(std::string_view(content).substr(line.begin, line.end - line.begin)).valueOffset;
    while (valueStart < line.end && (content[valueStart] == ' ' || content[valueStart] == '\t')) ++valueStart;
    content.replace(valueStart, line.end - valueStart, stored);
  } else if (place.header >= 0) {
    const CIniProfileLine& line = lines[static_cast<size_t>(place.lastFilled)];
    // The section's last line may end the file without a line feed (a lone carriage return
    // included, which does not end a line): the new line then needs one before it.
    const bool lastLineOpen =
        line.next == content.size() && (line.next == 0 || content[line.next - 1] != '\n');
    std::string insertion = lastLineOpen ? lineEnd + keyLine : keyLine + lineEnd;
    content.insert(line.next, insertion);
  } else {
    if (!content.empty() && content.back() != '\n') content += lineEnd;
    if (!content.empty()) content += lineEnd;
    content += "[" + std::string(section) + "]" + lineEnd + keyLine + lineEnd;
  }
  CFileReplaceFailure failure;
  // Whatever the replacement did, the kept text may no longer be the file's.
  IniForgetText(systemPath);
  if (ReplaceFileContents(systemPath, content, failure)) return true;
  QNLogTrace::GetInstance().Printf("[CIniFile: %s]\n",
                                   DescribeFileReplaceFailure(systemPath, failure).c_str());
  return false;
}

// The application's own profile file; empty when no application name is set or there is no
// configuration folder to hold it.
CLunexString IniApplicationProfilePath() {
  const CLunexString& profile = CRuntimeContext::Instance().GetProfilePath();
  if (!profile.IsEmpty()) return CLunexString(ToSystemPath(profile));
  const CLunexString& application = CRuntimeContext::Instance().GetApplicationName();
  if (application.IsEmpty()) return CLunexString();
  std::string base = GetSpecialFolder(ESpecialFolder::Config);
  if (base.empty()) return CLunexString();
  return CLunexString(base) + "/" + application + "/" + application + ".ini";
}

int IniTextToInt(const CLunexString& text) {
  long number = std::strtol(text.c_str(), nullptr, 10);
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

double IniTextToDouble(const CLunexString& text) {
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (cLocale == static_cast<locale_t>(nullptr)) return std::strtod(text.c_str(), nullptr);
  return ::strtod_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

CIniFile::CReadBatch::CReadBatch() { ++IniBatchTexts().depth; }

CIniFile::CReadBatch::~CReadBatch() {
  CIniBatchTexts& batch = IniBatchTexts();
  if (--batch.depth == 0) batch.texts.clear();
}

CIniFile::CIniFile(const CLunexString& fileName, const CLunexString& section)
    : m_fileName(fileName), m_section(section) {}

CIniFile::~CIniFile() = default;

// The file every read of this object goes to: the named file, or the application's profile.
CLunexString CIniFile::GetSystemPath() const {
  return m_fileName.IsEmpty() ? IniApplicationProfilePath() : CLunexString(ToSystemPath(m_fileName));
}

CLunexString CIniFile::GetString(const CLunexString& key, const CLunexString& defaultValue) const {
  CLunexString systemPath = GetSystemPath();
  if (systemPath.IsEmpty()) return defaultValue;
  // A value that fills the buffer may have been cut: read again with twice the room.
  for (size_t bufferSize = kIniFirstBufferSize;; bufferSize *= 2) {
    CLunexString value = IniReadProfileString(systemPath, m_section, key, defaultValue, bufferSize);
    if (value.size() != bufferSize - 1) return value;
  }
}

int CIniFile::GetInt(const CLunexString& key, int defaultValue) const {
  CLunexString text = GetString(key, kIniAbsentMarker);
  return text == kIniAbsentMarker ? defaultValue : IniTextToInt(text);
}

double CIniFile::GetDouble(const CLunexString& key, double defaultValue) const {
  CLunexString text = GetString(key, kIniAbsentMarker);
  return text == kIniAbsentMarker ? defaultValue : IniTextToDouble(text);
}

bool CIniFile::WriteString(const CLunexString& key, const CLunexString& value) {
  if (!m_fileName.IsEmpty())
    return IniWriteProfileString(CLunexString(ToSystemPath(m_fileName)), m_section, key, value);
  CLunexString profilePath = IniApplicationProfilePath();
  if (profilePath.IsEmpty()) return false;
  // The configuration folder is private to the user.
  int error = 0;
  if (!CreateFolderChain(profilePath.substr(0, profilePath.rfind('/')), 0700, error)) return false;
  return IniWriteProfileString(profilePath, m_section, key, value);
}

bool CIniFile::WriteInt(const CLunexString& key, int value) {
  return WriteString(key, CLunexString(std::to_string(value)));
}

bool CIniFile::WriteDouble(const CLunexString& key, double value) {
  // Fixed notation with six decimals is what "%f" writes, here always with the "C" point.
  char text[400];
  std::to_chars_result result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return false;
  return WriteString(key, CLunexString(text, static_cast<size_t>(result.ptr - text)));
}

bool CIniFile::ExchangeBool(bool reading, const CLunexString& key, bool& value) {
  if (!reading) return WriteInt(key, value ? 1 : 0);
  value = GetInt(key, value ? 1 : 0) != 0;
  return HasKey(key);
}

bool CIniFile::ExchangeString(bool reading, const CLunexString& key, CLunexString& value) {
  if (!reading) return WriteString(key, value);
  value = GetString(key, value);
  return HasKey(key);
}

bool CIniFile::ExchangeInt(bool reading, const CLunexString& key, int& value) {
  if (!reading) return WriteInt(key, value);
  value = GetInt(key, value);
  return HasKey(key);
}

bool CIniFile::ExchangeDouble(bool reading, const CLunexString& key, double& value) {
  if (!reading) return WriteDouble(key, value);
  value = GetDouble(key, value);
  return HasKey(key);
}

void CIniFile::SetSection(const CLunexString& section) { m_section = section; }

bool CIniFile::HasKey(const CLunexString& key) const {
  return GetString(key, kIniAbsentMarker) != kIniAbsentMarker;
}

CLunexString CIniFile::GetFileName() const {
  if (!m_fileName.IsEmpty()) return m_fileName;
  const CLunexString& application = CRuntimeContext::Instance().GetApplicationName();
  return application.IsEmpty() ? CLunexString() : application + ".INI";
}

bool CIniFile::GetSectionText(CLunexString& text) const {
  // The section comes from the same file GetString reads, so the application's profile lists
  // the keys it answers.
  CLunexString systemPath = GetSystemPath();
  if (systemPath.IsEmpty() || m_section.IsEmpty()) return false;
  CLunexString content;
  if (!ReadTextFile(systemPath, content)) return false;
  size_t header = content.find("[" + m_section + "]");
  if (header == std::string::npos) return false;
  size_t lineFeed = content.find('\n', header);
  size_t begin = lineFeed == std::string::npos ? content.size() : lineFeed + 1;
  size_t end = content.find('[', begin);
  if (end == std::string::npos) end = content.size();
  text = CLunexString(content.substr(begin, end - begin));
  return true;
}

int CIniFile::GetKeys(CLunexStringList& keys) const {
  CLunexString text;
  if (!GetSectionText(text)) return 0;
  keys.Clear();
  for (const CIniProfileLine& line : IniSplitProfileLines(text)) {
    // A CR before the line feed belongs to the line end, so CR LF files list the same entries.
    std::string_view piece = std::string_view(text).substr(line.begin, line.end - line.begin);
    if (piece.empty()) continue;
    size_t equals = piece.find('=');
    if (equals == std::string_view::npos) {
      keys.Add(CLunexString(piece.data(), piece.size()));
    } else {
      std::string_view name = TrimView(piece.substr(0, equals));
      keys.Add(CLunexString(name.data(), name.size()));
    }
  }
  return keys.GetSize();
}
