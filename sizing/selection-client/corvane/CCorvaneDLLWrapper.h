// CCorvaneDLLWrapper.h - the program's one client of the selection library, with its call log.
//
// Registers and loads libcorvane.so (CCorvaneModule), creates the selection object and the
// technical-data object by ProgID, points both at the technical database, copies the selection
// parameters into the selection object before each calculation, calls the library's raw
// entries (which answer an HRESULT and never throw), hands result arrays to the result tables
// and records every call in the call log "Corvane_logfile.txt".
//
// Design notes:
// 1. The wrapper lives on the drive-selection worker thread's stack; only that thread touches it,
//    the library's objects and the call log.
// 2. A failure logs one message (LogError), which becomes the last error text; a later success
//    never clears it. Nothing is retried and no result is cached.
// 3. The call log goes beside the program file; when that folder refuses the file it goes to the
//    per-user state folder ($XDG_STATE_HOME, else ~/.local/state, sub-folder "mekasto"), and one
//    process-log line says where.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"
#include "selection-client/data/SelectionCatalogueData.h"

class _Auswahlliste;
class _TechData;
class CCorvaneCallLog;
class CCorvaneParameters;
class CLunexStringList;
class CCharacteristicCurveTable;
class CDrives;
class CWorkingPointsData;
struct SAFEARRAY;

class CCorvaneDLLWrapper {
public:
  static constexpr const char* kLogFileName = "Corvane_logfile.txt";
  static constexpr const char* kDatabaseName = "corvane_2003_test.db3";
  // The list kind of linear synchronous motors, whose working points come from the curves.
  static constexpr int32_t kListKindLinear = 9;

  CCorvaneDLLWrapper();
  // Deinit when still registered or created, then releases what is still held.
  ~CCorvaneDLLWrapper();
  CCorvaneDLLWrapper(const CCorvaneDLLWrapper&) = delete;
  CCorvaneDLLWrapper& operator=(const CCorvaneDLLWrapper&) = delete;

  // Registers the library, creates both objects and opens the database. False, with the reason
  // as the last error text, on any failure; refused while a former Init left a flag set.
  [[nodiscard]] bool Init(bool logging);
  // Releases the objects and unregisters the library; false when it was not registered or the
  // unregistration failed (the registered flag then stays set).
  [[nodiscard]] bool Deinit();
  [[nodiscard]] bool SetDatabase();
  [[nodiscard]] bool InitSQLite();
  // Copies the block into the selection object; false when not initialised or the put of the
  // direct-selection flag failed.
  [[nodiscard]] bool SetParameters(const CCorvaneParameters& parameters);

  // The three calculations: false, with the library's message as the last error text, when the
  // library reports a failure or a call throws; the result table is then untouched.
  // With holdTable the library's table is held (see ReleaseHeldTable) instead of being released
  // after the answer.
  [[nodiscard]] bool FindCombinations(uint32_t& duration, CDrives& drives,
                                      const CCorvaneParameters& parameters, const CLunexString& motor,
                                      const CLunexString& controller, const CLunexString& supply,
                                      int32_t listKind, bool holdTable = false);
  [[nodiscard]] bool CalculateCharacteristicLines(CCharacteristicCurveTable& curves,
                                                  const CCorvaneParameters& parameters,
                                                  const CLunexString& motor, const CLunexString& controller,
                                                  const CLunexString& supply, int32_t listKind);
  [[nodiscard]] bool GetWorkingPointData(CWorkingPointsData& points, const CLunexString& speeds,
                                         const CCorvaneParameters& parameters, const CLunexString& motor,
                                         const CLunexString& controller, const CLunexString& supply,
                                         int32_t listKind);

