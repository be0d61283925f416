// CCorvaneModule.h - loads the selection library and registers its classes, per user when needed.
//
// At start-up the library wrapper loads libcorvane.so and calls its self-registration; at exit it
// calls the self-unregistration and unloads the file. When the machine part of the registration
// store refuses the write (E_ACCESSDENIED, E_FAIL or TYPE_E_REGISTRYACCESS), the registration is
// repeated into the current user's part, and every later unregistration goes there too.
//
// The library is loaded only by absolute path, from the folder of the running program, so a file
// of that name in the working folder or on the system's search path is never picked up.
// One object per process; Register and Unregister run on the drive-selection worker thread only.
#pragma once

#include <string>

#include "foundation/text/CLunexString.h"
#include "platform/automation/Automation.h"
#include "platform/automation/ClassRegistry.h"

class CCorvaneModule {
public:
  static constexpr const char* kLibraryFileName = "libcorvane.so";

  static CCorvaneModule& GetInstance();

  CCorvaneModule() = default;
  CCorvaneModule(const CCorvaneModule&) = delete;
  CCorvaneModule& operator=(const CCorvaneModule&) = delete;
  // Unregisters a library that is still loaded.
  ~CCorvaneModule();

  // Loads the library and runs its self-registration. False, with the reason logged and kept as
  // the last error text, when it is loaded already, cannot be loaded, exports no
  // DllRegisterServer, or the registration failed (also after the per-user attempt). The library
  // stays loaded after a failed registration, so Unregister follows as after a successful one.
  // A library file that is not there at all is told apart (IsLibraryMissing): the last error
  // text is then a sentence for the user naming the path looked at.
  [[nodiscard]] bool Register();
  // A new object of one of the library's classes, made by the library this module loaded. The
  // registration store names whichever library registered the class last, which can be another
  // program folder's copy when two run for one user; creating through it would load that copy
  // and its database. E_UNEXPECTED while no library is loaded, otherwise as
  // CServerLibrary::CreateInstance.
  [[nodiscard]] HRESULT CreateObject(const CLSID& classId, const IID& iid, void** object);
  template <class T>
  [[nodiscard]] HRESULT CreateObject(const CLSID& classId, T** object) {
    return CreateObject(classId, T::kInterfaceId, reinterpret_cast<void**>(object));
  }
  // Runs the self-unregistration (in the user's part once a per-user registration was tried) and
  // unloads the library in every case. False, with the reason logged, when nothing was loaded or
  // the unregistration failed.
  [[nodiscard]] bool Unregister();
  // restore false: registration writes go to the user's part; false when the user has no part
  // (no home folder). restore true: writes go to the machine part again; always true.
  [[nodiscard]] bool OverrideClassesRoot(bool restore);
  // Logs prefix, " : " and the text of the failure code.
  void ReportRegisterError(HRESULT result, const char* prefix);
  // Keeps the message as the last error text and writes it to the process log.
  void LogError(const CLunexString& message);

  CLunexString GetLastError() const { return m_lastError; }
  bool IsLoaded() const { return m_library.IsOpen(); }
  // Whether the last Register found no file at GetLibraryPath().
  bool IsLibraryMissing() const { return m_libraryMissing; }
  // The file Register loads: kLibraryFileName in the running program's folder unless another
  // absolute path was set (an empty path restores the default).
  std::string GetLibraryPath() const;
  void SetLibraryPath(const std::string& absolutePath) { m_libraryPath = absolutePath; }

private:
  CLunexString m_lastError;
  CServerLibrary m_library;
  bool m_perUser = false;
  bool m_libraryMissing = false;
  std::string m_libraryPath;
};
