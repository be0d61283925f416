// Registry.cpp - registry keys and values kept in one INI-style file per root.
#include "platform/registry/Registry.h"

#include <cerrno>
#include <charconv>
#include <new>

#include "platform/PlatformLimits.h"
#include "platform/files/FileSystem.h"
#include "platform/internal/IniDocument.h"
#include "platform/text/AsciiText.h"

namespace {

// Keeps a registry tree in one INI document per root, where a section is a key and its entries are
// the key's values. Callers' paths and names are turned into escaped section and entry names
// before any lookup, and value data goes through a matching format and parse pair. Reads load the
// document and look in it without taking the folder lock. Writes and deletes pass a small change
// function to one shared routine, which locks the folder, loads the document, applies the change
// and replaces the file only if the change succeeded. Running out of memory is answered as Failed.
struct SRegistryRootName {
  ERegistryRoot root;
  const char* name;
};

// Used in both directions: ParseRegistryRoot looks up by name, GetRegistryFile by root. The name
// is also the file name, so changing one here would leave the values already stored under the old
// name unread.
constexpr SRegistryRootName kRegistryRoots[] = {
    {ERegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {ERegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {ERegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {ERegistryRoot::Users, "HKEY_USERS"},
};

// No other path can yield this name, because RegistrySectionName puts a backslash only between two
// non-empty components.
constexpr const char* kRegistryRootSection = "\\";
// Cannot clash with a value really named "@", since RegistryEscape stores that one as "%40".
constexpr const char* kRegistryDefaultValueName = "@";
constexpr const char* kRegistryStringKind = "sz:";
constexpr const char* kRegistryNumberKind = "dword:";
constexpr const char* kRegistryFileComment =
    "Registry keys: [key\\path], then name=sz:text or name=dword:hex.";

// Takes an unsigned char so that bytes above 0x7F do not compare as negative and fall under the
// 0x20 test; they are stored unchanged. "%" must stay in the set, or a text that already holds
// "%41" would come back as "A".
bool RegistryNeedsEscape(unsigned char code) {
  return code <= 0x20 || code == 0x7F || code == '%' || code == '=' || code == '[' || code == ']' ||
         code == ';' || code == '#' || code == '@';
}

std::string RegistryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (!RegistryNeedsEscape(code)) {
      out += ch;
      continue;
    }
    // Always two upper-case digits, high half first: "=" is 0x3D, so "a=b" becomes "a%3Db".
    out += '%';
    out += kHex[code >> 4];
    out += kHex[code & 0x0F];
  }
  return out;
}

int RegistryHexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// "%XX" back to its byte; a "%" without two hex digits stays as it is.
std::string RegistryUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%" among the last two characters is copied as it
    // is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = RegistryHexDigit(text[i + 1]);
      const int low = RegistryHexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The section of the key path: components escaped and joined by "\", empty ones dropped.
std::string RegistrySectionName(std::string_view keyPath) {
  std::string section;
  size_t start = 0;
  // The bound includes size() itself, and start then moves one past the end, which stops the loop.
  // With "\A\\B c" the empty components fail the test below and the result is "A\B%20c".
  while (start <= keyPath.size()) {
    size_t end = keyPath.find('\\', start);
    if (end == std::string_view::npos) end = keyPath.size();
    if (end > start) {
      if (!section.empty()) section += '\\';
      section += RegistryEscape(keyPath.substr(start, end - start));
    }
    start = end + 1;
  }
  return section.empty() ? std::string(kRegistryRootSection) : section;
}

std::string RegistryValueKey(std::string_view valueName) {
  return valueName.empty() ? std::string(kRegistryDefaultValueName) : RegistryEscape(valueName);
}

// Whether a section lies below the key's section.
bool RegistryIsBelow(std::string_view section, std::string_view key) {
  if (key == kRegistryRootSection) return section != kRegistryRootSection;
  // The length test comes first: it keeps the index in range and demands at least one character
  // after the separator. Below "A" lies "A\B", but not "AB" or "A" itself.
  return section.size() > key.size() + 1 && section[key.size()] == '\\' &&
         StartsWithNoCaseAscii(section, key);
}

// The root key exists even in an empty document. A key may also exist without a section of its
// own: with only "[A\B]" stored, "A" exists too, so callers must still expect IniFindSection to
// give null after this answers true.
bool RegistryKeyExists(CIniDocument& document, const std::string& section) {
  if (section == kRegistryRootSection || IniFindSection(document, section) != nullptr) return true;
  for (const CIniDocumentSection& other : document.sections) {
    if (RegistryIsBelow(other.name, section)) return true;
  }
  return false;
}

// Any kind but String is written as a number, which is why WriteRegistryValue turns Other away
// beforehand.
std::string RegistryFormatValue(const CRegistryValue& value) {
  if (value.kind == ERegistryValueKind::String) return kRegistryStringKind + RegistryEscape(value.text);
  char digits[9];
  const auto [end, error] = std::to_chars(digits, digits + 8, value.number, 16);
  (void)error;  // 8 hex digits always hold a 32-bit number
  std::string hex(digits, end);
  // Padded to eight digits: 255 is written as "dword:000000ff".
  return kRegistryNumberKind + std::string(8 - hex.size(), '0') + hex;
}

CRegistryValue RegistryParseValue(std::string_view data) {
  CRegistryValue value;
  if (data.substr(0, 3) == kRegistryStringKind) {
    value.kind = ERegistryValueKind::String;
    value.text = RegistryUnescape(data.substr(3));
    return value;
  }
  if (data.substr(0, 6) == kRegistryNumberKind) {
    const std::string_view digits = data.substr(6);
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    // The digits must be used up to the last character and fit 32 bits. "dword:1f" reads as 31,
    // while "dword:1fx" and "dword:1ffffffff" fall through and are returned as Other.
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
      value.kind = ERegistryValueKind::Number32;
      value.number = number;
      return value;
    }
  }
  // The kind is still the default Other here, and the text keeps its prefix and its escapes.
  value.text = std::string(data);
  return value;
}

ERegistryResult RegistryReadDocument(ERegistryRoot root, CIniDocument& document) {
  const std::string path = GetRegistryFile(root);
  if (path.empty()) return ERegistryResult::NoKey;
  int error = 0;
  switch (IniReadFile(path, document, error, kMaxRegistryFileBytes)) {
    case EIniFileRead::Read:
    // A file not yet written is no error: the caller goes on to its key lookup, which decides
    // between NoKey and NoValue.
    case EIniFileRead::Missing:
      return ERegistryResult::Done;
    case EIniFileRead::Failed:
      break;
  }
  return ERegistryResult::Failed;
}

// Runs change on the root's document under the folder lock and writes the document back when
// change answers Done. createFolder makes the registry folder first (writes need it).
template <class TChange>
ERegistryResult RegistryModify(ERegistryRoot root, bool createFolder, TChange&& change) noexcept {
  try {
    const std::string path = GetRegistryFile(root);
    if (path.empty()) return ERegistryResult::NoKey;
    const std::string folder = IniFolderOfPath(path);
    if (createFolder) {
      int error = 0;
      if (!CreateFolderChain(folder, 0700, error)) return ERegistryResult::NoKey;
    } else if (!PathEntryExists(path)) {
      return ERegistryResult::NoKey;
    }
    // Taken before the read and held until return, so that two writers using this lock cannot both
    // start from the same old contents and lose one change.
    const CIniFolderLock lock(folder);
    if (!lock.IsHeld()) return ERegistryResult::Failed;
    CIniDocument document;
    int error = 0;
    if (IniReadFile(path, document, error, kMaxRegistryFileBytes) == EIniFileRead::Failed)
      return ERegistryResult::Failed;
    const ERegistryResult result = change(document);
    if (result != ERegistryResult::Done) return result;
    // The registry holds the user's settings, which may be private: only the user reads them.
    CFileReplaceFailure failure;
    if (!ReplaceFileContents(path, IniFormatDocument(document, kRegistryFileComment), failure, 0600))
      return ERegistryResult::Failed;
    return ERegistryResult::Done;
  } catch (const std::bad_alloc&) {
    return ERegistryResult::Failed;
  }
}

}  // namespace

