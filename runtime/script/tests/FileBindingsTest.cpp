// FileBindingsTest.cpp - the FileStream, FindFiles, BigString and System script classes, run as
// scripts in a fresh folder.
#include "script/bindings/FileStreamClass.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexString.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/bindings/FileNameClass.h"
#include "script/bindings/SystemClass.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

using FileStreamTest = CBuiltinsRunFixture<testing::Test>;

// "yes"/"no" of a script condition.
std::string YesNo(const char* condition) { return std::string("(") + condition + " ? \"y\" : \"n\")"; }

// The function takes the mode by reference and rewrites it in place: letters go to lower case and
// "utf8" becomes "utf-8", while the spacing stays as given. So "WT,ccs=UNICODE" becomes
// "wt,ccs=unicode" without a blank after the comma and sets both flags.
TEST(FileStreamModeFlagsTest, WideAndTextFollowTheModeText) {
  const struct {
    const char* mode;
    const char* normalised;
    bool wide;
    bool text;
  } cases[] = {
      {"rt, ccs=UTF-8", "rt, ccs=utf-8", true, true},
      // The t of utf does not count.
      {"r, ccs=UTF-8", "r, ccs=utf-8", true, false},
      {"rt", "rt", false, true},
      {"rb", "rb", false, false},
      {"w, ccs=utf8", "w, ccs=utf-8", true, false},
      {"WT,ccs=UNICODE", "wt,ccs=unicode", true, true},
  };
  for (const auto& c : cases) {
    CLunexString mode(c.mode);
    // Both flags start as the opposite of the expected value, so a call that leaves one of them
    // unset fails the row.
    bool wide = !c.wide;
    bool text = !c.text;
    QNB::FileStreamModeFlags(mode, wide, text);
    EXPECT_EQ(std::string(mode), c.normalised) << c.mode;
    EXPECT_EQ(wide, c.wide) << c.mode;
    EXPECT_EQ(text, c.text) << c.mode;
  }
}

// The first echo reads in order: isOpen y, open y, isOpen n, ok y, then after the close isOpen,
// eof and error all y, an empty read, and 0 for both tell and getSize. That makes "yynyyyy00"; the
// empty read adds no character. In the last case the first y means that new left the stream
// closed, and "ab" comes after the explicit FileStream call.
TEST_F(FileStreamTest, OpenCloseAndIsOpenAnswerAsTheClassDefines) {
  m_folder.Write("in.txt", "abc");
  // isOpen is true while no file is open.
  EXPECT_EQ(
      Run("f = new FileStream(); echo " + YesNo("f.isOpen()") + ", " + YesNo("f.open(\"in.txt\", \"rb\")") +
          ", " + YesNo("f.isOpen()") + ", " + YesNo("f.ok()") + "; f.close(); echo " + YesNo("f.isOpen()") +
          ", " + YesNo("f.eof()") + ", " + YesNo("f.error()") + ", f.read(3), f.tell(), f.getSize();"),
      "yynyyyy00");
  // A failed open closes the file opened before.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"in.txt\", \"rb\"); echo " +
                YesNo("f.open(\"missing.txt\", \"rb\")") + ", " + YesNo("f.isOpen()") +
                ", \"[\", f.read(3), \"]\";"),
            "ny[]");
  // The constructor method opens its file; arguments given to new are not used.
  EXPECT_EQ(Run("f = new FileStream(\"in.txt\", \"rb\"); echo " + YesNo("f.isOpen()") +
                "; f.FileStream(\"in.txt\", \"rb\"); echo f.read(2);"),
            "yab");
}

TEST_F(FileStreamTest, ReadsLinesCountsAndCharacters) {
  // Ten bytes: seven for the first line with its newline and three for "xyz", which has none.
  // Offset 8 is therefore the y, and the end is at 10. With a buffer size of 4 a line is read
  // three bytes at a time, so "abcdef\n" comes as "abc", "def" and "\n".
  m_folder.Write("lines.txt", "abcdef\nxyz");
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      {"echo f.readLine(), \"|\", f.readLine(), \"|\", f.readLine(), \"|\";", "abcdef\n|xyz||"},
      // A line longer than the buffer size - 1 comes in pieces.
      {"f.setBufferSize(4); echo f.getBufferSize(), \":\", f.readLine(), \"|\", f.readLine(), \"|\", "
       "f.readLine(), "
       "\"|\", f.readLine();",
       "4:abc|def|\n|xyz"},
      {"f.seek(8, 0); echo f.read(10), \"|\", f.read(10), \"|\", (f.eof() ? \"y\" : \"n\");", "yz||y"},
      {"echo (f.seek(0, 7) ? \"y\" : \"n\"), \",\", (f.seek(0, f.fromEnd()) ? \"y\" : \"n\"), \",\", "
       "f.tell(), \",\", f.getSize();",
       "n,y,10,10"},
      {"echo f.getChar(), \",\", f.getChar(); f.seek(0, f.fromEnd()); echo \",\", f.getChar(); f.rewind(); "
       "echo \",\", f.getChar(), \",\", f.fromStart(), f.fromCurrent(), f.fromEnd();",
       "97,98,-1,97,012"},
      // A buffer that cannot be had reads nothing, and the stream stays usable.
      {"f.setBufferSize(-1); echo \"[\", f.readLine(), \"][\", f.read(-1), \"]\"; f.setBufferSize(100); "
       "echo f.readLine();",
       "[][]abcdef\n"},
  };
  // Every row opens a stream of its own, so a position or buffer size set by one row does not
  // carry over to the next. In the rows an unknown seek origin (7) answers false, and getChar at
  // the end of a byte stream gives -1.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(std::string("f = new FileStream(); f.open(\"lines.txt\", \"rb\"); ") + c.script), c.echo)
        << c.script;
  }
}

