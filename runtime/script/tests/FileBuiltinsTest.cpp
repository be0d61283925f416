// FileBuiltinsTest.cpp - the file, directory, INI, registry and system built-ins run from scripts.
#include "script/builtins/FileBuiltins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "platform/process/Process.h"
#include "platform/system/SystemInfo.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/BuiltinsTestHost.h"

namespace {

// Whether the text has the shape: "9" stands for a decimal digit, "X" for an upper-case
// hexadecimal digit, every other character for itself.
bool FileMatchesShape(const std::string& text, const std::string& shape) {
  // Equal length is checked first, so the loop can index shape with positions from text, and a
  // value with extra trailing characters fails instead of matching by its beginning.
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const bool digit = ch >= '0' && ch <= '9';
    // One test is chosen per shape character, so '9' and 'X' cannot be demanded as literals.
    // Against "4XXX", "4A0F" passes, "4a0f" fails on the lower-case letter and "5A0F" fails on the
    // literal 4.
    if (shape[i] == '9' ? !digit : shape[i] == 'X' ? !(digit || (ch >= 'A' && ch <= 'F')) : ch != shape[i])
      return false;
  }
  return true;
}

// The tests run short scripts through Run and compare the echoed text with what changed on disk,
// in the store or in the host. Scripts often use bare names such as "b.txt", which works only
// while the working directory is m_folder.
class FileBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  // Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string, so
  // an expectation of empty text would not tell a missing file from an empty one.
  std::string ReadText(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Puts the text into the store as BT.<name>, so paths and texts reach scripts unquoted.
  void Put(const char* name, const std::string& text) {
    // A fatal assertion is allowed only in a function returning void, and it leaves just this
    // helper: the calling test carries on. Scripts fetch the text with getstring("<name>", "BT").
    ASSERT_TRUE(CQNSStore::SetString(std::string("BT.") + name, text));
  }
  static void SetFileTime(const std::string& path, time_t time) {
    // utimbuf holds the access time first and the modification time second; both get the same
    // value.
    utimbuf times{time, time};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }

  // The host is built from m_folder, a base class member, which therefore exists before the host
  // and outlives it.
  CBuiltinsTestHost m_host{m_folder.Str()};
};

// The steps share out.txt and build on each other: "x" is created, "y" and "z" are appended, then
// "new" and later "12.5" replace everything.
TEST_F(FileBuiltinsTest, WholeFilesAreReadAndWrittenAsBytes) {
  Put("P", m_folder.Str("out.txt"));
  // This is a script expression, not a path: it is spliced into each script, which looks the real
  // path up in the store when it runs.
  const char* path = "getstring(\"P\", \"BT\")";
  EXPECT_EQ(Run(std::string("echo writefile(") + path + ", \"x\") ? 1 : 0"), "1");
  // The append mode is accepted as "A" and as "a". echo joins its arguments without a separator,
  // so two successes read "11".
  EXPECT_EQ(Run(std::string("echo writefile(") + path + ", \"y\", \"A\") ? 1 : 0, writefile(" + path +
                ", \"z\", \"a\") ? 1 : 0"),
            "11");
  EXPECT_EQ(ReadText(m_folder.Str("out.txt")), "xyz");
  // Any other mode replaces.
  EXPECT_EQ(Run(std::string("writefile(") + path + ", \"new\", \"w\"); echo readfile(" + path + "), read(" +
                path + ")"),
            "newnew");
  // One argument does nothing; a missing folder gives false.
  EXPECT_EQ(Run("writefile(\"" + m_folder.Str("one.txt") + "\")"), "");
  // Not even an empty file may be left behind by the call with one argument.
  EXPECT_FALSE(std::filesystem::exists(m_folder.Str("one.txt")));
  EXPECT_EQ(Run("echo writefile(\"" + m_folder.Str("none/x.txt") + "\", \"x\") ? 1 : 0"), "0");
  // readfile stops at the first NUL byte; a missing file reads as empty.
  m_folder.Write("nul.bin", std::string("ab\0cd", 5));
  // The file holds five bytes: a, b, NUL, c, d. The explicit length 5 keeps the NUL in the C++
  // string, which would otherwise end at "ab" and prove nothing. The missing file adds nothing
  // after the bar.
  EXPECT_EQ(Run("echo readfile(\"" + m_folder.Str("nul.bin") + "\"), \"|\", readfile(\"missing\")"), "ab|");
  // write puts the value's text; a file that cannot be opened is reported on stderr only.
  EXPECT_EQ(Run(std::string("write(") + path + ", 12.5)"), "");
  // write replaces the earlier content; an append would have left "new12.5".
  EXPECT_EQ(ReadText(m_folder.Str("out.txt")), "12.5");
  // The capture has to start before the script runs, and GetCapturedStderr ends it. The script
  // itself sees no sign of the failure, as its echo stays empty.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("write(\"" + m_folder.Str("none/x.txt") + "\", 1)"), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "could not open file :" + m_folder.Str("none/x.txt") + " for writing\n");
  // The four backslashes become two in the script source and one in the value. In the second name
  // each of the seven special characters turns into its own underscore, while the two dots in
  // "b..c" together give a single one.
  EXPECT_EQ(Run("echo preparefilename(\"a/b..c\"), \"|\", preparefilename(\"$x%y&z*?:\\\\w\")"),
            "a_b_c|_x_y_z____w");
}

