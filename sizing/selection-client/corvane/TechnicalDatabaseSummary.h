// TechnicalDatabaseSummary.h - what the technical database beside the program holds, read from
// the file itself: its name, the version its builder recorded and its families by kind.
//
// The selection library opens the database by its name in the program's folder
// (CCorvaneDLLWrapper::kDatabaseName); the summary reads the same file through the program's own
// SQLite connection, without the library, so it names the data a search actually uses. The file
// is only read: a missing file is reported, never created.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"

struct CTechnicalDatabaseSummary {
  CLunexString fileName;
  // The database's own version number (SQLite's user_version header field, which the script that
  // builds the database sets); 0 when the database records none.
  int64_t version = 0;
  // The product groups with data of motors, of drive controllers and of supplies, in byte order.
  CLunexStringList motorFamilies;
  CLunexStringList controllerFamilies;
  CLunexStringList supplyFamilies;
  // What the database says it is, in German and in English (its translation row
  // "Datenbankbeschreibung"); empty when it says nothing.
  CLunexString descriptionGerman;
  CLunexString descriptionEnglish;
};

// The technical database the selection library loads from the folder (which ends with "/" or is
// empty for the working folder).
CLunexString TechnicalDatabasePath(const CLunexString& folder);

// Reads the summary of the technical database at the path. False, with a log line and the summary
// holding only the file name, when there is no file, it does not open as SQLite or it lacks the
// table of data definitions (TECHDATDEFINITIONMASTER).
[[nodiscard]] bool ReadTechnicalDatabaseSummary(const CLunexString& path, CTechnicalDatabaseSummary& summary);