TEST_F(FileStreamTest, WritesBytesIntegersAndWideText) {
  // writeLine adds the newline, putChar writes the one byte 65 ("A"), writeBinaryInt writes four
  // bytes with the lowest first, and write turns the number 12 into the text "12". That is 2 + 1 +
  // 4 + 2 = 9 bytes.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"out.bin\", \"wb\"); echo " + YesNo("f.writeLine(\"x\")") +
                "; f.putChar(65); f.writeBinaryInt(-2); f.write(12); f.close();"),
            "y");
  // The literal is split before "12" because a hex escape takes every hex digit that follows it;
  // joined, "\xFF12" would be a single escape. The length is given so that the comparison covers
  // exactly nine bytes.
  EXPECT_EQ(m_folder.Read("out.bin"), std::string("x\nA\xFE\xFF\xFF\xFF"
                                                  "12",
                                                  9));
  // Offset 3 skips "x", the newline and "A", so the first integer is FE FF FF FF, which is -2. Two
  // bytes ("12") are left after it, too few for another integer, and the second call answers -1.
  EXPECT_EQ(
      Run("f = new FileStream(); f.open(\"out.bin\", \"rb\"); f.seek(3, 0); echo f.readBinaryInt(), \",\", "
          "f.readBinaryInt();"),
      "-2,-1");

  // Wide streams translate UTF-16 to the file's encoding and back; the mark of a file read is skipped.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"w16.txt\", \"w, ccs=UTF-16LE\"); "
                "f.write(\"\xC3\xA4\xC3\xB6\xC3\xBC\"); "
                "f.close(); f.open(\"w16.txt\", \"r, ccs=UTF-16LE\"); echo f.read(10);"),
            "\xC3\xA4\xC3\xB6\xC3\xBC");
  // Two bytes for each of the three characters, low byte first, and no byte order mark in front.
  // The length 6 is needed because the literal contains zero bytes, at the first of which a plain
  // C string would end.
  EXPECT_EQ(m_folder.Read("w16.txt"), std::string("\xE4\0\xF6\0\xFC\0", 6));
  // The text's units go to a UTF-8 file as characters: a surrogate pair (here each half in its
  // three-byte form) becomes one four-byte character, a lone surrogate U+FFFD.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"w8.txt\", \"w, ccs=UTF-8\"); "
                "f.write(\"a\xED\xA0\xBD\xED\xB8\x80|\xED\xA0\xBD"
                "b\"); f.close();"),
            "");
  // The halves D83D and DE00 join to U+1F600, which is F0 9F 98 80 in UTF-8; the second D83D is
  // followed by "b" instead of a low half and becomes EF BF BD. The "b" stands in a literal of its
  // own because it is a hex digit and would otherwise be drawn into the escape before it.
  EXPECT_EQ(m_folder.Read("w8.txt"),
            "a\xF0\x9F\x98\x80|\xEF\xBF\xBD"
            "b");
  // A close that cannot write the buffered bytes says so in the log.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"/dev/full\", \"w\"); f.write(\"abc\"); f.close();"), "");
  // Writes to /dev/full fail for lack of space, but three bytes fit into the stream's buffer, so
  // the error shows up when the close flushes them. The searched text stops before the reason, and
  // the count of 1 also means that the closes earlier in this test logged no failure.
  EXPECT_EQ(m_log.Count("[ORBISK: FileStream: closing the file failed: "), 1);
  m_folder.Write("marked.txt", "\xEF\xBB\xBF\xC3\xA4x\nend");
  // The first character is 228 (U+00E4), not the mark, so the mark was skipped before the first
  // read. At the end a wide stream's getChar gives 65535, where the byte stream in the
  // line-reading test gives -1.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"marked.txt\", \"rt, ccs=UTF-8\"); echo f.getChar(), \",\", "
                "f.readLine(), f.read(5), \",\", f.getChar();"),
            "228,x\nend,65535");
  // The length 6 keeps the zero bytes: the two-byte mark, then "a" and "b" with their low bytes
  // first. The literal is split after the mark because "a" is a hex digit and would extend the
  // escape.
  m_folder.Write("marked16.txt", std::string("\xFF\xFE"
                                             "a\0b\0",
                                             6));
  // Five characters are asked for and two are there; a read past the end returns what it got.
  EXPECT_EQ(Run("f = new FileStream(); f.open(\"marked16.txt\", \"r, ccs=UNICODE\"); echo f.read(5);"), "ab");
  // An encoding the stream does not know refuses the open.
  EXPECT_EQ(Run("f = new FileStream(); echo " + YesNo("f.open(\"marked.txt\", \"r, ccs=latin1\")") + ";"),
            "n");
}

