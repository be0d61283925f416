// TempFolder.cpp - making and removing the per-test folder.
#include "platform/tests/support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

// Makes a folder of its own for one test and deletes the whole tree when the object goes. The
// constructor builds a pattern that mkdtemp fills in place, so the same string then holds the real
// path, which PathOf extends and the destructor clears.
CTempFolder::CTempFolder(std::string_view prefix) {
  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp");
  if (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern.append("/").append(prefix).append("-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
  }
  m_path = pattern;
}

CTempFolder::~CTempFolder() {
  namespace fs = std::filesystem;
  // Takes the errors of the calls below, whose other forms throw: cleaning up is best effort.
  std::error_code ignored;
  // A folder without owner permissions cannot be emptied; give them back on the way down.
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::recursive_directory_iterator it(m_path, ignored), end; it != end; it.increment(ignored)) {
    // is_directory follows links, so without the second test a link would change the permissions
    // of a folder outside this one.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(m_path, ignored);
}

std::string CTempFolder::PathOf(std::string_view relativePath) const {
  std::string path = m_path;
  path.append("/").append(relativePath);
  return path;
}
