// CCorvaneDLLWrapper.cpp - life cycle, parameters, the three calculations and their call-log lines.
#include "selection-client/corvane/CCorvaneDLLWrapper.h"

#include <stdlib.h>

#include <chrono>
#include <exception>
#include <string>

#include "corvane-published/CorvaneInterfaces.h"
#include "foundation/files/LogFolder.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"
#include "selection-client/SelectionClientLimits.h"
#include "selection-client/corvane/CCorvaneCallLog.h"
#include "selection-client/corvane/CCorvaneModule.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/StringListConversions.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/data/LinearWorkingPoints.h"

namespace {

// Milliseconds of a clock that is not moved by changes of the system time, cut to 32 bits. The
// value wraps after about 49.7 days, but the unsigned difference of two readings stays right
// across one wrap: start 4294967290 and end 10 give 16.
uint32_t TickMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Lower-case words, used both for the log and for the linear arrangement, which SetParameters
// hands to the library as text.
const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// Goes through uint32_t so that a negative HRESULT is not sign-extended where long has 64 bits:
// E_FAIL prints with %lx as 80004005, not as ffffffff80004005.
unsigned long HexCode(HRESULT result) { return static_cast<unsigned long>(static_cast<uint32_t>(result)); }

// Releases the interface after setting the pointer to null, so a release that calls back finds
// nothing held.
template <class T>
void ReleaseInterface(T*& object) {
  // The local copy is what gets released; a null pointer passes through without effect, so
  // releasing twice is harmless.
  T* held = object;
  object = nullptr;
  if (held != nullptr) held->Release();
}

}  // namespace

// One of the three calculations: its names in the log and its raw entry.
struct CCorvaneDLLWrapper::CCalculation {
  const char* operation;  // "FindCombinations"
  const char* method;     // "raw_FindeKombinationen"
  // Calls the library; receives the array and the success flag.
  HRESULT (*call)(_Auswahlliste& selection, const void* context, SAFEARRAY** array, VARIANT_BOOL* success);
  // Points to the CCallArguments on the caller's stack. It is untyped because this struct is
  // declared before that type; the functions named in call cast it back, so context and call must
  // be set as a pair.
  const void* context;
};

namespace {

// Holds the converted texts for the duration of one call, so the raw pointers taken with Get()
// stay valid while the library reads them. speeds is filled by GetWorkingPointData and stays empty
// for the other two calculations.
struct CCallArguments {
  CBstr motor;
  CBstr controller;
  CBstr supply;
  CBstr speeds;
  Listenarten listKind;
};

// This and the two functions after it give the three library entries one signature, so that
// RunCalculation can treat them alike. They do no checking and no logging; the HRESULT and the
// flag go back unchanged.
HRESULT CallFindeKombinationen(_Auswahlliste& selection, const void* context, SAFEARRAY** array,
                               VARIANT_BOOL* success) {
  const auto& arguments = *static_cast<const CCallArguments*>(context);
  return selection.FindeKombinationen(array, arguments.motor.Get(), arguments.controller.Get(),
                                      arguments.supply.Get(), arguments.listKind, success);
}

HRESULT CallBerechneKennlinie(_Auswahlliste& selection, const void* context, SAFEARRAY** array,
                              VARIANT_BOOL* success) {
  const auto& arguments = *static_cast<const CCallArguments*>(context);
  return selection.BerechneKennlinie(array, arguments.motor.Get(), arguments.controller.Get(),
                                     arguments.supply.Get(), arguments.listKind, success);
}

HRESULT CallBerechneArbeitspunkte(_Auswahlliste& selection, const void* context, SAFEARRAY** array,
                                  VARIANT_BOOL* success) {
  const auto& arguments = *static_cast<const CCallArguments*>(context);
  // The argument order differs from the other two entries: the speeds come first, ahead of the
  // array.
  return selection.BerechneArbeitspunkte(arguments.speeds.Get(), array, arguments.motor.Get(),
                                         arguments.controller.Get(), arguments.supply.Get(),
                                         arguments.listKind, success);
}

// Converts the texts for the library and replaces the controller by the code that
// LibraryControllerCode gives. WriteCallArguments logs the controller as the caller passed it, so
// log and call can differ: "TXB12" is logged while the library receives "TXB".
CCallArguments MakeCallArguments(const CLunexString& motor, const CLunexString& controller,
                                 const CLunexString& supply, int32_t listKind) {
  return CCallArguments{CBstr::FromUtf8(motor),
                        CBstr::FromUtf8(CCorvaneDLLWrapper::LibraryControllerCode(motor, controller)),
                        CBstr::FromUtf8(supply), CBstr(), static_cast<Listenarten>(listKind)};
}

void WriteCallArguments(CCorvaneCallLog& log, const CLunexString& motor, const CLunexString& controller,
                        const CLunexString& supply, int32_t listKind) {
  // The tabs and German labels continue the block begun by WriteCallOpening, so this has to follow
  // it in the same scope.
  log.Write(
      "\tParameter für die Funktion:\n\t\tMotor: %s\n\t\tRegler: %s\n\t\tSpannungsversorgung: "
      "%s\n\t\tListentyp: %d\n",
      motor.c_str(), controller.c_str(), supply.c_str(), listKind);
}

}  // namespace

CCorvaneDLLWrapper::CCorvaneDLLWrapper() = default;

// Tables go first, then the registration, then whatever interface is still held. After a Deinit
// that released both objects the last two calls find null pointers and do nothing.
CCorvaneDLLWrapper::~CCorvaneDLLWrapper() {
  ReleaseHeldTable();
  ReleaseAnsweredTable();
  // Nothing is left to tell at destruction; a failed unregistration is logged by Deinit.
  if (m_registered || m_created) (void)Deinit();
  ReleaseInterface(m_techData);
  ReleaseInterface(m_selection);
}

