// TechnicalDatabaseSummary.cpp - the technical database's version and families, read from it.
#include "selection-client/corvane/TechnicalDatabaseSummary.h"

#include <cstdlib>

#include "foundation/data/CSQLiteEngine.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/SmallUtilities.h"
#include "selection-client/corvane/CCorvaneDLLWrapper.h"

namespace {

// The data kind of each family list, as the definitions table names it.
constexpr const char* kMotorDataKind = "Motordaten";
constexpr const char* kControllerDataKind = "Reglerdaten";
constexpr const char* kSupplyDataKind = "Versorgungsdaten";

// The product groups of one data kind; the kind is one of the constants above, never outside text.
[[nodiscard]] bool ReadSummaryFamilies(CSQLite3DBBase& database, const char* kind,
                                       CLunexStringList& families) {
  CSQLiteFieldMap names;
  CSQLiteFieldMap types;
  CSQLiteRows rows;
  const CLunexString sql =
      CLunexString("SELECT DISTINCT PRODUKTGRUPPE FROM TECHDATDEFINITIONMASTER WHERE DATENART = '") + kind +
      "' AND PRODUKTGRUPPE <> '' ORDER BY PRODUKTGRUPPE";
  if (!database.Query(sql, names, types, rows, false)) return false;
  for (const CLunexStringList& row : rows) families.Add(row.GetAt(0));
  return true;
}

// The database's description of itself. A database without the translation table or the row
// describes nothing, which is no fault of the summary.
void ReadSummaryDescription(CSQLite3DBBase& database, CTechnicalDatabaseSummary& summary) {
  CSQLiteFieldMap names;
  CSQLiteFieldMap types;
  CSQLiteRows rows;
  if (!database.Query("SELECT GERMAN, ENGLISH FROM translation WHERE SCHLUESSEL = 'Datenbankbeschreibung'",
                      names, types, rows, false) ||
      rows.empty())
    return;
  summary.descriptionGerman = rows.front().GetAt(0);
  summary.descriptionEnglish = rows.front().GetAt(1);
}

}  // namespace

CLunexString TechnicalDatabasePath(const CLunexString& folder) {
  return folder + CCorvaneDLLWrapper::kDatabaseName;
}

bool ReadTechnicalDatabaseSummary(const CLunexString& path, CTechnicalDatabaseSummary& summary) {
  summary = CTechnicalDatabaseSummary();
  summary.fileName = FileNameOfPath(path);
  // Opening a name that names no file would make a new, empty database there.
  if (!FileExists(path)) {
    QNLogTrace::GetInstance().GetStream()
        << "ReadTechnicalDatabaseSummary(): no technical database at " << path << "\n";
    return false;
  }
  CSQLite3DBBase database;
  if (!database.Open(path)) {
    QNLogTrace::GetInstance().GetStream()
        << "ReadTechnicalDatabaseSummary(): " << path
        << " does not open as a database: " << database.GetLastError() << "\n";
    return false;
  }
  CTechnicalDatabaseSummary read;
  read.fileName = summary.fileName;
  CSQLiteFieldMap names;
  CSQLiteFieldMap types;
  CSQLiteRows rows;
  if (database.Query("PRAGMA user_version", names, types, rows, false) && !rows.empty())
    read.version = std::strtoll(rows.front().GetAt(0).c_str(), nullptr, 10);
  const bool families = ReadSummaryFamilies(database, kMotorDataKind, read.motorFamilies) &&
                        ReadSummaryFamilies(database, kControllerDataKind, read.controllerFamilies) &&
                        ReadSummaryFamilies(database, kSupplyDataKind, read.supplyFamilies);
  if (families) ReadSummaryDescription(database, read);
  database.Close();
  if (!families) {
    QNLogTrace::GetInstance().GetStream()
        << "ReadTechnicalDatabaseSummary(): " << path << " holds no table of data definitions\n";
    return false;
  }
  summary = read;
  return true;
}
