// AOstryHaldorDataServer.cpp - the application database's queries.
#include "shell/data/AOstryHaldorDataServer.h"

#include <initializer_list>

#include "catalogue/objects/CVariant.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/CLunexStringList.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/internal/ShellLanguage.h"
#include "shell/internal/ShellQuery.h"

namespace {

// GetProgramVersionText reads its text block here; the other queries go to GetDatabaseName().
constexpr const char* kLanguageDatabase = "LANGUAGE_DB";

// Numbered fields count from 0 in the order of the select list. Queries with "SELECT *" mostly
// read by name instead, which does not depend on the table's column order.
CLunexString FieldText(CDBRecSet& handle, int field) { return CLunexString(handle.GetString(field).Str()); }
CLunexString FieldText(CDBRecSet& handle, const char* field) {
  return CLunexString(handle.GetString(field).Str());
}

// Every field 0 of the rows appended to the list.
void AppendFirstColumn(CDBRecSet& handle, CLunexStringList& values) {
  // The index of the new entry is not needed.
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) (void)values.Add(FieldText(handle, 0));
}

// The statements in order until one finds rows; the count of the last one run (-1 when it did
// not run, which ends the chain).
int32_t SelectFirstFound(const CLunexString& connection, std::initializer_list<CLunexString> queries,
                         CDBRecSet& handle) {
  int32_t count = 0;
  for (const CLunexString& query : queries) {
    count = ShellSelect(connection, query, handle);
    // Any count but 0 stops the chain. Counts of 0 and then 3 leave the second statement's rows in
    // the handle; a -1 stops at once, so a failed query is not covered up by a more general one.
    // Callers therefore test for a count above 0.
    if (count != 0) break;
  }
  return count;
}

bool IsTrueText(const CLunexString& text) { return text.CompareNoCase("TRUE") == 0; }

// The language condition of the tables keyed by LANGUAGE_ID: the current language or "ALL".
CLunexString CurrentLanguageCondition() {
  // The language is put in upper case to compare equal to the stored ids, so "de" selects the rows
  // of "DE" and "ALL". The parentheses keep the OR together if a caller adds an AND.
  CLunexString language = GetApplicationLanguage();
  language.MakeUpper();
  return "(LANGUAGE_ID = " + SqlLiteral(language) + " OR LANGUAGE_ID = 'ALL')";
}

}  // namespace

bool AOstryHaldorDataServer::ReadAdditionalNavigationLinks(CTextTripleList& links) {
  links.clear();
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT * FROM ADDITIONAL_NAVIGATION_LINKS WHERE " + CurrentLanguageCondition(),
                  handle) > 0) {
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
      CTextTriple link{FieldText(handle, "ID"), FieldText(handle, "DICT_ID"), FieldText(handle, "URL")};
      // A link needs its id, its dictionary id and its address; a row lacking one is dropped. The
      // result can thus be false although the table had rows.
      if (!link.first.IsEmpty() && !link.second.IsEmpty() && !link.third.IsEmpty()) links.push_back(link);
    }
  }
  return !links.empty();
}

// One table is read in either direction: with mechanicsFlag the key is a motion profile and the
// list receives its mechanics, without it the key is a mechanics and the list receives its motion
// profiles. The result is true even when the query fails or finds nothing, so the caller has to
// look at the list.
bool AOstryHaldorDataServer::ReadApplicationSelection(CLunexStringList& values, const CLunexString& key,
                                                      bool mechanicsFlag) {
  values.Clear();
  const CLunexString query =
      mechanicsFlag ? "SELECT MECHANICS FROM APPLICATION_SELECTION WHERE MOTION_PROFILE = " + SqlLiteral(key)
                    : "SELECT MOTION_PROFILE FROM APPLICATION_SELECTION WHERE MECHANICS = " + SqlLiteral(key);
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(), query, handle) > 0) AppendFirstColumn(handle, values);
  return true;
}

// As in ReadApplicationSelection, true says nothing about the number of ids; a failed query leaves
// the list empty.
bool AOstryHaldorDataServer::ReadApplicationIds(CLunexStringList& ids, bool motionProfileFlag) {
  ids.Clear();
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  CLunexString("SELECT ID FROM APPLICATION_DATA WHERE TYPE = ") +
                      (motionProfileFlag ? "'MOTION_PROFILE'" : "'MECHANICS'"),
                  handle) > 0) {
    AppendFirstColumn(handle, ids);
  }
  return true;
}