// The rows run in order and depend on each other: each repeated call fails because the one before
// it succeeded. a.txt is renamed to b.txt, which the first unlink then removes.
TEST_F(FileBuiltinsTest, FileCommands) {
  Put("DIR", m_folder.Str("d"));
  Put("MOVE", m_folder.Str("a.txt") + "\n" + m_folder.Str("b.txt"));
  m_folder.Write("a.txt", "a");
  // The result is "1" for success, "0" for a command that failed, and empty when nothing was
  // attempted: an unknown command, or a rename whose argument lacks the line feed that separates
  // the old path from the new one.
  const struct {
    const char* call;
    const char* result;
  } rows[] = {
      {"filecommand(\"MKDIR\", getstring(\"DIR\", \"BT\"))", "1"},
      {"filecommand(\"mkdir\", getstring(\"DIR\", \"BT\"))", "0"},
      {"filecommand(\"rmdir\", getstring(\"DIR\", \"BT\"))", "1"},
      {"filecommand(\"rmdir\", getstring(\"DIR\", \"BT\"))", "0"},
      {"filecommand(\"rename\", \"x\")", ""},
      {"filecommand(\"rename\", getstring(\"MOVE\", \"BT\"))", "1"},
      {"filecommand(\"rename\", getstring(\"MOVE\", \"BT\"))", "0"},
      {"filecommand(\"unlink\", \"b.txt\")", "1"},
      {"filecommand(\"unlink\", \"b.txt\")", "0"},
      {"filecommand(\"format\", \"c:\")", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.call);
    // The brackets make an empty result visible and keep it apart from "0".
    EXPECT_EQ(Run(std::string("echo \"[\", ") + row.call + ", \"]\""), std::string("[") + row.result + "]");
  }
  EXPECT_EQ(Run("echo filecommand(\"getcwd\", \"\")"), std::filesystem::current_path().string());
  // chdir changes the working directory of the whole process. It is set back to the test folder
  // right after, because relative paths would otherwise resolve against the root.
  EXPECT_EQ(Run("echo filecommand(\"chdir\", \"/\"), filecommand(\"getcwd\", \"\")"), "1/");
  std::filesystem::current_path(m_folder.Path());
}

