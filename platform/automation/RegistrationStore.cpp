// RegistrationStore.cpp - the two INI files of class registrations: reading, locking, rewriting.
#include "platform/automation/RegistrationStore.h"

#include "platform/text/AsciiText.h"

#include "platform/PlatformLimits.h"
#include "platform/automation/internal/ProcessState.h"
#include "platform/files/FileSystem.h"
#include "platform/internal/IniDocument.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <utility>
#include <vector>

namespace {

// Keeps class registrations in two INI files, one of the user and one of the machine, and answers
// lookups from them. Each class has a section named by its id with the server path, and a ProgID
// has a section of its own leading to that id. Writes go to one file, chosen by the redirection
// flag, as a locked read, change and replace cycle. Lookups take no lock here and try the user's
// file before the machine's. The machine path and the flag come from the active process state, so
// joined libraries see the same store.
constexpr const char* kClassSectionPrefix = "CLSID\\";
constexpr const char* kProgIdSectionPrefix = "ProgID\\";
constexpr const char* kProgIdKey = "ProgID";
constexpr const char* kClassIdKey = "CLSID";
constexpr const char* kServerKey = "InprocServer";
constexpr const char* kRegistrationFileComment =
    "In-process classes: [ProgID\\name] gives the class id, [CLSID\\{id}] the server library.";

HRESULT RegistryWriteError(int error) {
  // Missing rights and a read-only file system give E_ACCESSDENIED; anything else, such as ENOSPC
  // on a full disk, gives REGDB_E_WRITEREGDB.
  return (error == EACCES || error == EPERM || error == EROFS) ? E_ACCESSDENIED : REGDB_E_WRITEREGDB;
}

// Writes the document to a new temporary file in the folder and renames it over the path.
// Registrations are read by every user of the machine part.
HRESULT RegistryWriteFileReplacing(const std::string& path, const CIniDocument& document) {
  CFileReplaceFailure failure;
  if (!ReplaceFileContents(path, IniFormatDocument(document, kRegistrationFileComment), failure, 0644))
    return RegistryWriteError(failure.error);
  return S_OK;
}

std::string WritableRegistrationFile() {
  return IsRegistrationRedirectedToUser() ? GetUserRegistrationFile() : GetMachineRegistrationFile();
}

// Runs change on the document of the part that takes writes and stores it when change says so.
template <class Change>
HRESULT ModifyWritableRegistration(bool createWhenMissing, Change&& change) {
  std::string path = WritableRegistrationFile();
  // Also catches the empty path that GetUserRegistrationFile returns when there is no
  // configuration folder.
  if (path.empty() || path.front() != '/') return REGDB_E_WRITEREGDB;
  std::string folder = IniFolderOfPath(path);
  CIniDocument document;
  // Registering creates the folder before the lock on it is taken. Removing creates nothing:
  // without a file there is nothing to do.
  if (createWhenMissing) {
    int error = 0;
    if (!CreateFolderChain(folder, 0755, error)) return RegistryWriteError(error);
  } else {
    struct stat info {};
    // Only ENOENT ends the removal early; other stat errors go on to the lock and the read, which
    // report them.
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return S_OK;  // nothing to remove
  }
  // Held from before the read until after the file is replaced. Without it two writers could read
  // the same old document, and the later one would wipe out the other's entry.
  CIniFolderLock lock(folder);
  if (!lock.IsHeld()) return RegistryWriteError(lock.Error());
  int readError = 0;
  EIniFileRead read = IniReadFile(path, document, readError, kMaxRegistrationFileBytes);
  // A document that could not be read is never changed and written back, because that would drop
  // the registrations it should have held.
  if (read == EIniFileRead::Failed) return readError == EACCES ? E_ACCESSDENIED : REGDB_E_READREGDB;
  // The file may have vanished between the stat above and the lock, so its absence is checked
  // again.
  if (read == EIniFileRead::Missing && !createWhenMissing) return S_OK;
  // False from change means the document is as it was, and the file is left untouched.
  if (!change(document)) return S_OK;
  return RegistryWriteFileReplacing(path, document);
}

// The name becomes part of a section header and a value, so characters with a meaning in the
// file's syntax are refused, as are spaces at either end.
bool IsValidRegistryProgId(std::string_view progId) {
  if (progId.empty() || progId.size() > kMaxProgIdLength) return false;
  if (progId.front() == ' ' || progId.back() == ' ') return false;
  for (char ch : progId) {
    // Where char is signed, bytes of UTF-8 letters are negative and would count as below 0x20; the
    // cast lets them pass.
    unsigned char code = static_cast<unsigned char>(ch);
    if (code < 0x20 || code == 0x7F || ch == '[' || ch == ']' || ch == '\\' || ch == '=' || ch == ';')
      return false;
  }
  return true;
}

// A line break inside the path would start a new line in the file, so control characters are
// refused along with relative paths.
bool IsValidRegistryServerPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  for (char ch : path) {
    unsigned char code = static_cast<unsigned char>(ch);
    if (code < 0x20 || code == 0x7F) return false;
  }
  return true;
}

std::string RegistryClassSectionName(const CLSID& classId) {
  return kClassSectionPrefix + GuidToText(classId);
}
std::string RegistryProgIdSectionName(std::string_view progId) {
  return kProgIdSectionPrefix + std::string(progId);
}

