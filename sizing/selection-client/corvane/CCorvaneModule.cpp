// CCorvaneModule.cpp - loading, self-registration with the per-user retry, unregistration.
#include "selection-client/corvane/CCorvaneModule.h"

#include <chrono>
#include <thread>

#include "foundation/log/QNLogTrace.h"
#include "platform/automation/RegistrationStore.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"

namespace {

// The library's unregistration may still be finishing file work when it returns; the short
// pause before unloading keeps the unload from racing it.
constexpr std::chrono::milliseconds kPauseAfterUnregister{50};

// One row of the table ReportRegisterError searches; a code without a row is reported by its
// hexadecimal value instead.
struct CRegisterErrorText {
  HRESULT result;
  const char* text;
};

// The texts name the registration also when an unregistration failed.
constexpr CRegisterErrorText kRegisterErrorTexts[] = {
    {SELFREG_E_TYPELIB,
     "the server was unable to complete the registration of all the type libraries used by its classes "
     "(SELFREG_E_TYPELIB)"},
    {SELFREG_E_CLASS,
     "CCorvaneModule::Register() - DllRegisterServer failed, the server was unable to complete the "
     "registration of all the object classes (SELFREG_E_CLASS)."},
    {E_OUTOFMEMORY,
     "CCorvaneModule::Register() - DllRegisterServer failed with an Out Of Memory Error while trying to "
     "register the object classes (E_OUTOFMEMORY)"},
    {E_UNEXPECTED,
     "CCorvaneModule::Register() - DllRegisterServer failed with a catastrophic failure (E_UNEXPECTED)"},
    {E_ACCESSDENIED,
     "CCorvaneModule::Register() - DllRegisterServer failed, not enough rights to register the DLL "
     "(E_ACCESSDENIED) - try running the program as administrator"},
    {E_FAIL,
     "CCorvaneModule::Register() - DllRegisterServer failed, not enough rights to register the DLL (E_FAIL) "
     "- try running the program as administrator"},
    {TYPE_E_REGISTRYACCESS,
     "CCorvaneModule::Register() - DllRegisterServer failed, not enough rights to unregister the DLL "
     "(TYPE_E_REGISTRYACCESS) - try running the program as administrator"},
};

// Only these codes make Register try again in the user's part. Another failure, such as
// SELFREG_E_CLASS, is final after the first attempt.
bool IsRightsFailure(HRESULT result) {
  return result == E_ACCESSDENIED || result == E_FAIL || result == TYPE_E_REGISTRYACCESS;
}

}  // namespace

CCorvaneModule& CCorvaneModule::GetInstance() {
  // Built on the first call and destroyed at program exit, where the destructor unregisters a
  // library that is still loaded.
  static CCorvaneModule module;
  return module;
}

CCorvaneModule::~CCorvaneModule() {
  // Nothing is left to tell at destruction; Unregister logs its failures.
  if (m_library.IsOpen()) (void)Unregister();
}

std::string CCorvaneModule::GetLibraryPath() const {
  if (!m_libraryPath.empty()) return m_libraryPath;
  std::string program = GetExecutablePath();
  size_t slash = program.rfind('/');
  // "/opt/app/prog" has its last slash at index 8, so the first 9 characters, "/opt/app/", precede
  // the file name. Without a slash the answer is empty rather than a bare, relative file name.
  if (slash == std::string::npos) return std::string();
  return program.substr(0, slash + 1) + kLibraryFileName;
}

