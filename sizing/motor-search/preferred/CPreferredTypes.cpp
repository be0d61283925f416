// CPreferredTypes.cpp - the preferred-types sets, their page list, their file and its place.
#include "motor-search/preferred/CPreferredTypes.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/MotorSearchLimits.h"
#include "motor-search/preferred/CPreferredTypesXMLParser.h"
#include "platform/files/CFileReplacement.h"
#include "platform/files/FileSystem.h"

namespace {

// Keeps the preferred types as two sets and moves them between memory, the page and the XML file.
// Writing builds the whole text in memory, turning UTF-8 into Latin-1 with entities and character
// references, and then replaces the file in one step; reading checks the path, the size and the
// layout before the record is touched. The default file's place is computed from the settings at
// each call, and its folder is made before the first save. The version source held here is the
// state the functions share, and it must be installed before a file is written for the version to
// appear.
PreferredTypesVersionSource g_preferredTypesVersionSource = nullptr;

// The length of the UTF-8 sequence that starts at text[index] and its character; 0 when the
// bytes there are no well-formed sequence.
size_t DecodePreferredTypeCharacter(const CLunexString& text, size_t index, unsigned& character) {
  // Plain char may be signed, so the bytes go through unsigned char; otherwise 0xE4 could become a
  // huge unsigned value and fail the range tests below.
  const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned lead = byte(index);
  size_t length = 0;
  if (lead < 0x80) {
    character = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    character = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    character = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    character = lead & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
    return 0;
  }
  // Tested before the loop so that a sequence cut off at the end of the text is not read past its
  // last byte.
  if (index + length > text.size()) return 0;
  for (size_t next = 1; next < length; ++next) {
    if ((byte(index + next) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits. For C3 A4 the lead gives 3, and (3 << 6) | 0x24 is
    // 228; for E2 82 AC the steps are 2, 130 and 8364.
    character = (character << 6) | (byte(index + next) & 0x3F);
  }
  return length;
}

// The text for the Latin-1 file: markup characters as entities, characters beyond Latin-1 as
// character references. A byte that starts no UTF-8 sequence is taken as the Latin-1 character
// it already is.
CLunexString ToPreferredTypesMarkup(const CLunexString& text) {
  CLunexString out;
  for (size_t index = 0; index < text.size();) {
    unsigned character = 0;
    size_t length = DecodePreferredTypeCharacter(text, index, character);
    // Taking one byte here keeps the loop moving forward and overwrites whatever the failed
    // decoding left in character.
    if (length == 0) {
      character = static_cast<unsigned char>(text[index]);
      length = 1;
    }
    index += length;
    // Escaping goes character by character into a new text, so the ampersands of entities already
    // written are not escaped again.
    if (character == '&') {
      out += "&amp;";
    } else if (character == '<') {
      out += "&lt;";
    } else if (character == '>') {
      out += "&gt;";
    } else if (character <= 0xFF) {
      out += static_cast<char>(character);
    } else {
      // Character 8364 becomes "&#8364;", while 228 took the branch above and is the single byte
      // E4.
      out += "&#" + std::to_string(character) + ";";
    }
  }
  return out;
}

CLunexString FormatPreferredTypesTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[64] = {};
  // strftime answers 0 when the result does not fit the buffer; the caller then writes an empty
  // element instead of undefined text.
  if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, format, &local) == 0)
    return {};
  return text;
}

void AppendPreferredTypesBlock(CLunexString& file, const char* element,
                               const CPreferredTypes::TypeSet& types) {
  file += CLunexString("\t<") + element + ">\r\n";
  for (const CLunexString& type : types) file += "\t\t<Item>" + ToPreferredTypesMarkup(type) + "</Item>\r\n";
  file += CLunexString("\t</") + element + ">\r\n";
}

void InsertPreferredTypes(CPreferredTypes::TypeSet& set, const CLunexStringList& types) {
  for (const CLunexString& type : types) set.insert(type);
}

int ErasePreferredTypes(CPreferredTypes::TypeSet& set, const CLunexStringList& types) {
  int erased = 0;
  // erase gives 1 or 0 for a set, so a type listed twice in the request is counted once.
  for (const CLunexString& type : types) erased += static_cast<int>(set.erase(type));
  return erased;
}

