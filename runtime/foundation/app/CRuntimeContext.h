// CRuntimeContext.h - what the foundation needs to know of the running application.
//
// The runtime host owns the application object, but the foundation sits below it and may not call
// up into it. The host fills this process-wide context at start-up (program folder, mutex name,
// application name, text translation, the catalogue's CD-mode switch); until it does, every value
// has a sensible default taken from the running executable, so tools and tests work without a host.
// Set during start-up on one thread, read from any thread afterwards.
#pragma once

#include <atomic>

#include "foundation/text/CLunexString.h"

class CRuntimeContext {
public:
  using TranslateFunction = CLunexString (*)(const CLunexString& key);
  using FlagFunction = bool (*)();

  static CRuntimeContext& Instance();

  // The program folder, with or without a trailing separator. Defaults to the folder of the
  // running executable.
  CLunexString GetDirectory(bool trailingSeparator) const;
  void SetProgramFolder(const CLunexString& folder);
  // The program folder (the file's folder, "." for a bare name) and the mutex name of the
  // program's file.
  void SetProgramFile(const CLunexString& file);

  // The name of the application's named mutex: the program's path with every separator turned
  // into "_". Defaults to the running executable's path.
  const CLunexString& GetMutexName() const;
  void SetMutexName(const CLunexString& name);

  // The application's name, used for its own INI file ("<name>.INI"). Empty when no application
  // has set it.
  const CLunexString& GetApplicationName() const;
  void SetApplicationName(const CLunexString& name);

  // The application's profile, the INI file that an empty INI file name stands for. Empty (the
  // default) means "<name>.ini" in the application's configuration folder; the host makes it the
  // user INI file at start-up.
  const CLunexString& GetProfilePath() const { return m_profilePath; }
  void SetProfilePath(const CLunexString& path) { m_profilePath = path; }

  // The text of a translation key in the current language; the key itself when no translator is
  // installed or the key has no translation.
  CLunexString GetTranslatedText(const CLunexString& key) const;
  void SetTranslator(TranslateFunction translator);

  // True when the catalogue runs its web server in CD mode: the store key
  // "CATALOG.INTERNETSERVERINCDMODE" absent or "true". The catalogue installs the probe; without
  // one the key counts as absent.
  bool IsInternetServerInCDMode() const;
  void SetCDModeProbe(FlagFunction probe);

  // The name of the user's number locale (the current language's translation of "STO_LOCALE"),
  // which the catalogue's number formats follow on their own thread; the process locale is never
  // changed. Empty means "C"; the host sets it when the language changes.
  const CLunexString& GetNumberLocale() const;
  void SetNumberLocale(const CLunexString& localeName);

  // The application's cancel flag: set when the application exits; long operations (the copy of
  // a database from a CD) poll it and give up once it is set.
  std::atomic<bool>& GetCancelFlag() { return m_cancelFlag; }

  // The store's bool "CATALOG.DEFAULTDATABASE.DBCOPY_ENABLED": whether a database on a CD is
  // opened from a temporary copy. The catalogue installs the probe; without one copying is off.
  bool IsDatabaseCopyEnabled() const;
  void SetDatabaseCopyProbe(FlagFunction probe);

  // The store's bool "CATALOG.DEBUG", read once by the host at start-up; off until then.
  bool IsCatalogDebug() const { return m_catalogDebug; }
  void SetCatalogDebug(bool debug) { m_catalogDebug = debug; }

  // Wide system calls are what Windows needed for Unicode paths; here every path is UTF-8 and the
  // system takes it as it is, so the flag is always set.
  bool UseWideFileFunctions() const { return true; }

private:
  CRuntimeContext();

  CLunexString m_programFolder;
  CLunexString m_mutexName;
  CLunexString m_applicationName;
  CLunexString m_profilePath;
  CLunexString m_numberLocale;
  TranslateFunction m_translator = nullptr;
  FlagFunction m_cdModeProbe = nullptr;
  FlagFunction m_databaseCopyProbe = nullptr;
  std::atomic<bool> m_cancelFlag{false};
  bool m_catalogDebug = false;
};

// Free form of the CD-mode query, as the log and the report writers ask it.
bool IsInternetServerInCDMode();

// The runtime's version, build and build date as the process log's banner and the script
// built-ins getVersion and getBuild show them.
inline constexpr char kRuntimeVersionText[] = "2.4";
inline constexpr char kRuntimeBuildText[] = "1105";
inline constexpr char kRuntimeBuildDate[] = "May 30 2012";