// The text is written when a row is found and the result tests the text itself, so pass an empty
// string to learn from the result whether a selection exists. GetFileData and GetPrintoutFormular
// work the same way.
bool AOstryHaldorDataServer::GetMotorSelection(CLunexString& motorSelection, const CLunexString& mechanics,
                                               const CLunexString& motionProfile) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT MOTOR_SELECTION FROM APPLICATION_SELECTION WHERE MECHANICS = " +
                      SqlLiteral(mechanics) + " AND MOTION_PROFILE = " + SqlLiteral(motionProfile),
                  handle) > 0) {
    motorSelection = FieldText(handle, 0);
  }
  return !motorSelection.IsEmpty();
}

// Rows for the given mechanics, for "ALL" and for an empty mechanics all qualify, and the
// descending order decides between them. For a mechanics "SPINDLE" the order is "SPINDLE", "ALL",
// "", so the specific row is read. This preference rests on text order: it holds for names that
// sort after "ALL". On false the three outputs keep their values.
bool AOstryHaldorDataServer::GetConnectionElementPicture(int& leftPoint, int& rightPoint,
                                                         CLunexString& picture, const CLunexString& elementId,
                                                         const CLunexString& mechanics) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT LEFT_POINT, RIGHT_POINT, PICTURE FROM CONNECTION_ELEMENTS_PICTURE_INFO WHERE "
                  "(MECHANIC = 'ALL' OR MECHANIC = '' OR MECHANIC = " +
                      SqlLiteral(mechanics) + ") AND ID = " + SqlLiteral(elementId) +
                      " ORDER BY MECHANIC DESC",
                  handle) < 1) {
    return false;
  }
  leftPoint = handle.GetInt(0);
  rightPoint = handle.GetInt(1);
  picture = FieldText(handle, 2);
  // In the C++ literals each backslash is doubled: the call turns two backslashes in the stored
  // path into one.
  picture.Replace("\\\\", "\\");
  return true;
}

bool AOstryHaldorDataServer::GetFileData(CLunexString& file, const CLunexString& language,
                                         const CLunexString& type) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT FILE FROM FILE_DATA WHERE TYPE = " + SqlLiteral(type) +
                      " AND LANGUAGE = " + SqlLiteral(language),
                  handle) > 0) {
    file = FieldText(handle, 0);
  }
  return !file.IsEmpty();
}

bool AOstryHaldorDataServer::GetPrintoutFormular(CLunexString& file, const CLunexString& language,
                                                 const CLunexString& printoutMode) {
  CDBRecSet handle;
  const CLunexString languageCondition = " AND Language = " + SqlLiteral(language);
  // The mode's own form in FormularData comes first, then the "COMMON" form in the other table.
  // Both statements carry the language condition, so a form in another language is never
  // substituted.
  if (SelectFirstFound(
          GetDatabaseName(),
          {"SELECT File FROM FormularData WHERE PrintoutMode = " + SqlLiteral(printoutMode) +
               languageCondition,
           "SELECT File FROM PRINTOUT_FORMULAR WHERE PrintoutMode = 'COMMON'" + languageCondition},
          handle) > 0) {
    file = FieldText(handle, 0);
  }
  return !file.IsEmpty();
}

bool AOstryHaldorDataServer::ReadPrintoutBlocks(CLunexStringList& blocks, const CLunexString& printoutType,
                                                const CLunexString& printoutMode, bool withProjectData) {
  blocks.Clear();
  // Both statements share this tail, so the fallback keeps the same type, the same project data
  // filter and the same sequence. The fallback replaces the whole list: a single block stored for
  // the mode is enough to keep the "COMMON" blocks out.
  const CLunexString tail = " AND TYPE = " + SqlLiteral(printoutType) +
                            (withProjectData ? "" : " AND LAYOUT_BLOCK <> 'Project Data'") +
                            " ORDER BY SEQ ASC";
  CDBRecSet handle;
  if (SelectFirstFound(
          GetDatabaseName(),
          {"SELECT LAYOUT_BLOCK FROM PRINTOUT_BLOCKS WHERE MODE = " + SqlLiteral(printoutMode) + tail,
           "SELECT LAYOUT_BLOCK FROM PRINTOUT_BLOCKS WHERE MODE = 'COMMON'" + tail},
          handle) > 0) {
    AppendFirstColumn(handle, blocks);
  }
  return blocks.GetSize() > 0;
}

