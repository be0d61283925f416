// CQNSPlainXMLManagerTest.cpp - tests of the plain XML import onto store paths and its export.
#include "catalogue/store/CQNSPlainXMLManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Documents go through a real file in the temporary folder and are imported below P into one
// store. That store lives for the whole test, so a second import meets what the first one left.
class CQNSPlainXMLManagerTest : public testing::Test {
protected:
  bool Import(const CQNSPlainXMLManager& manager, const std::string& document) {
    const std::string file = m_folder + "/in.xml";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Import
    // opens the file. Binary mode keeps the line ends as given.
    std::ofstream(file, std::ios::binary) << document;
    return manager.Import("P", file, m_store);
  }
  CLunexString Text(const char* path) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(path, text, m_store)) << path;
    return text;
  }

  CTempFolder m_tempFolder{"plainxml"};
  // Initialised from m_tempFolder, so it has to stay declared after it.
  const std::string m_folder = m_tempFolder.Path();
  CQNSStore m_store;
};

TEST_F(CQNSPlainXMLManagerTest, RepeatedElementsBecomeArrayElements) {
  CQNSPlainXMLManager manager;
  manager.SetArrayNames({"ROW"});
  // Depth 1 leaves the root element out of the paths: a ROW lands at P.ROW, not at P.root.ROW.
  manager.SetStartDepth(1);
  ASSERT_TRUE(
      Import(manager,
             "<?xml version=\"1.0\"?>\n<root>ignored<ROW> a </ROW>\n<ROW>b</ROW><ROW>c</ROW><a.b>x</a.b>"
             "<ROW>d</ROW><SET><N>1</N></SET></root>"));
  // Another element in between starts the numbering anew: d replaces a.
  EXPECT_EQ(Text("P.ROW[0]"), "d");
  // The first run fills 0, 1 and 2 with a, b and c; the second run has one element, so only index
  // 0 is overwritten and b stays.
  EXPECT_EQ(Text("P.ROW[1]"), "b");
  // A dot separates path steps, so one in an element name is stored as an underscore.
  EXPECT_EQ(Text("P.a_b"), "x");
  EXPECT_EQ(Text("P.SET.N"), "1");
  EXPECT_FALSE(CQNSStore::Exists("P.root", m_store));
  // Had the numbering gone on after the other element, d would be here.
  EXPECT_FALSE(CQNSStore::Exists("P.ROW[3]", m_store));

  // The same store is used again: the new run overwrites the d at index 0.
  ASSERT_TRUE(Import(manager, "<root><ROW>a</ROW><ROW>b</ROW><ROW>c</ROW></root>"));
  EXPECT_EQ(Text("P.ROW[0]"), "a");
  EXPECT_EQ(Text("P.ROW[1]"), "b");
  EXPECT_EQ(Text("P.ROW[2]"), "c");
  EXPECT_EQ(CQNSStore::GetKind("P.ROW", m_store), kNodeArray);
}

TEST_F(CQNSPlainXMLManagerTest, ArrayElementsWithChildren) {
  CQNSPlainXMLManager manager;
  manager.SetArrayNames({"ROW"});
  manager.SetStartDepth(1);
  ASSERT_TRUE(Import(manager, "<root><ROW><N>1</N><M>2</M></ROW><ROW><N>3</N></ROW></root>"));
  // The index moves on once per ROW, so both children of the first ROW share index 0.
  EXPECT_EQ(Text("P.ROW[0].N"), "1");
  EXPECT_EQ(Text("P.ROW[0].M"), "2");
  EXPECT_EQ(Text("P.ROW[1].N"), "3");
}

TEST_F(CQNSPlainXMLManagerTest, AttributeModeStoresAttributesAndText) {
  CQNSPlainXMLManager manager;
  manager.SetArrayNames({"ROW"});
  manager.SetStartDepth(1);
  manager.SetAttributeMode(true);
  // Values are trimmed, and text goes to a CDATA child because the element's node holds its
  // attributes. The root's attribute is dropped along with the root by start depth 1.
  ASSERT_TRUE(Import(manager, "<root skip=\"1\"><ROW id=\" 1 \"> t </ROW><ROW id=\"2\"/></root>"));
  EXPECT_EQ(Text("P.ROW[0].id"), "1");
  EXPECT_EQ(Text("P.ROW[0].CDATA"), "t");
  EXPECT_EQ(Text("P.ROW[1].id"), "2");
  EXPECT_FALSE(CQNSStore::Exists("P.ROW[1].CDATA", m_store));
  EXPECT_FALSE(CQNSStore::Exists("P.skip", m_store));
}