TEST_F(FileStreamTest, ReadFileAndWriteFileHandleWholeFiles) {
  // The zero byte in the middle tells the two ways of reading apart: echoed as text the content
  // ends at "ab", while the base64 form carries all five bytes. The length 5 keeps the literal
  // from ending at the zero.
  m_folder.Write("nul.bin", std::string("ab\0cd", 5));
  // A read that fails gives undefined rather than an empty string, so a script can tell a missing
  // file from an empty one. writeFile answers false for the number 5 as content. Mode "a" appends
  // to what the call before wrote, hence "onetwo". The last row reads its file back as bytes too:
  // "w6Q=" is C3 A4 alone, so no mark was written in front.
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      {"echo FileStream.readFile(\"nul.bin\"), \",\", FileStream.readFile(\"nul.bin\", \"\", \"base64\");",
       "ab,YWIAY2Q="},
      {"echo typeof(FileStream.readFile(\"missing.bin\")), typeof(FileStream.readFile(7)), "
       "typeof(FileStream.readFile());",
       "undefinedundefinedundefined"},
      {"echo (FileStream.writeFile(\"n.txt\", 5) ? \"y\" : \"n\");", "n"},
      {"FileStream.writeFile(\"a.txt\", \"one\"); FileStream.writeFile(\"a.txt\", \"two\", \"a\"); "
       "echo FileStream.readFile(\"a.txt\");",
       "onetwo"},
      {"echo (FileStream.writeFile(\"d.bin\", \"AAEC\", \"\", \"base64_decode\") ? \"y\" : \"n\"); echo "
       "FileStream.readFile(\"d.bin\", \"rb\", \"base64_encode\");",
       "yAAEC"},
      {"FileStream.writeFile(\"u.txt\", \"\xC3\xA4\", \"w, ccs=utf8\"); echo FileStream.readFile(\"u.txt\", "
       "\"r, ccs=UTF-8\"), FileStream.readFile(\"u.txt\", \"rb\", \"base64\");",
       "\xC3\xA4w6Q="},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.echo) << c.script;
  // Reads the decoded bytes without the script classes. The row that wrote this file also encodes
  // it again, and there an error in decoding could be hidden by a matching one in encoding.
  EXPECT_EQ(m_folder.Read("d.bin"), std::string("\0\x01\x02", 3));
}

TEST_F(FileStreamTest, RestrictedEvaluationsGetNeitherTheClassNorItsStatics) {
  m_folder.Write("in.txt", "abc");
  // All evaluations below share this context, which is how functions defined by an unrestricted
  // text can be called by later restricted ones.
  QNBExecContext context(nullptr, "S1", nullptr, "");
  // Returns a marker when the evaluation itself fails, so that a failed evaluation is not mistaken
  // for one that succeeded with an empty or undefined result.
  auto eval = [&](const std::string& text, bool restricted) {
    QNB::OBVal result;
    if (!m_executer->EvalString(text.c_str(), &context, result, false, restricted))
      return std::string("<failed>");
    return std::string(result.GetString());
  };
  QNB::SetMode(QNB::kModeEcmaWord);
  const std::string in = m_folder.Str("in.txt");
  const std::string out = m_folder.Str("out.txt");
  // A restricted text that names the class is refused whole; script functions it calls meet the
  // refusals of the class and of its static functions.
  EXPECT_EQ(eval("FileStream.readFile(\"" + in + "\")", true), "<failed>");
  // This must run before the calls below, since it defines the three functions they use; hence the
  // ASSERT. The text ends with a direct read, and its "abc" shows that the same path can be read
  // when the evaluation is not restricted.
  ASSERT_EQ(eval("function readIt() { return typeof(FileStream.readFile(\"" + in +
                     "\")) }\n"
                     "function writeIt() { return typeof(FileStream.writeFile(\"" +
                     out +
                     "\", \"x\")) }\n"
                     "function openIt() { f = new FileStream(); return f.open(\"" +
                     in +
                     "\", \"rb\") }\n"
                     "FileStream.readFile(\"" +
                     in + "\")",
                 false),
            "abc");
  // A refused static function yields undefined and the evaluation goes on, so typeof still gets to
  // answer. This differs from a refused class, where the whole evaluation fails, as openIt shows
  // below.
  EXPECT_EQ(eval("readIt()", true), "undefined");
  // The count of exactly 1 belongs to readIt: the text that was refused whole at the start did not
  // log this message.
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted static function 'readFile']\n"), 1);
  EXPECT_EQ(eval("writeIt()", true), "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted static function 'writeFile']\n"), 1);
  // Read gives an empty string for a file that does not open as well, so this holds if the file
  // was never created and fails if the "x" was written.
  EXPECT_EQ(m_folder.Read("out.txt"), "");
  EXPECT_EQ(eval("openIt()", true), "<failed>");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'FileStream']\n"), 1);
  // The function refused above now works, so the restriction goes with the evaluation that makes
  // the call, not with the one that defined the function.
  EXPECT_EQ(eval("readIt()", false), "string");
}

using FileNameTest = CBuiltinsRunFixture<testing::Test>;
using FindFilesTest = CBuiltinsRunFixture<testing::Test>;
using BigStringTest = CBuiltinsRunFixture<testing::Test>;
using SystemClassTest = CBuiltinsRunFixture<testing::Test>;