// The default folder's levels, from the first on; drive names ("C:") are no levels here.
std::vector<std::string> PreferredTypesFolderLevels(const CLunexString& folder) {
  std::vector<std::string> levels;
  std::string level;
  const auto flush = [&levels, &level] {
    // The empty test comes first because back() needs a character. It also drops the gaps of
    // leading, doubled and trailing separators: "C:/data//types/" gives "data" and "types".
    if (!level.empty() && level.back() != ':') levels.push_back(level);
    level.clear();
  };
  for (const char ch : folder) {
    if (IsPathSeparator(ch)) {
      flush();
    } else {
      level += ch;
    }
  }
  // The last level has no separator behind it unless the folder ends in one.
  flush();
  return levels;
}

}  // namespace

void SetPreferredTypesVersionSource(PreferredTypesVersionSource source) {
  g_preferredTypesVersionSource = source;
}

void CPreferredTypes::AddMotors(const CLunexStringList& types) { InsertPreferredTypes(m_motors, types); }
void CPreferredTypes::AddControllers(const CLunexStringList& types) {
  InsertPreferredTypes(m_controllers, types);
}
int CPreferredTypes::RemoveMotors(const CLunexStringList& types) {
  return ErasePreferredTypes(m_motors, types);
}
int CPreferredTypes::RemoveControllers(const CLunexStringList& types) {
  return ErasePreferredTypes(m_controllers, types);
}

void CPreferredTypes::Clear() {
  m_motors.clear();
  m_controllers.clear();
}

void CPreferredTypes::WriteToPage(const CLunexString& pageRoot, const CLunexString& listName) const {
  const CLunexString list = JoinStoreKey(pageRoot, listName + "_LIST");
  // Without the removal a list that has become shorter would keep the old items behind its new
  // end.
  CQNSStore::RemoveIfPresent(list);
  const CLunexString items = JoinStoreKey(list, listName + "_ITEMS");
  int index = 0;
  for (const TypeSet* set : {&m_motors, &m_controllers}) {
    for (const CLunexString& type : *set) {
      // The index runs on across both sets: two motors take 0 and 1, and the first controller
      // takes 2.
      const CLunexString item = MakeIndexedKey(items, index++);
      SetStoreText(item + ".id", type);
      SetStoreText(item + ".text", type);
    }
  }
}

bool CPreferredTypes::WriteFile(const CLunexString& fileName) const {
  const CLunexString version =
      g_preferredTypesVersionSource != nullptr ? g_preferredTypesVersionSource() : "";
  CLunexString file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<MekastoPreferredTypes>\r\n";
  file += "\t<Version>" + ToPreferredTypesMarkup(version) + "</Version>\r\n";
  file += "\t<CreationDate>" + FormatPreferredTypesTime("%Y-%m-%d") + "</CreationDate>\r\n";
  file += "\t<CreationTime>" + FormatPreferredTypesTime("%H:%M:%S") + "</CreationTime>\r\n";
  AppendPreferredTypesBlock(file, "Motors", m_motors);
  AppendPreferredTypesBlock(file, "Regulators", m_controllers);
  file += "</MekastoPreferredTypes>\r\n";
  CFileReplaceFailure failure;
  if (ReplaceFileContents(ToSystemPath(fileName), file, failure)) return true;
  QNLogTrace::GetInstance().GetStream()
      << "CPreferredTypes::WriteFile(): " << DescribeFileReplaceFailure(fileName, failure) << "\n";
  return false;
}

