// CRuntimeContext.cpp - the process-wide application context of the foundation.
#include "foundation/app/CRuntimeContext.h"

#include "platform/process/Process.h"

namespace {

// Holds the application settings that the foundation reads in one object, made on the first call
// of Instance. Its constructor derives the program folder and the mutex name from the executable's
// path, and the setters can replace them later. Function pointers pass other questions on, with a
// built-in answer where none is installed. The program folder is never left empty, because
// GetDirectory looks at its last character; stripping separators therefore stops at one character.
CLunexString StripTrailingSeparators(CLunexString folder) {
  while (folder.GetLength() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

CRuntimeContext& CRuntimeContext::Instance() {
  static CRuntimeContext context;
  return context;
}

CRuntimeContext::CRuntimeContext() { SetProgramFile(CLunexString(GetExecutablePath())); }

void CRuntimeContext::SetProgramFile(const CLunexString& file) {
  const size_t slash = file.rfind('/');
  // "/opt/app/run" gives the folder "/opt/app" and the mutex name "_opt_app_run". "/run" has
  // nothing before its slash, so the next line turns the empty folder into "/".
  m_programFolder = slash == std::string::npos ? CLunexString(".") : CLunexString(file.substr(0, slash));
  if (m_programFolder.IsEmpty()) m_programFolder = "/";
  m_mutexName = file;
  for (char& ch : m_mutexName) {
    if (ch == '/' || ch == '\\') ch = '_';
  }
}

CLunexString CRuntimeContext::GetDirectory(bool trailingSeparator) const {
  // Stripping first leaves one separator at most: "/opt/app//" becomes "/opt/app" or "/opt/app/",
  // and the root stays "/" either way.
  CLunexString folder = StripTrailingSeparators(m_programFolder);
  if (trailingSeparator && folder.back() != '/') folder += '/';
  return folder;
}

void CRuntimeContext::SetProgramFolder(const CLunexString& folder) {
  if (!folder.IsEmpty()) m_programFolder = folder;
}

const CLunexString& CRuntimeContext::GetMutexName() const { return m_mutexName; }

void CRuntimeContext::SetMutexName(const CLunexString& name) { m_mutexName = name; }

const CLunexString& CRuntimeContext::GetApplicationName() const { return m_applicationName; }

void CRuntimeContext::SetApplicationName(const CLunexString& name) { m_applicationName = name; }

const CLunexString& CRuntimeContext::GetNumberLocale() const { return m_numberLocale; }

void CRuntimeContext::SetNumberLocale(const CLunexString& localeName) { m_numberLocale = localeName; }

CLunexString CRuntimeContext::GetTranslatedText(const CLunexString& key) const {
  return m_translator != nullptr ? m_translator(key) : key;
}

void CRuntimeContext::SetTranslator(TranslateFunction translator) { m_translator = translator; }

bool CRuntimeContext::IsInternetServerInCDMode() const { return m_cdModeProbe == nullptr || m_cdModeProbe(); }

void CRuntimeContext::SetCDModeProbe(FlagFunction probe) { m_cdModeProbe = probe; }

bool CRuntimeContext::IsDatabaseCopyEnabled() const {
  return m_databaseCopyProbe != nullptr && m_databaseCopyProbe();
}

void CRuntimeContext::SetDatabaseCopyProbe(FlagFunction probe) { m_databaseCopyProbe = probe; }

bool IsInternetServerInCDMode() { return CRuntimeContext::Instance().IsInternetServerInCDMode(); }
