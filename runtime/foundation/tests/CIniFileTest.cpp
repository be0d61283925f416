// CIniFileTest.cpp - reading, writing and listing INI sections in files of a scratch folder.
#include "foundation/files/CIniFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Fixture whose helpers go around CIniFile: WriteFixture puts exact bytes on disk and ReadBack
// fetches them again, so expected texts never depend on the class under test. GoogleTest builds a
// new fixture object for each test, so m_tempFolder is constructed anew every time.
class CIniFileTest : public ::testing::Test {
protected:
  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

  // The stream is a temporary, so it is flushed and closed at the end of its statement, before the
  // path is handed out. Binary mode keeps "\r\n" as given. A file of the same name is truncated,
  // which the loops rely on when they reuse one name.
  std::string WriteFixture(const std::string& name, const std::string& content) const {
    std::ofstream(PathOf(name), std::ios::binary) << content;
    return PathOf(name);
  }

  // A file that cannot be opened gives an empty string, so a missing file shows up as a text
  // mismatch in the caller.
  static std::string ReadBack(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Every entry of the scratch folder, to see that no temporary file stays behind.
  size_t CountFolderEntries() const {
    size_t count = 0;
    // The iterator does not descend into subfolders and skips "." and "..", so a folder with one
    // INI file counts 1.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder)) ++count;
    return count;
  }

  // Must stay declared before m_folder: members are initialised in declaration order, and the
  // initialiser of m_folder calls Path() on this one.
  CTempFolder m_tempFolder{"inifile"};
  const std::string m_folder = m_tempFolder.Path();
};

// Digits in a repeating run, so a value cut anywhere differs from the whole one.
std::string MakeLongValue(size_t length) {
  std::string value;
  // The digit is the index modulo 10, so length 12 gives "012345678901".
  for (size_t i = 0; i < length; ++i) value += static_cast<char>('0' + i % 10);
  return value;
}

TEST_F(CIniFileTest, ValuesOfAnyLengthComeBackWhole) {
  // The lengths step across 299/300 and 599/600, and 1300 goes well past both, so a limit at one
  // of these sizes would cut at least one value.
  for (size_t length : {1u, 298u, 299u, 300u, 599u, 600u, 1300u}) {
    SCOPED_TRACE(length);
    std::string value = MakeLongValue(length);
    CIniFile ini(WriteFixture("long.ini", "[S]\nkey=" + value + "\n"), "S");
    EXPECT_EQ(ini.GetString("key", "default"), value);
  }
}

TEST_F(CIniFileTest, LookupFollowsProfileRules) {
  // "top" stands before any header and so belongs to no section. "twice" occurs again in other
  // case within [Main] and once more under a second header [main], to show which of several
  // matches wins.
  std::string path = WriteFixture("rules.ini",
                                  "top=outside\n"
                                  "[Main]\n"
                                  "  Name  =  Value with blanks  \n"
                                  "double=\"quoted text\"\n"
                                  "single='quoted'\n"
                                  "mixed=\"half'\n"
                                  ";hidden=comment\n"
                                  "empty=\n"
                                  "twice=first\n"
                                  "TWICE=second\n"
                                  "[  Spaced Section  ]\n"
                                  "k=spaced\n"
                                  "[main]\n"
                                  "twice=other section\n"
                                  "late=in second header\n");
  // Section and key names match without regard to case, and the first match wins: "twice" gives
  // "first", and "late", found only under the second [main], gives the default. Blanks around
  // names and values go, also inside the brackets. One pair of equal quotes is taken off, while
  // "half' has unequal ends and stays. A key with nothing behind the equals sign is present and
  // gives "", not the default.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Main", "Name", "Value with blanks"},
      {"MAIN", "name", "Value with blanks"},
      {"main", "DOUBLE", "quoted text"},
      {"Main", "single", "quoted"},
      {"Main", "mixed", "\"half'"},
      {"Main", ";hidden", "default"},
      {"Main", "hidden", "default"},
      {"Main", "empty", ""},
      {"Main", "twice", "first"},
      {"Main", "late", "default"},
      {"spaced section", "K", "spaced"},
      {"Main", "top", "default"},
      {"Other", "Name", "default"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key);
    EXPECT_EQ(CIniFile(path, row.section).GetString(row.key, "default"), row.expected);
  }
}

