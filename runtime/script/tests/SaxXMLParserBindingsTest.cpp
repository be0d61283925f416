// SaxXMLParserBindingsTest.cpp - the SaxXMLParser script class: the events a document gives its
// handlers, the accessors inside and outside a parse, script errors raised by a handler, and
// parseFile in restricted evaluations.
#include "script/bindings/SaxXMLParserClass.h"

#include <gtest/gtest.h>

#include <string>

#include "script/engine/eval/ExecContext.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

class SaxXMLParserTest : public CBuiltinsRunFixture<testing::Test> {};

// Handlers that append what each event sees to the global text "log": S start (name, depth,
// "e" when empty), E end (name, depth), T text, C comment, D CDATA, P definition, U unknown.
constexpr const char* kLoggingParser =
    "p = new SaxXMLParser(); log = \"\";\n"
    "p.startElement = function() { log += \"S\" + p.getNodeName() + p.depth() + (p.isEmptyElement() ? \"e\" "
    ": \"\") "
    "+ \";\" };\n"
    "p.endElement = function() { log += \"E\" + p.getNodeName() + p.depth() + \";\" };\n"
    "p.text = function() { log += \"T\" + p.getNodeData() + \";\" };\n"
    "p.comment = function() { log += \"C\" + p.getNodeData() + \";\" };\n"
    "p.cdata = function() { log += \"D\" + p.getNodeData() + \";\" };\n"
    "p.definition = function() { log += \"P\" + p.getDefinition() + \";\" };\n"
    "p.unknown = function() { log += \"U\" + p.getNodeData() + \";\" };\n";

