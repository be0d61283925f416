// CPreferredTypesTest.cpp - the preferred-types file: its layout, its reader, its place and the
// writer's escaping and whole-file replacement.
//
// Without a translation table a message is its key, so each failure names its message key.
#include "motor-search/preferred/CPreferredTypes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/files/CFileReplacement.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

namespace {

CLunexStringList TypeList(std::initializer_list<const char*> types) {
  CLunexStringList list;
  for (const char* type : types) list.Add(type);
  return list;
}

// Builds a record through the same Add calls the page's lists use. The types end up in sets, so
// the order of the arguments and repeated names do not matter when two records are compared.
CPreferredTypes MakeTypes(std::initializer_list<const char*> motors,
                          std::initializer_list<const char*> controllers) {
  CPreferredTypes types;
  types.AddMotors(TypeList(motors));
  types.AddControllers(TypeList(controllers));
  return types;
}

// Copies in the set's own order, so {"B", "A"} comes back as "A", "B" and a failed comparison
// prints its items.
std::vector<std::string> SetItems(const CPreferredTypes::TypeSet& set) { return {set.begin(), set.end()}; }

// Binary mode keeps "\r\n" and single Latin-1 bytes as they are in the file. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content; the stream is closed on return, so a reader called next finds all
// the bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

// Fixes the version the writer puts into the file, so its layout can be compared, and takes back
// both that source and the default-file settings, which would otherwise reach the next test.
class CPreferredTypesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetPreferredTypesVersionSource([] { return CLunexString("3.1.0"); });
  }
  void TearDown() override {
    SetPreferredTypesVersionSource(nullptr);
    CQNSStore::RemoveIfPresent("CATALOG.PREFERREDTYPES");
  }
  CTempFolder m_folder{"preferred-types"};
};

TEST_F(CPreferredTypesTest, TheFileListsTheSortedSetsInItsLayoutAndReadsBack) {
  // Given out of order on purpose: the layout below expects "A" before "B".
  const CPreferredTypes types = MakeTypes({"B", "A"}, {"C"});
  const std::string path = m_folder.PathOf("types.ipt");
  ASSERT_TRUE(types.WriteFile(path));

  const std::string bytes = ReadBytes(path);
  // Version and items are matched literally, date and time only by their shape, since they change
  // with each run. Tabs and "\r\n" are part of the expected layout.
  const std::regex layout(
      "<\\?xml version=\"1\\.0\" encoding=\"ISO-8859-1\"\\?>\r\n"
      "<MekastoPreferredTypes>\r\n"
      "\t<Version>3\\.1\\.0</Version>\r\n"
      "\t<CreationDate>[0-9]{4}-[0-9]{2}-[0-9]{2}</CreationDate>\r\n"
      "\t<CreationTime>[0-9]{2}:[0-9]{2}:[0-9]{2}</CreationTime>\r\n"
      "\t<Motors>\r\n\t\t<Item>A</Item>\r\n\t\t<Item>B</Item>\r\n\t</Motors>\r\n"
      "\t<Regulators>\r\n\t\t<Item>C</Item>\r\n\t</Regulators>\r\n"
      "</MekastoPreferredTypes>\r\n");
  // regex_match has to cover the whole text, so extra bytes before the declaration or after the
  // last line fail too.
  EXPECT_TRUE(std::regex_match(bytes, layout)) << bytes;

  CPreferredTypes read;
  CLunexString message;
  ASSERT_TRUE(CPreferredTypes::ReadFile(path, read, message)) << message;
  EXPECT_EQ(types, read);
  EXPECT_EQ("", message);
}