// mktemp creates the file itself, exclusively and private, under a name nobody can foresee.
TEST_F(FileBuiltinsTest, MkTempCreatesAPrivateFile) {
  Put("PREFIX", m_folder.Str("tmp_"));
  const std::string first = Run("echo filecommand(\"mktemp\", getstring(\"PREFIX\", \"BT\"))");
  const std::string second = Run("echo filecommand(\"mktemp\", getstring(\"PREFIX\", \"BT\"))");
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    SCOPED_TRACE(path);
    // The name is the given prefix plus six characters.
    ASSERT_EQ(path.size(), m_folder.Str("tmp_").size() + 6);
    // lstat does not follow links, so a symbolic link under this name would fail the regular file
    // check below.
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask keeps only the permission bits; 0600 is read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  // When the file cannot be created the result is empty, not the name that was tried.
  EXPECT_EQ(Run("echo \"[\", filecommand(\"mktemp\", \"/no/such/folder/t\"), \"]\""), "[]");
}

TEST_F(FileBuiltinsTest, CopyMoveDeleteAndTests) {
  m_folder.Write("a.txt", "12345");
  m_folder.Write("sub/keep.txt", "");
  // With true as third argument an existing target is kept: the first copy creates b.txt, the
  // second finds it there and gives 0. With false the target is overwritten, and the last call
  // fails for want of a source. Paths with $CURRENT$ and bare names reach the same files.
  EXPECT_EQ(Run("echo copyfile(\"$CURRENT$/a.txt\", \"$CURRENT$/b.txt\", true), copyfile(\"a.txt\", "
                "\"b.txt\", true), "
                "copyfile(\"a.txt\", \"b.txt\", false), copyfile(\"none.txt\", \"c.txt\", false)"),
            "1010");
  EXPECT_EQ(ReadText(m_folder.Str("b.txt")), "12345");
  // A missing file and a folder both report size 0, so 0 does not prove that an empty file exists.
  EXPECT_EQ(Run("echo GetFileSize(\"$CURRENT$/b.txt\"), \"|\", GetFileSize(\"none.txt\"), \"|\", "
                "GetFileSize(\"sub\")"),
            "5|0|0");
  // The first move takes b.txt away, so the second has no source. The third shows that folders can
  // be moved too, which is why the next check looks below sub2.
  EXPECT_EQ(Run("echo movefile(\"b.txt\", \"sub/c.txt\"), movefile(\"b.txt\", \"d.txt\"), movefile(\"sub\", "
                "\"sub2\")"),
            "101");
  // sub2 exists, yet fileexists gives false for it because it is a folder.
  EXPECT_EQ(Run("echo fileexists(\"sub2/c.txt\") ? 1 : 0, fileexists(\"sub2\") ? 1 : 0, "
                "fileexists(\"b.txt\") ? 1 : 0"),
            "100");
  // Only files older than the age go; exactly that age is not enough.
  m_folder.Write("logs/old.log", "");
  m_folder.Write("logs/new.log", "");
  m_folder.Write("logs/old.txt", "");
  // Both "old" files are made 100 seconds old, well past the limit of 50, while new.log keeps the
  // time of its creation a moment ago.
  SetFileTime(m_folder.Str("logs/old.log"), time(nullptr) - 100);
  SetFileTime(m_folder.Str("logs/old.txt"), time(nullptr) - 100);
  // The result is the number of files deleted: old.log matches the pattern and is old enough,
  // new.log is too young, and old.txt is old but does not match. A negative age or an empty
  // pattern gives -1.
  EXPECT_EQ(Run("echo deletefiles(\"logs/*.log\", 50), \"|\", deletefiles(\"logs/*.log\", -1), \"|\", "
                "deletefiles(\"\", 5)"),
            "1|-1|-1");
  EXPECT_FALSE(std::filesystem::exists(m_folder.Str("logs/old.log")));
  EXPECT_TRUE(std::filesystem::exists(m_folder.Str("logs/new.log")));
  EXPECT_TRUE(std::filesystem::exists(m_folder.Str("logs/old.txt")));
}

