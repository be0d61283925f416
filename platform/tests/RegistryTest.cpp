// RegistryTest.cpp - registry keys and values in the per-root INI-style files.
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// Runs the registry functions against real files in a temporary folder. The fixture points
// XDG_CONFIG_HOME at that folder, so GetRegistryFile resolves below it and no test touches the
// user's own settings. Text and Number build the values to write, and FileText gives the raw
// content of a root's file for checks on the stored form. Most checks write with
// WriteRegistryValue and read back with ReadRegistryValue; one test plants a file by hand, and the
// last takes away the right to create one.
class RegistryTest : public ::testing::Test {
protected:
  CTempFolder m_folder{"registrytest"};
  // Has to stay below m_folder: members are constructed in declaration order, and the folder's
  // path is needed here.
  CScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Path().c_str()};

  // Sets only kind and text; number keeps what CRegistryValue starts with, and the round-trip test
  // compares that field too.
  static CRegistryValue Text(const std::string& text) {
    CRegistryValue value;
    value.kind = ERegistryValueKind::String;
    value.text = text;
    return value;
  }
  static CRegistryValue Number(uint32_t number) {
    CRegistryValue value;
    value.kind = ERegistryValueKind::Number32;
    value.number = number;
    return value;
  }
  // Copies the bytes unchanged through the stream buffer; a file that cannot be opened gives an
  // empty string.
  std::string FileText(ERegistryRoot root) const {
    std::ifstream file(GetRegistryFile(root), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(RegistryTest, RootNamesAreExactAndEachHasItsFile) {
  // Starts at a root that neither name stands for, so a parse that succeeds without setting it is
  // noticed.
  ERegistryRoot root = ERegistryRoot::Users;
  EXPECT_TRUE(ParseRegistryRoot("HKEY_CURRENT_USER", root));
  EXPECT_EQ(root, ERegistryRoot::CurrentUser);
  EXPECT_TRUE(ParseRegistryRoot("HKEY_LOCAL_MACHINE", root));
  EXPECT_EQ(root, ERegistryRoot::LocalMachine);
  for (const char* wrong : {"hkey_current_user", "HKCU", "", "HKEY_CURRENT_CONFIG"}) {
    SCOPED_TRACE(wrong);
    EXPECT_FALSE(ParseRegistryRoot(wrong, root));
  }
  EXPECT_EQ(GetRegistryFile(ERegistryRoot::ClassesRoot),
            m_folder.Path() + "/mekasto/registry/HKEY_CLASSES_ROOT.ini");
}

// Texts with every character that could break a line, and numbers, read back as written; key
// and value names compare without case; each root is a file of its own.
TEST_F(RegistryTest, ValuesRoundTripThroughTheFile) {
  // The rows aim at the edges of the format: a text full of INI punctuation and line ends, a name
  // that contains the equals sign, an empty name, and an empty key, which is the root itself.
  // 0xFFFFFFFF is the largest number that fits.
  const struct {
    const char* key;
    const char* name;
    CRegistryValue value;
  } rows[] = {
      {"Software\\Maker\\App", "Path", Text("C:\\Programs\\App")},
      {"Software\\Maker\\App", "Odd", Text(" a=b [c] ;d #e %41 @\r\nnext\t ")},
      {"Software\\Maker\\App", "", Text("default")},
      {"Software\\Maker\\App", "a=b", Number(42)},
      {"Software\\Maker\\App", "Max", Number(0xFFFFFFFFu)},
      {"", "AtRoot", Text("")},
  };
  // All rows are written before the first is read, so a write that damages an earlier entry shows
  // up in the second loop.
  for (const auto& row : rows) {
    ASSERT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, row.key, row.name, row.value),
              ERegistryResult::Done);
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CRegistryValue read;
    ASSERT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, row.key, row.name, read), ERegistryResult::Done);
    EXPECT_EQ(read.kind, row.value.kind);
    EXPECT_EQ(read.text, row.value.text);
    EXPECT_EQ(read.number, row.value.number);
  }
  CRegistryValue read;
  // Besides the changed case, the key ends in a backslash, which must not make it another key.
  ASSERT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, "software\\MAKER\\app\\", "PATH", read),
            ERegistryResult::Done);
  EXPECT_EQ(read.text, "C:\\Programs\\App");
  EXPECT_EQ(ReadRegistryValue(ERegistryRoot::LocalMachine, "Software\\Maker\\App", "Path", read),
            ERegistryResult::NoKey);
  // A write replaces the value and its kind.
  ASSERT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, "Software\\Maker\\App", "max", Text("x")),
            ERegistryResult::Done);
  // Written as "max" and read as "Max": the string must have taken the place of 0xFFFFFFFF, not
  // joined it as a second entry.
  ASSERT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, "Software\\Maker\\App", "Max", read),
            ERegistryResult::Done);
  EXPECT_EQ(read.kind, ERegistryValueKind::String);
  // The file is the user's alone.
  struct stat info {};
  ASSERT_EQ(stat(GetRegistryFile(ERegistryRoot::CurrentUser).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The key stands in the file as a section header, in the case it was written and with single
  // backslashes.
  EXPECT_NE(FileText(ERegistryRoot::CurrentUser).find("[Software\\Maker\\App]\n"), std::string::npos);
}

TEST_F(RegistryTest, KeysAboveAWrittenKeyExistAndOtherKindsReadAsOther) {
  ASSERT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, "A\\B\\C", "N", Number(1)), ERegistryResult::Done);
  CRegistryValue read;
  // Only A\B\C was written, yet A\B counts as existing, so what is missing there is the value. A\X
  // has nothing at or below it, so the key itself is missing.
  EXPECT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, "A\\B", "N", read), ERegistryResult::NoValue);
  EXPECT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, "A\\X", "N", read), ERegistryResult::NoKey);
  // A value of a kind this layer never writes (as another tool leaves it) is kept as it is.
  {
    // An ofstream creates a file but not its folder, so the write at the start of the test has to
    // come first. The block closes the file before it is read.
    std::ofstream file(GetRegistryFile(ERegistryRoot::Users), std::ios::binary);
    file << "[Env]\nHome=expand_sz:%25HOME%25\nBad=dword:12xz\n";
  }
  // Two ways to become Other: Home has a prefix that stands for neither string nor number, Bad has
  // the dword prefix but digits that are not hexadecimal.
  for (const char* name : {"Home", "Bad"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(ReadRegistryValue(ERegistryRoot::Users, "Env", name, read), ERegistryResult::Done);
    EXPECT_EQ(read.kind, ERegistryValueKind::Other);
  }
  // read still holds Bad, the last name of the loop; its text keeps the prefix, so nothing of the
  // entry is lost.
  EXPECT_EQ(read.text, "dword:12xz");
}

