// QNPantraTransformTest.cpp - the Pantra transform: the exact bytes of a page, the template
// language, indentation, a page fed in chunks, the pass-through mode and the alias tables.
#include "host/page/QNPantraTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"

namespace {

class QNPantraTransformTest : public ::testing::Test {
protected:
  QNPantraTransformTest() { RemovePantraKeys(); }
  ~QNPantraTransformTest() override { RemovePantraKeys(); }

  static void RemovePantraKeys() {
    CQNSStore::RemoveIfPresent("PANTRA");  // absent keys are fine
    CQNSStore::RemoveIfPresent("PANTRATRANSFORM");
  }
  static void Set(const std::string& path, const std::string& text) {
    ASSERT_TRUE(CQNSStore::SetString(path, text)) << path;
  }
  // The components of the template-language rows, and their attribute, style and event maps.
  static void SetComponents() {
    const std::pair<const char*, const char*> components[] = {
        {"dialog", "<div %attributes%>%components%</div>"},
        {"r", "<r>%components%</r>"},
        {"a", "<a>%components%</a>"},
        {"g", "<g>%components%</g>"},
        {"h", "<h>%components%</h>"},
        {"c", "<c/>"},
        {"b", "<b {attributes:!style}/>"},
        {"n", "<n {attributes:!id;}/>"},
        {"d", "<d style=\"{styles:width;height}\"/>"},
        {"p", "<p style=\"width:50%;\">%components%</p>"},
        {"i", "<i name=\"%name%\" %attributes%/>"},
        {"e", "<e %events%%attributes%/>"},
        {"t", "<t>%title%</t>"},
        {"s", "<s>%cdata_value%</s>"},
        {"z", "<z>%open"},
        {"q", "<q>{nothing</q>"},
    };
    for (const auto& [name, pattern] : components) Set(std::string("PANTRA.MAP_COMPONENTS.") + name, pattern);
    Set("PANTRA.MAP_ATTRIBUTES.id", "id=\"%v%\"");
    Set("PANTRA.MAP_STYLES.width", "width:%v%;");
    Set("PANTRA.MAP_STYLES.height", "height:%v%;");
    Set("PANTRA.MAP_STYLES.top", "top:%v%;");
    Set("PANTRA.MAP_EVENTS.onclick", "onclick=\"%v%\"");
    Set("PANTRA.MAP_STANDARDS.title", "T");
  }