TEST_F(FileBuiltinsTest, GetDirectoryListsEntriesBelowTheSessionPath) {
  // The listing gives times in local time, so the zone is fixed to make the expected stamp the
  // same on every machine. tzset makes the C library take up the changed variable.
  CScopedEnvironment zone{"TZ", "UTC"};
  tzset();
  m_folder.Write("list/f.txt", "hello");
  std::filesystem::create_directory(m_folder.Str("list/sub"));
  SetFileTime(m_folder.Str("list/f.txt"), 1706745599);  // 2024-01-31 23:59:59 UTC
  // Without any write permission the file must be listed with IS_READ_ONLY as 1.
  ASSERT_EQ(chmod(m_folder.Str("list/f.txt").c_str(), 0444), 0);
  // This leftover lies below the key the listing is written to; it must vanish, so that old
  // entries do not mix with new ones.
  ASSERT_TRUE(CQNSStore::SetString("S1.DIR.OLD", "gone"));
  EXPECT_EQ(Run("getdirectory(\"list/*.*\", \"DIR\")", "S1"), "");
  tzset();
  EXPECT_FALSE(CQNSStore::Exists("S1.DIR.OLD"));
  // Two entries: "*.*" also matches "sub", which has no dot, and the "." and ".." entries are not
  // listed.
  ASSERT_EQ(CQNSStore::GetCount("S1.DIR"), 2);
  for (int index = 0; index < 2; ++index) {
    const std::string base = "S1.DIR[" + std::to_string(index) + "].";
    CLunexString name;
    ASSERT_TRUE(CQNSStore::GetString(base + "FILENAME", name));
    int isDirectory = -1, readOnly = -1;
    ASSERT_TRUE(CQNSStore::GetInt(base + "IS_DIRECTORY", isDirectory));
    ASSERT_TRUE(CQNSStore::GetInt(base + "IS_READ_ONLY", readOnly));
    // Entries are told apart by name because the order of a directory listing is not fixed.
    if (name == "sub") {
      EXPECT_EQ(isDirectory, 1);
      continue;
    }
    EXPECT_EQ(name, "f.txt");
    EXPECT_EQ(isDirectory, 0);
    EXPECT_EQ(readOnly, 1);
    double length = 0;
    ASSERT_TRUE(CQNSStore::GetDouble(base + "LENGTH", length));
    EXPECT_EQ(length, 5.0);
    CLunexString written;
    ASSERT_TRUE(CQNSStore::GetString(base + "LAST_WRITE_TIME", written));
    // The stamp is year, month and day, a dot, then hour, minute and second, each padded with
    // zeros.
    EXPECT_EQ(written, "20240131.235959");
    CLunexString created;
    ASSERT_TRUE(CQNSStore::GetString(base + "CREATION_TIME", created));
    // The test cannot choose the creation time, so only its form is checked.
    EXPECT_TRUE(FileMatchesShape(created, "99999999.999999")) << created;
  }
  // A pattern that matches nothing leaves the key removed.
  EXPECT_EQ(Run("getdirectory(\"list/*.none\", \"DIR\")", "S1"), "");
  EXPECT_FALSE(CQNSStore::Exists("S1.DIR"));
}

TEST_F(FileBuiltinsTest, StandardFoldersEndWithTheSeparator) {
  // The folder "t" is not created here; TEMP is still reported from the variable, with the
  // separator added.
  CScopedEnvironment temp{"TMPDIR", m_folder.Str("t").c_str()};
  CScopedEnvironment data{"XDG_DATA_HOME", m_folder.Str("data").c_str()};
  std::filesystem::create_directories(m_folder.Str("data"));
  const std::string program = Run("echo getstddirectory(\"PROGRAM\")");
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  // Folder names are matched without regard to case, and neither the second argument nor the
  // "_Short" form changes the path.
  EXPECT_EQ(Run("echo getstddirectory(\"program\", true)"), program);
  EXPECT_EQ(Run("echo getstddirectory(\"Program_Short\")"), program);
  EXPECT_EQ(Run("echo getstddirectory(\"TEMP\")"), m_folder.Str("t") + "/");
  EXPECT_EQ(Run("echo getstddirectory(\"current\")"), m_folder.Str() + "/");
  // USER_APPDATA is the exception among these folders: it comes without the closing separator.
  EXPECT_EQ(Run("echo getstddirectory(\"USER_APPDATA\")"), m_folder.Str("data"));
  EXPECT_EQ(Run("echo \"[\", getstddirectory(\"NOWHERE\"), \"]\""), "[]");
}

