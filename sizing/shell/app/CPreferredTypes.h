// CPreferredTypes.h - the session's preferred motor and drive-controller types and their page.
//
// The motor search keeps the real preferred-types page; until it is here this object stands in
// for it: two ordered lists of type names, read from and written to the user's preferred-types
// file (store XML with the arrays "MOTOR_TYPES" and "DRIVE_TYPES"), and a page that accepts
// every event.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

struct PreferredTypeLists {
  std::vector<CLunexString> motorTypes;
  std::vector<CLunexString> driveTypes;
  bool operator==(const PreferredTypeLists&) const = default;
};

class CPreferredTypes {
public:
  // The page's lists, which the drive handler copies in on "INIT" and back on accept.
  PreferredTypeLists& GetLists() { return m_lists; }
  // The page's reaction to an event; true.
  bool OnDialogEvent(const CLunexString& session, const CLunexString& event);

  // The user's file: CATALOG.PREFERREDTYPES.PATH and .FILE joined; "" when either is empty.
  static CLunexString GetDefaultFile();
  // The lists of the file; false, lists unchanged, when it cannot be read.
  [[nodiscard]] static bool LoadFile(const CLunexString& file, PreferredTypeLists& lists);

private:
  PreferredTypeLists m_lists;
};