bool AOstryHaldorDataServer::ReadPrintoutBlockDescription(CTextPairList& commands,
                                                          const CLunexString& layoutBlock,
                                                          const CLunexString& printoutType,
                                                          const CLunexString& printoutMode) {
  commands.clear();
  const CLunexString head =
      "SELECT COMMAND, DATA_TYPE FROM PRINTOUT_BLOCK_DESCRIPTION WHERE LAYOUT_BLOCK = " +
      SqlLiteral(layoutBlock);
  const CLunexString order = " ORDER BY SEQ ASC";
  const CLunexString mode = " AND MODE = " + SqlLiteral(printoutMode);
  const CLunexString type = " AND TYPE = " + SqlLiteral(printoutType);
  CDBRecSet handle;
  // The mode weighs more than the type. The order is mode with type, mode with empty type,
  // "COMMON" with type, "COMMON" with empty type; a row of the mode without a type thus wins over
  // a "COMMON" row that matches the type. Rows of different steps are never mixed.
  if (SelectFirstFound(
          GetDatabaseName(),
          {head + mode + type + order, head + " AND TYPE = ''" + mode + order,
           head + " AND MODE = 'COMMON'" + type + order, head + " AND TYPE = '' AND MODE = 'COMMON'" + order},
          handle) > 0) {
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
      commands.push_back({FieldText(handle, 0), FieldText(handle, 1)});
    }
  }
  return !commands.empty();
}

CLunexString AOstryHaldorDataServer::GetProgramVersionText(const CLunexString& language) {
  // An empty language falls back to the German column. A language without a column gets no such
  // fallback: the text stays empty and the version is returned alone.
  const CLunexString column = language.IsEmpty() ? CLunexString("de") : language;
  CLunexString text;
  // The language id arrives from a page submit: it names a column only when the table has it.
  if (IsExistingColumn(kLanguageDatabase, "TEXTBLOECKE", column)) {
    text = ShellSelectFirstText(kLanguageDatabase, "SELECT " + SqlIdentifier(column) +
                                                       " FROM TEXTBLOECKE WHERE ID = 'ProgramVersion'");
  }
  // The version held in the program configuration takes precedence; the table is asked when that
  // is empty. KEY is an SQL keyword, so the statement quotes it as a column name.
  CLunexString version = GetProgramConfiguration().programVersion;
  if (version.IsEmpty()) {
    version = ShellSelectFirstText(GetDatabaseName(),
                                   "SELECT VALUE FROM CONFIGURATION WHERE \"KEY\" = 'PROGRAM_VERSION'");
  }
  // The blank is added just when a text precedes it: "Version" and "1.2" give "Version 1.2", an
  // empty text gives "1.2" without a leading blank.
  if (!text.IsEmpty()) text += ' ';
  return text + version;
}

// The answer -1 stands for no brake: the motor type has no row, the query failed or the row does
// not allow one. HasBrakeOption relies on this value being negative.
int AOstryHaldorDataServer::GetBrakeDigit(const CLunexString& motorType) {
  CDBRecSet handle;
  if (ShellSelect(
          GetDatabaseName(),
          "SELECT ALLOWED, DIGIT_IN_TYPE_KEY FROM BRAKE_DATA WHERE MOTOR_TYPE = " + SqlLiteral(motorType),
          handle) < 1) {
    return -1;
  }
  // This comparison is exact, unlike IsTrueText, which accepts any letter case: "true" passes,
  // "TRUE" gives -1.
  if (FieldText(handle, 0) != "true") return -1;
  return CVariant(FieldText(handle, 1)).ToInt();
}

bool AOstryHaldorDataServer::HasBrakeOption(const CLunexString& motorType) {
  // Digit 0 is a valid answer, so the test is for at least 0 and not for non-zero.
  return GetBrakeDigit(motorType) >= 0;
}

CLunexString AOstryHaldorDataServer::GetDummyMotorValue(const CLunexString& kind,
                                                        const CLunexString& column) {
  // An empty kind selects the rows stored under "_ALL_". A kind that is given but has no row is
  // not looked up again under "_ALL_".
  return ShellSelectFirstText(GetDatabaseName(),
                              "SELECT VALUE FROM DUMMY_MOTOR_VALUES WHERE KIND = " +
                                  SqlLiteral(kind.IsEmpty() ? CLunexString("_ALL_") : kind) +
                                  " AND COLUMN = " + SqlLiteral(column));
}

double AOstryHaldorDataServer::GetDummyMotorValueAsDouble(const CLunexString& kind,
                                                          const CLunexString& column) {
  return CVariant(GetDummyMotorValue(kind, column)).ToDouble();
}

bool AOstryHaldorDataServer::ReadTypicalValues(CTextTripleList& values, const CLunexString& dimension) {
  values.clear();
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT * FROM TYPICAL_VALUES WHERE DIMENSION = " + SqlLiteral(dimension), handle) > 0) {
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
      values.push_back({FieldText(handle, "ID"), FieldText(handle, "WERT"), FieldText(handle, "UNIT")});
    }
  }
  return !values.empty();
}