TEST_F(FileBuiltinsTest, TempFilesAndAliasesComeFromTheHost) {
  const std::string name = Run("echo gettempfile(\"\", \"xml\")");
  // Temporary names lie in a folder of their own for each user id below the host's temporary
  // folder.
  const std::string privateFolder = m_host.m_tmpDir + "/mekasto-" + std::to_string(getuid()) + "/";
  EXPECT_EQ(name.compare(0, privateFolder.size(), privateFolder), 0) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".xml");
  // gettempfile only hands out a name; creating the file is left to the caller.
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_NE(Run("echo gettempfile(\"\", \"xml\")"), name);
  // The name is registered: the registry deletes the file once it exists and the set is cleared.
  m_folder.Write(name.substr(m_folder.Str().size() + 1), "x");
  // To create the file, the test folder's path and one separator were cut off the name, since
  // Write takes a path relative to that folder.
  m_host.m_tmpFiles.DeleteAll(false);
  EXPECT_FALSE(std::filesystem::exists(name));
  // An existing folder becomes the temporary folder from then on; a missing one changes nothing.
  std::filesystem::create_directory(m_folder.Str("mine"));
  // rfind with position 0 can match only at the very start, so the result 0 means that the name
  // begins with the folder.
  EXPECT_EQ(
      Run("echo gettempfile(\"" + m_folder.Str("mine") + "\", \"txt\")").rfind(m_folder.Str("mine") + "/", 0),
      0u);
  EXPECT_EQ(
      Run("echo gettempfile(\"" + m_folder.Str("none") + "\", \"txt\")").rfind(m_folder.Str("mine") + "/", 0),
      0u);

  ASSERT_TRUE(m_host.m_aliases.SetAlias("pics", m_folder.Str("Pictures")));
  // An unknown alias gives empty text, not the name passed in.
  EXPECT_EQ(Run("echo GetAbsPath(\"pics\"), \"|\", GetAbsPath(\"pics\", true), \"|\", GetAbsPath(\"none\")"),
            m_folder.Str("Pictures") + "|" + m_folder.Str("Pictures") + "|");
}

TEST_F(FileBuiltinsTest, IniFilesAndTheUserIniFile) {
  Put("INI", m_folder.Str("any.ini"));
  // Section and key are found whatever their case: written as "Sec" and "Key", read as "SEC" and
  // "key". A missing key reads as empty, which leaves the two closing bars side by side.
  EXPECT_EQ(Run("writeinistring(getstring(\"INI\", \"BT\"), \"Sec\", \"Key\", \"v 1\"); "
                "echo readinistring(getstring(\"INI\", \"BT\"), \"SEC\", \"key\"), \"|\", "
                "readinistring(getstring(\"INI\", \"BT\"), \"Sec\", \"none\"), \"|\""),
            "v 1||");
  EXPECT_EQ(Run("writestdinistring(\"LANGUAGES\", \"LanguageID\", \"en\"); echo getinipath(), \"|\", "
                "readstdinistring(\"languages\", \"LANGUAGEID\")"),
            m_host.m_iniPath + "|en");
  // The lookup ignores case, but the file keeps the key spelled as it was written, with no blanks
  // around the equals sign.
  EXPECT_NE(ReadText(m_host.m_iniPath).find("LanguageID=en"), std::string::npos);
}