TEST_F(CQNSPlainXMLManagerTest, StartDepthZeroKeepsTheRootAndAddsToTheStore) {
  ASSERT_TRUE(CQNSStore::SetInt("P.KEEP", 5, m_store));
  CQNSPlainXMLManager manager;
  ASSERT_TRUE(Import(manager, "<r><x>1</x><y/></r>"));
  EXPECT_EQ(Text("P.r.x"), "1");
  // An empty element still makes a path, with an empty text.
  EXPECT_EQ(Text("P.r.y"), "");
  EXPECT_EQ(Text("P.KEEP"), "5");
  // The closing tag of x is missing, so the document is not well formed.
  EXPECT_FALSE(Import(manager, "<r><x>1</r>"));
  EXPECT_FALSE(manager.Import("P", m_folder + "/absent.xml", m_store));
}

TEST_F(CQNSPlainXMLManagerTest, ExportWritesNestedElements) {
  // Single-letter names sort by id -1 - letter: N, L, C, B.
  ASSERT_TRUE(CQNSStore::SetInt("A.B", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetString("A.C", "x<y\n", m_store));
  ASSERT_TRUE(CQNSStore::SetString("A.L[0]", "p", m_store));
  ASSERT_TRUE(CQNSStore::SetString("A.L[1]", "q", m_store));
  ASSERT_TRUE(CQNSStore::SetBool("A.N.X", true, m_store));
  CLunexString out;
  ASSERT_TRUE(CQNSPlainXMLManager::ExportPlainXML("A", out, m_store));
  // The exported node A gets no element of its own, an array repeats its name for each element,
  // and a line break in a text is written as a backslash and an n.
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<N>\n<X>true</X>\n</N>\n"
            "<L>p</L>\n<L>q</L>\n"
            "<C>x&lt;y\\n</C>\n"
            "<B>1</B>\n");
  CLunexString unchanged = "u";
  EXPECT_FALSE(CQNSPlainXMLManager::ExportPlainXML("NOPE", unchanged, m_store));
  EXPECT_EQ(unchanged, "u");
  EXPECT_FALSE(CQNSPlainXMLManager::ExportPlainXMLFile("NOPE", m_folder + "/n.xml", m_store));
  // The failure comes before a file is created.
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/n.xml"));

  // A single-element export reads back through the import.
  ASSERT_TRUE(CQNSPlainXMLManager::ExportPlainXMLFile("A.N", m_folder + "/n.xml", m_store));
  CQNSPlainXMLManager manager;
  // A.N has the single child X, so the file has one root, as XML requires. At the default start
  // depth that root is kept and gives Q.X.
  ASSERT_TRUE(manager.Import("Q", m_folder + "/n.xml", m_store));
  CLunexString back;
  EXPECT_TRUE(CQNSStore::GetString("Q.X", back, m_store));
  EXPECT_EQ(back, "true");
}

// Store keys are free texts: one that is no XML element name fails the export, with nothing
// written, instead of giving a document the import refuses. A dotted attribute name the import
// takes as a path can make such a key.
TEST_F(CQNSPlainXMLManagerTest, KeysThatAreNoElementNamesFailTheExport) {
  for (const char* key : {"E.2D", "E.a b", "E.x/y", "E.-x"}) {
    SCOPED_TRACE(key);
    // A new store for each key, so that no earlier key can be the cause of the failure. The valid
    // E.OK next to it shows that one bad key stops the whole export.
    CQNSStore store;
    ASSERT_TRUE(CQNSStore::SetInt("E.OK", 1, store));
    ASSERT_TRUE(CQNSStore::SetInt(key, 1, store));
    CLunexString out = "u";
    EXPECT_FALSE(CQNSPlainXMLManager::ExportPlainXML("E", out, store));
    EXPECT_EQ(out, "u");
    EXPECT_FALSE(CQNSPlainXMLManager::ExportPlainXMLFile("E", m_folder + "/e.xml", store));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/e.xml"));
  }

  CQNSPlainXMLManager manager;
  manager.SetAttributeMode(true);
  // Unlike in an element name, the dots of an attribute name split it into path steps below the
  // element.
  ASSERT_TRUE(Import(manager, "<axis kin.dnave=\"a\" kin.2dnave=\"b\"/>"));
  EXPECT_EQ(Text("P.axis.kin.dnave"), "a");
  EXPECT_EQ(Text("P.axis.kin.2dnave"), "b");
  CLunexString out;
  EXPECT_FALSE(CQNSPlainXMLManager::ExportPlainXML("P", out, m_store));
  // With the key that starts with a digit gone, the rest of the same tree can be exported.
  ASSERT_TRUE(CQNSStore::Remove("P.axis.kin.2dnave", m_store));
  ASSERT_TRUE(CQNSPlainXMLManager::ExportPlainXML("P", out, m_store));
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<axis>\n<kin>\n<dnave>a</dnave>\n</kin>\n</axis>\n");
}

}  // namespace