TEST_F(CIniFileTest, CarriageReturnLineEndsAndMissingFiles) {
  // The carriage return must go before blanks and quotes are handled: left in place, it would
  // stand behind the closing quote of "two" and the pair would not be recognised.
  CIniFile crlf(WriteFixture("crlf.ini", "[A]\r\nx = 1 \r\ny=\"two\"\r\n"), "a");
  EXPECT_EQ(crlf.GetString("x", "d"), "1");
  EXPECT_EQ(crlf.GetString("y", "d"), "two");

  CIniFile missing(PathOf("missing.ini"), "A");
  EXPECT_EQ(missing.GetString("x", "d"), "d");
  EXPECT_FALSE(missing.HasKey("x"));
  // The preset text shows that a failed GetSectionText leaves its output argument alone instead of
  // emptying it.
  CLunexString text = "unchanged";
  EXPECT_FALSE(missing.GetSectionText(text));
  EXPECT_EQ(text, "unchanged");
}

TEST_F(CIniFileTest, NumbersAndTheAbsentMarker) {
  CIniFile ini(WriteFixture("numbers.ini",
                            "[N]\nint=42\nlead=  -17abc\nplus=+5\nletters=abc\nbig=99999999999\n"
                            "real=2.5\nexp=-1e3\nword=x1\nmarker=INIFILEERROR\n"),
               "N");
  // The default answers only for a key that counts as absent. "letters" is present without a
  // number and gives 0, not -99. Leading blanks, a sign and trailing letters are accepted, so "
  // -17abc" gives -17, and 99999999999 is held at the largest int, 2147483647. A stored value
  // INIFILEERROR makes its key count as absent, so "marker" gives -99.
  struct IntCase {
    const char* key;
    int expected;
  } intCases[] = {{"int", 42},     {"lead", -17},   {"plus", 5},        {"letters", 0},
                  {"absent", -99}, {"marker", -99}, {"big", 2147483647}};
  for (const IntCase& row : intCases) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(ini.GetInt(row.key, -99), row.expected);
  }
  EXPECT_DOUBLE_EQ(ini.GetDouble("real", 7.0), 2.5);
  EXPECT_DOUBLE_EQ(ini.GetDouble("exp", 7.0), -1000.0);
  // As with GetInt, a present value that does not start with a number gives 0.0; the default 7.0
  // is kept for absent keys.
  EXPECT_DOUBLE_EQ(ini.GetDouble("word", 7.0), 0.0);
  EXPECT_DOUBLE_EQ(ini.GetDouble("absent", 7.0), 7.0);
  EXPECT_TRUE(ini.HasKey("letters"));
  EXPECT_FALSE(ini.HasKey("marker"));
  EXPECT_FALSE(ini.HasKey("absent"));
}

TEST_F(CIniFileTest, ExchangeReadsTellPresence) {
  CIniFile ini(WriteFixture("exchange.ini", "[E]\ncount=12\nflag=7\noff=0\nname=abc\nratio=0.5\n"), "E");
  int count = 5;
  // The first argument picks the direction, and true reads. The result tells whether the key was
  // there; without it the variable keeps its old value, here 5.
  EXPECT_FALSE(ini.ExchangeInt(true, "absent", count));
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(ini.ExchangeInt(true, "count", count));
  EXPECT_EQ(count, 12);

  bool flag = false;
  // Any non-zero number reads as true, here 7.
  EXPECT_TRUE(ini.ExchangeBool(true, "flag", flag));
  EXPECT_TRUE(flag);
  // The result is true although the value read is false: it reports that the key exists, not what
  // it holds.
  EXPECT_TRUE(ini.ExchangeBool(true, "off", flag));
  EXPECT_FALSE(flag);
  // Set to true again so that an absent key that stored false would be noticed.
  flag = true;
  EXPECT_FALSE(ini.ExchangeBool(true, "absent", flag));
  EXPECT_TRUE(flag);

  CLunexString name = "keep";
  EXPECT_FALSE(ini.ExchangeString(true, "absent", name));
  EXPECT_EQ(name, "keep");
  EXPECT_TRUE(ini.ExchangeString(true, "name", name));
  EXPECT_EQ(name, "abc");

  double ratio = 3.0;
  EXPECT_FALSE(ini.ExchangeDouble(true, "absent", ratio));
  EXPECT_DOUBLE_EQ(ratio, 3.0);
  EXPECT_TRUE(ini.ExchangeDouble(true, "ratio", ratio));
  EXPECT_DOUBLE_EQ(ratio, 0.5);
}