  // Transforms the page text (written as page.xml) into page.htm and answers the output. Every
  // page is also transformed into memory, which must give the same bytes and result, and write
  // no file unless the formatter needs one.
  std::string Run(const std::string& page, bool* result = nullptr) {
    m_folder.Write("page.xml", page);
    // A run uses up the session's build-only list; the second run gets it as the first did.
    const bool buildOnly = CQNSStore::Exists("SN1.PANTRATRANSFORM");
    if (buildOnly) {
      EXPECT_TRUE(CQNSStore::Copy("SN1.PANTRATRANSFORM", "SAVEDRUN.PANTRATRANSFORM"));
    }
    CLunexString textIn = m_folder.PathOf("page.xml");
    CLunexString textOut = m_folder.PathOf("text.htm");
    CLunexString text;
    irr::io::QNPantraTransform textTransform;
    const bool textRan =
        textTransform.Transform(textIn, textOut, "d", "SN1", m_variables, nullptr, nullptr, &text);
    const bool formatted = CQNSStore::GetStringOr("CATALOG.UI.FORMATOUTPUT", "") == "full";
    EXPECT_EQ(std::filesystem::exists(m_folder.PathOf("text.htm")), formatted);

    if (buildOnly) {
      CQNSStore::RemoveIfPresent("SN1.PANTRATRANSFORM");
      EXPECT_TRUE(CQNSStore::Move("SAVEDRUN.PANTRATRANSFORM", "SN1.PANTRATRANSFORM"));
      CQNSStore::RemoveIfPresent("SAVEDRUN");
    }
    CLunexString in = m_folder.PathOf("page.xml");
    CLunexString out = m_folder.PathOf("page.htm");
    irr::io::QNPantraTransform transform;
    const bool ran = transform.Transform(in, out, "d", "SN1", m_variables, nullptr);
    if (result != nullptr) *result = ran;
    const std::string written = m_folder.Read("page.htm");
    EXPECT_EQ(std::string(text), written) << page;
    EXPECT_EQ(textRan, ran) << page;
    std::filesystem::remove(m_folder.PathOf("text.htm"));
    return written;
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  QNB::TextMap m_variables;
};

TEST_F(QNPantraTransformTest, ExactBytesOfAPageAndTheByteOrderMark) {
  Set("CATALOG.UI.FORMATOUTPUT", "false");
  Set("PANTRA.MAP_COMPONENTS.dialog", "<div %attributes%>%components%</div>");
  Set("PANTRA.MAP_ATTRIBUTES.id", "id=\"%v%\"");
  const char page[] = "<dialog id=\"d1\"><x/></dialog>";

  Set("CATALOG.ENCODING.SCREEN", "iso-8859-1");
  bool result = false;
  EXPECT_EQ(Run(page, &result), "<div id=\"d1\" ></div>");
  EXPECT_TRUE(result);

  Set("CATALOG.ENCODING.SCREEN", "UTF-8");
  EXPECT_EQ(Run(page), "\xEF\xBB\xBF<div id=\"d1\" ></div>");

  // Full formatting goes through the formatter, without a byte-order mark or a leftover file.
  Set("CATALOG.UI.FORMATOUTPUT", "full");
  const std::string formatted = Run(page, &result);
  EXPECT_TRUE(result);
  EXPECT_NE(formatted.find("<div id=\"d1\">"), std::string::npos) << formatted;
  EXPECT_EQ(formatted.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("page.tmp.htm")));
}

TEST_F(QNPantraTransformTest, TemplateLanguage) {
  Set("CATALOG.UI.FORMATOUTPUT", "false");
  SetComponents();
  struct CTemplateCase {
    const char* page;
    const char* expected;
  };
  const CTemplateCase cases[] = {
      // Every mapped attribute but style, in name order.
      {"<b title=\"t\" style=\"s\" id=\"i\"/>", "<b id=\"i\" title=\"t\" />"},
      // A trailing separator still excludes id.
      {"<n id=\"i\" x=\"1\"/>", "<n x=\"1\" />"},
      // Only the two styles named, without separators, whatever else is mapped.
      {"<d top=\"1\" width=\"2\" height=\"3\"/>", "<d style=\"height:3;width:2;\"/>"},
      {"<p/>", "<p style=\"width:50%;\"></p>"},
      // preventoutput hides the element and its subtree; the next sibling is output again.
      {"<r><a preventoutput=\"TRUE\"><c/><a><c/></a></a><c/></r>", "<r><c/></r>"},
      // An element without component writes nothing, its children are still transformed.
      {"<r><unknown><c/></unknown></r>", "<r><c/></r>"},
      // An attribute already written in the template is not added again.
      {"<i name=\"n\" x=\"1\"/>", "<i name=\"n\" x=\"1\" />"},
      // Empty and "false" values disappear unless mapped as event or style.
      {"<e onclick=\"\" hidden=\"false\" alt=\"\"/>", "<e onclick=\"\" />"},
      // A placeholder is the attribute, else the standard text.
      {"<t/>", "<t>T</t>"},
      {"<t title=\"X\"/>", "<t>X</t>"},
      {"<s><![CDATA[a<b]]></s>", "<s>a<b</s>"},
      {"<r><![CDATA[dropped]]></r>", "<r></r>"},
      {"<z/>", "<z>%open"},
      {"<q/>", "<q>nothing</q>"},
  };
  for (const CTemplateCase& row : cases) {
    SCOPED_TRACE(row.page);
    EXPECT_EQ(Run(row.page), row.expected);
  }
}

TEST_F(QNPantraTransformTest, IndentationFollowsTheDepth) {
  SetComponents();
  EXPECT_EQ(Run("<r><a><c/></a><unknown/><c/></r>"), "<r>\n\t<a>\n\t\t<c/>\n\t</a>\n\t\n\t<c/>\n</r>");
}

TEST_F(QNPantraTransformTest, APageInChunksGivesTheBytesOfTheWholePage) {
  SetComponents();
  // Each half collects to far more than one chunk, so the page reaches the transform in several
  // chunks and one boundary lies inside the hidden subtree.
  constexpr int kGroups = 50000;
  std::string groups;
  for (int index = 0; index < kGroups; ++index) groups += "<g><c/></g>";
  const std::string page = "<r><h preventoutput=\"true\">" + groups + "</h>" + groups + "<c/></r>";
  ASSERT_GT(page.size(), 2 * size_t{0x80000});

  std::string expected = "<r>";
  for (int index = 0; index < kGroups; ++index) expected += "\n\t<g>\n\t\t<c/>\n\t</g>";
  expected += "\n\t<c/>\n</r>";
  bool result = false;
  const std::string output = Run(page, &result);
  EXPECT_TRUE(result);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected);
}

