// CQNSTemplateXMLManagerTest.cpp - tests of the template-form XML export and import.
#include "catalogue/store/CQNSTemplateXMLManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/FoundationLimits.h"
#include "foundation/tests/support/LoggedFolderTest.h"

namespace {

// The tests run the import and export of the template form against a value store held in the
// fixture. Import turns markup into numbered paths below a target, such as X.XML[0].TAGNAME, and
// export reads the same paths back into markup. Most tests exercise one direction, with stored
// paths checked one by one or nodes set by hand, and the re-indenting test joins both. Calls whose
// log lines matter run between StartLog and StopLog, which hands back the text to search.
const char kTemplateXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class CQNSTemplateXMLManagerTest : public LoggedFolderTest {
protected:
  CQNSTemplateXMLManagerTest() : LoggedFolderTest("templatexml") {}

  // Turns a failed read into the marker "<absent>", so the expectation tables can state that a
  // path holds no text in the same column as real values.
  CLunexString Text(const std::string& path) {
    CLunexString text;
    if (!CQNSStore::GetString(path, text, m_store)) return "<absent>";
    return text;
  }
  // ASSERT_TRUE needs a function without a result. A failure leaves only this helper, so the
  // calling test runs on with the value unset.
  void Set(const std::string& path, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(path, text, m_store));
  }

  // GoogleTest builds a new fixture for each test, so paths left by one test cannot reach another.
  CQNSStore m_store;
};

TEST_F(CQNSTemplateXMLManagerTest, ImportBuildsTheTemplateForm) {
  // The middle part mixes text with child elements, and the comment and CDATA section follow
  // "after". BACK is expected to be exactly "after", so neither of those two may add to it.
  const char* document =
      "<top><a><b/><b/></a>"
      "<list k=\"v\" "
      "n.m=\"dotted\">before<p>one</p>between<p><i/>two</p>after<!--gone--><![CDATA[gone]]></list>"
      "<r><s><t/><t/></s><s><t/></s></r></top>";
  ASSERT_EQ(CQNSTemplateXMLManager::ImportXMLString(document, "X", false, m_store), 0);
  struct {
    const char* path;
    const char* text;
  } expected[] = {
      {"X.HEADER", kTemplateXmlDeclaration},
      {"X.AUTO_FORMAT", "true"},
      {"X.RAW_CONTENT", "false"},
      {"X.XML[0].TAGNAME", "top"},
      {"X.XML[1].TAGNAME", "<absent>"},
      {"X.XML[0].XML[0].TAGNAME", "a"},
      {"X.XML[0].XML[0].XML[0].TAGNAME", "b"},
      {"X.XML[0].XML[0].XML[1].TAGNAME", "b"},
      {"X.XML[0].XML[1].TAGNAME", "list"},
      {"X.XML[0].XML[1].VALUES.k", "v"},
      {"X.XML[0].XML[1].FRONT", "<absent>"},
      {"X.XML[0].XML[1].XML[0].FRONT", "before"},
      {"X.XML[0].XML[1].XML[0].CONTENT", "one"},
      // Text between siblings is the second one's FRONT.
      {"X.XML[0].XML[1].XML[1].FRONT", "between"},
      // Text before the end tag of an element with children is its BACK, never its CONTENT.
      {"X.XML[0].XML[1].XML[1].BACK", "two"},
      {"X.XML[0].XML[1].XML[1].CONTENT", "<absent>"},
      {"X.XML[0].XML[1].XML[1].XML[0].TAGNAME", "i"},
      {"X.XML[0].XML[1].BACK", "after"},
      {"X.XML[0].XML[1].CONTENT", "<absent>"},
      // Numbering restarts below every parent.
      {"X.XML[0].XML[2].XML[1].XML[0].TAGNAME", "t"},
      {"X.XML[0].XML[2].XML[1].XML[1].TAGNAME", "<absent>"},
      {"X.XML[0].XML[2].XML[0].XML[1].TAGNAME", "t"},
  };
  for (const auto& entry : expected) {
    SCOPED_TRACE(entry.path);
    EXPECT_EQ(Text(entry.path), entry.text);
  }
  // An attribute name is one key, whatever it holds; it is not read as a path.
  EXPECT_EQ(CQNSStore::GetCount("X.XML[0].XML[1].VALUES", m_store), 2);
  // The two values counted are k and n.m. Had the dot split the name, a node n holding m would
  // exist here.
  EXPECT_FALSE(CQNSStore::Exists("X.XML[0].XML[1].VALUES.n", m_store));
}

TEST_F(CQNSTemplateXMLManagerTest, UpperCaseFlagAndWhatStaysUnderTheTarget) {
  Set("U.KEEP", "kept");
  Set("U.XML[5].TAGNAME", "old");
  // The flag raises tag and attribute names but not text: row becomes ROW and id becomes ID, while
  // the content x stays as it is. Numbering starts at XML[0] even though XML[5] is already there.
  ASSERT_EQ(CQNSTemplateXMLManager::ImportXMLString("<row id=\"7\">x</row>", "U", true, m_store), 0);
  EXPECT_EQ(Text("U.XML[0].TAGNAME"), "ROW");
  EXPECT_EQ(Text("U.XML[0].VALUES.ID"), "7");
  EXPECT_EQ(Text("U.XML[0].CONTENT"), "x");
  // Nothing is removed first.
  EXPECT_EQ(Text("U.KEEP"), "kept");
  EXPECT_EQ(Text("U.XML[5].TAGNAME"), "old");
}