bool ParseRegistryRoot(std::string_view name, ERegistryRoot& root) {
  for (const SRegistryRootName& entry : kRegistryRoots) {
    if (name == entry.name) {
      root = entry.root;
      return true;
    }
  }
  return false;
}

std::string GetRegistryFile(ERegistryRoot root) {
  const std::string config = GetSpecialFolder(ESpecialFolder::Config);
  if (config.empty()) return {};
  for (const SRegistryRootName& entry : kRegistryRoots) {
    if (entry.root == root) return config + "/mekasto/registry/" + entry.name + ".ini";
  }
  return {};
}

ERegistryResult ReadRegistryValue(ERegistryRoot root, std::string_view keyPath, std::string_view valueName,
                                  CRegistryValue& value) {
  try {
    CIniDocument document;
    const ERegistryResult read = RegistryReadDocument(root, document);
    if (read != ERegistryResult::Done) return read;
    const std::string section = RegistrySectionName(keyPath);
    // Asked before the value, to tell a missing key from a key that merely lacks this value. The
    // caller's value is assigned only when the answer is Done.
    if (!RegistryKeyExists(document, section)) return ERegistryResult::NoKey;
    const CIniDocumentSection* found = IniFindSection(document, section);
    const std::string* data = found != nullptr ? IniFindValue(*found, RegistryValueKey(valueName)) : nullptr;
    if (data == nullptr) return ERegistryResult::NoValue;
    value = RegistryParseValue(*data);
    return ERegistryResult::Done;
  } catch (const std::bad_alloc&) {
    return ERegistryResult::Failed;
  }
}