bool CPreferredTypes::ReadFile(const CLunexString& fileName, CPreferredTypes& record, CLunexString& message) {
  message.clear();
  if (fileName.empty()) return false;
  const std::string path = ToSystemPath(fileName);
  CPathStatus status;
  if (!StatPath(path, status) || (status.mode & kPathModeRegular) == 0 ||
      (status.mode & kPathModeReadable) == 0) {
    message = GetAppText("ERROR_PREFERRED_TYPES_FILE_NOT_EXISTS");
    return false;
  }
  CLunexString content;
  // The size is tested before reading, to avoid loading a huge file, and again on the content,
  // because the file may have grown in between.
  if (status.size > static_cast<int64_t>(kMaxPreferredTypesFileBytes) || !ReadTextFile(path, content) ||
      content.size() > kMaxPreferredTypesFileBytes) {
    message = GetAppText("ERROR_PREFERRED_TYPES_READ");
    return false;
  }
  CPreferredTypesXMLParser parser;
  // A document that is not well-formed (an element left open) is a bad layout as much as one
  // whose elements do not fit.
  if (!parser.ParseString(content) || !parser.IsComplete()) {
    message = GetAppText("ERROR_PREFERRED_TYPES_BAD_FORMAT");
    return false;
  }
  // The record is emptied only after the last check has passed, which is what leaves it unchanged
  // on failure; LoadDefault relies on this, since it passes itself as the record.
  record.Clear();
  record.m_motors.insert(parser.GetMotors().begin(), parser.GetMotors().end());
  record.m_controllers.insert(parser.GetControllers().begin(), parser.GetControllers().end());
  return true;
}

bool CPreferredTypes::LoadDefault() {
  const CLunexString file = GetPreferredTypesFilePath();
  CLunexString message;
  if (ReadFile(file, *this, message)) return true;
  QNLogTrace::GetInstance().GetStream()
      << "CPreferredTypes::LoadDefault(): " << file << " not read: " << message << "\n";
  return false;
}

CLunexString GetPreferredTypesDirectory() {
  CLunexString folder = GetStoreText("CATALOG.PREFERREDTYPES.PATH");
  if (folder.empty()) return ".";
  folder.Replace("$PROGDIR$", CRuntimeContext::Instance().GetDirectory(false).c_str());
  folder.Replace("$USER_APPDATA$", GetSpecialFolder(ESpecialFolder::Config).c_str());
  folder.Replace("$COMMON_APPDATA$", GetSpecialFolder(ESpecialFolder::SharedData).c_str());
  // The conversion comes last so that separators brought in by the replaced folders are converted
  // too.
  return ToSystemPath(folder);
}

CLunexString GetPreferredTypesFileName() {
  const CLunexString name = GetStoreText("CATALOG.PREFERREDTYPES.FILE");
  return name.empty() ? CLunexString("Mekasto.ipt") : name;
}

CLunexString GetPreferredTypesFilePath() {
  return GetPreferredTypesDirectory() + "/" + GetPreferredTypesFileName();
}

bool EnsurePreferredTypesDirectory(const CLunexString& filePath, CLunexString& message) {
  message.clear();
  CPathStatus status;
  if (StatPath(ToSystemPath(filePath), status) && (status.mode & kPathModeWritable) != 0) return true;
  const CLunexString folder = GetPreferredTypesDirectory();
  // An existing folder is enough at this point; whether the file can be written in it shows only
  // in WriteFile.
  if (StatPath(folder, status) && (status.mode & kPathModeDirectory) != 0) return true;
  const std::vector<std::string> levels = PreferredTypesFolderLevels(folder);
  // A bare root such as "/" or "C:/" leaves no level, so there is nothing to create.
  if (levels.empty()) {
    message = GetAppText("ERROR_PREFERRED_TYPES_SAVE");
    return false;
  }
  std::error_code error;
  // The error_code form reports a failure through error instead of throwing.
  std::filesystem::create_directories(std::filesystem::path(folder.c_str()), error);
  if (!error) return true;
  message = error.message();
  QNLogTrace::GetInstance().GetStream()
      << "EnsurePreferredTypesDirectory(): " << folder << ": " << message << "\n";
  return false;
}

bool SavePreferredTypesDefault(const CPreferredTypes& types, CLunexString& message) {
  const CLunexString file = GetPreferredTypesFilePath();
  // The folder has to exist before WriteFile runs, and its own message is kept because it is more
  // specific than the general save text.
  if (!EnsurePreferredTypesDirectory(file, message)) return false;
  if (types.WriteFile(file)) return true;
  message = GetAppText("ERROR_PREFERRED_TYPES_SAVE");
  return false;
}
