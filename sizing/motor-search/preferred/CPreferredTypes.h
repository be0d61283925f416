// CPreferredTypes.h - a user's preferred motor and drive-controller types and their ".ipt" file.
//
// Two sorted sets of type codes without duplicates. The file, each line ended by CR LF:
//   <?xml version="1.0" encoding="ISO-8859-1"?>
//   <MekastoPreferredTypes>
//   \t<Version>the program version</Version>
//   \t<CreationDate>%Y-%m-%d</CreationDate>       local time of writing
//   \t<CreationTime>%H:%M:%S</CreationTime>
//   \t<Motors>  \t\t<Item>type</Item> per motor type in set order  \t</Motors>
//   \t<Regulators>  the same for the controller types  \t</Regulators>
//   </MekastoPreferredTypes>
// Texts here are UTF-8; the file is Latin-1: a character beyond it is written as a character
// reference, and "&", "<" and ">" as entities, so that every text the writer takes reads back
// as it was. Version, date and time are not read back.
//
// Invariants:
//  1. A failed read leaves the record it reads into unchanged.
//  2. A failed write leaves the file that was there byte for byte (the whole file is replaced at
//     once, never truncated first).
#pragma once

#include <set>

#include "foundation/text/CLunexString.h"

class CLunexStringList;

class CPreferredTypes {
public:
  using TypeSet = std::set<CLunexString>;

  const TypeSet& GetMotors() const { return m_motors; }
  const TypeSet& GetControllers() const { return m_controllers; }
  bool operator==(const CPreferredTypes&) const = default;

  void AddMotors(const CLunexStringList& types);
  void AddControllers(const CLunexStringList& types);
  // How many of the types were in the set and are erased now.
  int RemoveMotors(const CLunexStringList& types);
  int RemoveControllers(const CLunexStringList& types);
  void Clear();

  // The list "<listName>_LIST.<listName>_ITEMS[i]" below the page root, each item's "id" and
  // "text" the type: the motors first, then the controllers, one running index. The old list is
  // removed first.
  void WriteToPage(const CLunexString& pageRoot, const CLunexString& listName) const;

  // Writes the file (see above). False, with a log line naming the file and the failed step,
  // when it was not written; the old file then stays as it was.
  [[nodiscard]] bool WriteFile(const CLunexString& fileName) const;
  // Reads a file into the record. False with the translated message "ERROR_PREFERRED_TYPES_
  // FILE_NOT_EXISTS" (missing or unreadable), "..._BAD_FORMAT" (not the layout above) or
  // "..._READ" (reading failed or the file is too large); false without a message for an empty
  // name. The record is changed only on success.
  [[nodiscard]] static bool ReadFile(const CLunexString& fileName, CPreferredTypes& record,
                                     CLunexString& message);
  // The default file (GetPreferredTypesFilePath) into this record; false, record unchanged and
  // a log line naming the file with the reason, when it could not be read.
  [[nodiscard]] bool LoadDefault();

private:
  TypeSet m_motors;
  TypeSet m_controllers;
};

// The program version the files name; installed by the program (none: an empty version).
using PreferredTypesVersionSource = CLunexString (*)();
void SetPreferredTypesVersionSource(PreferredTypesVersionSource source);

// The default file's folder: "CATALOG.PREFERREDTYPES.PATH" with "$PROGDIR$" (the program
// folder), "$USER_APPDATA$" (the user's configuration folder) and "$COMMON_APPDATA$" (the
// shared data folder) replaced and every "\" made "/"; "." when the setting is empty.
CLunexString GetPreferredTypesDirectory();
// "CATALOG.PREFERREDTYPES.FILE", "Mekasto.ipt" when it is empty.
CLunexString GetPreferredTypesFileName();
// The folder, "/" and the file name.
CLunexString GetPreferredTypesFilePath();
// Makes the default file's folder ready for writing the file at filePath: nothing when the file
// exists and is writable, otherwise every missing level of the default folder is created. False
// with the system's error text in message when a level cannot be made, with the translation of
// "ERROR_PREFERRED_TYPES_SAVE" when the folder names no level at all.
[[nodiscard]] bool EnsurePreferredTypesDirectory(const CLunexString& filePath, CLunexString& message);
// EnsurePreferredTypesDirectory and WriteFile to the default file; false with the message
// (the folder's, else the translation of "ERROR_PREFERRED_TYPES_SAVE").
[[nodiscard]] bool SavePreferredTypesDefault(const CPreferredTypes& types, CLunexString& message);