TEST_F(CIniFileTest, ExchangeWritesStoreTheirTexts) {
  // The file does not exist yet, so the first write has to create both the file and its section
  // header.
  CIniFile ini(PathOf("saved.ini"), "Saved");
  bool flag = true;
  int count = -42;
  double ratio = 1.5;
  double negative = -0.25;
  CLunexString name = "some name";
  // With false as first argument the Exchange calls write the variable and leave reading out.
  EXPECT_TRUE(ini.ExchangeBool(false, "flag", flag));
  EXPECT_TRUE(ini.ExchangeInt(false, "count", count));
  EXPECT_TRUE(ini.ExchangeDouble(false, "ratio", ratio));
  EXPECT_TRUE(ini.WriteDouble("negative", negative));
  EXPECT_TRUE(ini.ExchangeString(false, "name", name));
  // Keys stand in the order of the writes. A bool is stored as 1, and a double with six decimals,
  // so 1.5 becomes "1.500000" and -0.25 becomes "-0.250000".
  EXPECT_EQ(ReadBack(PathOf("saved.ini")),
            "[Saved]\nflag=1\ncount=-42\nratio=1.500000\nnegative=-0.250000\nname=some name\n");
}

TEST_F(CIniFileTest, GetKeysListsNamesAndKeepsOtherLines) {
  CIniFile ini(WriteFixture("keys.ini", "[S]\n key = value\n;comment\n\n[T]\nother=1\n"), "S");
  CLunexStringList keys;
  // A list that already holds an entry shows that a found section replaces the content: the size
  // afterwards is 2, not 3.
  keys.Add("stale");
  // The key is listed without its blanks and value, and the comment line is listed whole, as an
  // entry of its own. The blank line is dropped, and the list ends at [T].
  ASSERT_EQ(ini.GetKeys(keys), 2);
  EXPECT_EQ(keys.GetAt(0), "key");
  EXPECT_EQ(keys.GetAt(1), ";comment");

  CIniFile crlf(WriteFixture("keys-crlf.ini", "[S]\r\n key = value\r\n;comment\r\n\r\n"), "S");
  ASSERT_EQ(crlf.GetKeys(keys), 2);
  EXPECT_EQ(keys.GetAt(0), "key");
  EXPECT_EQ(keys.GetAt(1), ";comment");

  // When the section is missing, the result is 0 but the list is not cleared and still holds the
  // two entries of the previous call. Callers have to go by the result, not by the size of the
  // list.
  CIniFile absent(PathOf("keys.ini"), "Nowhere");
  EXPECT_EQ(absent.GetKeys(keys), 0);
  EXPECT_EQ(keys.GetSize(), 2);
}

TEST_F(CIniFileTest, SectionTextIsRawTextUpToNextBracket) {
  // The text of a section ends at the next bracket, even in the middle of a line: [B] holds
  // "y=a[b" and so yields "y=a". The rest of a header line, as in "[Last] trailing", is skipped,
  // and a last line without a line end still counts.
  std::string path = WriteFixture("text.ini", "[A]\nx=1\n[B]\ny=a[b\nz=2\n[A]\nw=3\n[Last] trailing\nq=9");
  // Unlike GetString, this lookup heeds case: "a" does not find [A]. Of the two [A] sections the
  // first one answers, with its line end kept. An empty section name finds nothing, and each
  // failed lookup leaves the output as it was.
  struct Case {
    const char* section;
    bool found;
    const char* expected;
  } cases[] = {
      {"A", true, "x=1\n"},      {"B", true, "y=a"},        {"Last", true, "q=9"},
      {"a", false, "unchanged"}, {"C", false, "unchanged"}, {"", false, "unchanged"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.section);
    CLunexString text = "unchanged";
    EXPECT_EQ(CIniFile(path, row.section).GetSectionText(text), row.found);
    EXPECT_EQ(text, row.expected);
  }
}