TEST_F(SaxXMLParserTest, EveryEventReachesItsHandlerInDocumentOrder) {
  const struct {
    const char* document;
    const char* echo;
  } cases[] = {
      // An empty element has no end event; its depth is taken back at once.
      {"<r><e/><t>x</t></r>", "Sr0;Se1e;St1;Tx;Et1;Er0;|1|-1"},
      {"<?pi some data?><!DOCTYPE r><r><!--note--><![CDATA[a<b]]></r>",
       "Ppi some data;UDOCTYPE r;Sr0;Cnote;Da<b;Er0;|1|-1"},
      {"", "|0|-1"},
      {"<r><e>", "Sr0;Se1;|0|-1"},
      {"<a/><b/>", "Sa0e;|0|-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    std::string script = kLoggingParser;
    script += "ok = p.parseString(\"";
    script += c.document;
    script += "\"); echo log, \"|\", ok, \"|\", p.depth();";
    EXPECT_EQ(Run(script), c.echo);
  }
}

TEST_F(SaxXMLParserTest, AccessorsAnswerInsideAParseAndNeutrallyOutside) {
  EXPECT_EQ(
      Run("p = new SaxXMLParser(); a = \"\";\n"
          "p.startElement = function() { if (p.getNodeName() == \"r\") a = \"n\" + p.getAttrCount() + \",\" "
          "+ "
          "p.getAttrName(0) + \"=\" + p.getAttrValue(0) + \",\" + p.getAttrValueFromName(\"b\") + \",[\" + "
          "p.getAttrValueFromName(\"z\") + \"],[\" + p.getAttrName(p.getAttrCount()) + \"],[\" + "
          "p.getAttrValue(-1) + \"],\" + p.lastDepth(); else a += \",\" + p.lastDepth() + \"/\" + "
          "p.getAttrCount() };\n"
          "ok = p.parseString(\"<r a='1' b='two'><c/><c/></r>\");\n"
          "echo ok, \"|\", a, \"|\", p.getAttrCount(), \"[\", p.getAttrName(0), "
          "p.getAttrValueFromName(\"a\"), "
          "p.getNodeData(), p.getDefinition(), \"]\", p.isEmptyElement(), p.depth(), p.lastDepth(), "
          "p.getNodeName();"),
      // The start of c follows the root's start (depth 0) and then the first c (depth 1).
      "1|n2,a=1,two,[],[],[],-1,0/0,1/0|0[]1-1-1r");
}

TEST_F(SaxXMLParserTest, AHandlerThatMovesTheDepthFailsTheParse) {
  EXPECT_EQ(
      Run("p = new SaxXMLParser(); p.startElement = function() { if (p.depth() == 0) echo p.setDepth(5) };\n"
          "echo \"|\", p.parseString(\"<r><e/></r>\"), \"|\", p.depth(), \"|\", "
          "new SaxXMLParser().parseString(\"<r><e/></r>\");"),
      // echo writes each argument as it is evaluated: the handler's echo comes inside.
      "|50|-1|1");
}

// A parse started from a handler on the object that is parsing would replace the callback that
// runs the handler: it is refused, and the running parse goes on.
TEST_F(SaxXMLParserTest, AHandlerCannotStartAnotherParseOnItsOwnObject) {
  EXPECT_EQ(Run("p = new SaxXMLParser(); inner = \"\"; other = new SaxXMLParser();\n"
                "p.startElement = function() { inner += \"[\" + p.parseString(\"<x/>\") + \"/\" + "
                "other.parseString(\"<x/>\") + \"]\" };\n"
                "echo p.parseString(\"<r><e/></r>\"), \"|\", inner;"),
            "1|[0/1][0/1]");
}

TEST_F(SaxXMLParserTest, AnErrorInAHandlerEndsTheParseAndGoesOnAsOutsideIt) {
  // Inside try: the parse ends false at the error and the script goes on at catch.
  EXPECT_EQ(
      Run("p = new SaxXMLParser(); n = 0; p.startElement = function() { n++; if (n == 2) nope() };\n"
          "r = \"unset\"; try { r = p.parseString(\"<r><a/><b/><c/></r>\") } catch (e) { echo \"caught|\" }\n"
          "echo n, \"|\", p.depth(), p.lastDepth(), \"|\", p.parseString(\"<r><a/></r>\"), \"|\", n;"),
      "caught|2|-1-1|1|4");

  // Outside try: the run ends with the error reported once, the object parses again later.
  QNBExecContext context(nullptr, "S1", nullptr, "");
  auto eval = [&](const char* text) { return Eval(context, text, false); };
  QNB::SetMode(QNB::kModeEcmaWord);
  ASSERT_EQ(eval("p = new SaxXMLParser(); p.startElement = function() { nope() }; \"made\""), "made");
  EXPECT_EQ(eval("x = p.parseString(\"<r><a/></r>\"); \"after\""), "<failed>");
  EXPECT_EQ(m_log.Count("[ORBISK: Error, unknown member function: this.nope()]"), 1) << m_log.Text();
  EXPECT_EQ(m_log.Count("[ORBISK: Eval Exception in: x = p.parseString("), 1) << m_log.Text();
  EXPECT_EQ(eval("p.startElement = function() {}; (p.parseString(\"<r><a/></r>\") ? \"true\" : \"false\") + "
                 "p.depth() + typeof(x)"),
            "true-1undefined");
}

TEST_F(SaxXMLParserTest, RestrictedEvaluationsParseTextsButNoFiles) {
  const std::string file = m_folder.Write("doc.xml", "<r><e/></r>");
  QNBExecContext context(nullptr, "S1", nullptr, "");
  auto eval = [&](const std::string& text, bool restricted) { return Eval(context, text, restricted); };
  QNB::SetMode(QNB::kModeEcmaWord);
  const std::string parse =
      "p = new SaxXMLParser(); n = 0; p.startElement = function() { n++ };\n"
      "(p.parseFile(\"" +
      file + "\") ? \"file\" : \"no file\") + n + (p.parseString(\"<r/>\") ? \" text\" : \" no text\")";
  EXPECT_EQ(eval(parse, true), "no file0 text");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'parseFile']\n"), 1);
  EXPECT_EQ(eval(parse, false), "file2 text");
  EXPECT_EQ(
      eval("new SaxXMLParser().parseFile(\"" + m_folder.Str("missing.xml") + "\") ? \"y\" : \"n\"", false),
      "n");
}

}  // namespace
