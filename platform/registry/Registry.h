// Registry.h - the desktop platform's registry as INI-style files, one per root key.
//
// Each root ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_USERS") is the
// file "$XDG_CONFIG_HOME/mekasto/registry/<root>.ini" (default ~/.config), private to the user
// (folder 0700, file 0600): nothing here needs other rights than the user's own. A key is a
// section named by its path, components joined by "\" (empty components dropped, so
// "Software\\A\\" and "Software\A" are one key); the root key itself is the section "\". Key
// and value names compare without ASCII case. Each value is one line "name=kind:data":
//   "sz:" text          a string value,
//   "dword:" 8 hex digits  a 32-bit number,
//   any other kind      kept as it is and read as ValueKind Other (expandable strings, binary data).
// Names and data are written with "%" and the bytes that would break the line layout ("=",
// "[", "]", ";", "#", control characters, blanks, "@") as "%XX", so every text round-trips; the
// unnamed (default) value is "@". A key exists when its section does or a key below it does,
// the way creating a key creates the keys above it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class ERegistryRoot { CurrentUser, LocalMachine, ClassesRoot, Users };

// The root of exactly one of the four names (letter case matters). False for any other text.
[[nodiscard]] bool ParseRegistryRoot(std::string_view name, ERegistryRoot& root);

// The file of the root; empty when no configuration folder is known.
std::string GetRegistryFile(ERegistryRoot root);

enum class ERegistryValueKind { String, Number32, Other };

struct CRegistryValue {
  ERegistryValueKind kind = ERegistryValueKind::Other;
  std::string text;     // String: the text; Other: the stored data as written
  uint32_t number = 0;  // Number32
};

enum class ERegistryResult {
  Done,     // read, written or deleted
  NoKey,    // the key does not exist (or could not be created)
  NoValue,  // the key exists, the value does not
  Failed,   // the file could not be read or written
};

// Reads the value of the key (an empty name reads the default value).
[[nodiscard]] ERegistryResult ReadRegistryValue(ERegistryRoot root, std::string_view keyPath,
                                                std::string_view valueName, CRegistryValue& value);
// Creates the key when missing and writes the value (String or Number32; Other is refused with
// Failed). NoKey when the key cannot be created (no configuration folder), Failed when the file
// cannot be read or replaced.
[[nodiscard]] ERegistryResult WriteRegistryValue(ERegistryRoot root, std::string_view keyPath,
                                                 std::string_view valueName, const CRegistryValue& value);
// Deletes one value of an existing key.
[[nodiscard]] ERegistryResult DeleteRegistryValue(ERegistryRoot root, std::string_view keyPath,
                                                  std::string_view valueName);
// Deletes the key with its values. A key that still has keys below it is not deleted (Failed),
// nor is the root key itself; NoKey when it does not exist.
[[nodiscard]] ERegistryResult DeleteRegistryKey(ERegistryRoot root, std::string_view keyPath);