TEST_F(FileNameTest, PartsSplitAndJoin) {
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      {"f = new FileName(\"/data\", \"report\", \"txt\"); echo f.get(), \",\"; f.setExt(\".csv\"); echo "
       "f.get();",
       "/data/report.txt,/data/report.csv"},
      {"f = new FileName(\"/data/archive.tar.gz\"); echo f.getExt(), \",\", f.getName(), \",\", "
       "f.getFullName(), "
       "\",\", f.getDir();",
       "gz,archive.tar,archive.tar.gz,/data/"},
      {"f = new FileName(\"/a/b/c.txt\"); f.removeLastDir(); echo f.get(), \",\"; f.removeLastDir(); echo "
       "f.get(), "
       "\",\"; f.appendDir(\"x\"); echo f.get(), \",\"; f.setDir(\"y\\\\\"); echo f.get(), \",\"; "
       "f.setName(\"n\"); echo f.get(), \",\"; f.setFullName(\"m.doc\"); echo f.get();",
       "/a/c.txt,/c.txt,/x/c.txt,y\\c.txt,y\\n.txt,y\\m.doc"},
      {"echo new FileName(\"/x y/z.htm\").getUrl(), \",\", new FileName(\"sub\\\\z.htm\").getUrl(), \",\", "
       "(new FileName(\"sub/z\").isAbsolute() ? \"abs\" : \"rel\"), (new FileName(\"/z\").isAbsolute() ? "
       "\"abs\" : "
       "\"rel\");",
       "file:///x y/z.htm,sub/z.htm,relabs"},
      {"f = new FileName(); f.set(\"d\", \"n\"); echo f.get(), \",\"; f.set(); f.set(1, 2, 3, 4); echo "
       "f.get(), \",\", "
       "FileName.getDir(\"/a/b.txt\"), FileName.getName(\"/a/b.txt\"), FileName.getExt(\"/a/b.txt\");",
       "d/n,d/n,/a/btxt"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.echo) << c.script;
}

// A trailing separator marks a path as a folder, so name and extension are empty. Setting the path
// of an existing folder without the separator appends it; this needs the folder on disk, which the
// file written first provides.
TEST_F(FileNameTest, FoldersKeepTheirSeparatorAndStatusIsRead) {
  m_folder.Write("dir/file.txt", "12345");
  const std::string dir = m_folder.Str("dir");
  EXPECT_EQ(
      Run("f = new FileName(\"" + dir +
          "/\"); echo \"[\", f.getName(), f.getExt(), \"]\", "
          "f.getDir() == \"" +
          dir + "/\" ? \"whole\" : f.getDir(), \",\"; f.set(\"" + dir + "\"); echo f.get() == \"" + dir +
          "/\" ? \"appended\" : f.get(), \",\", "
          "(f.isDir() ? \"dir\" : \"no dir\"), (f.dirExists() ? \"D\" : \"-\"), (f.fileExists() ? \"F\" : "
          "\"-\");"),
      "[]whole,appended,dirD-");
  // The size of a missing file is -1, not 0. The second createDir of the same folder answers false
  // although the folder is there, so a caller that just needs the folder has to ask dirExists,
  // which answers D.
  EXPECT_EQ(
      Run("f = new FileName(\"dir/file.txt\"); echo f.getSize(), \",\", (f.fileExists() ? \"F\" : \"-\"), "
          "(f.isFileReadable() ? \"R\" : \"-\"), (f.isFileWritable() ? \"W\" : \"-\"), f.getModTime() > 0 ? "
          "\"T\" : \"-\", \",\", FileName.getSize(\"dir/none\"), \",\", "
          "(FileName.isDirWritable(\"dir\") ? \"W\" : \"-\"), (FileName.createDir(\"dir/new\") ? \"C\" : "
          "\"-\"), "
          "(FileName.createDir(\"dir/new\") ? \"C\" : \"-\"), (FileName.dirExists(\"dir/new\") ? \"D\" : "
          "\"-\");"),
      "5,FRWT,-1,WC-D");
  // The question whether the folder is writable must not leave an entry of this name behind in it.
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "dir" / "._fs_chk"));
}

TEST_F(FileNameTest, APathBeyondTheSystemLimitIsEmptiedWithALogLine) {
  // The two lengths sit on either side of the limit: a path one byte shorter than the constant is
  // kept whole, and one of exactly that many bytes is emptied instead of being cut.
  const std::string longest(QNB::kMaxFileNamePathBytes - 1, 'a');
  const std::string tooLong(QNB::kMaxFileNamePathBytes, 'a');
  EXPECT_EQ(Run("f = new FileName(\"" + longest + "\"); echo f.get().length, \",\"; f.set(\"" + tooLong +
                "\"); echo \"[\", f.get(), \"]\";"),
            std::to_string(longest.size()) + ",[]");
  // The message carries the length of the refused path, so this text ties the constant to 4096 and
  // has to change with it. The count of 1 also shows that the longest accepted path logged
  // nothing.
  EXPECT_EQ(
      m_log.Count("[ORBISK: FileName: a path of 4096 bytes is longer than the system allows; the path is "
                  "emptied]\n"),
      1);
}

