// IApplicationShell.h - what the mechanics model asks of the sizing application shell.
//
// The shell stands on this library. It installs its answer at start-up: the units of the current
// unit system, the queries over the application database and the session's drive handler. Until
// one is installed the neutral answers hold (no unit, no rows, nothing closed).
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class CLunexStringList;

// One row of typical values: a translation key naming the material or pairing, the value as
// text and its unit id.
struct CTypicalValue {
  CLunexString id;
  CLunexString value;
  CLunexString unit;
};

class IApplicationShell {
public:
  virtual ~IApplicationShell() = default;
  // The unit in which the current unit system shows the dimension; its base unit when the
  // system names none; "" for "".
  virtual CLunexString GetDefaultUnit(const CLunexString& dimension) = 0;
  // The MOTOR_SELECTION of the first APPLICATION_SELECTION row of the pair; false when there is
  // no such row or its class is empty.
  [[nodiscard]] virtual bool GetMotorSelectionClass(const CLunexString& mechanics,
                                                    const CLunexString& motionProfile,
                                                    CLunexString& motorSelection) = 0;
  // The IDs of APPLICATION_DATA of TYPE "MOTION_PROFILE" (motionProfiles) or "MECHANICS", in
  // database order; the list is emptied first.
  virtual void GetApplicationKinds(bool motionProfiles, CLunexStringList& ids) = 0;
  // For a mechanics ID (motionProfile false) the MOTION_PROFILE values of its APPLICATION_SELECTION
  // rows, for a motion-profile ID the MECHANICS values, in database order; emptied first.
  virtual void GetApplicationPartners(const CLunexString& id, bool motionProfile,
                                      CLunexStringList& partners) = 0;
  // Ends the editing of the session's current axis (the session's drive handler).
  virtual void CloseCurrentAxis(const CLunexString& session) = 0;
  // LEFT_POINT, RIGHT_POINT and PICTURE of the CONNECTION_ELEMENTS_PICTURE_INFO row of the ID
  // whose MECHANIC is the given one, "ALL" or empty, the most specific first; each doubled
  // backslash of the picture path reduced to one. False when there is no row.
  [[nodiscard]] virtual bool GetElementPictureInfo(const CLunexString& id, const CLunexString& mechanic,
                                                   int& left, int& right, CLunexString& picture) = 0;
  // The ID, WERT and UNIT of the TYPICAL_VALUES rows of the dimension, in the order returned;
  // true when there was at least one. The rows are emptied first; a shell without the table
  // answers none.
  [[nodiscard]] virtual bool ReadTypicalValues(const CLunexString& dimension,
                                               std::vector<CTypicalValue>& rows) {
    (void)dimension;
    rows.clear();
    return false;
  }
  // Whether QM_COMBINATIONS holds a row with M1 = 1, W1 = 1 and each of the six columns 1 for a
  // set switch and 0 for a cleared one. A shell without the table knows no combination.
  virtual bool IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1, bool wk2) {
    (void)m2, (void)m3, (void)m4, (void)w2, (void)wk1, (void)wk2;
    return false;
  }
  // The six switches (column above 0) of the first QM_COMBINATIONS row with DEFLT = 1, else of
  // its first row; false, the outputs untouched, when the table holds no row.
  [[nodiscard]] virtual bool GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2,
                                                              bool& wk1, bool& wk2) {
    (void)m2, (void)m3, (void)m4, (void)w2, (void)wk1, (void)wk2;
    return false;
  }
  // BITMAP, X, Y, WIDTH and HEIGHT of the QM_BITMAPS row of the id (a part of an arrangement
  // picture); false, the outputs untouched, when there is none. A shell without the table knows
  // no part.
  [[nodiscard]] virtual bool GetBitmapInfo(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                                           const CLunexString& id) {
    (void)bitmap, (void)x, (void)y, (void)width, (void)height, (void)id;
    return false;
  }
  // The smallest STEP of DIAGRAM_VALUES at least the value, the charts' scale step; false, the
  // step untouched, when there is none. A shell without the table knows no step.
  [[nodiscard]] virtual bool GetNextDiagramStep(double& step, double value) {
    (void)step, (void)value;
    return false;
  }

  // ---- Printouts ----
  // The two-letter code of the application's current language ("EN", "DE"...); "" when unknown.
  virtual CLunexString GetCurrentLanguage() { return {}; }
  // The report layout file named for the printout mode and language, else for "COMMON"; false,
  // the file empty, when there is none.
  [[nodiscard]] virtual bool GetPrintoutLayoutFile(CLunexString& file, const CLunexString& language,
                                                   const CLunexString& printoutMode) {
    (void)language, (void)printoutMode;
    file.Empty();
    return false;
  }
  // The printout's blocks of the printout mode ("S1"...) and print mode ("COMPLETE"...) in their
  // order, else those of "COMMON"; "Project Data" only when asked for. Emptied first; false when
  // there is none.
  [[nodiscard]] virtual bool ReadPrintoutBlocks(std::vector<CLunexString>& blocks,
                                                const CLunexString& printoutMode,
                                                const CLunexString& printMode, bool withProjectData) {
    (void)printoutMode, (void)printMode, (void)withProjectData;
    blocks.clear();
    return false;
  }
  // The (COMMAND, DATA_TYPE) pairs of the block for the mode and print mode, with the fallbacks
  // to no print mode and to "COMMON". Emptied first; false when there is none.
  [[nodiscard]] virtual bool ReadPrintoutBlockDescription(
      std::vector<std::pair<CLunexString, CLunexString>>& commands, const CLunexString& block,
      const CLunexString& printoutMode, const CLunexString& printMode) {
    (void)block, (void)printoutMode, (void)printMode;
    commands.clear();
    return false;
  }
  // The name of the session's current project.
  virtual CLunexString GetProjectName(const CLunexString& session) {
    (void)session;
    return {};
  }
};

// The installed shell, null before start-up; not owned.
[[nodiscard]] IApplicationShell* GetApplicationShell();
void SetApplicationShell(IApplicationShell* shell);