ERegistryResult WriteRegistryValue(ERegistryRoot root, std::string_view keyPath, std::string_view valueName,
                                   const CRegistryValue& value) {
  if (value.kind == ERegistryValueKind::Other) return ERegistryResult::Failed;
  return RegistryModify(root, true, [&](CIniDocument& document) {
    IniSetValue(document, RegistrySectionName(keyPath), RegistryValueKey(valueName),
                RegistryFormatValue(value));
    return ERegistryResult::Done;
  });
}

ERegistryResult DeleteRegistryValue(ERegistryRoot root, std::string_view keyPath,
                                    std::string_view valueName) {
  return RegistryModify(root, false, [&](CIniDocument& document) {
    const std::string section = RegistrySectionName(keyPath);
    if (!RegistryKeyExists(document, section)) return ERegistryResult::NoKey;
    CIniDocumentSection* found = IniFindSection(document, section);
    // A key that exists only through keys below it has no section, and so no value to delete.
    if (found == nullptr || !IniRemoveValue(*found, RegistryValueKey(valueName)))
      return ERegistryResult::NoValue;
    return ERegistryResult::Done;
  });
}

ERegistryResult DeleteRegistryKey(ERegistryRoot root, std::string_view keyPath) {
  return RegistryModify(root, false, [&](CIniDocument& document) {
    const std::string section = RegistrySectionName(keyPath);
    if (section == kRegistryRootSection) return ERegistryResult::Failed;
    if (!RegistryKeyExists(document, section)) return ERegistryResult::NoKey;
    // Also catches a key without a section of its own, since such a key exists only through one
    // below it. Past this loop the section is therefore present.
    for (const CIniDocumentSection& other : document.sections) {
      if (RegistryIsBelow(other.name, section)) return ERegistryResult::Failed;
    }
    (void)IniRemoveSection(document, section);
    return ERegistryResult::Done;
  });
}