// Each row is a file the reader is given; the record holds one type before and keeps it
// whenever the read fails.
TEST_F(CPreferredTypesTest, TheReaderTakesOnlyTheLayoutAndKeepsTheRecordOnEveryFailure) {
  const char* head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
  struct Case {
    const char* name;
    std::string content;  // "" for no file at all
    const char* message;
    std::vector<std::string> motors;
    std::vector<std::string> controllers;
  };
  // In the rows that succeed "KEPT" is missing from the expected motors: a good file replaces the
  // record and is not merged into it, even when it names no motors at all.
  const Case cases[] = {
      {"renamed root",
       std::string(head) + "<PreferredTypes><Motors><Item>A</Item></Motors></PreferredTypes>",
       "ERROR_PREFERRED_TYPES_BAD_FORMAT",
       {"KEPT"},
       {}},
      {"Motors not closed",
       std::string(head) + "<MekastoPreferredTypes><Motors><Item>A</Item></MekastoPreferredTypes>",
       "ERROR_PREFERRED_TYPES_BAD_FORMAT",
       {"KEPT"},
       {}},
      {"missing file", "", "ERROR_PREFERRED_TYPES_FILE_NOT_EXISTS", {"KEPT"}, {}},
      {"an unknown closed element is skipped",
       std::string(head) + "<MekastoPreferredTypes><Comment>x<b/></Comment><Motors><Item>A</Item></Motors>"
                           "<Regulators><Item>R</Item><Note/></Regulators></MekastoPreferredTypes>",
       "",
       {"A"},
       {"R"}},
      {"two equal items give one type",
       std::string(head) + "<MekastoPreferredTypes><Motors><Item>A</Item><Item>A</Item></Motors>"
                           "</MekastoPreferredTypes>",
       "",
       {"A"},
       {}},
      {"version, date and time are not read",
       std::string(head) + "<MekastoPreferredTypes><Version>9</Version><CreationDate>x</CreationDate>"
                           "<CreationTime>y</CreationTime><Regulators><Item>R</Item></Regulators>"
                           "</MekastoPreferredTypes>",
       "",
       {},
       {"R"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = m_folder.PathOf("read.ipt");
    (void)std::remove(path.c_str());
    // All rows share one path and the file of the row before has just been removed, so an empty
    // content leaves no file there for the reader.
    if (!row.content.empty()) WriteBytes(path, row.content);
    CPreferredTypes record = MakeTypes({"KEPT"}, {});
    // Preset to a text of its own, so a successful read must clear it and a failed one must
    // overwrite it.
    CLunexString message = "old";
    const bool read = CPreferredTypes::ReadFile(path, record, message);
    // A row without a message is one that must succeed; the expected result is derived from that
    // and not listed separately.
    EXPECT_EQ(*row.message == '\0', read);
    EXPECT_EQ(row.message, message);
    EXPECT_EQ(row.motors, SetItems(record.GetMotors()));
    EXPECT_EQ(row.controllers, SetItems(record.GetControllers()));
  }
  CPreferredTypes record = MakeTypes({"KEPT"}, {});
  CLunexString message;
  // Unlike a missing file, this failure gives no message, so a caller cannot take an empty message
  // for success and has to look at the result.
  EXPECT_FALSE(CPreferredTypes::ReadFile("", record, message)) << "an empty name names no file";
  EXPECT_EQ("", message);
  EXPECT_EQ(MakeTypes({"KEPT"}, {}), record);
}

TEST_F(CPreferredTypesTest, MarkupAndCharactersBeyondLatin1SurviveAndTheFileIsLatin1) {
  // "ä" is one Latin-1 byte in the file, the euro sign a character reference.
  const CPreferredTypes types = MakeTypes({"A&B<1>", "Mot\xC3\xA4"}, {"R\xE2\x82\xAC"});
  const std::string path = m_folder.PathOf("markup.ipt");
  ASSERT_TRUE(types.WriteFile(path));
  const std::string bytes = ReadBytes(path);
  // "&" and "<" would break the markup if written as they are; ">" is escaped along with them.
  EXPECT_NE(std::string::npos, bytes.find("<Item>A&amp;B&lt;1&gt;</Item>"));
  // The two UTF-8 bytes C3 A4 have become the one byte E4, which fits the encoding named in the
  // file's declaration.
  EXPECT_NE(std::string::npos, bytes.find("<Item>Mot\xE4</Item>"));
  // E2 82 AC is U+20AC, 8364 in decimal; Latin-1 has no byte for it, so the number is written as a
  // reference and the reader has to turn it back.
  EXPECT_NE(std::string::npos, bytes.find("<Item>R&#8364;</Item>"));

  CPreferredTypes read;
  CLunexString message;
  ASSERT_TRUE(CPreferredTypes::ReadFile(path, read, message)) << message;
  EXPECT_EQ(types, read);
}

TEST_F(CPreferredTypesTest, AFailedWriteIsFalseAndLeavesTheOldFile) {
  const std::string path = m_folder.PathOf("kept.ipt");
  WriteBytes(path, "old bytes");
  CFileReplaceFault fault;
  // Simulates a full disk in the middle of writing, limited to this file by its name. With 10
  // bytes let through first, writing straight into the old file would already have damaged it.
  fault.step = EFileReplaceStep::Write;
  fault.error = ENOSPC;
  fault.bytesBefore = 10;
  fault.pathPart = "kept.ipt";
  SetFileReplaceFaultForTesting(fault);
  const bool written = MakeTypes({"A"}, {"C"}).WriteFile(path);
  // Cleared before any check, so the fault cannot reach a later write, whatever the checks find.
  SetFileReplaceFaultForTesting(CFileReplaceFault{});
  EXPECT_FALSE(written);
  EXPECT_EQ("old bytes", ReadBytes(path));
}

TEST_F(CPreferredTypesTest, TheDefaultFileLiesWhereTheSettingsSayAndItsFolderIsMadeOnTheFirstSave) {
  const CScopedEnvironment config("XDG_CONFIG_HOME", m_folder.Path());
  // The placeholder stands for the configuration folder set above and the backslash becomes a
  // slash; with the empty FILE the name falls back to "Mekasto.ipt", which gives
  // "prefs/Mekasto.ipt" in the temporary folder.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.PATH", "$USER_APPDATA$\\prefs"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.FILE", ""));
  const std::string expected = m_folder.PathOf("prefs/Mekasto.ipt");
  EXPECT_EQ(expected, GetPreferredTypesFilePath());

  CLunexString message;
  // Nothing has created "prefs" so far, so the save has to make the folder before it writes.
  ASSERT_TRUE(SavePreferredTypesDefault(MakeTypes({"A"}, {}), message)) << message;
  CPreferredTypes loaded;
  ASSERT_TRUE(loaded.LoadDefault());
  EXPECT_EQ(MakeTypes({"A"}, {}), loaded);

  // An empty folder setting means the current directory, written out as "./". Only the name is
  // checked here and nothing is saved there.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.PATH", ""));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.FILE", "x.ipt"));
  EXPECT_EQ("./x.ipt", GetPreferredTypesFilePath());
}

TEST_F(CPreferredTypesTest, AFolderThatCannotBeMadeIsTheSaveMessage) {
  // A file where the folder should be: the system's own reason is the message.
  WriteBytes(m_folder.PathOf("blocked"), "");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.PATH", m_folder.PathOf("blocked/prefs")));
  CLunexString message;
  EXPECT_FALSE(SavePreferredTypesDefault(MakeTypes({"A"}, {}), message));
  EXPECT_FALSE(message.empty());
  // The general save message would hide the cause, so it must not take the place of the system's
  // reason.
  EXPECT_NE("ERROR_PREFERRED_TYPES_SAVE", message);
  // Starts from a filled record to show that a failed load leaves it as it was instead of emptying
  // it.
  CPreferredTypes loaded = MakeTypes({"KEPT"}, {});
  EXPECT_FALSE(loaded.LoadDefault());
  EXPECT_EQ(MakeTypes({"KEPT"}, {}), loaded);
}

}  // namespace