TEST_F(RegistryTest, DeletionsOfValuesAndKeys) {
  ASSERT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, "A\\B", "V", Text("x")), ERegistryResult::Done);
  ASSERT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, "A", "W", Text("y")), ERegistryResult::Done);
  EXPECT_EQ(DeleteRegistryValue(ERegistryRoot::CurrentUser, "A\\B", "v"), ERegistryResult::Done);
  // The lower-case v has already removed V. The key outlives its only value, hence NoValue and not
  // NoKey.
  EXPECT_EQ(DeleteRegistryValue(ERegistryRoot::CurrentUser, "A\\B", "V"), ERegistryResult::NoValue);
  EXPECT_EQ(DeleteRegistryValue(ERegistryRoot::CurrentUser, "A\\None", "V"), ERegistryResult::NoKey);
  EXPECT_EQ(DeleteRegistryValue(ERegistryRoot::LocalMachine, "A", "W"), ERegistryResult::NoKey);
  // A key with keys below it stays; once they are gone it can go, with its values.
  EXPECT_EQ(DeleteRegistryKey(ERegistryRoot::CurrentUser, "A"), ERegistryResult::Failed);
  EXPECT_EQ(DeleteRegistryKey(ERegistryRoot::CurrentUser, "a\\b"), ERegistryResult::Done);
  EXPECT_EQ(DeleteRegistryKey(ERegistryRoot::CurrentUser, "A\\B"), ERegistryResult::NoKey);
  EXPECT_EQ(DeleteRegistryKey(ERegistryRoot::CurrentUser, "A"), ERegistryResult::Done);
  CRegistryValue read;
  EXPECT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, "A", "W", read), ERegistryResult::NoKey);
  // The empty path is the root itself, which can hold values but cannot be deleted.
  EXPECT_EQ(DeleteRegistryKey(ERegistryRoot::CurrentUser, ""), ERegistryResult::Failed);
}

// A registry folder that cannot be made means the key cannot be created: nothing is written.
TEST_F(RegistryTest, AKeyThatCannotBeCreatedIsReported) {
  // Permission bits do not hold back root, so the check goes through RunUnprivileged.
  RunUnprivileged(m_folder.Path(), [this] {
    // 0500 leaves the owner no write permission, so nothing can be created inside; 0700 at the end
    // restores it.
    ASSERT_EQ(chmod(m_folder.Path().c_str(), 0500), 0);
    EXPECT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, "A", "V", Text("x")), ERegistryResult::NoKey);
    CRegistryValue read;
    EXPECT_EQ(ReadRegistryValue(ERegistryRoot::CurrentUser, "A", "V", read), ERegistryResult::NoKey);
    ASSERT_EQ(chmod(m_folder.Path().c_str(), 0700), 0);
  });
  CScopedEnvironment noHome{"HOME", nullptr};
  CScopedEnvironment noConfig{"XDG_CONFIG_HOME", nullptr};
  // The write is tried only when there is no path at all; otherwise it would land in a real folder
  // outside the temporary one.
  if (GetRegistryFile(ERegistryRoot::CurrentUser).empty()) {
    EXPECT_EQ(WriteRegistryValue(ERegistryRoot::CurrentUser, "A", "V", Text("x")), ERegistryResult::NoKey);
  }
}

}  // namespace
