// CXMLSAXBuilderTest.cpp - the collection stage: build-only lists, published table attributes,
// CDATA of skipped elements, the dialog's extra content and escaping in pass-through mode.
#include "host/page/CXMLSAXBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/page/QNPantraTransform.h"
#include "host/tests/HostTestSupport.h"

namespace {

constexpr const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class CXMLSAXBuilderTest : public ::testing::Test {
protected:
  CXMLSAXBuilderTest() { CQNSStore::RemoveIfPresent("PANTRATRANSFORM"); }
  ~CXMLSAXBuilderTest() override { CQNSStore::RemoveIfPresent("PANTRATRANSFORM"); }

  static void Set(const std::string& path, const std::string& text) {
    ASSERT_TRUE(CQNSStore::SetString(path, text)) << path;
  }
  // The page through a pass-through run (".xml" to ".xml"): the output is the collected and
  // expanded GUI XML after the XML declaration.
  std::string Collect(const std::string& page) {
    m_folder.Write("page.xml", page);
    CLunexString in = m_folder.PathOf("page.xml");
    CLunexString out = m_folder.PathOf("out.xml");
    irr::io::QNPantraTransform transform;
    EXPECT_TRUE(transform.Transform(in, out, "d", "SN1", m_variables, nullptr));
    EXPECT_TRUE(transform.IsPassThrough());
    const std::string output = m_folder.Read("out.xml");
    EXPECT_EQ(output.substr(0, sizeof kXmlDeclaration - 1), kXmlDeclaration);
    return output.substr(std::min(output.size(), sizeof kXmlDeclaration - 1));
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  QNB::TextMap m_variables;
};

TEST_F(CXMLSAXBuilderTest, BuildOnlyListKeepsTheNamedElements) {
  struct CBuildOnlyCase {
    const char* label;
    std::vector<const char*> ids;
    const char* expected;
  };
  const char page[] =
      "<dialog id=\"d\"><a id=\"x\"><b/></a><grid id=\"grid1\"><row v=\"1\">text</row></grid>"
      "<e id=\"e1\"/><f id=\"f1\"><g/></f><h><![CDATA[kept]]></h></dialog>";
  const CBuildOnlyCase cases[] = {
      {"subtree and an empty element alone",
       {"grid1", "e1"},
       "<grid id=\"grid1\" ><row v=\"1\" >text</row></grid><e id=\"e1\" /><![CDATA[kept]]>"},
      {"an id not in the page", {"nothere"}, "<![CDATA[kept]]>"},
      {"no list: everything",
       {},
       "<dialog id=\"d\" ><a id=\"x\" ><b /></a><grid id=\"grid1\" ><row v=\"1\" >text</row></grid>"
       "<e id=\"e1\" /><f id=\"f1\" ><g /></f><h ><![CDATA[kept]]></h></dialog>"},
  };
  for (const CBuildOnlyCase& row : cases) {
    SCOPED_TRACE(row.label);
    for (const char* id : row.ids) Set(std::string("SN1.PANTRATRANSFORM.BUILD_ONLY.") + id, "1");
    EXPECT_EQ(Collect(page), row.expected);
    EXPECT_FALSE(CQNSStore::Exists("SN1.PANTRATRANSFORM.BUILD_ONLY"));
  }
}

TEST_F(CXMLSAXBuilderTest, TableAttributesArePublishedExpanded) {
  m_folder.Write(
      "page.xml",
      "<dialog><ValueTable id=\"t1\" rows=\"$ROWS$\"/><xtable cols=\"2\"/><tab x=\"1\"/></dialog>");
  m_variables["ROWS"] = "5";
  irr::io::QNPantraTransform transform;
  CXMLSAXBuilder stage(transform, "SN1", m_variables, true, "d", nullptr);
  ASSERT_TRUE(stage.ParseFile(m_folder.PathOf("page.xml")));
  CLunexString value;
  ASSERT_TRUE(CQNSStore::GetString("SN1.PANTRATRANSFORM.NODE_ATTR.t1.ROWS", value));
  EXPECT_EQ(value, "5");
  ASSERT_TRUE(CQNSStore::GetString("SN1.PANTRATRANSFORM.NODE_ATTR.COLS", value));
  EXPECT_EQ(value, "2");
  EXPECT_FALSE(CQNSStore::Exists("SN1.PANTRATRANSFORM.NODE_ATTR.X"));

  // A run removes the published attributes afterwards.
  EXPECT_EQ(Collect("<dialog><ValueTable id=\"t1\" rows=\"$ROWS$\"/></dialog>"),
            "<dialog ><ValueTable id=\"t1\" rows=\"5\" /></dialog>");
  EXPECT_FALSE(CQNSStore::Exists("SN1.PANTRATRANSFORM.NODE_ATTR"));
}

TEST_F(CXMLSAXBuilderTest, DialogContentEncodingAndEscaping) {
  Set("SN1.ADD_TO_DIALOG", "<extra/>");
  Set("CATALOG.ENCODING.SCREEN", "utf-8");
  EXPECT_EQ(Collect("<Dialog title=\"a &amp; &quot;b&quot; &lt;c&gt;\"><x><Dialog/></x></Dialog>"),
            "<Dialog title=\"a &amp; &quot;b&quot; &lt;c&gt;\" ><x ><Dialog /></x><extra/></Dialog>");
  EXPECT_EQ(m_variables["CHARSET"], "utf-8");
  EXPECT_EQ(m_variables["appencoding"], "utf-8");
}

// A page file's kept parse is replayed only for the same, settled version of the file: what the
// run makes of the events (build-only list, published attributes, the dialog's extra content)
// follows the store of each run, and every change of the file (also one that keeps its size and
// modification time) is read at the next run. A file that had not settled, or did not parse, is
// not kept.
TEST_F(CXMLSAXBuilderTest, KeptPageParseFollowsTheFileAndTheRun) {
  const char page[] = "<dialog><ValueTable id=\"t1\" rows=\"$ROWS$\"/><e id=\"e1\">one</e></dialog>";
  const size_t keptBefore = CXMLSAXBuilder::GetKeptPageCount();
  EXPECT_EQ(Collect(page), "<dialog ><ValueTable id=\"t1\" rows=\"ROWS\" /><e id=\"e1\" >one</e></dialog>");
  EXPECT_EQ(CXMLSAXBuilder::GetKeptPageCount(), keptBefore) << "a file just written is not kept";

  struct CSettledClock {
    CSettledClock() { CXMLSAXBuilder::SetSettledClockOffsetForTests(int64_t{10} * 1000000000); }
    ~CSettledClock() { CXMLSAXBuilder::SetSettledClockOffsetForTests(0); }
  } settled;
  EXPECT_EQ(Collect(page), "<dialog ><ValueTable id=\"t1\" rows=\"ROWS\" /><e id=\"e1\" >one</e></dialog>");
  EXPECT_EQ(CXMLSAXBuilder::GetKeptPageCount(), keptBefore + 1);

  // The replay: the same file, another run's store and variables.
  const std::string path = m_folder.PathOf("page.xml");
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const auto collectKept = [&]() {
    CLunexString in = path;
    CLunexString out = m_folder.PathOf("out.xml");
    irr::io::QNPantraTransform transform;
    EXPECT_TRUE(transform.Transform(in, out, "d", "SN1", m_variables, nullptr));
    const std::string output = m_folder.Read("out.xml");
    return output.substr(std::min(output.size(), sizeof kXmlDeclaration - 1));
  };
  m_variables["ROWS"] = "7";
  Set("SN1.ADD_TO_DIALOG", "<extra/>");
  Set("SN1.PANTRATRANSFORM.BUILD_ONLY.t1", "1");
  EXPECT_EQ(collectKept(), "<ValueTable id=\"t1\" rows=\"7\" />");
  EXPECT_FALSE(CQNSStore::Exists("SN1.PANTRATRANSFORM.BUILD_ONLY"));
  EXPECT_EQ(collectKept(),
            "<dialog ><ValueTable id=\"t1\" rows=\"7\" /><e id=\"e1\" >one</e><extra/></dialog>");

  // Rewritten with the same size and modification time: read again.
  std::string changed = page;
  changed.replace(changed.find("one"), 3, "two");
  m_folder.Write("page.xml", changed);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(collectKept(),
            "<dialog ><ValueTable id=\"t1\" rows=\"7\" /><e id=\"e1\" >two</e><extra/></dialog>");
  m_folder.Write("page.xml", "<dialog><x/></dialog>");
  EXPECT_EQ(collectKept(), "<dialog ><x /><extra/></dialog>");

  // A page that does not parse is read again each time, with its failure line each time.
  m_folder.Write("broken.xml", "<dialog><x></dialog>");
  CLunexString in = m_folder.PathOf("broken.xml");
  CLunexString out = m_folder.PathOf("out.xml");
  for (int run = 0; run < 2; ++run) {
    const size_t kept = CXMLSAXBuilder::GetKeptPageCount();
    irr::io::QNPantraTransform transform;
    EXPECT_FALSE(transform.Transform(in, out, "d", "SN1", m_variables, nullptr));
    EXPECT_EQ(CXMLSAXBuilder::GetKeptPageCount(), kept);
  }
}

}  // namespace
