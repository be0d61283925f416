// AOstryHaldorDataServer.h - the queries of the sizing application over its own database.
//
// Each operation builds one SELECT (sometimes a chain of fallbacks), runs it on the connection
// GetDatabaseName names, copies what it needs and releases the record set. Nothing is cached:
// every call asks again. A fallback runs only when the statement before it found exactly 0
// rows; a statement that did not run (logged by the database server) counts as finding nothing
// and ends the chain. "Found" means at least one row. Outputs that are filled only when a row is
// found keep what the caller passed in. Values enter statements as quoted literals; a language
// id that names a column enters only when the table has that column.
#pragma once

#include <utility>

#include "foundation/text/CLunexString.h"
#include "shell/data/TextRows.h"

class CLunexStringList;
struct ProgramConfiguration;

class AOstryHaldorDataServer {
public:
  virtual ~AOstryHaldorDataServer() = default;
  // (ID, DICT_ID, URL) of ADDITIONAL_NAVIGATION_LINKS for the application's current language
  // (upper case) or "ALL", rows with all three texts only; cleared first. True when not empty.
  [[nodiscard]] virtual bool ReadAdditionalNavigationLinks(CTextTripleList& links);
  // The connection every query below runs on.
  virtual CLunexString GetDatabaseName() const = 0;

  // mechanicsFlag: the MECHANICS of APPLICATION_SELECTION rows whose MOTION_PROFILE is the key;
  // otherwise the MOTION_PROFILE of rows whose MECHANICS is the key. Cleared first; true.
  bool ReadApplicationSelection(CLunexStringList& values, const CLunexString& key, bool mechanicsFlag);
  // The IDs of APPLICATION_DATA of TYPE MOTION_PROFILE (flag) or MECHANICS; cleared first; true.
  bool ReadApplicationIds(CLunexStringList& ids, bool motionProfileFlag);
  // MOTOR_SELECTION of the pair's first row; true when the out text is then not empty.
  [[nodiscard]] bool GetMotorSelection(CLunexString& motorSelection, const CLunexString& mechanics,
                                       const CLunexString& motionProfile);
  // The first CONNECTION_ELEMENTS_PICTURE_INFO row of the element whose MECHANIC is the given
  // one, "ALL" or "" (descending MECHANIC, so the given one wins); each doubled backslash of the
  // picture path becomes one. Returns found.
  [[nodiscard]] bool GetConnectionElementPicture(int& leftPoint, int& rightPoint, CLunexString& picture,
                                                 const CLunexString& elementId,
                                                 const CLunexString& mechanics);
  // FILE of FILE_DATA; true when the out text is then not empty.
  [[nodiscard]] bool GetFileData(CLunexString& file, const CLunexString& language, const CLunexString& type);
  // File of FormularData for the mode, else of PRINTOUT_FORMULAR for COMMON; as GetFileData.
  [[nodiscard]] bool GetPrintoutFormular(CLunexString& file, const CLunexString& language,
                                         const CLunexString& printoutMode);
  // LAYOUT_BLOCK of PRINTOUT_BLOCKS by SEQ for the mode, else for COMMON; without project data
  // the block "Project Data" is left out. Cleared first; true when not empty.
  [[nodiscard]] bool ReadPrintoutBlocks(CLunexStringList& blocks, const CLunexString& printoutType,
                                        const CLunexString& printoutMode, bool withProjectData);
  // (COMMAND, DATA_TYPE) of the block by SEQ, from the first of: mode and type, empty type and
  // mode, COMMON and type, empty type and COMMON. Cleared first; true when not empty.
  [[nodiscard]] bool ReadPrintoutBlockDescription(CTextPairList& commands, const CLunexString& layoutBlock,
                                                  const CLunexString& printoutType,
                                                  const CLunexString& printoutMode);
  // The language's text of "ProgramVersion" in LANGUAGE_DB's TEXTBLOECKE (column "de" for an
  // empty language), a blank, and the program version (from CONFIGURATION when the process
  // record holds none); "" when neither is found.
  CLunexString GetProgramVersionText(const CLunexString& language);
  // DIGIT_IN_TYPE_KEY of BRAKE_DATA when ALLOWED is exactly "true"; -1 otherwise.
  [[nodiscard]] int GetBrakeDigit(const CLunexString& motorType);
  bool HasBrakeOption(const CLunexString& motorType);
  // VALUE of DUMMY_MOTOR_VALUES (kind "_ALL_" for an empty kind); "" when not found.
  CLunexString GetDummyMotorValue(const CLunexString& kind, const CLunexString& column);
  // The same as a number ("C" rules; "" gives 0).
  double GetDummyMotorValueAsDouble(const CLunexString& kind, const CLunexString& column);
  // (ID, WERT, UNIT) of TYPICAL_VALUES of the dimension; cleared first; true when not empty.
  [[nodiscard]] bool ReadTypicalValues(CTextTripleList& values, const CLunexString& dimension);
  // MOTOR and WECHSELRICHTER of ZWK_WIRKUNGSGRAD for the id, else for COMMON; returns found.
  [[nodiscard]] bool GetDCBusEfficiencies(double& motorEfficiency, double& inverterEfficiency,
                                          const CLunexString& id);
  // FILENAME of QUICKSTART_PATHS for the current language or "ALL"; returns found.
  [[nodiscard]] bool GetQuickstartPath(CLunexString& fileName);
  // HEADER_TEXT of SIMULATED_DRIVE_HEADERS for the type and the search mode (DIRECT or FULL,
  // and ALL); appended; returns found.
  [[nodiscard]] bool ReadSimulatedDriveHeaders(CLunexStringList& headers, const CLunexString& driveType,
                                               bool directSearch);
  // (SYMBOL, DESCRIPTION) of DETAILEXPORT_LEGEND of the type; appended; returns found.
  [[nodiscard]] bool ReadDetailExportLegend(CTextPairList& legend, const CLunexString& exportType);
  // The rows of CONFIGURATION into the record (see ProgramConfiguration); true.
  bool ReadConfiguration(ProgramConfiguration& configuration);
  // The smallest STEP of DIAGRAM_VALUES at least the value; the value itself when none. Returns
  // found.
  [[nodiscard]] bool GetNextDiagramStep(double& step, double value);
};
