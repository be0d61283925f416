// RTFTemplateBindingsTest.cpp - the RTFTemplate script class: document operations, joining
// documents, template files and their failures, the syntax check, and restricted evaluations.
#include "script/bindings/RTFTemplateClass.h"

#include <gtest/gtest.h>

#include <string>

#include "script/engine/eval/ExecContext.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/BuiltinsTestHost.h"

namespace {

// Runs short scripts against the RTFTemplate script class and compares the text they echo, and the
// errors they log, with fixed expectations. The base fixture supplies the ways to run a script,
// the folder for template files and the log. Scripts make their own template object, so the
// document of one case does not reach the next. Log counts are taken after several scripts of a
// test have run, so they cover those scripts together.
class RTFTemplateBindingsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  // The base class is constructed before this member, so m_folder is ready when its path is passed
  // here.
  CBuiltinsTestHost m_host{m_folder.Str()};
};

TEST_F(RTFTemplateBindingsTest, DocumentOperations) {
  // Shared start of the append cases: t holds a bare document, s one with a font table. Of s only
  // the part from \pard on shows up in the expected results, placed before the closing brace of t.
  const std::string two = "t = new RTFTemplate(); t.setDoc(" + Quoted("{\\rtf1 A}") +
                          "); s = new RTFTemplate(); s.setDoc(" +
                          Quoted("{\\rtf1{\\fonttbl{\\f0 X;}}\\pard\\plain B}") + "); ";
  // The expected text is what the script echoes itself, then the final document. For "one two one"
  // the two replace calls give 1 and 0, and the document ends as "1 two one", so only the first
  // match is replaced.
  const struct {
    std::string script;
    std::string echo;
  } cases[] = {
      {"t = new RTFTemplate(); r = t.replace(\"one\", \"1\"); echo r, \"|\";", "0|"},
      {"t = new RTFTemplate(); t.setDoc(\"one two one\"); echo t.replace(\"one\", \"1\"), \"|\", "
       "t.replace(\"x\", \"y\"), \"|\";",
       "1|0|1 two one"},
      {"t = new RTFTemplate(); t.setDoc(\"a $*$ b $*$\");", "a $*:$ b $*:$"},
      {"t = new RTFTemplate(); t.setDoc(\"first\"); t.setDoc(\"second\");", "second"},
      {"t = new RTFTemplate(); t.setDoc(\"{x}\"); t.clear(true);", ""},
      {"t = new RTFTemplate(); t.setDoc(\"{x}\"); t.clear(false); t.reserve(10);", "{x}"},
      {two + "t.append(s, true, \"\");", "{\\rtf1 A\r\n\\page \r\n\\pard\\plain B\r\n}\r\n"},
      {two + "t.append(s, false, \"\");", "{\\rtf1 A\\pard\\plain B\r\n}\r\n"},
      // Only an RTFTemplate object is appended; texts and other objects change nothing.
      {two +
           "t.append(\"s\", true, \"sep\"); t.append(new Object(), true, \"sep\"); t.append(null, 1, \"\");",
       "{\\rtf1 A}"},
      {"t = new RTFTemplate(); t.setDoc(\"{A}\"); t.append(t, false, \"\"); echo t.getDocText(false) == "
       "t.getDoc(false), \"|\";",
       "1|{A{A\r\n}\r\n"},
      {"t = new RTFTemplate(); t.setDoc(\"row $*:$ x\\\\row\"); echo t.killTabRowIterators(), \"|\";",
       "1|row $*:$ x\\row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunScript("{\n" + c.script + " echo t.getDoc(false);\n}\n"), c.echo);
  }
  // In the ECMA modes the template's own "replace" answers too, not the value method of its name.
  EXPECT_EQ(Run("t = new RTFTemplate(); t.setDoc(\"one two one\"); echo t.replace(\"one\", \"1\"), \"|\", "
                "t.getDoc(false);"),
            "1|1 two one");
}

TEST_F(RTFTemplateBindingsTest, SyntaxCheckLogsUnbalancedBracesAndKeepsTheValue) {
  // The unbalanced "{" and the balanced "{a}" are echoed back to back, which gives "{{a}" only if
  // both variables are left as they were.
  EXPECT_EQ(Run("t = new RTFTemplate(); s = \"{\"; b = \"{a}\"; t.checkAndCorrectSyntax(s); "
                "t.checkAndCorrectSyntax(b); echo s, b;"),
            "{{a}");
  EXPECT_EQ(m_log.Count("[RTFTemplate: syntax error: '{']\n"), 1) << m_log.Text();
  // This shorter text also matches the entry counted above, so a total of one means the balanced
  // string logged nothing.
  EXPECT_EQ(m_log.Count("syntax error"), 1) << m_log.Text();
}

TEST_F(RTFTemplateBindingsTest, TemplateFilesReadAndWrite) {
  const std::string whole = m_folder.Write("whole.rtf", "{\\rtf1 {$__start__$}BODY{$__end__$}}");
  const std::string noEnd = m_folder.Write("noend.rtf", "{\\rtf1 {$__start__$}BODY}");
  const std::string noGroup = m_folder.Write("nogroup.rtf", "{\\rtf1 $__start__$ BODY $__end__$");
  const std::string missing = m_folder.Str("missing.rtf");
  const std::string written = m_folder.Str("out.rtf");
  // The digit before the bar is the result of the call, the rest is the document afterwards. A
  // file without usable markers gives 0 but stays loaded whole; a missing file gives 0 and an
  // empty document.
  const struct {
    std::string call;
    std::string echo;
  } cases[] = {
      {"t.readTemplate(" + Quoted(whole) + ")", "1|BODY"},
      {"t.readTemplate(" + Quoted(noEnd) + ")", "0|{\\rtf1 {$__start__$}BODY}"},
      {"t.readTemplate(" + Quoted(noGroup) + ")", "0|{\\rtf1 $__start__$ BODY $__end__$"},
      {"t.read(" + Quoted(whole) + ")", "1|{\\rtf1 {$__start__$}BODY{$__end__$}}"},
      {"t.read(" + Quoted(missing) + ")", "0|"},
      {"t.readTemplate(" + Quoted(missing) + ")", "0|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Starting from "old" shows that a failed read does not leave the earlier document in place.
    EXPECT_EQ(Run("t = new RTFTemplate(); t.setDoc(\"old\"); echo " + c.call + ", \"|\", t.getDoc(false);"),
              c.echo);
  }
  // Two entries, because read and readTemplate are each tried once on the missing path.
  EXPECT_EQ(m_log.Count("[RTFTemplate: read error: '" + missing + "']\n"), 2) << m_log.Text();

  EXPECT_EQ(Run("t = new RTFTemplate(); t.setDoc(\"{\\\\rtf1 W}\"); echo t.write(" + Quoted(written) +
                "), \"|\", t.read(" + Quoted(written) + "), \"|\", t.getDoc(false);"),
            "1|1|{\\rtf1 W}");
}

TEST_F(RTFTemplateBindingsTest, RestrictedEvaluationsCannotCreateTemplates) {
  // One context serves all the evaluations below, so the function defined by an unrestricted one
  // can be called from a restricted one.
  QNBExecContext context(nullptr, "S1", nullptr, "");
  QNB::SetMode(QNB::kModeEcmaWord);
  // A text that names the class is refused whole; a function it calls cannot make one either.
  EXPECT_EQ(Eval(context, "t = new RTFTemplate(); 1", true), "<failed>");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'RTFTemplate']\n"), 1) << m_log.Text();
  (void)Eval(context, "function made() { t = new RTFTemplate(); return typeof(t.setDoc) } 1", false);
  // The refused object has no setDoc method, so typeof yields "undefined" instead of the
  // evaluation failing.
  EXPECT_EQ(Eval(context, "made()", true), "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'RTFTemplate']\n"), 1) << m_log.Text();
  // The same context makes a working template once the last argument is false, so the refusal
  // depends on that flag.
  EXPECT_EQ(Eval(context, "u = new RTFTemplate(); u.setDoc(\"d\"); u.getDoc(false)", false), "d");
}

}  // namespace
