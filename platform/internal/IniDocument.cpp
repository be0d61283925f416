// IniDocument.cpp - reading, formatting and locking the platform's INI-style files.
#include "platform/internal/IniDocument.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/text/AsciiText.h"

namespace {

// Parses section and key lines into ordered lists, edits those lists in place and turns them back
// into text. Parsing uses the same find and set functions as later edits, which is how repeated
// sections merge and the last value of a key wins. Lookups return pointers into the document's
// vectors, so adding or removing entries can invalidate them. Comments and unusable lines are not
// stored and are gone when a document is formatted again. No function here takes the folder lock
// itself; a caller holds it around the whole change.
std::string_view IniTrim(std::string_view text) { return TrimRightView(TrimLeftView(text, " \t"), " \t\r"); }

}  // namespace

CIniDocumentSection* IniFindSection(CIniDocument& document, std::string_view name) {
  for (CIniDocumentSection& section : document.sections) {
    if (EqualsNoCaseAscii(section.name, name)) return &section;
  }
  return nullptr;
}

const std::string* IniFindValue(const CIniDocumentSection& section, std::string_view key) {
  for (const auto& [name, value] : section.values) {
    if (EqualsNoCaseAscii(name, key)) return &value;
  }
  return nullptr;
}

void IniSetValue(CIniDocument& document, std::string_view sectionName, std::string_view key,
                 std::string_view value) {
  CIniDocumentSection* section = IniFindSection(document, sectionName);
  if (section == nullptr) {
    document.sections.push_back(CIniDocumentSection{std::string(sectionName), {}});
    // The pointer is taken after the insertion, since growing the vector may move every section.
    section = &document.sections.back();
  }
  for (auto& [name, existing] : section->values) {
    if (EqualsNoCaseAscii(name, key)) {
      // Only the value changes; the key keeps its place and the spelling it was first stored with.
      existing.assign(value);
      return;
    }
  }
  section->values.emplace_back(std::string(key), std::string(value));
}

bool IniRemoveValue(CIniDocumentSection& section, std::string_view key) {
  for (auto it = section.values.begin(); it != section.values.end(); ++it) {
    if (EqualsNoCaseAscii(it->first, key)) {
      section.values.erase(it);
      return true;
    }
  }
  return false;
}

bool IniRemoveSection(CIniDocument& document, std::string_view name) {
  for (auto it = document.sections.begin(); it != document.sections.end(); ++it) {
    if (EqualsNoCaseAscii(it->name, name)) {
      document.sections.erase(it);
      return true;
    }
  }
  return false;
}

EIniFileRead IniReadFile(const std::string& path, CIniDocument& document, int& error, size_t maxBytes) {
  document = CIniDocument();
  error = 0;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    // Only ENOENT means an absent file. Another error, such as EACCES, is a failure, so an
    // unreadable file is not mistaken for a missing one.
    return error == ENOENT ? EIniFileRead::Missing : EIniFileRead::Failed;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      close(fd);
      return EIniFileRead::Failed;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
    // A file of exactly maxBytes passes. Parsing starts only after the whole file is read, so a
    // failure leaves the document empty.
    if (content.size() > maxBytes) {
      error = EFBIG;
      close(fd);
      return EIniFileRead::Failed;
    }
  }
  close(fd);
  CIniDocumentSection* current = nullptr;
  size_t lineStart = 0;
  while (lineStart < content.size()) {
    size_t lineEnd = content.find('\n', lineStart);
    // A last line without a newline ends at the end of the content; lineStart then passes the size
    // and the loop stops.
    if (lineEnd == std::string::npos) lineEnd = content.size();
    std::string_view text = IniTrim(std::string_view(content).substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;
    if (text.empty() || text.front() == ';' || text.front() == '#') continue;
    if (text.front() == '[') {
      // The last bracket closes the name, so "[a]b]" names the section "a]b", and text after that
      // bracket is ignored.
      size_t close = text.rfind(']');
      if (close == std::string_view::npos || close == 0) {
        // Keys after a header with no closing bracket are dropped until the next good header, not
        // added to the section before it.
        current = nullptr;
        continue;
      }
      std::string_view name = IniTrim(text.substr(1, close - 1));
      current = IniFindSection(document, name);
      if (current == nullptr) {
        document.sections.push_back(CIniDocumentSection{std::string(name), {}});
        current = &document.sections.back();
      }
      continue;
    }
    // The first equals sign splits the line: "a = b=c" gives key "a" and value "b=c", and "a="
    // stores an empty value.
    size_t equals = text.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    std::string_view key = IniTrim(text.substr(0, equals));
    std::string_view value = IniTrim(text.substr(equals + 1));
    if (key.empty()) continue;
    IniSetValue(document, current->name, key, value);
  }
  return EIniFileRead::Read;
}

// Text is written without escaping, so the comment, names and values must not contain line breaks
// if the result is to read back the same.
std::string IniFormatDocument(const CIniDocument& document, std::string_view comment) {
  std::ostringstream out;
  out << "; " << comment << '\n';
  for (const CIniDocumentSection& section : document.sections) {
    out << '\n' << '[' << section.name << "]\n";
    for (const auto& [key, value] : section.values) out << key << '=' << value << '\n';
  }
  return out.str();
}

std::string IniFolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: "/a.ini" gives "/", while "conf/a.ini" gives "conf".
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

CIniFolderLock::CIniFolderLock(const std::string& folder) {
  // The folder is locked, not the file, because a rename puts a new file under the name and a lock
  // on the old one would not hold back whoever opens the new one.
  m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_fd < 0) {
    m_error = errno;
    return;
  }
  while (flock(m_fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      // The error is saved before close, which may change errno. Resetting m_fd makes IsHeld
      // answer false and keeps the destructor from closing it again.
      m_error = errno;
      close(m_fd);
      m_fd = -1;
      return;
    }
  }
}

CIniFolderLock::~CIniFolderLock() {
  if (m_fd >= 0) close(m_fd);  // closing releases the lock
}
