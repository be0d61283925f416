// RegistrationStore.cpp - the two INI files of class registrations: reading, locking, rewriting.
#include "platform/automation/RegistrationStore.h"

#include "platform/text/AsciiText.h"

#include "platform/PlatformLimits.h"
#include "platform/automation/internal/ProcessState.h"
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr const char* kClassSectionPrefix = "CLSID\\";
constexpr const char* kProgIdSectionPrefix = "ProgID\\";
constexpr const char* kProgIdKey = "ProgID";
constexpr const char* kClassIdKey = "CLSID";
constexpr const char* kServerKey = "InprocServer";

struct CRegistryIniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;
};

struct CRegistryIniDocument {
  std::vector<CRegistryIniSection> sections;
};

std::string_view RegistryTrim(std::string_view text) {
  return TrimRightView(TrimLeftView(text, " \t"), " \t\r");
}

CRegistryIniSection* RegistryFindSection(CRegistryIniDocument& document, std::string_view name) {
  for (CRegistryIniSection& section : document.sections) {
    if (EqualsNoCaseAscii(section.name, name)) return &section;
  }
  return nullptr;
}

const std::string* RegistryFindValue(const CRegistryIniSection& section, std::string_view key) {
  for (const auto& [name, value] : section.values) {
    if (EqualsNoCaseAscii(name, key)) return &value;
  }
  return nullptr;
}

void RegistrySetValue(CRegistryIniDocument& document, std::string_view sectionName, std::string_view key,
                      std::string_view value) {
  CRegistryIniSection* section = RegistryFindSection(document, sectionName);
  if (section == nullptr) {
    document.sections.push_back(CRegistryIniSection{std::string(sectionName), {}});
    section = &document.sections.back();
  }
  for (auto& [name, existing] : section->values) {
    if (EqualsNoCaseAscii(name, key)) {
      existing.assign(value);
      return;
    }
  }
  section->values.emplace_back(std::string(key), std::string(value));
}

bool RegistryRemoveSection(CRegistryIniDocument& document, std::string_view name) {
  for (auto it = document.sections.begin(); it != document.sections.end(); ++it) {
    if (EqualsNoCaseAscii(it->name, name)) {
      document.sections.erase(it);
      return true;
    }
  }
  return false;
}

enum class ERegistryFileRead { Read, Missing, Failed };

// Reads the file into document; error receives the errno of a failure.
ERegistryFileRead RegistryReadFile(const std::string& path, CRegistryIniDocument& document, int& error) {
  document = CRegistryIniDocument();
  error = 0;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return error == ENOENT ? ERegistryFileRead::Missing : ERegistryFileRead::Failed;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      close(fd);
      return ERegistryFileRead::Failed;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
    if (content.size() > kMaxRegistrationFileBytes) {
      error = EFBIG;
      close(fd);
      return ERegistryFileRead::Failed;
    }
  }
  close(fd);
  CRegistryIniSection* current = nullptr;
  size_t lineStart = 0;
  while (lineStart < content.size()) {
    size_t lineEnd = content.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = content.size();
    std::string_view text = RegistryTrim(std::string_view(content).substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;
    if (text.empty() || text.front() == ';' || text.front() == '#') continue;
    if (text.front() == '[') {
      size_t close = text.rfind(']');
      if (close == std::string_view::npos || close == 0) {
        current = nullptr;
        continue;
      }
      std::string_view name = RegistryTrim(text.substr(1, close - 1));
      current = RegistryFindSection(document, name);
      if (current == nullptr) {
        document.sections.push_back(CRegistryIniSection{std::string(name), {}});
        current = &document.sections.back();
      }
      continue;
    }
    size_t equals = text.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    std::string_view key = RegistryTrim(text.substr(0, equals));
    std::string_view value = RegistryTrim(text.substr(equals + 1));
    if (key.empty()) continue;
    RegistrySetValue(document, current->name, key, value);
  }
  return ERegistryFileRead::Read;
}

std::string RegistryFormatDocument(const CRegistryIniDocument& document) {
  std::ostringstream out;
  out << "; In-process classes: [ProgID\\name] gives the class id, [CLSID\\{id}] the server library.\n";
  for (const CRegistryIniSection& section : document.sections) {
    out << '\n' << '[' << section.name << "]\n";
    for (const auto& [key, value] : section.values) out << key << '=' << value << '\n';
  }
  return out.str();
}

HRESULT RegistryWriteError(int error) {
  return (error == EACCES || error == EPERM || error == EROFS) ? E_ACCESSDENIED : REGDB_E_WRITEREGDB;
}

std::string RegistryFolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Writes the document to a new temporary file in the folder and renames it over the path.
// Registrations are read by every user of the machine part.
HRESULT RegistryWriteFileReplacing(const std::string& path, const CRegistryIniDocument& document) {
  int error = 0;
  if (!ReplaceFileContents(path, RegistryFormatDocument(document), error, 0644))
    return RegistryWriteError(error);
  return S_OK;
}

// Holds an exclusive lock on a folder for one read-modify-write of a file in it.
class CRegistryFolderLock {
public:
  explicit CRegistryFolderLock(const std::string& folder) {
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
      m_error = errno;
      return;
    }
    while (flock(m_fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        m_error = errno;
        close(m_fd);
        m_fd = -1;
        return;
      }
    }
  }
  ~CRegistryFolderLock() {
    if (m_fd >= 0) close(m_fd);  // closing releases the lock
  }
  CRegistryFolderLock(const CRegistryFolderLock&) = delete;
  CRegistryFolderLock& operator=(const CRegistryFolderLock&) = delete;

  bool IsHeld() const { return m_fd >= 0; }
  int Error() const { return m_error; }

