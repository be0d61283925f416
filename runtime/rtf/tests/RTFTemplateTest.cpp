// RTFTemplateTest.cpp - placeholders, repeat rows, expressions, values, joining and writing.
#include "rtf/RTFTemplate.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/tests/support/LogCapture.h"
#include "platform/tests/support/TempFolder.h"
#include "rtf/tests/RtfTestServices.h"

namespace {

// Binary mode keeps CR LF as two bytes, which the expected texts spell out. A path that cannot be
// opened gives an empty string, so the caller's comparison fails rather than this helper.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before a
// template reads the path.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// One table row: the cell's text and its "\row" keyword.
std::string Row(const std::string& cell) { return "\\trowd " + cell + "\\cell\\row "; }

// The store is reached through static calls and outlives a test, so the fixture clears the base
// path "RT" on both sides of each one. The dialog map and the services are handed to templates by
// pointer: what a test changes in them later is seen by a template that already exists.
class RTFTemplateTest : public ::testing::Test {
protected:
  void SetUp() override { (void)CQNSStore::Remove("RT"); }
  // The encoding key lies outside "RT" and needs its own removal; left set, it would make later
  // tests escape their values as UTF-8.
  void TearDown() override {
    (void)CQNSStore::Remove("RT");
    (void)CQNSStore::Remove("CATALOG.ENCODING.RTF");
  }

  // A variable table "QNTR_EXTERNAL_VARS" (or "EXTERNAL_VARS") in a private database.
  void UseVariables(const char* table, const std::string& rows) {
    // An ASSERT in a helper returns from the helper only, so the test goes on after a failure
    // here. The services get the server as the last step, and thus only once the table is
    // complete.
    ASSERT_NE(m_server.InitDB("SQLITE;" + m_databaseFolder.PathOf("vars.db"), CDBServer::kStandardName),
              nullptr);
    // The INSERT below names no columns, so the rows must match the table in number and order:
    // five values with the flag last for "QNTR_EXTERNAL_VARS", four without a flag for
    // "EXTERNAL_VARS".
    if (std::string(table) == "QNTR_EXTERNAL_VARS") {
      ASSERT_TRUE(
          m_server.Exec(CDBServer::kStandardName,
                        "CREATE TABLE QNTR_EXTERNAL_VARS (QNCR_VARIABLE TEXT, QNCR_PROG_CONTEXT TEXT, "
                        "QNCR_PROG_VAR TEXT, QNCR_FORMAT TEXT, QNCR_FLAG TEXT)"));
    } else {
      ASSERT_TRUE(
          m_server.Exec(CDBServer::kStandardName,
                        "CREATE TABLE EXTERNAL_VARS (variable TEXT, prog_context TEXT, prog_var TEXT, "
                        "format TEXT)"));
    }
    ASSERT_TRUE(
        m_server.Exec(CDBServer::kStandardName, "INSERT INTO " + std::string(table) + " VALUES " + rows));
    m_services.m_server = &m_server;
  }

  // A template over the base path "RT" and the dialog variables, filled once.
  std::string Filled(const std::string& document, const CLunexString& iterator = "") {
    RTFTemplate rtf(&m_services, "RT", &m_dialog);
    rtf.SetDocument(document);
    (void)rtf.ParseAndReplace(iterator);
    // With false, picture references stay as "{docitemref#...}"; with true they would be replaced
    // by the contents of their files.
    return rtf.GetDocument(false);
  }