TEST_F(FileNameTest, TheFoldersOfTheSystemComeFromItsSettings) {
  // $TMPDIR, else /tmp, without a trailing separator.
  const char* tmp = std::getenv("TMPDIR");
  // The expected value is worked out with the same rule: a TMPDIR that does not start with "/" is
  // ignored, and trailing slashes are dropped. The loop stops at one character, so "/" itself
  // stays "/".
  std::string temp = tmp != nullptr && *tmp == '/' ? std::string(tmp) : "/tmp";
  while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  EXPECT_EQ(Run("echo FileName.getSysTempDir();"), temp);
  CLunexString saved;
  // The setting is put back at the end. Whether it existed is remembered apart from its value, so
  // that a setting that was absent is removed again rather than left behind as an empty one.
  const bool had = CQNSStore::GetString("CATALOG.HTMLTEMP", saved);
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.Str()));
  // An EXPECT and not an ASSERT: after a mismatch the test goes on and still reaches the code that
  // restores the setting.
  EXPECT_EQ(Run("echo FileName.getTempDir();"), m_folder.Str());
  if (had) {
    EXPECT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", saved));
  } else {
    CQNSStore::RemoveIfPresent("CATALOG.HTMLTEMP");
  }
  // The home folder is compared with code 40 of getSpecialDir and must not be empty, because two
  // empty answers would also count as the same. An unknown code gives an empty string.
  EXPECT_EQ(Run("echo FileName.getHomeDir() == FileName.getSpecialDir(40) ? \"same\" : \"differ\", "
                "FileName.getHomeDir() != \"\" ? \"\" : \" but empty\", \",[\", FileName.getSpecialDir(-7), "
                "\"]\";"),
            "same,[]");
}

TEST_F(FileNameTest, CopyMoveRenameAndDeleteKeepWhatTheyMustKeep) {
  m_folder.Write("ops/src.txt", "source");
  m_folder.Write("ops/dest/src.txt", "");
  m_folder.Write("ops/keep.txt", "kept");
  // The source loses its owner write bit so that the first row can show that the copy in ops/dest
  // is writable all the same.
  std::filesystem::permissions(m_folder.Path() / "ops" / "src.txt", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // The rows run in order on the same files, and the second needs what the first left. After
  // copyTo the object holds the target as given, "ops/dest/", while renameTo and moveTo leave it
  // at the new file. Renaming a file to its own name answers false, as does a move onto an
  // existing file without overwrite. In the last row 38 is the system's "not implemented" error,
  // and a deleteFiles that was refused answers -1.
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      // Into an existing folder under its own name; an existing file is replaced only with overwrite.
      {"f = new FileName(\"ops/src.txt\"); echo (f.copyTo(\"ops/dest\") ? \"y\" : \"n\"), "
       "(f.copyTo(\"ops/dest\", "
       "true) ? \"y\" : \"n\"), \",\", f.get(), \",\", (FileName.copyFile(\"ops/src.txt\", \"ops/keep.txt\") "
       "? \"y\" : "
       "\"n\"), (FileName.isFileWritable(\"ops/dest/src.txt\") ? \"W\" : \"-\");",
       "ny,ops/dest/,nW"},
      {"f = new FileName(\"ops/dest/src.txt\"); echo (f.renameTo(\"src.txt\") ? \"y\" : \"n\"), "
       "(f.renameTo(\"r.txt\") "
       "? \"y\" : \"n\"), f.getFullName(), \",\", (f.moveTo(\"ops/keep.txt\") ? \"y\" : \"n\"), "
       "(f.moveTo(\"ops/m.txt\") "
       "? \"y\" : \"n\"), f.get(), \",\", (FileName.moveFile(\"ops/m.txt\", \"ops/keep.txt\", true) ? \"y\" "
       ": \"n\"), "
       "(FileName.deleteFile(\"ops/keep.txt\") ? \"y\" : \"n\"), (FileName.deleteFile(\"ops/keep.txt\") ? "
       "\"y\" : "
       "\"n\");",
       "nyr.txt,nyops/m.txt,yyn"},
      {"echo FileName.addNetConnection(\"a\", \"b\"), \",\", FileName.addNetConnection(\"a\", \"b\", \"c\"), "
       "\",\", "
       "FileName.cancelNetConnection(\"a\"), \",\", FileName.deleteFiles(\"ops/*.txt\", -1);",
       "0,38: Function not implemented,38: Function not implemented,-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.echo) << c.script;
  EXPECT_EQ(m_folder.Read("ops/src.txt"), "source");
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "ops" / "keep.txt"));
}

TEST_F(FileNameTest, ChModSetsOrClearsTheOwnersReadAndWriteBits) {
  const std::filesystem::path file = m_folder.Write("mode.txt", "m");
  // Starts with neither of the owner's read and write bits and with two others set, so the test
  // sees both what chMod changes and what it must leave alone. In octal the mode goes from 0140 to
  // 0740 after chMod() and to 0540 after chMod(true, false).
  std::filesystem::permissions(file, std::filesystem::perms::group_read | std::filesystem::perms::owner_exec);
  using std::filesystem::perms;
  EXPECT_EQ(Run("f = new FileName(\"mode.txt\"); echo (f.chMod() ? \"y\" : \"n\");"), "y");
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            perms::owner_read | perms::owner_write | perms::owner_exec | perms::group_read);
  EXPECT_EQ(Run("echo (FileName.chMod(\"mode.txt\", true, false) ? \"y\" : \"n\"), "
                "(FileName.chMod(\"missing.txt\") ? \"y\" : \"n\");"),
            "yn");
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            perms::owner_read | perms::owner_exec | perms::group_read);
}