// The key path of a registry value that cannot be created or opened gives false, not true.
TEST_F(FileBuiltinsTest, RegistryValues) {
  // The registry is kept in files below the configuration folder, so this redirection keeps the
  // test away from the user's own settings.
  CScopedEnvironment config{"XDG_CONFIG_HOME", m_folder.Str("config").c_str()};
  // The rows run in order on the same key. Root names must match exactly: lower case and "HKCU"
  // are refused, while key paths and value names ignore case. "Number" + 1 gives 43, so the value
  // comes back as a number; text would give "421". An empty value name deletes the key itself, but
  // only if no keys lie below it: "Software" stays because of "Test".
  const struct {
    const char* call;
    const char* result;
  } rows[] = {
      {"setregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Text\", \"a b\") ? 1 : 0", "1"},
      {"setregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Number\", 42) ? 1 : 0", "1"},
      {"setregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Negative\", -7) ? 1 : 0", "1"},
      {"setregvalue(\"hkey_current_user\", \"Software\\\\Test\", \"X\", 1) ? 1 : 0", "0"},
      {"getregvalue(\"HKEY_CURRENT_USER\", \"software\\\\test\", \"TEXT\")", "a b"},
      {"getregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Number\") + 1", "43"},
      {"getregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Negative\")", "-7"},
      {"typeof getregvalue(\"HKEY_LOCAL_MACHINE\", \"Software\\\\Test\", \"Text\")", "undefined"},
      {"typeof getregvalue(\"HKCU\", \"Software\\\\Test\", \"Text\")", "undefined"},
      {"deleteregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Number\") ? 1 : 0", "1"},
      {"deleteregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Number\") ? 1 : 0", "0"},
      {"typeof getregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Number\")", "undefined"},
      {"deleteregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\None\", \"Text\") ? 1 : 0", "0"},
      {"deleteregvalue(\"HKEY_CURRENT_USER\", \"Software\", \"\") ? 1 : 0", "0"},  // has keys below
      {"deleteregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"\") ? 1 : 0", "1"},
      {"typeof getregvalue(\"HKEY_CURRENT_USER\", \"Software\\\\Test\", \"Text\")", "undefined"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.call);
    EXPECT_EQ(Run(std::string("echo ") + row.call), row.result);
  }
  // A real boolean (full ECMA mode) is no number and writes nothing; outside the ECMA modes a
  // boolean is the integer 1.
  EXPECT_EQ(
      RunScript("#mode(full-ecma)\necho setregvalue(\"HKEY_CURRENT_USER\", \"B\", \"Flag\", true) ? 1 : 0, "
                "\"|\", typeof getregvalue(\"HKEY_CURRENT_USER\", \"B\", \"Flag\")"),
      "0|undefined");
  EXPECT_EQ(RunScript("echo setregvalue(\"HKEY_CURRENT_USER\", \"B\", \"Flag\", true), \"|\", "
                      "getregvalue(\"HKEY_CURRENT_USER\", \"B\", \"Flag\")"),
            "1|1");
  // A value of another kind (an expandable string, written by another tool) is undefined.
  {
    // The stream creates no folders, so it relies on the setregvalue calls above having made the
    // registry folder. The block closes the file, which flushes the text before the script reads
    // it.
    std::ofstream file(m_folder.Str("config/mekasto/registry/HKEY_USERS.ini"));
    file << "[Env]\nPath=expand_sz:%25HOME%25\n";
  }
  EXPECT_EQ(Run("echo typeof getregvalue(\"HKEY_USERS\", \"Env\", \"Path\")"), "undefined");
  // The key cannot be created when the configuration folder is a file.
  m_folder.Write("plain", "");
  CScopedEnvironment broken{"XDG_CONFIG_HOME", m_folder.Str("plain").c_str()};
  EXPECT_EQ(Run("echo setregvalue(\"HKEY_CURRENT_USER\", \"A\", \"V\", \"x\") ? 1 : 0, "
                "deleteregvalue(\"HKEY_CURRENT_USER\", \"A\", \"V\") ? 1 : 0"),
            "00");
}