// An id without a row of its own takes the "COMMON" row, and both efficiencies come from the same
// row. On false neither output is written, so values set by the caller beforehand remain.
bool AOstryHaldorDataServer::GetDCBusEfficiencies(double& motorEfficiency, double& inverterEfficiency,
                                                  const CLunexString& id) {
  const CLunexString head = "SELECT MOTOR, WECHSELRICHTER FROM ZWK_WIRKUNGSGRAD WHERE ID = ";
  CDBRecSet handle;
  if (SelectFirstFound(GetDatabaseName(), {head + SqlLiteral(id), head + "'COMMON'"}, handle) < 1)
    return false;
  motorEfficiency = handle.GetDouble(0);
  inverterEfficiency = handle.GetDouble(1);
  return true;
}

// True means that a row was found, even if its file name is empty; on false fileName keeps its
// value.
bool AOstryHaldorDataServer::GetQuickstartPath(CLunexString& fileName) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT FILENAME FROM QUICKSTART_PATHS WHERE " + CurrentLanguageCondition(), handle) < 1) {
    return false;
  }
  fileName = FieldText(handle, 0);
  return true;
}

// The headers are appended and the list is not cleared, so entries already in it stay in front.
// Rows with the search mode "ALL" count for the direct and the full search alike.
bool AOstryHaldorDataServer::ReadSimulatedDriveHeaders(CLunexStringList& headers,
                                                       const CLunexString& driveType, bool directSearch) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT HEADER_TEXT FROM SIMULATED_DRIVE_HEADERS WHERE TYPE = " + SqlLiteral(driveType) +
                      (directSearch ? " AND (SEARCH_MODE = 'DIRECT' OR SEARCH_MODE = 'ALL')"
                                    : " AND (SEARCH_MODE = 'FULL' OR SEARCH_MODE = 'ALL')"),
                  handle) < 1) {
    return false;
  }
  AppendFirstColumn(handle, headers);
  return true;
}

// Appends to the legend like ReadSimulatedDriveHeaders does to its list; a caller that reuses the
// list clears it first.
bool AOstryHaldorDataServer::ReadDetailExportLegend(CTextPairList& legend, const CLunexString& exportType) {
  CDBRecSet handle;
  if (ShellSelect(
          GetDatabaseName(),
          "SELECT SYMBOL, DESCRIPTION FROM DETAILEXPORT_LEGEND WHERE TYPE = " + SqlLiteral(exportType),
          handle) < 1) {
    return false;
  }
  for (handle.GoTop(); !handle.IsEof(); handle.Next())
    legend.push_back({FieldText(handle, 0), FieldText(handle, 1)});
  return true;
}

// Lays the table's rows over the configuration passed in: a setting without a row keeps its value,
// an unknown key is skipped, and of two rows with the same key the later one read wins. The result
// is true even for an empty table or a failed query, so it cannot tell whether anything was
// loaded.
bool AOstryHaldorDataServer::ReadConfiguration(ProgramConfiguration& configuration) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(), "SELECT * FROM CONFIGURATION", handle) < 1) return true;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    // The fields are read by position from a "SELECT *", so the key has to be the table's first
    // column and the value its second.
    const CLunexString key = FieldText(handle, 0);
    const CLunexString value = FieldText(handle, 1);
    if (key == "PROGRAM_VERSION") {
      configuration.programVersion = value;
    } else if (key == "DRIVE_BASE_DB_VERSION") {
      configuration.driveBaseDatabaseVersion = value;
    } else if (key == "DRIVE_SELECT_DLL_VERSION") {
      configuration.driveSelectionLibraryVersion = value;
    } else if (key == "DETAILED_PRINTOUT_ALLOWED") {
      // Any value other than "true" in some letter case switches a flag off, an empty one
      // included.
      configuration.detailedPrintoutAllowed = IsTrueText(value);
    } else if (key == "USE_PRESELECTION") {
      configuration.usePreselection = IsTrueText(value);
    } else if (key == "EXPORT_CHARACTERISTIC_LINES_ALLOWED") {
      configuration.exportCharacteristicLinesAllowed = IsTrueText(value);
    } else if (key == "USE_FREE_INPUT_FOR_PUMPS") {
      configuration.freeInputForPumps = IsTrueText(value);
    }
  }
  return true;
}

// Finds the smallest stored step that is not below the value; the ascending order puts it in the
// first row. With steps 1, 2 and 5 a value of 3 gives 5, and 5 gives 5 itself. A value of 6 lies
// above them all, so step becomes 6 and the result is false; the caller has a usable number either
// way.
bool AOstryHaldorDataServer::GetNextDiagramStep(double& step, double value) {
  CDBRecSet handle;
  if (ShellSelect(GetDatabaseName(),
                  "SELECT STEP FROM DIAGRAM_VALUES WHERE STEP >= " + SqlNumber(value) + " ORDER BY STEP",
                  handle) < 1) {
    step = value;
    return false;
  }
  step = handle.GetDouble(0);
  return true;
}