TEST_F(FileNameTest, OnlyPathsInsideTheKnownFoldersAreNotCritical) {
  // The home folder is called "u" and its neighbour "u2" on purpose: the text of the neighbour's
  // path begins with the home path, so a plain prefix comparison without the separator would take
  // u2/x for a path inside home.
  const std::string home = m_folder.Str("u");
  std::filesystem::create_directories(home);
  m_folder.Write("u2/x", "x");
  m_folder.Write("u/tree/file.txt", "f");
  m_folder.Write("u/tree/sub/deep.txt", "d");
  m_folder.Write("outside/target.txt", "t");
  // The link leads out of the tree that is deleted below. A recursive delete has to remove the
  // link itself and not follow it, or outside/target.txt would be lost.
  std::filesystem::create_symlink(m_folder.Path() / "outside",
                                  m_folder.Path() / "u" / "tree" / "sub" / "link");
  // The folders a critical path is checked against, set for this test.
  const CScopedEnvironment homeFolder("HOME", home);
  // Points the temporary folder elsewhere, so that no path of the test folder can count as known
  // just for lying under the system's temporary folder.
  const CScopedEnvironment tempFolder("TMPDIR", "/nonexistent-temp-folder");
  const std::string echo = Run(
      "p = FileName.getProgDir(); echo (FileName.isCriticalPath(\"\") ? \"c\" : \"-\"), (p != \"\" && "
      "!FileName.isCriticalPath(p + \"/x\") ? \"-\" : \"c\"), (FileName.isCriticalPath(p) ? \"c\" : \"-\"), "
      "(FileName.isCriticalPath(\"" +
      m_folder.Str("u2/x") + "\") ? \"c\" : \"-\"), (FileName.isCriticalPath(\"" + home +
      "/x\") ? \"c\" : \"-\"), (FileName.isCriticalPath(\"" + home +
      "/../u2/x\") ? \"c\" : \"-\"), \",\", "
      "(FileName.deleteDir(\"" +
      m_folder.Str("u2") + "\") ? \"y\" : \"n\"), (FileName.deleteDir(\"" + home +
      "/tree\") ? \"y\" : \"n\");");
  // In order: the empty path is critical, a path inside the program folder is not, the program
  // folder itself is, u2/x is, home/x is not, and home/../u2/x is, because the dots are resolved
  // before the comparison. Both deletes then answer n for different reasons: u2 is critical, while
  // tree loses its own file but cannot go as long as sub is in it.
  EXPECT_EQ(echo, "c-cc-c,nn");
  // Without the second argument only the folder's own files go.
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "u" / "tree" / "file.txt"));
  EXPECT_EQ(m_folder.Read("u/tree/sub/deep.txt"), "d");
  // With true the subfolders go as well, so the folder that the call above had to leave can now be
  // removed.
  EXPECT_EQ(Run("f = new FileName(\"" + home + "/tree\"); echo (f.deleteDir(true) ? \"y\" : \"n\");"), "y");
  EXPECT_EQ(m_folder.Read("u2/x"), "x");
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "u" / "tree"));
  EXPECT_EQ(m_folder.Read("outside/target.txt"), "t");
}

TEST_F(FileNameTest, NormalFormsFoldAndRelate) {
  m_folder.Write("norm/a/file.txt", "x");
  const std::string base = m_folder.Str();
  // makeAbsolute resolves against the working folder and folds "." and ".."; getOSPath folds them
  // too but keeps the path relative. For getRelativePath the folder norm/a/b does not have to
  // exist: one step up from it gives ../file.txt. getShortPath gives an empty string for a missing
  // file, unlike the calls that work on the text of the path.
  EXPECT_EQ(
      Run("f = new FileName(\"norm/a/../a/./file.txt\"); echo (f.makeAbsolute() ? \"y\" : \"n\"), \",\", "
          "f.get() == \"" +
          base +
          "/norm/a/file.txt\" ? \"folded\" : f.get(), \",\", "
          "(f.makeRelativeTo(\"" +
          base +
          "/norm/\") ? \"y\" : \"n\"), f.get(), \",\", "
          "FileName.getRelativePath(\"" +
          base + "/norm/a/file.txt\", \"" + base +
          "/norm/a/b/\"), \",\", "
          "FileName.getShortPath(\"norm/a/file.txt\"), \"[\", FileName.getShortPath(\"norm/none\"), \"],\", "
          "FileName.getOSPath(\"norm/a/../a/file.txt\"), \",\", FileName.getAbsolutePath(\"" +
          base + "/norm//a/file.txt\") == \"" + base + "/norm/a/file.txt\" ? \"same\" : \"differ\";"),
      "y,folded,ya/file.txt,../file.txt,norm/a/file.txt[],norm/a/file.txt,same");
}