TEST_F(FileBuiltinsTest, EnvironmentAndSystemFacts) {
  CScopedEnvironment variable{"BUILTINS_TEST_VALUE", "a=b"};
  // A value containing "=" comes back whole, and an unset variable reads as empty text.
  EXPECT_EQ(Run("echo getenv(\"BUILTINS_TEST_VALUE\"), \"|\", getenv(\"BUILTINS_TEST_UNSET\")"), "a=b|");
  char host[256] = {};
  // One byte less than the buffer is offered, so the last zero remains as terminator even if the
  // name is cut off.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(Run("echo getcomputername()"), host);
  EXPECT_EQ(Run("echo getusername()"), GetLogonUserName());
  const std::string guid = Run("echo createguid()");
  EXPECT_TRUE(FileMatchesShape(guid, "XXXXXXXX-XXXX-4XXX-XXXX-XXXXXXXXXXXX")) << guid;
  // Position 19 is the first digit of the fourth group (8 + 1 + 4 + 1 + 4 + 1). In a random GUID
  // its two top bits are 10, which leaves 8, 9, A or B.
  EXPECT_NE(std::string("89AB").find(guid.at(19)), std::string::npos) << guid;
  EXPECT_NE(Run("echo createguid()"), guid);
  const std::string memory = Run("echo globalmemorystatus()");
  unsigned long long load = 0, totalPhys = 0, availPhys = 0, totalPage = 0, availPage = 0, totalVirtual = 0,
                     availVirtual = 0;
  int consumed = 0;
  // %n stores how many characters were read but is not counted in the result, hence 7. If the
  // closing brace did not match, consumed would stay 0 and the comparison below would see the
  // whole text and fail.
  ASSERT_EQ(
      std::sscanf(memory.c_str(),
                  "{ MemoryLoad: %llu, TotalPhys: %llu, AvailPhys: %llu, TotalPageFile: %llu, AvailPageFile: "
                  "%llu, TotalVirtual: %llu, AvailVirtual: %llu }%n",
                  &load, &totalPhys, &availPhys, &totalPage, &availPage, &totalVirtual, &availVirtual,
                  &consumed),
      7)
      << memory;
  EXPECT_EQ(memory.substr(static_cast<size_t>(consumed)), "\n");
  // Whole MiB: a machine has more than one, and never more than a TiB's worth here.
  EXPECT_GT(totalPhys, 0u);
  // The limit is 1073741824, so a total given in bytes instead of MiB would fail on any machine
  // with 1 GiB or more.
  EXPECT_LT(totalPhys, 1024u * 1024u * 1024u);
  EXPECT_LE(availPhys, totalPhys);
}

TEST_F(FileBuiltinsTest, SystemLanguageFromTheLocaleSettings) {
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they must be out of the way for the rows
  // to decide the result.
  CScopedEnvironment all{"LC_ALL", nullptr};
  CScopedEnvironment messages{"LC_MESSAGES", nullptr};
  // "fr_CH" shows that the upper-case form is the language in capitals and not the country: FR,
  // not CH. "C" has no country part and passes through unchanged.
  const struct {
    const char* lang;
    const char* lower;
    const char* upper;
  } rows[] = {
      {"de_DE.UTF-8", "de", "DE"},
      {"fr_CH", "fr", "FR"},
      {"C", "C", "C"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lang);
    CScopedEnvironment lang{"LANG", row.lang};
    EXPECT_EQ(Run("echo getcurrentsystemlanguage(), \"|\", getcurrentsystemlanguage(false), \"|\", "
                  "getcurrentsystemlanguage(true)"),
              std::string(row.lower) + "|" + row.lower + "|" + row.upper);
  }
}

}  // namespace