TEST_F(CIniFileTest, WritesKeepEveryOtherLine) {
  std::string path = WriteFixture("edit.ini",
                                  "; settings\n"
                                  "[General]\n"
                                  "Name = old\n"
                                  "; keep me\n"
                                  "Other=1\n"
                                  "\n"
                                  "[Next]\n"
                                  "a=b\n");
  ::chmod(path.c_str(), 0640);
  // The section is named in lower case on purpose: the write must find [General] and leave the
  // spelling of the header alone.
  CIniFile ini(path, "general");
  // An update replaces only the value. The key keeps its spelling in the file and the blanks
  // around the equals sign, so the line becomes "Name = new value".
  EXPECT_TRUE(ini.WriteString("NAME", "new value"));
  // A new key goes behind the last filled line of its section, before the blank line that parts it
  // from [Next].
  EXPECT_TRUE(ini.WriteString("Added", "2"));
  // This section is not in the file yet, so the next write appends it at the end, with a blank
  // line in front.
  ini.SetSection("Fresh");
  EXPECT_TRUE(ini.WriteInt("n", 3));
  EXPECT_EQ(ReadBack(path),
            "; settings\n"
            "[General]\n"
            "Name = new value\n"
            "; keep me\n"
            "Other=1\n"
            "Added=2\n"
            "\n"
            "[Next]\n"
            "a=b\n"
            "\n"
            "[Fresh]\n"
            "n=3\n");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask keeps the permission bits and drops the file type. The mode set before the writes
  // must survive them, also if the file is replaced by a new one.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // One entry means that only edit.ini is left and the writes have cleaned up after themselves.
  EXPECT_EQ(CountFolderEntries(), 1u);

  ini.SetSection("General");
  EXPECT_EQ(ini.GetString("name", ""), "new value");
  EXPECT_EQ(ini.GetInt("added", 0), 2);
}

TEST_F(CIniFileTest, WritesFollowTheFileLineEnds) {
  std::string path = WriteFixture("crlf-edit.ini", "[A]\r\nx=1\r\n[B]\r\ny=2");
  CIniFile ini(path, "A");
  EXPECT_TRUE(ini.WriteString("x", "10"));
  EXPECT_TRUE(ini.WriteString("z", "3"));
  ini.SetSection("B");
  EXPECT_TRUE(ini.WriteString("w", "4"));
  // New lines take the "\r\n" of the file. The last line, "y=2", had no line end: the write adds
  // one to part it from "w=4", and then leaves the new last line open as the old one was.
  EXPECT_EQ(ReadBack(path), "[A]\r\nx=10\r\nz=3\r\n[B]\r\ny=2\r\nw=4");
}

// The reader trims blanks and takes a pair of enclosing quotes off: a write of any value the
// file can hold on one line reads back as written, in a new key, an updated one, and after a
// last line that a lone carriage return does not end.
TEST_F(CIniFileTest, WrittenValuesReadBackAsWritten) {
  // Pairs a value with the exact line it must produce. Quotes are added only where reading would
  // lose something: blanks at the ends, or a pair of quotes that belongs to the value and so needs
  // a second pair around it. A single opening quote and an empty value survive without them.
  struct Row {
    const char* value;
    const char* line;
  };
  const Row rows[] = {
      {"plain", "k=plain"},
      {" 12.5 kg ", "k=\" 12.5 kg \""},
      {"\ttab", "k=\"\ttab\""},
      {"\"q\"", "k=\"\"q\"\""},
      {"'s'", "k=\"'s'\""},
      {"\"open", "k=\"open"},
      {"", "k="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const std::string path = WriteFixture("quoted.ini", "[S]\nold=1\n");
    CIniFile ini(path, "S");
    ASSERT_TRUE(ini.WriteString("k", row.value));
    EXPECT_EQ(ReadBack(path), "[S]\nold=1\n" + std::string(row.line) + "\n");
    EXPECT_EQ(ini.GetString("k", "absent"), row.value);
    // The first write added a new key; this one updates an existing line, which must apply the
    // same quoting.
    ASSERT_TRUE(ini.WriteString("old", row.value));
    EXPECT_EQ(ini.GetString("old", "absent"), row.value);
  }
  // The file ends in a lone carriage return, which does not end the line. The new key needs a line
  // of its own; otherwise "Mass=3" would become part of the value of Type.
  const std::string path = WriteFixture("open-end.ini", "[S]\nType=servo\r");
  CIniFile ini(path, "S");
  ASSERT_TRUE(ini.WriteString("Mass", "3"));
  EXPECT_EQ(ini.GetString("Mass", "absent"), "3");
  EXPECT_EQ(ini.GetString("Type", "absent"), "servo");
}

TEST_F(CIniFileTest, CreatesFilesAndAcceptsBackslashes) {
  // On POSIX systems a backslash is an ordinary character in file names. Unless it is translated,
  // the file would land beside the scratch folder under a joined name, and ReadBack would find
  // nothing.
  std::string backslashPath = m_folder + "\\created.ini";
  CIniFile ini(backslashPath, "New");
  EXPECT_TRUE(ini.WriteString("key", "value"));
  EXPECT_EQ(ReadBack(PathOf("created.ini")), "[New]\nkey=value\n");
  EXPECT_EQ(ini.GetString("key", ""), "value");
  // Only the file access uses the translated path; the name is reported as it was given.
  EXPECT_EQ(ini.GetFileName(), backslashPath);
}

TEST_F(CIniFileTest, FailedWritesChangeNothing) {
  // A write to an explicit path creates a missing file but not a missing folder.
  CIniFile noFolder(PathOf("no-such-folder/file.ini"), "S");
  EXPECT_FALSE(noFolder.WriteString("key", "value"));
  EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-folder")));

  std::string path = WriteFixture("guarded.ini", "[S]\nkey=value\n");
  // Each row would leave a line that reads back as something else: a line break in the value
  // starts a new line, "=" in the key moves the split, "]" ends the header early, and a leading
  // ";" or "[" turns the key into a comment or a header. Empty names are refused too.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "key", "two\nlines"},
      {"S", "key", "cr\rvalue"},
      {"S", "a=b", "1"},
      {"S]x", "key", "1"},
      {"S", "", "1"},
      {"", "key", "1"},
      {"S", ";key", "1"},
      {"S", "[key", "1"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key + "/" + row.value);
    EXPECT_FALSE(CIniFile(path, row.section).WriteString(row.key, row.value));
  }
  EXPECT_EQ(ReadBack(path), "[S]\nkey=value\n");

  // A folder cannot be written as a file. The count of 1 is guarded.ini alone, so the failed
  // attempts left nothing behind.
  CIniFile folderAsFile(m_folder, "S");
  EXPECT_FALSE(folderAsFile.WriteString("key", "value"));
  EXPECT_EQ(CountFolderEntries(), 1u);
}