TEST_F(FileNameTest, WithoutAWebServerNoPathIsServed) {
  // With no server, document root and web path are empty, both as static calls and on the object.
  // The calls that map back to a local path return their input unchanged, and on the object that
  // is its own path.
  EXPECT_EQ(Run("f = new FileName(\"/srv/x.htm\"); echo \"[\", FileName.getDocumentRoot(), \"][\", "
                "FileName.getWebPath(\"/srv/x.htm\"), f.getWebPath(), \"][\", "
                "FileName.getLocalPath(\"/cat/x.htm\"), "
                "\"][\", FileName.getAliasDir(\"x.htm\"), \"][\", f.getLocalPath(), \"]\";"),
            "[][][/cat/x.htm][x.htm][/srv/x.htm]");
}

TEST_F(FileNameTest, TemporaryNamesAreNewAndUnpredictableAndNotMade) {
  // The three names come from the default folder, from a folder given without a trailing slash,
  // and from the same folder with one. The object form also stores the new name as the object's
  // path, hence "same". Without an extension argument the answer is empty, and the root folder is
  // refused as a temporary folder.
  const std::string echo =
      Run("a = FileName.getTempFile(\"txt\"); b = FileName.getTempFile(\"txt\", \"" + m_folder.Str() +
          "\"); f = new FileName(); c = f.getTempFile(\"txt\", \"" + m_folder.Str() +
          "/\"); echo a, \"|\", b, \"|\", c, "
          "\"|\", f.get() == c ? \"same\" : \"differ\", \"|\", FileName.getTempFile(), \"|\", "
          "(FileName.registerTempDir(\"/\") ? \"y\" : \"n\");");
  const size_t first = echo.find('|');
  const size_t second = echo.find('|', first + 1);
  const size_t third = echo.find('|', second + 1);
  ASSERT_NE(third, std::string::npos) << echo;
  const std::string a = echo.substr(0, first);
  const std::string b = echo.substr(first + 1, second - first - 1);
  const std::string c = echo.substr(second + 1, third - second - 1);
  EXPECT_EQ(echo.substr(third), "|same||n");
  // Holds for both b and c, so the separator is added when it is missing and not doubled when it
  // is there.
  const std::string prefix = m_folder.Str() + "/t";
  for (const std::string& name : {b, c}) {
    EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
    // More than 16 characters must stand between the "t" and the four of ".txt".
    EXPECT_GT(name.size(), prefix.size() + 16 + 4) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
    EXPECT_FALSE(std::filesystem::exists(name)) << name;
  }
  EXPECT_NE(b, c);
  EXPECT_EQ(a.substr(a.size() - 4), ".txt") << a;
  // The default folder depends on the settings of the process, so this just asks for a slash after
  // the first character, as in "/tmp/t.txt".
  EXPECT_EQ(a.find('/', 1) != std::string::npos, true) << a;
}

TEST_F(FindFilesTest, MatchesComeInNameOrderWithTheLookAhead) {
  // Written in reverse so that the folder's own order is unlikely to be the name order.
  m_folder.Write("list/b.txt", "bb");
  m_folder.Write("list/a.txt", "a");
  m_folder.Write("list/c.doc", "");
  m_folder.Write("top.doc", "");
  // A folder whose name matches *.txt is listed like a file, and being last in name order it also
  // tests the end of the walk.
  std::filesystem::create_directory(m_folder.Path() / "list" / "sub.txt");
  // findFile makes the first name available but does not use the entry up: the first findNextFile
  // still gives a.txt. Its answer tells whether another match follows, so it is already n for
  // sub.txt, although that entry is loaded and can be read. A loop that ends on false before
  // reading the entry would miss the last match. One call later the entry is empty: no name,
  // length 0, not a folder.
  EXPECT_EQ(
      Run("f = new FindFiles(); echo (f.findFile(\"list/*.txt\") ? \"y\" : \"n\"), f.getFileName(), "
          "\",\"; echo (f.findNextFile() ? \"y\" : \"n\"), f.getFileName(), f.getLength(), "
          "(f.isDirectory() ? \"d\" : \"f\"), (f.isNormal() ? \"N\" : \"-\"), \",\"; "
          "echo (f.findNextFile() ? \"y\" : \"n\"), f.getFileName(), f.getLength(), \",\"; "
          "echo (f.findNextFile() ? \"y\" : \"n\"), f.getFilePath(), (f.isDirectory() ? \"d\" : \"f\"), "
          "\",\"; echo (f.findNextFile() ? \"y\" : \"n\"), \"[\", f.getFileName(), f.getLength(), "
          "(f.isDirectory() ? \"d\" : \"f\"), \"]\", (f.findNextFile() ? \"y\" : \"n\");"),
      "ya.txt,ya.txt1f-,yb.txt2,nlist/sub.txtd,n[0f]n");
  // Without separators the paths are the bare names; no match is false with no entry.
  EXPECT_EQ(Run("f = new FindFiles(); f.findFile(\"*.doc\"); echo f.getFilePath(), \",\", "
                "f.getFileURL().indexOf(\"file://\") == 0 ? \"url\" : \"no url\", \",\", "
                "(f.findFile(\"*.none\") ? \"y\" : \"n\"), \"[\", f.getFileName(), \"]\";"),
            "top.doc,url,n[]");
  // Looks for complaints about unknown methods in the log, since a call that merely gave an empty
  // value would be hard to tell from a real answer in the echoes above.
  const std::string written = m_log.Text();
  EXPECT_EQ(written.find("unknown member function"), std::string::npos) << written;
}