private:
  int m_fd = -1;
  int m_error = 0;
};

std::string WritableRegistrationFile() {
  return IsRegistrationRedirectedToUser() ? GetUserRegistrationFile() : GetMachineRegistrationFile();
}

// Runs change on the document of the part that takes writes and stores it when change says so.
template <class Change>
HRESULT ModifyWritableRegistration(bool createWhenMissing, Change&& change) {
  std::string path = WritableRegistrationFile();
  if (path.empty() || path.front() != '/') return REGDB_E_WRITEREGDB;
  std::string folder = RegistryFolderOfPath(path);
  CRegistryIniDocument document;
  if (createWhenMissing) {
    int error = 0;
    if (!CreateFolderChain(folder, 0755, error)) return RegistryWriteError(error);
  } else {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return S_OK;  // nothing to remove
  }
  CRegistryFolderLock lock(folder);
  if (!lock.IsHeld()) return RegistryWriteError(lock.Error());
  int readError = 0;
  ERegistryFileRead read = RegistryReadFile(path, document, readError);
  if (read == ERegistryFileRead::Failed) return readError == EACCES ? E_ACCESSDENIED : REGDB_E_READREGDB;
  if (read == ERegistryFileRead::Missing && !createWhenMissing) return S_OK;
  if (!change(document)) return S_OK;
  return RegistryWriteFileReplacing(path, document);
}

bool IsValidRegistryProgId(std::string_view progId) {
  if (progId.empty() || progId.size() > kMaxProgIdLength) return false;
  if (progId.front() == ' ' || progId.back() == ' ') return false;
  for (char ch : progId) {
    unsigned char code = static_cast<unsigned char>(ch);
    if (code < 0x20 || code == 0x7F || ch == '[' || ch == ']' || ch == '\\' || ch == '=' || ch == ';')
      return false;
  }
  return true;
}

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
    CRegistryIniDocument document;
    int readError = 0;
    if (RegistryReadFile(path, document, readError) != ERegistryFileRead::Read) continue;
    CRegistryIniSection* section = RegistryFindSection(document, sectionName);
    if (section == nullptr) continue;
    const std::string* found = RegistryFindValue(*section, key);
    if (found == nullptr) return false;
    value = *found;
    return true;
  }
  return false;
}

// Runs an operation of the store; running out of memory becomes E_OUTOFMEMORY.
template <class Operation>
HRESULT RegistryGuard(Operation&& operation) noexcept {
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
  auto change = [&](CRegistryIniDocument& document) {
    std::string classSection = RegistryClassSectionName(classId);
    if (!progId.empty()) {
      RegistrySetValue(document, classSection, kProgIdKey, progId);
      RegistrySetValue(document, RegistryProgIdSectionName(progId), kClassIdKey, GuidToText(classId));
    }
    RegistrySetValue(document, classSection, kServerKey, serverPath);
    return true;
  };
  return RegistryGuard([&] { return ModifyWritableRegistration(true, change); });
}

HRESULT UnregisterServerClass(const CLSID& classId, std::string_view progId) {
  if (!progId.empty() && !IsValidRegistryProgId(progId)) return E_INVALIDARG;
  auto change = [&](CRegistryIniDocument& document) {
    std::string classSection = RegistryClassSectionName(classId);
    std::vector<std::string> progIds;
    if (!progId.empty()) progIds.emplace_back(progId);
    if (CRegistryIniSection* section = RegistryFindSection(document, classSection)) {
      if (const std::string* recorded = RegistryFindValue(*section, kProgIdKey)) progIds.push_back(*recorded);
    }
    bool changed = RegistryRemoveSection(document, classSection);
    for (const std::string& name : progIds) {
      CRegistryIniSection* section = RegistryFindSection(document, RegistryProgIdSectionName(name));
      if (section == nullptr) continue;
      // A ProgID that now names another class belongs to that class and stays.
      const std::string* recorded = RegistryFindValue(*section, kClassIdKey);
      GUID recordedId;
      if (recorded != nullptr && ParseGuidText(*recorded, recordedId) && !(recordedId == classId)) continue;
      changed = RegistryRemoveSection(document, RegistryProgIdSectionName(name)) || changed;
    }
    return changed;
  };
  return RegistryGuard([&] { return ModifyWritableRegistration(false, change); });
}

HRESULT FindClassIdOfProgId(std::string_view progId, CLSID& classId) {
  if (!IsValidRegistryProgId(progId)) return REGDB_E_CLASSNOTREG;
  return RegistryGuard([&] {
    std::string text;
    if (!LookUpRegistration(RegistryProgIdSectionName(progId), kClassIdKey, text)) return REGDB_E_CLASSNOTREG;
    return ParseGuidText(text, classId) ? S_OK : CO_E_CLASSSTRING;
  });
}

HRESULT FindServerOfClass(const CLSID& classId, std::string& serverPath) {
  return RegistryGuard([&] {
    std::string path;
    if (!LookUpRegistration(RegistryClassSectionName(classId), kServerKey, path) || path.empty()) {
      return REGDB_E_CLASSNOTREG;
    }
    serverPath = path;
    return S_OK;
  });
}