bool CCorvaneModule::Register() {
  // Checked before the last error is cleared, since this refusal sets its own text and leaves the
  // loaded library and the missing flag as they were.
  if (m_library.IsOpen()) {
    LogError("CCorvaneModule::Register() - module already initialised -> don't do that twice");
    return false;
  }
  m_lastError.Empty();
  m_libraryMissing = false;
  const CLunexString path(GetLibraryPath());
  std::string openError;
  if (!m_library.Open(path, openError)) {
    // The library is only ever looked for at this one path, so that is what the user is told.
    m_libraryMissing = !PathEntryExists(path);
    if (m_libraryMissing) {
      LogError(CLunexString("The selection library ") + path + " is missing.");
    } else {
      LogError(CLunexString("CCorvaneModule::Register() - the selection library ") + path +
               " could not be loaded: " + CLunexString(openError));
    }
    return false;
  }
  auto registerServer =
      reinterpret_cast<DllRegisterServerFunction>(m_library.FindExport("DllRegisterServer"));
  // The library stays open on this path too, so another Register is refused until Unregister has
  // closed it.
  if (registerServer == nullptr) {
    LogError(
        "CCorvaneModule::Register() - The module Corvane.dll doesn't export a function 'HRESULT "
        "__stdcall DLLRegisterServer()'");
    return false;
  }
  constexpr const char* kPrefix = "CCorvaneModule::Register() - DllRegisterServer failed";
  HRESULT result = registerServer();
  if (SUCCEEDED(result)) return true;
  // Sets the last error text, which stays the reason for the failure if no retry follows or the
  // user has no part to write to.
  ReportRegisterError(result, kPrefix);
  if (IsRightsFailure(result)) {
    if (!OverrideClassesRoot(false)) return false;
    result = registerServer();
    if (SUCCEEDED(result)) {
      // The first attempt's text must go, because the return value below is read from the last
      // error.
      m_lastError.Empty();
    } else {
      ReportRegisterError(result, kPrefix);
    }
    // Set whether or not the retry succeeded, so that Unregister works on the same part this
    // attempt wrote to.
    m_perUser = true;
    // Always true when restoring.
    (void)OverrideClassesRoot(true);
  }
  return m_lastError.IsEmpty();
}

HRESULT CCorvaneModule::CreateObject(const CLSID& classId, const IID& iid, void** object) {
  if (!m_library.IsOpen()) {
    // The caller's pointer is cleared so that it holds no stale object after the failure.
    if (object != nullptr) *object = nullptr;
    return E_UNEXPECTED;
  }
  return m_library.CreateInstance(classId, iid, object);
}

bool CCorvaneModule::Unregister() {
  if (!m_library.IsOpen()) {
    LogError("CCorvaneModule::Unregister() - module not registered yet");
    return false;
  }
  m_lastError.Empty();
  auto unregisterServer =
      reinterpret_cast<DllUnregisterServerFunction>(m_library.FindExport("DllUnregisterServer"));
  if (unregisterServer == nullptr) {
    LogError(
        "CCorvaneModule::Unregister() - The module Corvane.dll doesn't export a function 'HRESULT "
        "__stdcall DLLUnregisterServer()'");
  } else {
    // Remembers whether the redirection was really switched on, so that only then is it undone. If
    // the user's part cannot be had, the call still runs, unredirected.
    const bool redirected = m_perUser && OverrideClassesRoot(false);
    HRESULT result = unregisterServer();
    // Always true when restoring.
    if (redirected) (void)OverrideClassesRoot(true);
    if (FAILED(result))
      ReportRegisterError(result, "CCorvaneModule::Unregister() - DllUnregisterServer failed");
    std::this_thread::sleep_for(kPauseAfterUnregister);
  }
  // The module is dropped either way; its registration result was reported above.
  (void)m_library.Close();
  // Empty since the clearing above unless the export was missing or the call failed.
  return m_lastError.IsEmpty();
}

// The redirection outlasts this call, so each call with false that succeeds needs one with true
// after the library's entry returns.
bool CCorvaneModule::OverrideClassesRoot(bool restore) {
  if (restore) {
    SetRegistrationRedirectedToUser(false);
    return true;
  }
  // Tested before switching, so a refusal leaves the redirection unchanged and needs no restore.
  if (GetUserRegistrationFile().empty()) return false;
  SetRegistrationRedirectedToUser(true);
  return true;
}

void CCorvaneModule::ReportRegisterError(HRESULT result, const char* prefix) {
  CLunexString message = prefix;
  message += " : ";
  const char* text = nullptr;
  for (const CRegisterErrorText& entry : kRegisterErrorTexts) {
    if (entry.result == result) text = entry.text;
  }
  if (text != nullptr) {
    message += text;
  } else {
    CLunexString unspecified;
    // The step through uint32_t prevents sign extension where long has 64 bits: 0x80040154 prints
    // as 80040154, not ffffffff80040154.
    unspecified.Format("an unspecified error (%lx) occured",
                       static_cast<unsigned long>(static_cast<uint32_t>(result)));
    message += unspecified;
  }
  LogError(message);
}

void CCorvaneModule::LogError(const CLunexString& message) {
  // Only the newest message is kept here; when both registration attempts fail, the first one's
  // text remains in the process log alone.
  m_lastError = message;
  // The message is passed as an argument, not as the format, so a percent sign in a path or loader
  // text is printed as it stands.
  QNLogTrace::GetInstance().Printf("%s\n", message.c_str());
}
