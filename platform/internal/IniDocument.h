// IniDocument.h - the INI-style files the platform keeps for itself: read whole, changed, written whole.
//
// The class registrations and the registry keep their data in files of sections and
// "key=value" lines. Section and key names compare without ASCII case, sections of equal names
// merge on reading and a key given twice keeps its last value, blanks around names and values are trimmed,
// and lines starting with ";" or
// "#" are comments. A change reads the whole file under an exclusive lock of its folder, edits
// the document and writes it back through a new file renamed over the old one, so no reader
// ever sees half a file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CIniDocumentSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;
};

struct CIniDocument {
  std::vector<CIniDocumentSection> sections;
};

CIniDocumentSection* IniFindSection(CIniDocument& document, std::string_view name);
const std::string* IniFindValue(const CIniDocumentSection& section, std::string_view key);
// Sets the key in the section, adding the section and the key at the end when missing.
void IniSetValue(CIniDocument& document, std::string_view sectionName, std::string_view key,
                 std::string_view value);
// Removes the key; false when it was not there.
bool IniRemoveValue(CIniDocumentSection& section, std::string_view key);
// Removes the section; false when it was not there.
bool IniRemoveSection(CIniDocument& document, std::string_view name);

enum class EIniFileRead { Read, Missing, Failed };

// Reads the file into document (emptied first); error receives the errno of a failure (EFBIG
// for a file longer than maxBytes).
EIniFileRead IniReadFile(const std::string& path, CIniDocument& document, int& error, size_t maxBytes);

// The document as file text, the comment line first.
std::string IniFormatDocument(const CIniDocument& document, std::string_view comment);

// The folder part of an absolute or relative path ("." for a bare name).
std::string IniFolderOfPath(const std::string& path);

// Holds an exclusive lock on a folder for one read-modify-write of a file in it.
class CIniFolderLock {
public:
  explicit CIniFolderLock(const std::string& folder);
  ~CIniFolderLock();
  CIniFolderLock(const CIniFolderLock&) = delete;
  CIniFolderLock& operator=(const CIniFolderLock&) = delete;

  bool IsHeld() const { return m_fd >= 0; }
  int Error() const { return m_error; }

private:
  int m_fd = -1;
  int m_error = 0;
};