  // Catalogue queries. The array answers (sizes, additional components) replace the list's
  // contents; the ":"-joined answers (type codes, controllers) are appended to it.
  [[nodiscard]] bool GetMotorSizes(CLunexStringList& sizes, const CLunexString& cooling,
                                   const CLunexString& driveFamily, const CLunexString& motorFamily);
  [[nodiscard]] bool GetMotorTypes(CLunexStringList& types, const CLunexString& cooling,
                                   const CLunexString& driveFamily, const CLunexString& motorFamily,
                                   const CLunexString& controller, double voltage);
  [[nodiscard]] bool GetRegulatorTypes(CLunexStringList& types, const CLunexString& cooling,
                                       const CLunexString& driveFamily, const CLunexString& motorFamily,
                                       const CLunexString& controller, double voltage);
  // Mode 0 asks for motor type codes, mode 1 for drive-controller type codes.
  [[nodiscard]] bool GetTypeKeys(CLunexStringList& types, const CLunexString& cooling,
                                 const CLunexString& driveFamily, const CLunexString& motorFamily,
                                 const CLunexString& controller, uint8_t mode, double voltage);
  [[nodiscard]] bool GetDriveFamily(CLunexString& family, const CLunexString& motor,
                                    const CLunexString& controller);
  [[nodiscard]] bool GetAdditionalComponents(CLunexStringList& components, const CLunexStringList& products);
  [[nodiscard]] bool GetRegulatorsForAdditionalComponents(CLunexStringList& controllers,
                                                          const CLunexStringList& products);

  // The one motor series whose frame sizes depend on the controller family: for that motor
  // family, the controller code sent with each listed drive family. Catalogue data; without it
  // every size query goes without a controller.
  void SetSizeControllers(const CLunexString& motorFamily, std::vector<CSizeControllerEntry> entries) {
    m_sizeMotorFamily = motorFamily;
    m_sizeControllers = std::move(entries);
  }
  CLunexString SizeController(const CLunexString& driveFamily, const CLunexString& motorFamily) const;

  CLunexString GetLastError() const { return m_lastError; }
  CLunexString GetLogFilePath() const { return m_logFilePath; }
  // Destroys the library's last combination table, which FindCombinations keeps once it is
  // converted: destroying it (hundreds of thousands of cells) takes as long as converting it, and
  // the caller has its answer by then, so the worker does it after the answer is posted.
  void ReleaseAnsweredTable() { m_answeredTables.clear(); }
  // A table held by FindCombinations becomes one ReleaseAnsweredTable destroys: a search that
  // goes on asking for working points at once keeps its table until it is done, so that the
  // worker destroys it only when nothing waits for it. A table held when another is held goes
  // the same way. Whether a table is held.
  void ReleaseHeldTable();
  bool HoldsTable() const { return m_heldTable.Get() != nullptr; }
  // The folder Init puts the call log in, in place of the program's folder; set before Init.
  void SetProgramFolder(const CLunexString& folder) { m_programFolder = folder; }

  // The controller code the library gets: "TXB" when the caller's code starts with "TXB", or when
  // it is empty and the motor code contains "TXB"; else the caller's code.
  static CLunexString LibraryControllerCode(const CLunexString& motor, const CLunexString& controller);
  // "\tbenötigte Zeit für Aufruf ..." in the HH:mm:ss form from one hour on, else mm:ss:msec.
  static void LogDuration(uint32_t milliseconds, CCorvaneCallLog& log);
  static void LogParameters(const CCorvaneParameters& parameters, CCorvaneCallLog& log);

private:
  struct CCalculation;
  void SetLogDirectory();
  // The time stamp, " Aufruf von <method>", "\tProperties:" and the parameter lines.
  static void WriteCallOpening(CCorvaneCallLog& log, const char* method,
                               const CCorvaneParameters& parameters);
  void LogError(const CLunexString& message);
  // Logs a caught exception of the operation: its message (cut short) or that none was given.
  void LogException(const char* operation, const char* what);
  CLunexString ActiveLogPath() const { return m_logging ? m_logFilePath : CLunexString(); }
  [[nodiscard]] bool IsReady(const char* operation);
  // Runs one calculation through its raw entry with the error convention; array receives the
  // result on success.
  [[nodiscard]] bool RunCalculation(const CCalculation& calculation, CCorvaneCallLog& log, SAFEARRAY** array,
                                    uint32_t* duration);
  [[nodiscard]] bool SetErrorString(const CLunexString& text);
  [[nodiscard]] bool GetErrorString(CLunexString& text);

  _Auswahlliste* m_selection = nullptr;
  _TechData* m_techData = nullptr;
  CLunexString m_lastError;
  bool m_registered = false;
  bool m_created = false;
  CLunexString m_logFilePath;
  CLunexString m_logDirectory;
  bool m_logging = false;
  CLunexString m_programFolder;
  CLunexString m_sizeMotorFamily;
  std::vector<CSizeControllerEntry> m_sizeControllers;
  // See ReleaseAnsweredTable; empty between requests.
  std::vector<CSafeArrayPtr> m_answeredTables;
  // See ReleaseHeldTable.
  CSafeArrayPtr m_heldTable;
};
