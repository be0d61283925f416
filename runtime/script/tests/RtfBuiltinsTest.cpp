// RtfBuiltinsTest.cpp - scripts that make, fill, join and write RTF documents under names.
#include "script/builtins/RtfBuiltins.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/BuiltinsTestHost.h"

namespace {

// The tests drive the RTF built-ins through scripts that keep documents under names, mostly "d",
// and compare the final text. A document lives only as long as its run, so each script sets or
// reads what it needs before working on it. Files come from the fixture's temporary folder, while
// fill values come from dialog variables, the store and the host's translations.
class RtfBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  // The script must leave its result under "d"; a name that was never set echoes as empty text.
  std::string Doc(const std::string& script) { return Run(script + " echo rtfgetdoc(\"d\");"); }

  // The folder belongs to the base class, so it already exists when this member is built from its
  // path.
  CBuiltinsTestHost m_host{m_folder.Str()};
};

TEST_F(RtfBuiltinsTest, DocumentOperations) {
  // The source "s" carries a font table so that the append cases can show it being dropped: only
  // the part from \pard on is joined, inside the closing brace of "d".
  const std::string target = "rtfsetdoc(\"d\", " + Quoted("{\\rtf1 A}") + "); rtfsetdoc(\"s\", " +
                             Quoted("{\\rtf1{\\fonttbl{\\f0 X;}}\\pard\\plain B}") + "); ";
  struct SCase {
    std::string script;
    std::string expected;
  };
  // The last argument of rtfappend picks the separator: 0 none, 1 a page break, 2 a section break.
  // A missing source leaves "d" as it was, and rtfreplace changes just the first occurrence, so
  // "one two one" becomes "1 two one".
  const SCase cases[] = {
      {"rtfsetdoc(\"d\", " + Quoted("{x \\'e4 \\'80}") + "); rtfcharcodetounicode(\"d\");",
       "{x \\u228' \\u8364'}"},
      {target + "rtfappend(\"d\", \"s\", 2);", "{\\rtf1 A\r\n\\sect\\sectd \r\n\\pard\\plain B\r\n}\r\n"},
      {target + "rtfappend(\"d\", \"s\", 0);", "{\\rtf1 A\\pard\\plain B\r\n}\r\n"},
      {target + "rtfappend(\"d\", \"s\", 1);", "{\\rtf1 A\r\n\\page \r\n\\pard\\plain B\r\n}\r\n"},
      {target + "rtfappend(\"d\", \"none\", 1);", "{\\rtf1 A}"},
      {"rtfsetdoc(\"d\", \"a $*$ b $*$\");", "a $*:$ b $*:$"},
      {"rtfsetdoc(\"d\", \"one two one\"); rtfreplace(\"d\", \"one\", \"1\"); rtfreplace(\"d\", \"x\", "
       "\"y\");",
       "1 two one"},
      {"rtfsetdoc(\"d\", \"x\"); rtfsetdoc(\"d\", \"second\");", "second"},
      {"rtfsetpricereplace(\"nothing\", \"x\"); rtfreplace(\"nothing\", \"a\", \"b\");",
       ""},  // unknown: ignored
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Doc(c.script), c.expected);
  }
}

TEST_F(RtfBuiltinsTest, Utf8ToRtf) {
  EXPECT_EQ(Run("echo utf8tortf(\"\xC3\xA4\"), \"|\", utf8tortf(\"\xE8\x80\x80\"), \"|\", "
                "utf8tortf(\"\xF0\x9F\x98\x80\"), \"|\", utf8tortf(\"{a}\");"),
            "\\u228'|\\u-32768'|\\u-10179'\\u-8704'|{a}");
}