  // Declared before the server so that it is destroyed after it: the database file's folder
  // outlasts the object that has the file open.
  CTempFolder m_databaseFolder{"rtfvariables"};
  CDBServer m_server;
  CTestRtfServices m_services;
  RTFTemplate::TextMap m_dialog;
};

TEST_F(RTFTemplateTest, PlaceholdersWithoutTableEntries) {
  // The value lies at "RT.DATA.NAME", yet "$NAME$" below gives only its own name: without a table
  // entry a bare name is not looked up under DATA, while "$*.DATA.NAME$" reaches it because "*"
  // stands for the base path.
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.NAME", "stored"));
  m_dialog["VAR"] = "dialog";
  m_dialog["Q"] = "a$b";
  // Keys of m_texts are the language, a slash and the text; no language is set here, so the part
  // before the slash is empty.
  m_services.m_texts["/Hello"] = "Hallo";
  struct SCase {
    std::string document;
    std::string expected;
  };
  // An inserted value is wrapped in a group of its own, hence the braces in the results. The "$"
  // inside Q's value comes out as its decimal code 36, so a later scan cannot take it for the
  // start of a placeholder.
  const SCase cases[] = {
      {"A $VA{\\b R}$ B", "A {dialog} B"},  // markup inside the name is skipped
      {"A $$ B", "A  B"},                   // an empty placeholder goes
      {"$NAME$", "{NAME}"},                 // unknown: its own name
      {"$*.DATA.NAME$", "{stored}"},        // a store value below the base path
      {"$Hello$", "{Hallo}"},               // translated
      {"$Q$", "{a\\u36'b}"},                // a "$" of a value opens no placeholder
      {"x ${\\b A$ y", "x  y"},             // braces unbalanced at the closing "$": no name
      {"open $never closed", "open $never closed"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(Filled(c.document), c.expected);
  }
}

TEST_F(RTFTemplateTest, RowsRepeatOncePerCallAndTheTemplateRowGoes) {
  const std::string header = "{\\rtf1 " + Row("Head");
  RTFTemplate rtf(&m_services, "RT", &m_dialog);
  rtf.SetDocument(header + Row("$*$ $ITEM$") + "\\pard after}");
  for (const char* item : {"one", "two", "three"}) {
    // The template holds a pointer to this map, so each pass reads the new value. The pass inserts
    // a filled copy ahead of the template row and drops the star from the copy's tag ("$*:$"
    // becomes "$:$"), which keeps the copy from repeating in the next pass and the rows in call
    // order.
    m_dialog["ITEM"] = item;
    (void)rtf.ParseAndReplace("");
  }
  // Until this call the unfilled template row still stands behind the three copies.
  rtf.KillTabRowIterators();
  // The copied tag "$:$" is an ordinary placeholder whose name is ":".
  EXPECT_EQ(rtf.GetDocument(false),
            header + Row("{:} {one}") + Row("{:} {two}") + Row("{:} {three}") + "\\pard after}");
}

TEST_F(RTFTemplateTest, NamedIteratorsFillOnlyTheirRows) {
  m_dialog["V"] = "x";
  const std::string document = '{' + Row("h") + Row("$*:a$ $V$") + Row("$*:b$ $V$") + "}";
  // Only the copy of row "a" is filled. Both template rows keep their "$V$" untouched, so a later
  // pass can fill them with other values.
  EXPECT_EQ(Filled(document, "a"),
            '{' + Row("h") + Row("{:a} {x}") + Row("$*:a$ $V$") + Row("$*:b$ $V$") + "}");
}

TEST_F(RTFTemplateTest, ExpressionsOfTheVariableTable) {
  // Doubled quotes are SQL's escape: the first entry is stored as A==A?'yes':'no'. Context X
  // evaluates the third column as an expression, DATA reads the store below "RT.DATA" and MASKE
  // reads a dialog variable. 2>10 must give y, which shows that numbers compare as numbers;
  // compared as text, "2" would be the greater.
  UseVariables("QNTR_EXTERNAL_VARS",
               "('EQ','X','A==A?''yes'':''no''','',''), ('NUM','X','2>10?x:y','',''), "
               "('LIT','MASKE','P_LIT','',''), ('FLAG','DATA','FLAG','',''), "
               "('SHOWN','X','FLAG==1?''on'':''off''','',''), ('ROW*','X','FLAG==1?1:0','',''), "
               "('SELF','MASKE','P_SELF','','')");
  m_dialog["P_LIT"] = "'12:30'";
  // The dialog value is the name of the table entry that reads it, so resolving SELF leads back to
  // SELF until kMaxRTFExpressionDepth ends the chain.
  m_dialog["P_SELF"] = "SELF";
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.FLAG", "0"));
  CLogCapture log;
  EXPECT_EQ(Filled("$EQ$|$NUM$|$LIT$|$SHOWN$"), "{yes}|{y}||{off}");
  // A row condition: "0" drops the row, anything else only the placeholder.
  const std::string rows = '{' + Row("h") + Row("gone $ROW*$") + Row("kept") + "}";
  EXPECT_EQ(Filled(rows), '{' + Row("h") + Row("kept") + "}");
  // The condition now gives 1: the row stays and only the placeholder goes, leaving "gone " with
  // its blank and no empty group.
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.FLAG", "1"));
  EXPECT_EQ(Filled(rows), '{' + Row("h") + Row("gone ") + Row("kept") + "}");
  // An expression that names itself stops at the depth limit.
  EXPECT_EQ(Filled("[$SELF$]"), "[]");
  EXPECT_NE(log.Text().find("[RTFTemplate: expression nested too deeply: '"), std::string::npos)
      << log.Text();
}

TEST_F(RTFTemplateTest, StoreVariablesFormatsAndTranslation) {
  // MISSING has an entry but no stored value and so comes out empty, unlike a name without any
  // entry, which is shown itself. RAW reads the same stored word as WORD and differs only in its
  // flag.
  UseVariables(
      "QNTR_EXTERNAL_VARS",
      "('PI','DATA','PI','%.2f',''), ('NEG','DATA','NEG','%.1f',''), ('WORD','DATA','WORD','',''), "
      "('RAW','DATA','WORD','','2'), ('MISSING','DATA','NONE','',''), ('PRICE','DATA','PRICE','preis','')");
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.PI", "3.14159"));
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.NEG", "-2.25"));
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.WORD", "Hello"));
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.PRICE", "1234567.891"));
  m_services.m_texts["/Hello"] = "Hallo";
  // The "preis" format takes its decimal and thousands separators from the translations of the
  // template's language, so 1234567.891 gives 1.234.567,89 here and 1,234,567.89 under "EN".
  m_services.m_texts["/DEZIMALTRENNER"] = ",";
  m_services.m_texts["/TAUSENDERTRENNER"] = ".";
  m_services.m_texts["EN/DEZIMALTRENNER"] = ".";
  m_services.m_texts["EN/TAUSENDERTRENNER"] = ",";
  // From "QNTR_EXTERNAL_VARS" only a value that starts with a digit is formatted; flag bit 2
  // keeps the value untranslated.
  EXPECT_EQ(Filled("$PI$ $NEG$ $WORD$ $RAW$ [$MISSING$] $PRICE$"),
            "{3.14} {-2.25} {Hallo} {Hello} [] {1.234.567,89}");

  RTFTemplate rtf(&m_services, "RT", nullptr);
  rtf.SetLanguageID("EN");
  rtf.SetDocument("$PRICE$");
  (void)rtf.ParseAndReplace("");
  EXPECT_EQ(rtf.GetDocument(false), "{1,234,567.89}");
  // The replacement text takes the place of the whole formatted price, though the stored number is
  // still there.
  rtf.SetPriceReplace("on request");
  rtf.SetDocument("$PRICE$");
  (void)rtf.ParseAndReplace("");
  EXPECT_EQ(rtf.GetDocument(false), "{on request}");
}

// Numbers of "QNTR_EXTERNAL_VARS" follow the application's locale on this thread only.
TEST_F(RTFTemplateTest, NumbersFollowTheApplicationsLocale) {
  // Only a probe whether the system has this locale. The handle is freed at once because the
  // engine is given the name, not the handle.
  const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
  if (german == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  freelocale(german);
  UseVariables("QNTR_EXTERNAL_VARS", "('PI','DATA','PI','%.2f','')");
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.PI", "3.14159"));
  m_services.m_locale = "de_DE.UTF-8";
  EXPECT_EQ(Filled("$PI$"), "{3,14}");
  // snprintf takes the decimal point from the thread's current locale; were the German one still
  // active, the text would be "2,5".
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5") << "the thread's locale is back";
  // An unknown locale does not stop the formatting: the two decimals are still applied, with a
  // point.
  m_services.m_locale = "no_SUCH.locale";
  EXPECT_EQ(Filled("$PI$"), "{3.14}");
}

TEST_F(RTFTemplateTest, OldVariableTableFormatsEveryNumber) {
  // Passed to printf, "%s %n" would read one pointer and write through another although only a
  // double is supplied, so BAD must show the stored text.
  UseVariables("EXTERNAL_VARS", "('NEG','DATA','NEG','%.1f'), ('BAD','DATA','NEG','%s %n')");
  ASSERT_TRUE(CQNSStore::SetString("RT.DATA.NEG", "-2.25"));
  // -2.25 is exact in binary, and the tie rounds to the even digit, giving -2.2. The leading minus
  // sign does not prevent formatting with this table.
  EXPECT_EQ(Filled("$NEG$ $BAD$"), "{-2.2} {-2.25}");  // a format that is not one double stays unused
}

TEST_F(RTFTemplateTest, UndefinedValuesCanDropTheirRow) {
  UseVariables("QNTR_EXTERNAL_VARS", "('MISSING','DATA','NONE','','')");
  RTFTemplate rtf(&m_services, "RT", &m_dialog);
  // Without this switch an undefined value only leaves an empty spot in its row, as "[$MISSING$]"
  // becoming "[]" shows above.
  rtf.SetKillTabRowOnUndefinedValue(true);
  rtf.SetDocument('{' + Row("h") + Row("a $MISSING$") + Row("b") + "}");
  (void)rtf.ParseAndReplace("");
  EXPECT_EQ(rtf.GetDocument(false), '{' + Row("h") + Row("b") + "}");
}

TEST_F(RTFTemplateTest, ValuesBecomeRtf) {
  RTFTemplate rtf(&m_services, "RT", &m_dialog);
  struct SCase {
    std::string value;
    std::string expected;
  };
  // Tags are recognised before entities are decoded, so "&lt;z&gt;" ends as the literal text <z>
  // and not as a tag. The blank in "{ open}" is the unclosed brace after the syntax correction.
  const SCase cases[] = {
      {"A<b>B</b>{x}", "{A{\\b B}\\{x\\}}"},
      {"x<br>y&lt;z&gt;", "{x\\line y<z>}"},
      {"m&#178;<sup>3</sup>", "{m{\\super 2}{\\super 3}}"},
      {"<rtf>open", "{ open}"},  // an unbalanced group is neutralised
      {"a\nb", "{a b}"},
      {"", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    rtf.SetDocument("[$]");
    // Replaces one byte at offset 1, the "$", and returns the offset just behind the inserted
    // text, where a scan can go on: "{a b}" has five bytes and gives 6, an empty value gives 1.
    EXPECT_EQ(rtf.InsertValue(c.value, 1, 1, false), 1 + c.expected.size());
    EXPECT_EQ(rtf.GetDocument(false), "[" + c.expected + "]");
  }
  // Plain-text mode leaves values as they are.
  rtf.SetFormat(false);
  rtf.SetDocument("[$]");
  (void)rtf.InsertValue("A<b>{", 1, 1, false);
  EXPECT_EQ(rtf.GetDocument(false), "[A<b>{]");
}

TEST_F(RTFTemplateTest, Utf8CataloguesEscapeTheirValues) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ENCODING.RTF", "UTF-8"));
  // The bytes are U+00E4 and U+1F600. The second becomes the surrogates D83D and DE00, written as
  // signed 16-bit numbers: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
  m_dialog["W"] = "\xC3\xA4\xF0\x9F\x98\x80";
  EXPECT_EQ(Filled("$W$"), "{\\u228'\\u-10179'\\u-8704'}");
}

TEST_F(RTFTemplateTest, AppendPutsTheBodyBeforeTheClosingBrace) {
  RTFTemplate target(&m_services, "RT", nullptr);
  RTFTemplate source(&m_services, "RT", nullptr);
  source.SetDocument("{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\plain B\\par}");
  target.SetDocument("{\\rtf1 A}");
  EXPECT_TRUE(target.AppendDocument(source, true, ""));
  // The source's font table and outer braces are gone, and the empty separator has become "\page".
  EXPECT_EQ(target.GetDocument(false), "{\\rtf1 A\r\n\\page \r\n\\pard\\plain B\\par\r\n}\r\n");
  ASSERT_TRUE(CQNSStore::SetString("RT.TEMP.NO_RTF_HEADER", "NO_RTF_HEADER"));
  target.SetDocument("{A}");
  EXPECT_TRUE(target.AppendDocument(source, false, "\\sect"));
  EXPECT_EQ(target.GetDocument(false),
            "{A\r\n\\sect \r\n{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\plain B\\par}\r\n}\r\n");
  // Without a closing brace there is no place to insert, so the call must fail and leave the
  // target as it was.
  target.SetDocument("no brace");
  EXPECT_FALSE(target.AppendDocument(source, true, ""));
  EXPECT_EQ(target.GetDocument(false), "no brace");
}

TEST_F(RTFTemplateTest, ReadAndWriteFiles) {
  CTempFolder folder("rtftemplate");
  CLogCapture log;
  RTFTemplate rtf(&m_services, "RT", nullptr);
  WriteAll(folder.PathOf("in.rtf"), "{\\rtf1 $*$ x}");
  ASSERT_TRUE(rtf.Read(folder.PathOf("in.rtf")));
  // Reading already rewrites "$*$" to the marker form with a colon.
  EXPECT_EQ(rtf.GetDocument(false), "{\\rtf1 $*:$ x}");
  EXPECT_TRUE(rtf.Replace(" x", " y"));
  EXPECT_FALSE(rtf.Replace("absent", "z"));
  EXPECT_TRUE(rtf.Write(folder.PathOf("out.rtf")));
  EXPECT_EQ(ReadAll(folder.PathOf("out.rtf")), "{\\rtf1 $*:$ y}");

  // A failed read empties the document instead of keeping the text of the earlier file.
  EXPECT_FALSE(rtf.Read(folder.PathOf("missing.rtf")));
  EXPECT_EQ(rtf.GetDocument(false), "");
  EXPECT_FALSE(rtf.Write(folder.PathOf("no-folder/out.rtf")));
  // The template logs the path with backslashes while WriteFileVerified logs it as given, so the
  // expected text needs both spellings.
  CLunexString shownPath = folder.PathOf("no-folder/out.rtf");
  (void)shownPath.Replace('/', '\\');
  // The write's own line says why, between the read's line and the template's.
  EXPECT_NE(log.Text().find("\n[RTFTemplate: read error: '" + folder.PathOf("missing.rtf") +
                            "']\nWriteFileVerified: '" + folder.PathOf("no-folder/out.rtf") +
                            "' not saved: open the folder: No such file or directory (errno 2)\n"
                            "[RTFTemplate: write error: '" +
                            std::string(shownPath) + "']\n"),
            std::string::npos)
      << log.Text();
}

TEST_F(RTFTemplateTest, LinkedPicturesAreCopiedBesideTheDocument) {
  CTempFolder folder("rtfpictures");
  WriteAll(folder.PathOf("logo.png"), "PNG bytes");
  m_dialog["LOGO"] = folder.PathOf("logo.png");
  UseVariables("QNTR_EXTERNAL_VARS", "('LOGO','MASKE','LOGO','expic','')");
  RTFTemplate rtf(&m_services, "RT", &m_dialog);
  rtf.SetDocument("{$LOGO$}");
  (void)rtf.ParseAndReplace("");
  const CLunexString document = rtf.GetDocument(false);
  // The mark has 17 characters and four backslashes follow, which makes the 21 skipped below; the
  // name itself starts at the underscore.
  const size_t name = document.find("~~PICTUREFOLDER~~\\\\\\\\_");
  ASSERT_NE(name, CLunexString::npos) << document;
  const size_t quote = document.find('"', name);
  const std::string target = document.substr(name + 21, quote - name - 21);
  EXPECT_EQ(document, "{\r\n{\\field{\\*\\fldinst INCLUDEPICTURE  \"~~PICTUREFOLDER~~\\\\\\\\" + target +
                          "\" \\\\d}{\\fldrslt {}}}\r\n}");
  EXPECT_TRUE(target.ends_with(".png")) << target;
  // Writing copies the picture into a folder named after the document without its extension, and
  // puts that folder's path in place of the mark.
  ASSERT_TRUE(rtf.Write(folder.PathOf("report.rtf")));
  EXPECT_EQ(ReadAll(folder.PathOf("report/" + target)), "PNG bytes");
  const std::string written = ReadAll(folder.PathOf("report.rtf"));
  // A backslash is doubled once for the field code and once more for RTF, so each path separator
  // takes four.
  CLunexString shownFolder = folder.PathOf("report");
  (void)shownFolder.Replace("/", "\\\\\\\\");
  EXPECT_NE(written.find("INCLUDEPICTURE  \"" + std::string(shownFolder) + "\\\\\\\\" + target + "\""),
            std::string::npos)
      << written;
}

TEST_F(RTFTemplateTest, PictureReferencesExpandFromTheirFiles) {
  CTempFolder folder("rtfreferences");
  CTmpFiles tempFiles;
  ASSERT_TRUE(tempFiles.SetTempDir(folder.Path()));
  m_services.m_tempFiles = &tempFiles;
  // The form is "{docitemref#", 16 hexadecimal digits and "}". The whole reference, braces
  // included, is the file's name in the temporary folder, so the strict form also keeps a text
  // such as "../x" from becoming a path.
  const std::string reference = "{docitemref#0000000100000002}";
  WriteAll(folder.PathOf(reference + ".txt"), "{\\pict PICTURE}");
  RTFTemplate rtf(&m_services, "RT", nullptr);
  // A reference of another form names no file of ours and stays text.
  rtf.SetDocument("{a " + reference + " b {docitemref#../x} c}");
  EXPECT_EQ(rtf.GetDocument(true), "{a {\\pict PICTURE} b {docitemref#../x} c}");
  // Expansion works on the returned text only; the document keeps its short references, and Write
  // expands them again for the file.
  EXPECT_EQ(rtf.GetDocument(false), "{a " + reference + " b {docitemref#../x} c}");
  ASSERT_TRUE(rtf.Write(folder.PathOf("out.rtf")));
  EXPECT_EQ(ReadAll(folder.PathOf("out.rtf")), "{a {\\pict PICTURE} b {docitemref#../x} c}");
  // A reference whose file is gone cannot be written.
  rtf.SetDocument("{{docitemref#00000000000000ff}}");
  CLogCapture log;
  // The digits are well formed, so this counts as a reference, and its missing file fails the
  // write instead of leaving the text in place.
  EXPECT_FALSE(rtf.Write(folder.PathOf("out2.rtf")));
  EXPECT_NE(log.Text().find("[RTFTemplate: write error: '"), std::string::npos);
}

}  // namespace