// The value of key in the section, looked up in the user part first, then in the machine part.
// The section found first decides: a user section without the key hides the machine's.
bool LookUpRegistration(const std::string& sectionName, std::string_view key, std::string& value) {
  const std::string paths[2] = {GetUserRegistrationFile(), GetMachineRegistrationFile()};
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    CIniDocument document;
    int readError = 0;
    // A file that is missing or cannot be read is passed over, so a lookup still reaches the
    // machine part when the user part gives nothing.
    if (IniReadFile(path, document, readError, kMaxRegistrationFileBytes) != EIniFileRead::Read) continue;
    CIniDocumentSection* section = IniFindSection(document, sectionName);
    if (section == nullptr) continue;
    const std::string* found = IniFindValue(*section, key);
    if (found == nullptr) return false;
    value = *found;
    return true;
  }
  return false;
}

// Runs an operation of the store; running out of memory becomes E_OUTOFMEMORY.
template <class Operation>
HRESULT RegistryGuard(Operation&& operation) noexcept {
  // The function is noexcept: any exception other than bad_alloc ends the program instead of
  // reaching the caller.
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

void SetMachineRegistrationFile(std::string_view path) {
  ActiveAutomationProcessState().setMachineRegistrationFile(path);
}

std::string GetMachineRegistrationFile() {
  return ActiveAutomationProcessState().getMachineRegistrationFile();
}

// The empty result stands for no user part: LookUpRegistration skips it and
// ModifyWritableRegistration refuses to write.
std::string GetUserRegistrationFile() {
  std::string config = GetSpecialFolder(ESpecialFolder::Config);
  if (config.empty()) return std::string();
  return config + "/mekasto/classes.ini";
}

void SetRegistrationRedirectedToUser(bool redirected) {
  ActiveAutomationProcessState().setRegistrationRedirected(redirected);
}

bool IsRegistrationRedirectedToUser() { return ActiveAutomationProcessState().isRegistrationRedirected(); }

HRESULT RegisterServerClass(const CLSID& classId, std::string_view progId, std::string_view serverPath) {
  if (!progId.empty() && !IsValidRegistryProgId(progId)) return E_INVALIDARG;
  if (!IsValidRegistryServerPath(serverPath)) return E_INVALIDARG;
  auto change = [&](CIniDocument& document) {
    std::string classSection = RegistryClassSectionName(classId);
    if (!progId.empty()) {
      // The link is stored in both directions: the ProgID section serves lookups by name, and the
      // ProgID key in the class section lets UnregisterServerClass find the name when its caller
      // gives none.
      IniSetValue(document, classSection, kProgIdKey, progId);
      IniSetValue(document, RegistryProgIdSectionName(progId), kClassIdKey, GuidToText(classId));
    }
    IniSetValue(document, classSection, kServerKey, serverPath);
    return true;
  };
  return RegistryGuard([&] { return ModifyWritableRegistration(true, change); });
}

HRESULT UnregisterServerClass(const CLSID& classId, std::string_view progId) {
  if (!progId.empty() && !IsValidRegistryProgId(progId)) return E_INVALIDARG;
  auto change = [&](CIniDocument& document) {
    std::string classSection = RegistryClassSectionName(classId);
    std::vector<std::string> progIds;
    if (!progId.empty()) progIds.emplace_back(progId);
    if (CIniDocumentSection* section = IniFindSection(document, classSection)) {
      // The recorded name is copied out now because the class section that holds it is removed
      // next. It may equal progId; the second round then finds no section and moves on.
      if (const std::string* recorded = IniFindValue(*section, kProgIdKey)) progIds.push_back(*recorded);
    }
    bool changed = IniRemoveSection(document, classSection);
    for (const std::string& name : progIds) {
      CIniDocumentSection* section = IniFindSection(document, RegistryProgIdSectionName(name));
      if (section == nullptr) continue;
      // A ProgID that now names another class belongs to that class and stays.
      const std::string* recorded = IniFindValue(*section, kClassIdKey);
      GUID recordedId;
      // Only a readable id of another class protects the section; one with a missing or malformed
      // id is removed.
      if (recorded != nullptr && ParseGuidText(*recorded, recordedId) && !(recordedId == classId)) continue;
      // The removal stands left of the ||, so it runs even when changed is already true.
      changed = IniRemoveSection(document, RegistryProgIdSectionName(name)) || changed;
    }
    return changed;
  };
  return RegistryGuard([&] { return ModifyWritableRegistration(false, change); });
}

HRESULT FindClassIdOfProgId(std::string_view progId, CLSID& classId) {
  // An invalid name could never have been registered, so it is answered as unknown without reading
  // a file.
  if (!IsValidRegistryProgId(progId)) return REGDB_E_CLASSNOTREG;
  return RegistryGuard([&] {
    std::string text;
    if (!LookUpRegistration(RegistryProgIdSectionName(progId), kClassIdKey, text)) return REGDB_E_CLASSNOTREG;
    // An entry that exists but holds a malformed id gives CO_E_CLASSSTRING, which keeps it
    // distinct from an unknown name.
    return ParseGuidText(text, classId) ? S_OK : CO_E_CLASSSTRING;
  });
}

HRESULT FindServerOfClass(const CLSID& classId, std::string& serverPath) {
  return RegistryGuard([&] {
    std::string path;
    // An empty server path counts as not registered, and serverPath is written only on success.
    if (!LookUpRegistration(RegistryClassSectionName(classId), kServerKey, path) || path.empty()) {
      return REGDB_E_CLASSNOTREG;
    }
    serverPath = path;
    return S_OK;
  });
}