TEST_F(FindFilesTest, RestrictedEvaluationsCannotListFoldersOrNamePaths) {
  QNBExecContext context(nullptr, "S1", nullptr, "");
  QNB::SetMode(QNB::kModeEcmaWord);
  QNB::OBVal result;
  // The functions are defined without restriction, so the refusals below come from creating the
  // object inside a restricted call and not from the text that names the class.
  ASSERT_TRUE(m_executer->EvalString("function listIt() { f = new FindFiles(); return f.findFile(\"*\") }",
                                     &context, result, false, false));
  EXPECT_FALSE(m_executer->EvalString("listIt()", &context, result, false, true));
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'FindFiles']\n"), 1);
  ASSERT_TRUE(m_executer->EvalString("function nameIt() { f = new FileName(\"x\"); return f.get() }",
                                     &context, result, false, false));
  EXPECT_FALSE(m_executer->EvalString("nameIt()", &context, result, false, true));
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'FileName']\n"), 1);
  // The same function in the same context succeeds once the restriction is off, which rules out a
  // fault in the function as the reason for the earlier failure.
  ASSERT_TRUE(m_executer->EvalString("listIt()", &context, result, false, false));
  EXPECT_TRUE(result.ToBool());
}

TEST_F(BigStringTest, JoinsItsPieces) {
  // add turns the number 5 into text, giving "x5"; set replaces the content rather than adding to
  // it. An object made without an argument holds the empty string, so nothing follows the last
  // comma.
  EXPECT_EQ(
      Run("s = new BigString(\"a\"); s.add(\"b\"); s.add(\"c\"); echo s.get(), \",\"; s.clear(); "
          "echo \"[\", s.get(), \"],\"; s.set(\"x\"); s.add(5); echo s.get(), \",\", new BigString().get();"),
      "abc,[],x5,");
}

// The free KiB of the file system that holds the path, computed here.
double FreeKiB(const std::string& path) {
  struct statvfs status {};
  if (statvfs(path.c_str(), &status) != 0) return -1;
  // The block count is widened to 64 bits before the multiplication, and the integer division
  // drops any part of a KiB: 1000 free blocks of 4096 bytes give 4000. f_bfree also counts blocks
  // reserved for the superuser, so it can be larger than what an ordinary process may use.
  return static_cast<double>(static_cast<uint64_t>(status.f_bfree) * status.f_frsize / 1024);
}

TEST_F(SystemClassTest, GivesTheFreeSpaceOfTheFileSystemOfAPath) {
  // The mount point that holds the test folder: the last parent on the same device.
  std::filesystem::path root = m_folder.Path();
  struct stat own {};
  ASSERT_EQ(stat(root.c_str(), &own), 0);
  // Climbs while the device number stays the same and keeps the last folder that matched. The
  // check for the root path at the end is needed because the parent of "/" is "/" again, so the
  // loop would never end there.
  for (std::filesystem::path up = root.parent_path(); !up.empty(); up = up.parent_path()) {
    struct stat parent {};
    if (stat(up.c_str(), &parent) != 0 || parent.st_dev != own.st_dev) break;
    root = up;
    if (up == up.root_path()) break;
  }
  const std::string echo = Run("echo System.getFreeDiskSpace(\"" + m_folder.Str() +
                               "\"), \",\", "
                               "System.getFreeDiskSpace(\"" +
                               root.string() +
                               "\"), \",\", "
                               "System.getFreeDiskSpace(\"/no/such/place\");");
  const size_t first = echo.find(',');
  const size_t second = echo.find(',', first + 1);
  // Stops before the numbers are cut out. If the first comma is missing, first + 1 wraps to 0 and
  // the second search finds nothing either, so this one check covers both.
  ASSERT_NE(second, std::string::npos) << echo;
  const double folder = std::stod(echo.substr(0, first));
  const double atRoot = std::stod(echo.substr(first + 1, second - first - 1));
  // A path that does not exist gives 0, not an error value or an empty string.
  EXPECT_EQ(echo.substr(second + 1), "0");
  // Other processes write meanwhile (a parallel build writes hundreds of MiB a second), so the
  // values agree within 256 MiB: still far below what a wrong unit (bytes, MiB) or another file
  // system would make of them.
  constexpr double kConcurrentWritesKiB = 256.0 * 1024;
  // Taken after the script ran, so the free space may have moved in between; this is why the
  // comparison below has a tolerance.
  const double expected = FreeKiB(m_folder.Str());
  EXPECT_GT(folder, 0);
  EXPECT_NEAR(folder, atRoot, kConcurrentWritesKiB);
  EXPECT_NEAR(folder, expected, kConcurrentWritesKiB);
  // From 2^31 KiB on the value is a number, not a wrapped 32-bit integer.
  EXPECT_EQ(QNB::FreeDiskSpaceValue(uint64_t{1} << 31).GetNumber(false), 2147483648.0);
  // A value well below the limit must come out unchanged as well. The case above uses 2147483648,
  // one more than a signed 32-bit integer can hold.
  EXPECT_EQ(QNB::FreeDiskSpaceValue(1234).GetNumber(false), 1234.0);
}

}  // namespace