// The reader keeps a file's text between reads once the file has settled. Any change after that
// is seen at the next read: rewritten in place with the same size (also with its modification
// time set back to the old one), replaced by another file, removed, or written through the class.
TEST_F(CIniFileTest, SettledFilesChangedInAnyWayAreReadAgain) {
  // The change is a plain function pointer, so its lambdas cannot capture anything; they get the
  // file and a spare path in the same folder as arguments.
  struct Case {
    const char* name;
    void (*change)(const std::string& path, const std::string& spare);
    const char* expected;
  };
  const Case cases[] = {
      {"in-place.ini",
       [](const std::string& path, const std::string&) {
         std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\nkey=bbbb\n";
       },
       "bbbb"},
      {"time-kept.ini",
       [](const std::string& path, const std::string&) {
         struct stat before {};
         ASSERT_EQ(stat(path.c_str(), &before), 0);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\nkey=cccc\n";
         // Size and modification time now equal those of the old text, so comparing these two
         // alone would miss the change. The status change time cannot be set back this way, as
         // utimensat itself updates it.
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       "cccc"},
      {"renamed.ini",
       [](const std::string& path, const std::string& spare) {
         // The replacement has the same size, but it is a different file that takes over the name.
         std::ofstream(spare, std::ios::binary) << "[S]\nkey=dddd\n";
         std::filesystem::rename(spare, path);
       },
       "dddd"},
      {"removed.ini", [](const std::string& path, const std::string&) { std::filesystem::remove(path); },
       "default"},
      {"written.ini",
       [](const std::string& path, const std::string&) {
         // The write goes through a second object, so the object that did the earlier reads must
         // learn of it as well.
         EXPECT_TRUE(CIniFile(path, "S").WriteString("key", "eeee"));
       },
       "eeee"},
  };
  // All files are written before the wait, so that one pause serves every row.
  for (const Case& row : cases) WriteFixture(row.name, "[S]\nkey=aaaa\n");
  // Past the reader's settle window of two seconds, so that the texts read next are kept.
  sleep(3);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    CIniFile ini(PathOf(row.name), "S");
    // Read twice on purpose: the first read lets the reader keep the text, the second can be
    // answered from it, and only then does the file change.
    EXPECT_EQ(ini.GetString("key", "default"), "aaaa");
    EXPECT_EQ(ini.GetString("key", "default"), "aaaa");
    row.change(PathOf(row.name), PathOf(std::string("spare-") + row.name));
    EXPECT_EQ(ini.GetString("key", "default"), row.expected);
  }
}