// Works out folder and path of the call log once: values that are already set are kept, so a later
// Init goes on in the same file.
void CCorvaneDLLWrapper::SetLogDirectory() {
  if (m_logDirectory.IsEmpty()) {
    std::string folder = m_programFolder;
    if (folder.empty()) {
      const std::string program = GetExecutablePath();
      const size_t slash = program.rfind('/');
      // For a program at "/opt/app/sizer" this gives "/opt/app". A path without a slash falls back
      // to the current folder, and a program directly under the root gives an empty text, which
      // the next step turns into "/".
      folder = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    bool moved = false;
    // The folder has to end in a slash before this call, because the file name is appended to it
    // without one, here in the message and below in m_logFilePath.
    const std::string chosen = ChooseLogFolder(folder, kLogFileName, moved);
    if (moved) {
      QNLogTrace::GetInstance().Printf(
          "CCorvaneDLLWrapper::Init() - %s%s is not writable, the call log goes to %s%s\n", folder.c_str(),
          kLogFileName, chosen.c_str(), kLogFileName);
    }
    folder = chosen;
    m_logDirectory = folder;
  }
  if (m_logFilePath.IsEmpty()) m_logFilePath = m_logDirectory + kLogFileName;
}

// Keeps the message as m_lastError even when the call log is off. It opens a scope of its own, so
// it can be called with or without a scope open in the caller; in the first case the message lands
// between the caller's lines.
void CCorvaneDLLWrapper::LogError(const CLunexString& message) {
  m_lastError = message;
  CCorvaneCallLog log(ActiveLogPath(), false);
  // The message is passed as an argument and not as the format, since library texts may contain
  // percent signs.
  log.Write("%s\n", message.c_str());
}

void CCorvaneDLLWrapper::LogException(const char* operation, const char* what) {
  CLunexString message;
  // A null text counts as empty and leads to the "unknown exception" wording. Longer texts are cut
  // to kExceptionMessageLength characters before they are formatted.
  const std::string text = std::string(what != nullptr ? what : "").substr(0, kExceptionMessageLength);
  if (text.empty()) {
    message.Format("CCorvaneDLLWrapper::%s(...) - unknown exception occured ", operation);
  } else {
    message.Format("CCorvaneDLLWrapper::%s(...) - Exception occured: %s", operation, text.c_str());
  }
  LogError(message);
}

// Gate for methods that use the library objects. Both flags are needed: m_registered alone also
// holds after an Init whose object creation failed, or after a Deinit whose unregistration failed,
// and then the interfaces may be null. A refusal is logged under the operation's name and becomes
// m_lastError.
bool CCorvaneDLLWrapper::IsReady(const char* operation) {
  if (m_created && m_registered) return true;
  CLunexString message;
  message.Format("CCorvaneDLLWrapper::%s(...) - adapter not initialised", operation);
  LogError(message);
  return false;
}

// Runs in fixed stages: log path, registration of the library, the two objects, database name,
// offline mode. The first stage that fails ends it with false. Registration and objects obtained
// by then stay held, and Deinit or the destructor gives them back.
bool CCorvaneDLLWrapper::Init(bool logging) {
  m_logging = logging;
  // Has to come before the scope below, because a scope takes its path at construction and does
  // not look again.
  SetLogDirectory();
  CCorvaneCallLog log(ActiveLogPath(), false);
  log.WriteTimeStamp();
  log.Write(" start DLL initialisation\n");
  // Either flag refuses a second start, so after a partly failed Init the caller has to go through
  // Deinit before trying again.
  if (m_registered || m_created) {
    LogError("CCorvaneDLLWrapper::Init() - adapter already initialised -> don't do that twice");
    return false;
  }
  CCorvaneModule& module = CCorvaneModule::GetInstance();
  // Two kinds of failure are told apart: a missing library gives a message with instructions,
  // anything else passes on the module's own error text.
  if (!module.Register()) {
    if (module.IsLibraryMissing()) {
      // A program folder without the library is the user's to mend: the message says how.
      const std::string path = module.GetLibraryPath();
      // Keeps the part up to and including the last slash: "/opt/app/lib.so" becomes "/opt/app/".
      // Without a slash, npos + 1 wraps to 0 and the folder is empty.
      const CLunexString folder(path.substr(0, path.rfind('/') + 1));
      LogError(module.GetLastError() + " Copy " + CCorvaneModule::kLibraryFileName + " and its database " +
               kDatabaseName + " into " + folder + " (the program's folder) and start the program again.");
    } else {
      LogError(CLunexString("CCorvaneDLLWrapper::Init() - error on calling ") + module.GetLastError());
    }
    return false;
  }
  // Set before the objects are created, so that Deinit undoes the registration even if the
  // creation below fails.
  m_registered = true;
  CLunexString message;
  HRESULT result = module.CreateObject(kClassIdTechData, &m_techData);
  if (FAILED(result)) {
    LogError(
        message.Format("CCorvaneDLLWrapper::Init() - failed to create an instance of the COM class "
                       "Corvane.TechData (%lx)",
                       HexCode(result)));
  } else {
    // Tried only once the TechData object exists, so a held m_selection implies that both
    // creations succeeded.
    result = module.CreateObject(kClassIdAuswahlliste, &m_selection);
    if (FAILED(result)) {
      LogError(
          message.Format("CCorvaneDLLWrapper::Init() - failed to create an instance of the COM class "
                         "Corvane.Auswahlliste (%lx)",
                         HexCode(result)));
    } else {
      m_created = true;
    }
  }
  // Covers a failure of either creation, since m_selection stays null in both cases; the message
  // has been logged above.
  if (m_selection == nullptr) return false;
  // The database name is put before the objects are switched to offline mode, and the switch is
  // skipped when the name was refused.
  return SetDatabase() && InitSQLite();
}

// Undoes Init and can be repeated: if the unregistration fails, m_registered stays set and a later
// call tries again. Without a registration it logs an error and returns false, which is why the
// destructor checks the flags before calling it.
bool CCorvaneDLLWrapper::Deinit() {
  // The library's arrays go before the library.
  ReleaseHeldTable();
  ReleaseAnsweredTable();
  if (!m_registered) {
    LogError("CCorvaneDLLWrapper::Deinit(...) - Error: adapter not initialised");
    return false;
  }
  try {
    // Each pointer is nulled before its Release runs, so an object whose release throws is not
    // released a second time by the destructor.
    ReleaseInterface(m_techData);
    ReleaseInterface(m_selection);
  } catch (const std::exception&) {
    // A release that throws has still given up its reference.
  }
  // Cleared whatever the unregistration below brings: the objects are given up, so IsReady must
  // refuse from here on.
  m_created = false;
  CCorvaneModule& module = CCorvaneModule::GetInstance();
  const bool unregistered = module.Unregister();
  if (unregistered) {
    m_registered = false;
  } else {
    LogError(CLunexString("CCorvaneDLLWrapper::Deinit() - error on calling ") + module.GetLastError());
  }
  // Opened after the error has been logged, so a failure line stands above the shutdown line. The
  // separator flag makes this scope draw the dash line on return, which closes the session in the
  // log.
  CCorvaneCallLog log(ActiveLogPath(), true);
  log.WriteTimeStamp();
  log.Write(" DLL shutdown\n");
  return unregistered;
}

// Gives the same database name to both objects, as each has a property of its own for it. If the
// second refuses, the first keeps the name; nothing is rolled back, and Init reports the failure.
bool CCorvaneDLLWrapper::SetDatabase() {
  if (m_selection == nullptr || m_techData == nullptr) return false;
  CBstr name = CBstr::FromUtf8(kDatabaseName);
  CLunexString message;
  HRESULT result = m_selection->put_Datenbankname(name.Get());
  if (FAILED(result)) {
    LogError(message.Format(
        "CCorvaneDLLWrapper::SetDatabase() - failure on Corvane.Auswahlliste.put_Datenbankname: "
        "%lx (unable to set database)",
        HexCode(result)));
    return false;
  }
  result = m_techData->put_Datenbankname(name.Get());
  if (FAILED(result)) {
    LogError(
        message.Format("CCorvaneDLLWrapper::SetDatabase() - failure on Corvane.TechData.put_Datenbankname: "
                       "%lx (unable to set database)",
                       HexCode(result)));
    return false;
  }
  return true;
}

// Switches both objects to their offline SQLite mode, TechData first. The entries have different
// names but serve the same step; a failure of the first leaves the second untouched.
bool CCorvaneDLLWrapper::InitSQLite() {
  if (m_selection == nullptr || m_techData == nullptr) return false;
  CLunexString message;
  HRESULT result = m_techData->offline_sqlite();
  if (FAILED(result)) {
    LogError(
        message.Format("CCorvaneDLLWrapper::InitSQLite() - failure on Corvane.TechData.offline_sqlite: %lx",
                       HexCode(result)));
    return false;
  }
  result = m_selection->Ini_Offline_SQLite();
  if (FAILED(result)) {
    LogError(message.Format(
        "CCorvaneDLLWrapper::InitSQLite() - failure on Corvane.Auswahlliste.Ini_Offline_SQLite: %lx",
        HexCode(result)));
    return false;
  }
  return true;
}

// Copies one request into the properties of the Auswahlliste object, where the following
// calculation finds them. The three calculations call this before they run, so values left by an
// earlier request, or by GetTypeKeys with its cooling type and voltage, are overwritten.
bool CCorvaneDLLWrapper::SetParameters(const CCorvaneParameters& parameters) {
  if (!IsReady("SetParameters")) return false;
  _Auswahlliste& selection = *m_selection;
  // Only the direct-selection flag decides the outcome; the library may refuse other values
  // (an acceleration-time class it does not know) without failing the calculation.
  CBstr additional = CBstr::FromUtf8(parameters.GetAdditionalComponent());
  CBstr accelerationTime = CBstr::FromUtf8(parameters.GetAccelerationTime());
  CBstr arrangement = CBstr::FromUtf8(TrueFalse(parameters.linearArrangement));
  CBstr brakingUnit = CBstr::FromUtf8(parameters.GetBrakingUnit());
  CBstr language = CBstr::FromUtf8(parameters.GetLanguage());
  CBstr mounting = CBstr::FromUtf8(parameters.GetMounting());
  // Three setters take the address of a BSTR, so these texts need named variables. The CBstr
  // objects above keep the ownership and live until the method returns.
  BSTR additionalText = additional.Get();
  BSTR accelerationText = accelerationTime.Get();
  BSTR arrangementText = arrangement.Get();
  // Only 1 and 2 are passed on as cooling types; another number, such as 3, is put as 0. The
  // over-temperature class works alike: 1 sets the 60K flag, 2 the 100K flag, and another value
  // clears both.
  const int32_t cooling = parameters.cooling;
  // The property setters only store values; the call below answers for the request.
  (void)selection.put_PWMFrequenz(static_cast<int16_t>(parameters.pwmFrequency));
  (void)selection.put_fUmgeb(parameters.ambientFactor);
  (void)selection.put_Betriebsdrehzahl(static_cast<int16_t>(parameters.operatingSpeed));
  (void)selection.put_Spannung(parameters.voltage);
  (void)selection.put_SpannungsToleranz(parameters.voltageTolerance);
  (void)selection.put_Zusatzkomponente(&additionalText);
  // The library counts any non-zero value as true; 1 is what it is given.
  (void)selection.put_MitZusatz(parameters.withAdditionalComponent ? 1 : 0);
  (void)selection.put_CoolingType(static_cast<Coolingtypes>(cooling == 1 || cooling == 2 ? cooling : 0));
  (void)selection.put_Beschleunigungszeit(&accelerationText);
  (void)selection.put_RVJAnordnung(&arrangementText);
  (void)selection.put_dT_60K_getriebe(parameters.overTemperature == 1 ? 1 : 0);
  (void)selection.put_dT_100K(parameters.overTemperature == 2 ? 1 : 0);
  (void)selection.put_QRT_auswahl(brakingUnit.Get());
  (void)selection.put_ZeilenNummer(static_cast<double>(parameters.rowNumber));
  (void)selection.put_Sprache(language.Get());
  // The result is kept and judged after the mounting has been put as well, so that property is
  // written even when this call fails. Unlike the flags above, this one is given as VARIANT_TRUE,
  // which is -1.
  const HRESULT result =
      selection.put_direkte_Antriebsauswahl(parameters.directSelection ? VARIANT_TRUE : VARIANT_FALSE);
  // The property setters only store values; the call below answers for the request.
  (void)selection.put_Anbauart(mounting.Get());
  if (FAILED(result)) {
    CLunexString message;
    LogError(message.Format(
        "CCorvaneDLLWrapper::SetParameters(...) - put_direkte_Antriebsauswahl returns %lx", HexCode(result)));
    return false;
  }
  return true;
}

// Writes the request in the form SetParameters puts it. A change to the mapping there, for cooling
// or over-temperature, has to be repeated here, or the log shows values the library did not get.
void CCorvaneDLLWrapper::LogParameters(const CCorvaneParameters& parameters, CCorvaneCallLog& log) {
  log.Write("\t\tPWMFrequenz: %d\n", parameters.pwmFrequency);
  log.Write("\t\tfUmgeb: %f\n", parameters.ambientFactor);
  log.Write("\t\tBetriebsdrehzahl: %d\n", parameters.operatingSpeed);
  log.Write("\t\tSpannung: %f\n", parameters.voltage);
  log.Write("\t\tSpannungsToleranz: %f\n", parameters.voltageTolerance);
  log.Write("\t\tZusatzkomponente: %s\n", parameters.GetAdditionalComponent().c_str());
  log.Write("\t\tMitZusatz: %s\n", TrueFalse(parameters.withAdditionalComponent));
  // Same rule as in SetParameters: numbers other than 1 and 2 appear as ctnone.
  if (parameters.cooling == 1) {
    log.Write("\t\tCoolingType: ctsurface\n");
  } else if (parameters.cooling == 2) {
    log.Write("\t\tCoolingType: ctliquid\n");
  } else {
    log.Write("\t\tCoolingType: ctnone\n");
  }
  log.Write("\t\tBeschleunigungszeit: %s\n", parameters.GetAccelerationTime().c_str());
  log.Write("\t\tRVJAnordnung: %s\n", TrueFalse(parameters.linearArrangement));
  // The lines show what SetParameters puts: a class outside 0-2 sets neither flag.
  log.Write("\t\tdT_60K_getriebe: %s\n\t\tdT_100K: %s \n", TrueFalse(parameters.overTemperature == 1),
            TrueFalse(parameters.overTemperature == 2));
  log.Write("\t\tQRT_auswahl: %s\n", parameters.GetBrakingUnit().c_str());
  log.Write("\t\tZeilenNummer: %d\n", parameters.rowNumber);
  log.Write("\t\tSprache: %s\n", parameters.GetLanguage().c_str());
  log.Write("\t\tDirektAntriebsauswahl: %s\n", TrueFalse(parameters.directSelection));
  log.Write("\t\tMotormontage: %s\n", parameters.GetMounting().c_str());
}

// Opens the log block of a calculation with time, method and properties. GetWorkingPointData
// writes these parts itself, because its time stamp is shared with the branch for linear motors.
void CCorvaneDLLWrapper::WriteCallOpening(CCorvaneCallLog& log, const char* method,
                                          const CCorvaneParameters& parameters) {
  log.WriteTimeStamp();
  log.Write(" Aufruf von %s\n\tProperties:\n", method);
  LogParameters(parameters, log);
}

// Chooses the format by length. 65432 ms is written as 01:05:432. From one hour on the
// milliseconds are dropped, so 3725004 ms becomes 1:02:05.
void CCorvaneDLLWrapper::LogDuration(uint32_t milliseconds, CCorvaneCallLog& log) {
  const auto hours = static_cast<int>(milliseconds / 3600000u);
  const auto minutes = static_cast<int>((milliseconds / 60000u) % 60u);
  const auto seconds = static_cast<int>((milliseconds / 1000u) % 60u);
  if (hours > 0) {
    log.Write("\tbenötigte Zeit für Aufruf (HH:mm:ss): %i:%02i:%02i\n", hours, minutes, seconds);
  } else {
    log.Write("\tbenötigte Zeit für Aufruf (mm:ss:msec): %02i:%02i:%03i\n", minutes, seconds,
              static_cast<int>(milliseconds % 1000u));
  }
}

// Reduces controllers of the integrated family to the bare family code. "TXB12" gives "TXB"; an
// empty controller with a motor that contains "TXB" at some position also gives "TXB"; a
// different, non-empty controller is returned unchanged, whatever the motor is.
CLunexString CCorvaneDLLWrapper::LibraryControllerCode(const CLunexString& motor,
                                                       const CLunexString& controller) {
  constexpr const char* kIntegratedFamily = "TXB";
  // rfind with start position 0 can match only at the beginning, so this is a prefix test that
  // does not search the rest of the text.
  if (controller.rfind(kIntegratedFamily, 0) == 0) return kIntegratedFamily;
  if (controller.IsEmpty() && motor.Find(kIntegratedFamily) >= 0) return kIntegratedFamily;
  return controller;
}

// Puts the library's error text. m_selection is used unchecked: callers must have passed IsReady,
// as the calculations do through SetParameters.
bool CCorvaneDLLWrapper::SetErrorString(const CLunexString& text) {
  CBstr value = CBstr::FromUtf8(text);
  const HRESULT result = m_selection->put_ErrorString(value.Get());
  if (SUCCEEDED(result)) return true;
  CLunexString message;
  LogError(message.Format("CCorvaneDLLWrapper - put_ErrorString returns %lx", HexCode(result)));
  return false;
}

// Fetches the text the library left after a refused calculation. On failure text stays as it was,
// and the failure itself is logged and becomes m_lastError.
bool CCorvaneDLLWrapper::GetErrorString(CLunexString& text) {
  CBstr value;
  const HRESULT result = m_selection->get_ErrorString(value.Receive());
  if (SUCCEEDED(result)) {
    text = value.ToUtf8();
    return true;
  }
  CLunexString message;
  LogError(message.Format("CCorvaneDLLWrapper - get_ErrorString returns %lx", HexCode(result)));
  return false;
}

// Common frame of the three calculations: put the error text, call the library, turn a refusal
// into a message, measure the time. The caller owns the array and reads it only after a true
// return. A given duration is written in each case, also after a refusal or a caught exception.
bool CCorvaneDLLWrapper::RunCalculation(const CCalculation& calculation, CCorvaneCallLog& log,
                                        SAFEARRAY** array, uint32_t* duration) {
  const uint32_t start = TickMilliseconds();
  bool succeeded = false;
  try {
    // If the error text cannot be put, the calculation is not started; SetErrorString has already
    // logged why.
    if (SetErrorString("")) {
      VARIANT_BOOL success = VARIANT_FALSE;
      const HRESULT result = calculation.call(*m_selection, calculation.context, array, &success);
      // The success flag alone decides. The HRESULT serves just to word the message when the flag
      // is not set.
      if (success != VARIANT_FALSE) {
        succeeded = true;
      } else {
        CLunexString errorText;
        // When the text cannot be fetched, GetErrorString has logged its own failure and no
        // further message is made.
        if (GetErrorString(errorText)) {
          CLunexString message;
          // With both a failed HRESULT and a text the message joins them, as in "FindCombinations
          // - <text>, (raw_FindeKombinationen returns 80004005)". With a failed HRESULT alone it
          // names method and code; otherwise the library's text stands by itself.
          if (FAILED(result) && !errorText.IsEmpty()) {
            message.Format("CCorvaneDLLWrapper::%s - %s, (%s returns %lx)", calculation.operation,
                           errorText.c_str(), calculation.method, HexCode(result));
          } else if (FAILED(result)) {
            message.Format("CCorvaneDLLWrapper::%s - %s returns %lx", calculation.operation,
                           calculation.method, HexCode(result));
          } else {
            message = errorText;
          }
          LogError(message);
        }
      }
    }
  } catch (const std::exception& error) {
    LogException(calculation.operation, error.what());
    succeeded = false;
  }
  // Unsigned subtraction, so a wrap of the counter during the call does no harm. The time includes
  // putting and fetching the error text.
  const uint32_t elapsed = TickMilliseconds() - start;
  if (duration != nullptr) *duration = elapsed;
  LogDuration(elapsed, log);
  return succeeded;
}

// Asks the library for the drive combinations and converts the answer into drives. duration is
// written once the calculation has been attempted; when the adapter is not ready or the parameters
// are refused, it keeps the caller's value.
bool CCorvaneDLLWrapper::FindCombinations(uint32_t& duration, CDrives& drives,
                                          const CCorvaneParameters& parameters, const CLunexString& motor,
                                          const CLunexString& controller, const CLunexString& supply,
                                          int32_t listKind, bool holdTable) {
  if (!IsReady("FindCombinations")) return false;
  if (!SetParameters(parameters)) return false;
  CCorvaneCallLog log(ActiveLogPath(), false);
  WriteCallOpening(log, "FindeKombinationen", parameters);
  WriteCallArguments(log, motor, controller, supply, listKind);
  const CCallArguments arguments = MakeCallArguments(motor, controller, supply, listKind);
  const CCalculation calculation{"FindCombinations", "raw_FindeKombinationen", CallFindeKombinationen,
                                 &arguments};
  CSafeArrayPtr array;
  // On failure the method leaves before drives is touched, and a table held from an earlier call
  // stays held.
  if (!RunCalculation(calculation, log, array.Receive(), &duration)) return false;
  // A held table stays readable for the drives until it is released.
  drives.SetTableStays(holdTable);
  // The result is kept instead of returned at once, because the flag still has to be reset, the
  // row count logged and the array stored, also when the conversion fails.
  const bool converted = drives.FromSafeArray(array.Get(), listKind, false);
  drives.SetTableStays(false);
  // Every row the library answered, also those a list that drops repeats leaves out.
  log.Write("\tAnzahl Resultate: %i\n", drives.GetAnswerRowCount());
  // In both branches the array moves out of the local variable into a member, so it outlives this
  // call. A table held before is first passed to m_answeredTables, so the newest one takes its
  // place without the old one being destroyed here.
  if (holdTable) {
    ReleaseHeldTable();
    m_heldTable = std::move(array);
  } else {
    m_answeredTables.push_back(std::move(array));
  }
  return converted;
}

void CCorvaneDLLWrapper::ReleaseHeldTable() {
  // Ends the holding but does not destroy the array: it joins the answered tables. Deinit and the
  // destructor therefore call this first and ReleaseAnsweredTable second.
  if (m_heldTable.Get() != nullptr) m_answeredTables.push_back(std::move(m_heldTable));
}

bool CCorvaneDLLWrapper::CalculateCharacteristicLines(CCharacteristicCurveTable& curves,
                                                      const CCorvaneParameters& parameters,
                                                      const CLunexString& motor,
                                                      const CLunexString& controller,
                                                      const CLunexString& supply, int32_t listKind) {
  // There is no readiness check of its own here; SetParameters makes it and logs the refusal under
  // its own name.
  if (!SetParameters(parameters)) return false;
  CCorvaneCallLog log(ActiveLogPath(), false);
  WriteCallOpening(log, "BerechneKennlinie", parameters);
  WriteCallArguments(log, motor, controller, supply, listKind);
  const CCallArguments arguments = MakeCallArguments(motor, controller, supply, listKind);
  const CCalculation calculation{"CalculateCharacteristicLines", "raw_BerechneKennlinie",
                                 CallBerechneKennlinie, &arguments};
  CSafeArrayPtr array;
  // No duration is asked for; RunCalculation still writes the time to the log.
  if (!RunCalculation(calculation, log, array.Receive(), nullptr)) return false;
  return curves.LoadFromSafeArray(array.Get());
}

// Takes one of two ways by list kind. Linear motors get their points from characteristic lines by
// interpolation, the others from the library's own working-point call. Both ways put the
// parameters first, the linear one inside CalculateCharacteristicLines.
bool CCorvaneDLLWrapper::GetWorkingPointData(CWorkingPointsData& points, const CLunexString& speeds,
                                             const CCorvaneParameters& parameters, const CLunexString& motor,
                                             const CLunexString& controller, const CLunexString& supply,
                                             int32_t listKind) {
  CCorvaneCallLog log(ActiveLogPath(), false);
  // Written ahead of the branch, so both ways begin their log text on this line. If SetParameters
  // then refuses, its error message follows directly.
  log.WriteTimeStamp();
  if (listKind == kListKindLinear) {
    log.Write(
        " Für ServoLinearmotoren werden die Arbeitspunte nicht durch BerechneArbeitspunkte, sondern über "
        "BerechneKennlinien und anschließender Interpolation berechnet\n");
    CCharacteristicCurveTable curves;
    // Writes its own block, with a second time stamp, through another scope on the same file;
    // flushing keeps the lines in order.
    if (!CalculateCharacteristicLines(curves, parameters, motor, controller, supply, kListKindLinear))
      return false;
    return InterpolateWorkingPoints(points, speeds, curves);
  }
  if (!SetParameters(parameters)) return false;
  log.Write(" Aufruf von BerechneArbeitspunkte\n\tProperties:\n");
  LogParameters(parameters, log);
  log.Write(
      "\tParameter für die Funktion:\n\t\tDrehzahlen: %s\n\t\tMotor: %s\n\t\tRegler: "
      "%s\n\t\tSpannungsversorgung: "
      "%s\n\t\tListentyp: %d\n",
      speeds.c_str(), motor.c_str(), controller.c_str(), supply.c_str(), listKind);
  // Not const, unlike in the other calculations, because the speeds are added before the call.
  CCallArguments arguments = MakeCallArguments(motor, controller, supply, listKind);
  arguments.speeds = CBstr::FromUtf8(speeds);
  const CCalculation calculation{"GetWorkingPointData", "raw_BerechneArbeitspunkte",
                                 CallBerechneArbeitspunkte, &arguments};
  CSafeArrayPtr array;
  if (!RunCalculation(calculation, log, array.Receive(), nullptr)) return false;
  return points.FromSafeArray(array.Get(), listKind, false);
}

// ---- catalogue queries ----

namespace {

// Compares the exact catalogue words, so case and spelling matter. Any other text, the empty one
// included, means no cooling.
Coolingtypes CoolingFromText(const CLunexString& cooling) {
  if (cooling == "Luefter") return ctsurface;
  if (cooling == "Fluessigkeit") return ctliquid;
  return ctnone;
}

void WriteCoolingLine(CCorvaneCallLog& log, Coolingtypes cooling) {
  const char* name = cooling == ctsurface ? "ctsurface" : cooling == ctliquid ? "ctliquid" : "ctnone";
  log.Write("\t\tCoolingType: %s\n", name);
}

// found, not the length of the list, decides between the entries and "keine": entries left in the
// list by an earlier use are not logged after a failed query.
void WriteResultLine(CCorvaneCallLog& log, const char* label, const CLunexStringList& list, bool found) {
  if (found) {
    log.Write("\tResultate - %s: %s\n", label, corvane_text::JoinStringList(list, "; ").c_str());
  } else {
    log.Write("\tResultate - %s: keine\n", label);
  }
}

}  // namespace

// Looks up the controller that goes with a drive family, but just for the motor family named in
// m_sizeMotorFamily; with that unset or different the answer is empty. Of several entries for one
// drive family the first wins.
CLunexString CCorvaneDLLWrapper::SizeController(const CLunexString& driveFamily,
                                                const CLunexString& motorFamily) const {
  if (m_sizeMotorFamily.IsEmpty() || motorFamily != m_sizeMotorFamily) return CLunexString();
  for (const CSizeControllerEntry& entry : m_sizeControllers) {
    if (entry.driveFamily == driveFamily) return CLunexString(entry.controller);
  }
  return CLunexString();
}

// Asks TechData for the sizes of a motor family under the given cooling. A refused call and an
// answer that cannot be converted both return false.
bool CCorvaneDLLWrapper::GetMotorSizes(CLunexStringList& sizes, const CLunexString& cooling,
                                       const CLunexString& driveFamily, const CLunexString& motorFamily) {
  if (!IsReady("GetMotorSizes")) return false;
  const CLunexString controller = SizeController(driveFamily, motorFamily);
  const Coolingtypes coolingType = CoolingFromText(cooling);
  CCorvaneCallLog log(ActiveLogPath(), false);
  log.WriteTimeStamp();
  log.Write(" Aufruf von GetBaugroesse\n\tProperties:\n");
  WriteCoolingLine(log, coolingType);
  log.Write("\tParameter für die Funktion:\n\t\tKT: %s\n\t\tRegler: %s\n", motorFamily.c_str(),
            controller.c_str());
  // The property setters only store values; the call below answers for the request.
  (void)m_techData->put_CoolingType(coolingType);
  const uint32_t start = TickMilliseconds();
  bool result = false;
  CSafeArrayPtr array;
  CBstr family = CBstr::FromUtf8(motorFamily);
  CBstr controllerText = CBstr::FromUtf8(controller);
  try {
    const HRESULT hr = m_techData->GetBaugroesse(family.Get(), array.Receive(), controllerText.Receive());
    if (FAILED(hr)) {
      CLunexString message;
      message.Format("CCorvaneDLLWrapper::GetMotorSizes - raw_GetBaugroesse returns %lx", HexCode(hr));
      LogError(message);
    } else {
      result = true;
    }
  } catch (const std::exception& error) {
    LogException("GetMotorSizes", error.what());
  }
  if (result) {
    // The conversion can turn success back into failure; then no result line is written, but the
    // duration still is.
    result = corvane_text::SafeArrayToStringList(sizes, array.Get());
    if (result) log.Write("\tResultate - Baugrößen: %s\n", corvane_text::JoinStringList(sizes, "; ").c_str());
  }
  LogDuration(TickMilliseconds() - start, log);
  return result;
}

// Mode 0 of GetTypeKeys, which then ignores the voltage. The measured time also covers the drive
// family lookup that a non-empty controller causes.
bool CCorvaneDLLWrapper::GetMotorTypes(CLunexStringList& types, const CLunexString& cooling,
                                       const CLunexString& driveFamily, const CLunexString& motorFamily,
                                       const CLunexString& controller, double voltage) {
  if (!IsReady("GetMotorTypes")) return false;
  const uint32_t start = TickMilliseconds();
  const bool result = GetTypeKeys(types, cooling, driveFamily, motorFamily, controller, 0, voltage);
  CCorvaneCallLog log(ActiveLogPath(), false);
  WriteResultLine(log, "Motoren", types, result);
  LogDuration(TickMilliseconds() - start, log);
  return result;
}

// Mode 1 of GetTypeKeys: the voltage is put to the library, and the controller serves as type
// code.
bool CCorvaneDLLWrapper::GetRegulatorTypes(CLunexStringList& types, const CLunexString& cooling,
                                           const CLunexString& driveFamily, const CLunexString& motorFamily,
                                           const CLunexString& controller, double voltage) {
  if (!IsReady("GetRegulatorTypes")) return false;
  const uint32_t start = TickMilliseconds();
  const bool result = GetTypeKeys(types, cooling, driveFamily, motorFamily, controller, 1, voltage);
  CCorvaneCallLog log(ActiveLogPath(), false);
  WriteResultLine(log, "Regler", types, result);
  LogDuration(TickMilliseconds() - start, log);
  return result;
}

// Shared query behind GetMotorTypes and GetRegulatorTypes. mode selects the type code: 0 sends the
// motor family, 1 the controller. The cooling type, and in mode 1 the voltage, stay set in the
// library afterwards.
bool CCorvaneDLLWrapper::GetTypeKeys(CLunexStringList& types, const CLunexString& cooling,
                                     const CLunexString& driveFamily, const CLunexString& motorFamily,
                                     const CLunexString& controller, uint8_t mode, double voltage) {
  if (m_selection == nullptr) return false;
  const Coolingtypes coolingType = CoolingFromText(cooling);
  // The property setters only store values; the call below answers for the request.
  (void)m_selection->put_CoolingType(coolingType);
  if (mode == 1) (void)m_selection->put_Spannung(voltage);
  CLunexString family = driveFamily;
  if (!controller.IsEmpty()) {
    CLunexString answer;
    // The library's own family for this motor and controller takes precedence; if the lookup
    // fails, the caller's family is used. The failed lookup is still logged and stays in
    // m_lastError even when the query then succeeds.
    if (GetDriveFamily(answer, motorFamily, controller)) family = answer;
  }
  const CLunexString typeCode = mode == 1 ? controller : motorFamily;
  CCorvaneCallLog log(ActiveLogPath(), false);
  log.WriteTimeStamp();
  log.Write(" Aufruf von HoleTypenschluessel\n\tProperties:\n");
  WriteCoolingLine(log, coolingType);
  if (mode == 1) log.Write("\t\tSpannung: %f\n", voltage);
  log.Write("\tParameter für die Funktion:\n\t\tVT: %s\n\t\tMotorfamilie: %s\n\t\tAntriebsfamilie: %s\n",
            typeCode.c_str(), motorFamily.c_str(), family.c_str());
  // The three variants are plain structures without a destructor, so they are cleared by hand
  // after the try block, on the path of a caught exception too.
  VARIANT typeArgument = corvane_text::StringToVariantBSTR(typeCode);
  VARIANT motorArgument = corvane_text::StringToVariantBSTR(motorFamily);
  VARIANT familyArgument = corvane_text::StringToVariantBSTR(family);
  bool result = false;
  try {
    CBstr answer;
    const HRESULT hr =
        m_selection->HoleTypenschluessel(&typeArgument, &motorArgument, &familyArgument, answer.Receive());
    if (FAILED(hr)) {
      CLunexString message;
      message.Format("CCorvaneDLLWrapper::GetTypeKeys - raw_HoleTypenschluessel returns %lx", HexCode(hr));
      LogError(message);
    } else {
      // An answer that cannot be split into a list counts as failure, without a message from this
      // method.
      result = corvane_text::StringListFromBSTR(types, answer.Get());
    }
  } catch (const std::exception& error) {
    LogException("GetTypeKeys", error.what());
  }
  // Clearing a variant the call filled or left empty always succeeds.
  (void)VariantClear(&typeArgument);
  (void)VariantClear(&motorArgument);
  (void)VariantClear(&familyArgument);
  return result;
}

// Asks TechData which drive family belongs to a motor and controller. family changes only on
// success, so GetTypeKeys can fall back to its own value.
bool CCorvaneDLLWrapper::GetDriveFamily(CLunexString& family, const CLunexString& motor,
                                        const CLunexString& controller) {
  if (!IsReady("GetDriveFamily")) return false;
  CCorvaneCallLog log(ActiveLogPath(), false);
  log.WriteTimeStamp();
  log.Write(" Aufruf von GetAntriebsfamilie\n");
  log.Write("\tParameter für die Funktion:\n\t\tmotor: %s\n\t\tRegler: %s\n", motor.c_str(),
            controller.c_str());
  const uint32_t start = TickMilliseconds();
  bool result = false;
  try {
    CBstr motorText = CBstr::FromUtf8(motor);
    CBstr controllerText = CBstr::FromUtf8(controller);
    CBstr answer;
    const HRESULT hr =
        m_techData->GetAntriebsfamilie(motorText.Get(), controllerText.Get(), answer.Receive());
    if (FAILED(hr)) {
      CLunexString message;
      message.Format("CCorvaneDLLWrapper::GetDriveFamily - raw_GetAntriebsfamilie returns %lx", HexCode(hr));
      LogError(message);
      // The same message goes out twice: LogError makes it m_lastError and writes it plainly, this
      // line places it inside the block of the call.
      log.Write("\tFehler: %s\n", message.c_str());
    } else {
      family = CLunexString(answer.ToUtf8());
      log.Write("\tResultat: %s\n", family.c_str());
      result = true;
    }
  } catch (const std::exception& error) {
    LogException("GetDriveFamily", error.what());
  }
  LogDuration(TickMilliseconds() - start, log);
  return result;
}

bool CCorvaneDLLWrapper::GetAdditionalComponents(CLunexStringList& components,
                                                 const CLunexStringList& products) {
  if (!IsReady("GetAdditionalComponents")) return false;
  // The library takes the products as one text with colons between them: "A" and "B" become "A:B".
  const CLunexString joined = corvane_text::JoinStringList(products, ":");
  CCorvaneCallLog log(ActiveLogPath(), false);
  log.WriteTimeStamp();
  log.Write(" Aufruf von GeneriereZusatz\n");
  log.Write("\tParameter für die Funktion:\n\t\tprods: %s\n", joined.c_str());
  const uint32_t start = TickMilliseconds();
  // Handed over by reference: the library may replace it, freeing the one it was given.
  BSTR productArgument = CBstr::FromUtf8(joined).Detach();
  VARIANT answer;
  VariantInit(&answer);
  // The variant goes in typed as an array of strings with no array behind it yet; the library
  // supplies the array.
  answer.vt = VT_ARRAY | VT_BSTR;
  answer.parray = nullptr;
  bool result = false;
  try {
    const HRESULT hr = m_selection->GeneriereZusatz(&productArgument, &answer);
    if (FAILED(hr)) {
      CLunexString message;
      message.Format("CCorvaneDLLWrapper::GetAdditionalComponents - raw_GeneriereZusatz returns %lx",
                     HexCode(hr));
      LogError(message);
    } else if ((answer.vt & VT_ARRAY) != 0) {
      // With VT_BYREF set the variant holds the address of an array pointer, not the pointer
      // itself, and needs one more step. An answer that is no array skips this branch: the result
      // stays false and the log says "keine", with no error message.
      const SAFEARRAY* array = (answer.vt & VT_BYREF) != 0 ? *answer.pparray : answer.parray;
      result = corvane_text::SafeArrayToStringList(components, array);
    }
  } catch (const std::exception& error) {
    LogException("GetAdditionalComponents", error.what());
  }
  // Frees whatever the variable holds now, which may be a different string from the one passed in.
  // This stands after the try block so that it also runs after a caught exception.
  SysFreeString(productArgument);
  // Clearing a variant the call filled or left empty always succeeds.
  (void)VariantClear(&answer);
  WriteResultLine(log, "Zusatzkomponenten", components, result);
  LogDuration(TickMilliseconds() - start, log);
  return result;
}

// Reverse question to GetAdditionalComponents: which controllers go with the given products. Here
// the products are passed by value and the answer is a single text, so CBstr objects can own both.
bool CCorvaneDLLWrapper::GetRegulatorsForAdditionalComponents(CLunexStringList& controllers,
                                                              const CLunexStringList& products) {
  if (!IsReady("GetRegulatorsForAdditionalComponents")) return false;
  const CLunexString joined = corvane_text::JoinStringList(products, ":");
  CCorvaneCallLog log(ActiveLogPath(), false);
  log.WriteTimeStamp();
  log.Write(" Aufruf von ReglerZusatz\n");
  log.Write("\tParameter für die Funktion:\n\t\tprods: %s\n", joined.c_str());
  const uint32_t start = TickMilliseconds();
  bool result = false;
  try {
    CBstr productText = CBstr::FromUtf8(joined);
    CBstr answer;
    const HRESULT hr = m_selection->ReglerZusatz(productText.Get(), answer.Receive());
    if (FAILED(hr)) {
      CLunexString message;
      message.Format(
          "CCorvaneDLLWrapper::GetRegulatorsForAdditionalComponents - raw_ReglerZusatz returns %lx",
          HexCode(hr));
      LogError(message);
    } else {
      result = corvane_text::StringListFromBSTR(controllers, answer.Get());
      // When the request begins with the "all" entry, the answer gets it in front as well. Only
      // the first product is compared, and the size is checked before it is read, so an empty
      // request passes through.
      if (products.GetSize() > 0 && products[0] == corvane_text::kAllEntry) {
        controllers.InsertAt(0, corvane_text::kAllEntry);
      }
    }
  } catch (const std::exception& error) {
    LogException("GetRegulatorsForAdditionalComponents", error.what());
  }
  // Written for failed calls too, so that the block in the log is closed with its time.
  LogDuration(TickMilliseconds() - start, log);
  return result;
}
