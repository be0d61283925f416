// TempFolder.h - a fresh folder under the system temp folder for one test, removed afterwards.
//
// The folder is made with mkdtemp under $TMPDIR (else /tmp), so its name cannot be guessed and
// tests running side by side never share one. The destructor removes it with everything in it,
// also subfolders a test left without permissions. A folder that cannot be made is a broken test
// machine, not a test result: the constructor throws, which GoogleTest reports as a failure of
// the test that asked for it.
#pragma once

#include <string>
#include <string_view>

class CTempFolder {
public:
  // The folder's name starts with the prefix, so a folder left behind says which test made it.
  explicit CTempFolder(std::string_view prefix = "mekasto-test");
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  // The path of the folder, without a trailing separator.
  const std::string& Path() const { return m_path; }
  // The path of an entry in the folder: Path() + "/" + relativePath.
  std::string PathOf(std::string_view relativePath) const;

private:
  std::string m_path;
};
