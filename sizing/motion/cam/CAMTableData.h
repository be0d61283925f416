// CAMTableData.h - a CAM table: the slave positions of one machine cycle at equal time steps, as
// an external CAM design tool writes them into an XML file, its import with the checks of the
// table, and its form in the value store.
//
// A CAM file is outside input. The reader keeps at most kMaxCAMTablePositions positions and
// refuses numbers that are not finite; the import opens only a regular file whose name has no
// ".." part. A failed import keeps what was read; the caller keeps its previous state.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "motion/MotionLimits.h"

class CAMTableData {
public:
  // No positions, all numbers 0, no start speed.
  void Clear();

  // The store form below the path; both answer whether the table holds a position. Loading
  // clears the table first; absent numbers read as 0. A stored count above
  // kMaxCAMTablePositions is refused with a log line, the table left as it was.
  [[nodiscard]] bool SaveToStore(const CLunexString& storePath) const;
  [[nodiscard]] bool LoadFromStore(const CLunexString& storePath);

  // Slave position at the end of each time step, in percent of the cycle distance.
  std::vector<double> slavePositions;
  double cuttingAngle = 0;
  double rollerDiameter = 0;
  double formatLength = 0;
  double startSpeed = 0;
  bool hasStartSpeed = false;
};

// The file to import, empty when none is chosen. In CD mode the desktop's file dialog; otherwise
// the name the project list holds at the index "PROJECT.SETTINGS.SEL_PROJEKT" below the base
// path ("TEMP.PROJEKTLISTE[<index>].DATEINAME"); an index that is not a number chooses nothing
// (logged).
void ChooseCAMFile(CLunexString& fileName, const CLunexString& storeBasePath);
// Reads and checks the file; true when no error text was produced. An empty name answers false
// without a text. A name with a ".." part or one that is no readable regular file gives
// "ERROR_CAM_FILE_NOT_EXISTS" (logged); a file that does not parse or does not close its blocks
// "ERROR_CAM_BAD_FORMAT"; then the count ("ERROR_CAM_NOT_ENOUGH_LINES",
// "ERROR_CAM_TOO_MANY_LINES") and, for an expected value above 0, the diameter
// ("ERROR_CAM_ROLLER_DIAMETER") and the cutting angle ("ERROR_CAM_CUTTING_ANGLE") are checked;
// the first failing check gives the text (translated). The table keeps what was read.
[[nodiscard]] bool LoadCAMFile(const CLunexString& fileName, CAMTableData& table, CLunexString& errorText,
                               double expectedRollerDiameter, double expectedCuttingAngle);

// A CAM file chosen in a page's file field. The page's form posts it under the key of the
// field's store path; the form reader keeps the file's bytes there as text (Base64 for a binary
// part, the bytes themselves for a text part), the encoding ("base64" or "") under the key
// followed by "__encoding" and the name the user chose under the key followed by "__filename".
// The key of a page's field below the session path: its dialog variables joined with "CAM_FILE"
// ("DLGDATA.DLGVARS.IDD_MOTION_PROFILE" gives "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.CAM_FILE").
CLunexString MakeCAMUploadKey(const CLunexString& dialogVarsPath);

enum class ECAMUpload {
  kNone,     // no file chosen: neither bytes nor a name were posted
  kWritten,  // the file holds the posted bytes
  kRefused,  // the error text says why; nothing was written
};
// Takes the posted file at the full store key out of the store (the three values are emptied
// whatever the outcome, so a file is imported once) and writes its bytes into a new temporary
// file: an unpredictable name from the application's temporary-file registry (MakeTempFileName),
// which removes it at the latest when the program ends, created exclusively with mode 0600. The
// file's bytes stay data: only LoadCAMFile reads them. Refused, with a log line: more than
// kMaxCAMFileBytes bytes ("ERROR_CAM_FILE_TOO_LARGE"), an encoding other than Base64 or none
// ("ERROR_CAM_BAD_FORMAT"), no temporary file to be had ("ERROR_CAM_READ"); texts translated.
[[nodiscard]] ECAMUpload TakeCAMUpload(const CLunexString& uploadKey, CLunexString& fileName,
                                       CLunexString& errorText);
// Empties a posted file's three values (the page went on without importing it); a key that is
// not in the store stays absent.
void DiscardCAMUpload(const CLunexString& uploadKey);

// The file a page posted at the key below the base path (TakeCAMUpload) when it posted one,
// else ChooseCAMFile; then LoadCAMFile with the expected values. A posted file is removed again
// once it was read. An empty key looks for no posted file.
[[nodiscard]] bool ImportCAMTable(CAMTableData& table, CLunexString& errorText,
                                  const CLunexString& storeBasePath, double expectedRollerDiameter,
                                  double expectedCuttingAngle, const CLunexString& uploadKey = {});
// The same without the diameter and angle checks.
[[nodiscard]] bool ImportCAMTableUnchecked(CAMTableData& table, CLunexString& errorText,
                                           const CLunexString& storeBasePath,
                                           const CLunexString& uploadKey = {});