TEST_F(RtfBuiltinsTest, FilesAndTemplates) {
  const std::string whole = m_folder.Write("whole.rtf", "{\\rtf1 $*$ $X$}");
  const std::string marked =
      m_folder.Write("marked.rtf", "{\\rtf1 head{\\v $__start__$}BODY $*$\\par{\\v $__end__$}tail}");
  const std::string noEnd = m_folder.Write("noend.rtf", "{\\rtf1{\\v $__start__$}BODY}");
  EXPECT_EQ(Doc("rtfread(\"d\", " + Quoted(whole) + ");"), "{\\rtf1 $*:$ $X$}");
  // A second read into the same name replaces the document instead of adding to it.
  EXPECT_EQ(Doc("rtfread(\"d\", " + Quoted(marked) + "); rtfread(\"d\", " + Quoted(whole) + ");"),
            "{\\rtf1 $*:$ $X$}");
  EXPECT_EQ(Doc("rtfreadtemplate(\"d\", " + Quoted(whole) + ");"), "{\\rtf1 $*:$ $X$}");
  // The template is what lies between the group holding the start marker and the group holding the
  // end marker; head, tail and both groups are cut away.
  EXPECT_EQ(Doc("rtfreadtemplate(\"d\", " + Quoted(marked) + ");"), "BODY $*:$\\par");
  // Without an end marker the whole text is kept, start marker included.
  EXPECT_EQ(Doc("rtfreadtemplate(\"d\", " + Quoted(noEnd) + ");"), "{\\rtf1{\\v $__start__$}BODY}");
  // A failed read keeps the name with an empty document.
  EXPECT_EQ(Run("rtfsetdoc(\"d\", \"old\"); rtfread(\"d\", " + Quoted(m_folder.Str("missing.rtf")) +
                "); echo \"[\", rtfgetdoc(\"d\"), \"]\";"),
            "[]");
  EXPECT_NE(m_log.Text().find("[RTFTemplate: read error: '" + m_folder.Str("missing.rtf") + "']"),
            std::string::npos);
  // A start marker whose group never closes is the string class's range error: the script ends.
  const std::string open = m_folder.Write("open.rtf", "{\\rtf1 $__start__$ BODY");
  (void)Run("setstring(\"A\", \"BT\", \"before\"); rtfreadtemplate(\"d\", " + Quoted(open) +
            "); setstring(\"A\", \"BT\", \"after\");");
  CLunexString after;
  // The value "before" proves that the first setstring ran and the one after the failing read did
  // not.
  EXPECT_TRUE(CQNSStore::GetString("BT.A", after));
  EXPECT_EQ(after, "before");

  // Writing an unknown name does not end the script, as the echoed "ok" shows.
  EXPECT_EQ(Run("rtfsetdoc(\"d\", \"{written}\"); rtfwrite(\"d\", " + Quoted(m_folder.Str("out.rtf")) +
                "); rtfwrite(\"none\", " + Quoted(m_folder.Str("none.rtf")) + "); echo \"ok\";"),
            "ok");
  EXPECT_EQ(m_folder.Read("out.rtf"), "{written}");
  EXPECT_EQ(m_folder.Read("none.rtf"), "");
}

// The document reads the run's dialog variables and the store below its session path; the
// format switch turns the row handling and the escapes off.
TEST_F(RtfBuiltinsTest, FillingFromTheRun) {
  // The run's session path is S1, so the placeholder $*.DATA.X$ finds this entry.
  ASSERT_TRUE(CQNSStore::SetString("S1.DATA.X", "stored"));
  m_host.m_translations["Hello"] = "Hallo";
  const std::string rows = Quoted("{\\trowd h\\cell\\row \\trowd $*$ $ITEM$\\cell\\row }");
  // Each value is wrapped in its own group and braces inside it are escaped, so a{b} cannot upset
  // the nesting of the document.
  EXPECT_EQ(Run("setdlgvar(\"V\", \"a{b}\"); rtfsetdoc(\"d\", \"$V$ $*.DATA.X$ $Hello$\"); "
                "rtfparseandreplace(\"d\"); echo rtfgetdoc(\"d\", false);",
                "S1"),
            "{a\\{b\\}} {stored} {Hallo}");
  // Each fill adds a finished row and keeps the unfilled one for the next call;
  // rtfkilltabrowiterators then removes that leftover, so two fills end as two rows below the
  // header.
  EXPECT_EQ(
      Run("rtfsetdoc(\"d\", " + rows +
          "); setdlgvar(\"ITEM\", \"one\"); rtfparseandreplace(\"d\", \"\"); setdlgvar(\"ITEM\", \"two\"); "
          "rtfparseandreplace(\"d\", \"\"); rtfkilltabrowiterators(\"d\"); echo rtfgetdoc(\"d\");"),
      "{\\trowd h\\cell\\row \\trowd {:} {one}\\cell\\row \\trowd {:} {two}\\cell\\row }");
  // With the format off the row is filled in place and survives the kill call, and the values
  // arrive without groups around them.
  EXPECT_EQ(Run("rtfsetdoc(\"d\", " + rows +
                "); rtfsetformat(\"d\", 0); setdlgvar(\"ITEM\", \"<b>\"); rtfparseandreplace(\"d\"); "
                "rtfkilltabrowiterators(\"d\"); echo rtfgetdoc(\"d\");"),
            "{\\trowd h\\cell\\row \\trowd *: <b>\\cell\\row }");
}

// The calls without arguments add nothing to the output.
TEST_F(RtfBuiltinsTest, UnknownNamesAndMissingArguments) {
  EXPECT_EQ(Run("echo \"[\", rtfgetdoc(\"none\"), \"]\"; rtfparseandreplace(); rtfcharcodetounicode();"),
            "[]");
}

}  // namespace