// A read batch takes one version of each file: a rewrite by someone else is seen only after the
// batch, a write through CIniFile at once, also one made in a batch nested in it; a file that
// was missing when the batch first read it is asked again.
TEST_F(CIniFileTest, ReadBatchesUseOneVersionAndSeeTheirOwnWrites) {
  const std::string path = WriteFixture("batch.ini", "[S]\nkey=aaaa\n");
  const std::string late = PathOf("late.ini");
  CIniFile ini(path, "S");
  {
    // The batch lasts as long as this object, to the end of the enclosing block.
    const CIniFile::CReadBatch batch;
    EXPECT_EQ(ini.GetString("key", "default"), "aaaa");
    // This text has another size than the first, so the old value in the next read comes from the
    // batch and not from an overlooked change.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\nkey=bbbbbb\n";
    EXPECT_EQ(ini.GetString("key", "default"), "aaaa");
    {
      // The end of the nested batch must neither end the outer one nor bring its older text back:
      // the next read gives "cccc".
      const CIniFile::CReadBatch nested;
      EXPECT_TRUE(ini.WriteString("key", "cccc"));
    }
    EXPECT_EQ(ini.GetString("key", "default"), "cccc");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\nkey=dddddd\n";
    // The file is missing at this first read. Its absence is not held for the batch, so the read
    // after its creation finds "late".
    EXPECT_EQ(CIniFile(late, "S").GetString("key", "default"), "default");
    std::ofstream(late, std::ios::binary) << "[S]\nkey=late\n";
    EXPECT_EQ(CIniFile(late, "S").GetString("key", "default"), "late");
  }
  // With the outer batch gone, the rewrite made after the last write through the class becomes
  // visible.
  EXPECT_EQ(ini.GetString("key", "default"), "dddddd");
}

// The application's profile lives in the configuration folder named by the environment.
class CIniFileProfileTest : public CIniFileTest {
protected:
  // The old application name is saved before a test changes it, because the runtime context is
  // shared by the whole process. The configuration folder is moved into the scratch folder, so the
  // profile tests stay away from the user's own settings.
  void SetUp() override {
    CIniFileTest::SetUp();
    m_oldApplication = CRuntimeContext::Instance().GetApplicationName();
    m_configHome.emplace("XDG_CONFIG_HOME", m_folder + "/config");
  }
  // Undoes SetUp in the derived part first: the name goes back and the environment override ends
  // while the scratch folder still exists.
  void TearDown() override {
    CRuntimeContext::Instance().SetApplicationName(m_oldApplication);
    m_configHome.reset();
    CIniFileTest::TearDown();
  }

  // Optional, so that the override starts in SetUp and can be ended in TearDown rather than with
  // the fixture object.
  std::optional<CScopedEnvironment> m_configHome;
  CLunexString m_oldApplication;
};

TEST_F(CIniFileProfileTest, ApplicationProfileUsesConfigFolder) {
  CRuntimeContext::Instance().SetApplicationName("IniProbe");
  // An empty file name selects the application's profile. The reported name is "IniProbe.INI",
  // while the file itself is config/IniProbe/IniProbe.ini. Here the write does create the missing
  // folders.
  CIniFile ini("", "LANGUAGES");
  EXPECT_EQ(ini.GetFileName(), "IniProbe.INI");
  EXPECT_EQ(ini.GetString("LanguageID", "none"), "none");
  EXPECT_TRUE(ini.WriteString("LanguageID", "DE"));
  EXPECT_EQ(ReadBack(PathOf("config/IniProbe/IniProbe.ini")), "[LANGUAGES]\nLanguageID=DE\n");
  EXPECT_EQ(ini.GetString("languageid", "none"), "DE");
  EXPECT_TRUE(ini.HasKey("LanguageID"));
  // The key list comes from the same profile file the values come from.
  CLunexStringList keys;
  ASSERT_EQ(ini.GetKeys(keys), 1);
  EXPECT_EQ(keys.GetAt(0), "LanguageID");
}

TEST_F(CIniFileProfileTest, NoApplicationMeansNoProfile) {
  // Without an application name no profile name can be formed: reads give their defaults, and the
  // write fails without creating the configuration folder.
  CRuntimeContext::Instance().SetApplicationName("");
  CIniFile ini("", "LANGUAGES");
  EXPECT_EQ(ini.GetFileName(), "");
  EXPECT_EQ(ini.GetString("LanguageID", "none"), "none");
  EXPECT_EQ(ini.GetInt("MeasurementID", 4), 4);
  EXPECT_FALSE(ini.WriteString("LanguageID", "DE"));
  CLunexString text = "unchanged";
  EXPECT_FALSE(ini.GetSectionText(text));
  EXPECT_FALSE(std::filesystem::exists(PathOf("config")));
}

}  // namespace