TEST_F(CQNSTemplateXMLManagerTest, AFailedImportLeavesTheTargetAsItWas) {
  struct {
    const char* label;
    const char* document;
    bool parseErrorLine;
    // The number of elements the log reports although the import fails. For "<a><b></a>" it is 2,
    // as both start tags come before the mismatch; for "<a/><b/>" it is 1, as the second root is
    // already the error.
    int elements;
  } cases[] = {
      {"unbalanced end tag", "<a><b></a>", true, 2},
      // expat ends the document with its root element; what follows is an error, not a second root.
      {"fragment of two roots", "<a/><b/>", true, 1},
      {"empty text", "", false, 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    // Set anew for each case, so the check after the import shows that the elements read before
    // the error did not replace the old node.
    Set("F.XML[0].TAGNAME", "before");
    // Each case starts without a log.txt, so its searches cannot be met by lines an earlier case
    // left there.
    std::filesystem::remove(PathOf("log.txt"));
    StartLog();
    EXPECT_EQ(CQNSTemplateXMLManager::ImportXMLString(entry.document, "F", false, m_store), -1);
    const std::string log = StopLog();
    EXPECT_EQ(Text("F.XML[0].TAGNAME"), "before");
    EXPECT_FALSE(CQNSStore::Exists("F.HEADER", m_store));
    // A text import has no file name. The field stays empty, and the two spaces before target
    // follow it directly.
    EXPECT_NE(log.find("IMPORT XML: source file=  target=F\n"), std::string::npos) << log;
    EXPECT_NE(log.find("xml nodes #" + std::to_string(entry.elements) + "\n"), std::string::npos) << log;
    // Comparing two truth values checks both directions: the parse error line must be there for
    // broken markup and must be missing for the empty text.
    EXPECT_EQ(log.find("QNirrXMLParser::execParser(): parse error") != std::string::npos,
              entry.parseErrorLine)
        << log;
  }
  // A target that runs through a text cannot hold nodes.
  Set("LEAF", "text");
  StartLog();
  EXPECT_EQ(CQNSTemplateXMLManager::ImportXMLString("<a/>", "LEAF.T", false, m_store), -1);
  EXPECT_NE(StopLog().find("IMPORT XML: the store refuses nodes under 'LEAF.T'\n"), std::string::npos);
}

TEST_F(CQNSTemplateXMLManagerTest, ImportFromAFile) {
  WriteBytes(PathOf("in.xml"), "<?xml version=\"1.0\"?>\n<doc><e a=\"1\"/></doc>\n");
  StartLog();
  EXPECT_EQ(CQNSTemplateXMLManager::ImportXML(PathOf("in.xml"), "D", false, m_store), 0);
  EXPECT_EQ(CQNSTemplateXMLManager::ImportXML(PathOf("absent.xml"), "M", false, m_store), -1);
  const std::string log = StopLog();
  EXPECT_NE(log.find("IMPORT XML: source file=" + PathOf("in.xml") + "  target=D\n"), std::string::npos)
      << log;
  // The two nodes are doc and e; the declaration and the line ends do not count.
  EXPECT_NE(log.find("xml nodes #2\n"), std::string::npos) << log;
  EXPECT_EQ(Text("D.XML[0].XML[0].VALUES.a"), "1");
  EXPECT_FALSE(CQNSStore::Exists("M", m_store));
}

TEST_F(CQNSTemplateXMLManagerTest, ExportOfTemplateNodes) {
  struct {
    const char* label;
    // Paths are relative to the root element E.XML[0]; the loop below adds that prefix.
    std::vector<std::pair<const char*, const char*>> nodes;
    const char* document;
  } cases[] = {
      {"content, attributes and empty elements",
       {{"TAGNAME", "a"},
        {"VALUES.x", "1"},
        {"XML[0].TAGNAME", "b"},
        {"XML[0].CONTENT", "t"},
        {"XML[1].TAGNAME", "c"}},
       "<a x=\"1\"><b>t</b><c/></a>"},
      {"a node with content and children writes only the children",
       {{"TAGNAME", "a"}, {"CONTENT", "lost"}, {"XML[0].TAGNAME", "b"}},
       "<a><b/></a>"},
      {"attributes always escaped, content escaped unless raw",
       {{"TAGNAME", "a"}, {"VALUES.v", "<\"&>"}, {"CONTENT", "1 < 2 & \"3\""}},
       "<a v=\"&lt;&quot;&amp;&gt;\">1 &lt; 2 &amp; &quot;3&quot;</a>"},
      {"front and back",
       {{"TAGNAME", "a"},
        {"FRONT", "\n"},
        {"BACK", "\n "},
        {"XML[0].TAGNAME", "b"},
        {"XML[0].FRONT", "\n  "}},
       "\n<a>\n  <b/>\n </a>"},
      {"missing tag name", {{"CONTENT", "c"}}, "<>c</>"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    // Remove may answer false on the first pass, when E does not exist yet, so a missing E passes
    // too. Without the clearing, XML[1] of the first case would show up as an extra <c/> in the
    // second.
    ASSERT_TRUE(CQNSStore::Remove("E", m_store) || !CQNSStore::Exists("E", m_store));
    // No case sets HEADER or AUTO_FORMAT, so the output has no declaration and white space appears
    // just where FRONT and BACK put it.
    for (const auto& node : entry.nodes) Set(std::string("E.XML[0].") + node.first, node.second);
    EXPECT_EQ(CQNSTemplateXMLManager::ExportXMLString("E", m_store), entry.document);
  }
  // Raw content and the header's trailing line ends.
  Set("E.RAW_CONTENT", "TRUE");
  // This builds on the nodes of the last case, a content c without a tag name. Both trailing line
  // ends are dropped, so the element follows the header directly.
  Set("E.HEADER", "<?xml version=\"1.0\"?>\n\n");
  EXPECT_EQ(CQNSTemplateXMLManager::ExportXMLString("E", m_store), "<?xml version=\"1.0\"?><>c</>");
  // Markup in the content shows the raw mode, which the plain c could not: escaped, it would come
  // out as &lt;b&gt;raw&lt;/b&gt;.
  Set("E.XML[0].CONTENT", "<b>raw</b>");
  EXPECT_EQ(CQNSTemplateXMLManager::ExportXMLString("E", m_store), "<?xml version=\"1.0\"?><><b>raw</b></>");
}

// After an import AUTO_FORMAT is "true": the elements come back indented, the imported white space
// is not written.
TEST_F(CQNSTemplateXMLManagerTest, ImportThenExportReIndents) {
  ASSERT_EQ(CQNSTemplateXMLManager::ImportXMLString("<a x=\"1\">\n  <b>t</b>\n  <c><d/></c>\n</a>", "R",
                                                    false, m_store),
            0);
  StartLog();
  ASSERT_TRUE(CQNSTemplateXMLManager::ExportXML("R", PathOf("out.xml"), m_store));
  const std::string log = StopLog();
  // Each level adds one tab, and b stays on one line because it holds only content. The
  // declaration comes from the HEADER that the import stores even for a document without one.
  const std::string expected =
      std::string(kTemplateXmlDeclaration) + "\n<a x=\"1\">\n\t<b>t</b>\n\t<c>\n\t\t<d/>\n\t</c>\n</a>";
  EXPECT_EQ(ReadBytes(PathOf("out.xml")), expected);
  EXPECT_EQ(CQNSTemplateXMLManager::ExportXMLString("R", m_store), expected);
  EXPECT_NE(log.find("EXPORT XML: source=R  target file=" + PathOf("out.xml") + "\n"), std::string::npos)
      << log;
  // The four nodes are a, b, c and d.
  EXPECT_NE(log.find("xml nodes #4\n"), std::string::npos) << log;
  // With another AUTO_FORMAT the imported white space comes back.
  Set("R.AUTO_FORMAT", "false");
  // The line end after the declaration belongs to the automatic format, so here the root follows
  // the header on the same line.
  EXPECT_EQ(CQNSTemplateXMLManager::ExportXMLString("R", m_store),
            std::string(kTemplateXmlDeclaration) + "<a x=\"1\">\n  <b>t</b>\n  <c><d/></c>\n</a>");
}

TEST_F(CQNSTemplateXMLManagerTest, ExportFailuresAnswerFalse) {
  Set("S.XML[0].TAGNAME", "a");
  StartLog();
  // The folder "missing" does not exist, and the export reports that instead of creating it.
  EXPECT_FALSE(CQNSTemplateXMLManager::ExportXML("S", PathOf("missing/out.xml"), m_store));
  EXPECT_NE(StopLog().find("EXPORT XML: cannot write '" + PathOf("missing/out.xml") + "'\n"),
            std::string::npos);

  // Nodes nested deeper than the XML reader reads: nothing is written.
  std::string path = "DEEP";
  // The loop includes the limit itself, so the path gets kMaxXmlElementDepth + 1 levels, the
  // smallest depth that must be refused.
  for (int level = 0; level <= kMaxXmlElementDepth; ++level) path += ".XML[0]";
  Set(path + ".TAGNAME", "d");
  StartLog();
  EXPECT_FALSE(CQNSTemplateXMLManager::ExportXML("DEEP", PathOf("deep.xml"), m_store));
  // The text form has no separate status, so a refusal shows as an empty text.
  EXPECT_EQ(CQNSTemplateXMLManager::ExportXMLString("DEEP", m_store), "");
  EXPECT_NE(StopLog().find("EXPORT XML: nodes nested deeper than 1000 under 'DEEP'\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(PathOf("deep.xml")));
}

}  // namespace