TEST_F(QNPantraTransformTest, ABuildOnlyListOfSeveralControlsGivesEachOfThem) {
  Set("CATALOG.UI.FORMATOUTPUT", "false");
  SetComponents();
  Set("SN1.PANTRATRANSFORM.BUILD_ONLY.a1", "1");
  Set("SN1.PANTRATRANSFORM.BUILD_ONLY.c1", "1");
  bool result = false;
  EXPECT_EQ(Run("<r><a id=\"a1\"><c/></a><a id=\"a2\"><c/></a><c id=\"c1\"/></r>", &result),
            "<a><c/></a><c/>");
  EXPECT_TRUE(result);
  // A list naming nothing of the page gives an empty page.
  Set("SN1.PANTRATRANSFORM.BUILD_ONLY.none", "1");
  EXPECT_EQ(Run("<r><c/></r>", &result), "");
  EXPECT_TRUE(result);
}

TEST_F(QNPantraTransformTest, BrokenGuiXmlFailsTheRunAfterWritingWhatCameBefore) {
  SetComponents();
  bool result = true;
  EXPECT_EQ(Run("<r><c/><a></r>", &result), "<r>\n\t<c/>\n\t<a>");
  EXPECT_FALSE(result);
}

TEST_F(QNPantraTransformTest, AMissingXmlPageIsTheHtmlPagePassedThrough) {
  m_folder.Write("page.html", "<p>$NAME$ /img/a.png</p>");
  m_variables["NAME"] = "Ann";
  Set("PANTRA.REPLACE_TABLE[0].SEARCH", "/img/");
  Set("PANTRA.REPLACE_TABLE[0].REPLACE", "/pictures/");
  struct CSwapCase {
    const char* outName;
    const char* writtenName;
  };
  for (const CSwapCase& row : {CSwapCase{"page.htm", "page.htm"}, CSwapCase{"page.xml", "page.html"}}) {
    SCOPED_TRACE(row.outName);
    CLunexString in = m_folder.PathOf("page.xml");
    CLunexString out = m_folder.PathOf(row.outName);
    irr::io::QNPantraTransform transform;
    EXPECT_TRUE(transform.Transform(in, out, "d", "SN1", m_variables, nullptr));
    EXPECT_TRUE(transform.IsPassThrough());
    EXPECT_EQ(in, m_folder.PathOf("page.html"));
    EXPECT_EQ(out, m_folder.PathOf(row.writtenName));
    if (std::string(row.outName) == "page.htm") {
      EXPECT_EQ(m_folder.Read("page.htm"), "<p>Ann /pictures/a.png</p>");
    }
  }
}

TEST_F(QNPantraTransformTest, AliasTablesAreBuiltOnceFromTheAliases) {
  Set("CATALOG.ALIAS[0].NAME", "img");
  Set("CATALOG.ALIAS[0].PATH", "C:\\prog\\pictures");
  Set("CATALOG.ALIAS[1].NAME", "tmp");
  Set("CATALOG.ALIAS[1].PATH", "/var/tmp/demo");
  irr::io::QNPantraTransform transform;
  CLunexString text = "/img/a.png and /tmp/b.htm";
  EXPECT_EQ(transform.ReplaceAliases(text, true), "C:/prog/pictures/a.png and /var/tmp/demo/b.htm");
  CLunexString search;
  ASSERT_TRUE(CQNSStore::GetString("PANTRA.FILE.REPLACE_TABLE[1].SEARCH", search));
  EXPECT_EQ(search, "/tmp/");
  // The stored table is used as it stands from now on.
  Set("PANTRA.FILE.REPLACE_TABLE[1].REPLACE", "/elsewhere/");
  irr::io::QNPantraTransform second;
  CLunexString again = "/tmp/b.htm";
  EXPECT_EQ(second.ReplaceAliases(again, true), "/elsewhere/b.htm");
}

}  // namespace
