// CCFGTreeBuilderTest.cpp - the configuration tree's items, labels, depth and ids.
#include "configurator/builders/CCFGTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/app/CRuntimeContext.h"

namespace {

// Builds the tree markup of a configuration with CCFGTreeBuilder, reads it back and compares it
// with the live objects. The fixture installs the label translator below, and Items turns the
// markup into id and label pairs while checking the format of each opened item. The cases shape a
// prototype first, because the number of child objects comes from CARD_MIN, and then compare the
// count returned by BuildTree with the parsed items. The last case resolves the parsed ids through
// CCFGObjectHandles, so ids, sessions and object lifetime are tied together there.
CLunexString TranslateTreeLabel(const CLunexString& key) {
  if (key == "OPT") return "Option %NR%";
  if (key == "DEEP") return "Deeper";
  // The root's label must never come from here.
  return "translated " + key;
}

class CCFGTreeBuilderTest : public ConfigurationSessionFixture {
protected:
  void SetUp() override {
    ConfigurationSessionFixture::SetUp();
    CRuntimeContext::Instance().SetTranslator(&TranslateTreeLabel);
  }
  // The translator sits in the process-wide runtime context, so it is taken out again here;
  // otherwise later tests in the same process would get their labels from this function.
  void TearDown() override {
    CRuntimeContext::Instance().SetTranslator(nullptr);
    ConfigurationSessionFixture::TearDown();
  }

  struct CItem {
    std::string id;
    std::string label;
  };
  // The opened items in order; each must have the item format with its id twice.
  static std::vector<CItem> Items(const std::string& tree) {
    const std::string open = "<treeitem ID=\"";
    std::vector<CItem> items;
    // The search resumes one character after the last opening, not after its closing tag, so
    // nested items are found too and come out in document order, parents before children.
    for (size_t at = tree.find(open); at != std::string::npos; at = tree.find(open, at + 1)) {
      const size_t idStart = at + open.size();
      const std::string id = tree.substr(idStart, tree.find('"', idStart) - idStart);
      // The expected head is rebuilt from the id just read, so the comparison fails when the id in
      // the submit call differs from the one in the ID attribute.
      const std::string head = open + id + "\" url=\"javascript: qnCFGTreeSubmit('CFG_TREE', '" + id +
                               "');\" onmouseover=\"makeHandcursor(this)\" label=\"";
      EXPECT_EQ(tree.compare(at, head.size(), head), 0) << tree.substr(at, 200);
      const size_t labelStart = at + head.size();
      // A label ends at the quote, bracket and line end together, so a quote inside a label would
      // not cut it short.
      const size_t labelEnd = tree.find("\">\r\n", labelStart);
      EXPECT_NE(labelEnd, std::string::npos);
      items.push_back({id, tree.substr(labelStart, labelEnd - labelStart)});
    }
    return items;
  }

  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // Matches do not overlap, because the search goes on behind the whole part.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
      ++count;
    return count;
  }
};

TEST_F(CCFGTreeBuilderTest, ARootWithoutChildrenIsOneClosedItem) {
  // CARD_MIN 0 creates no OPT object, so the root is the single item counted. The text already in
  // the string stays in front, which shows that BuildTree appends. An unknown configuration gives
  // 0 and leaves the string as it was.
  ShapePrototype("C1", "OPT", "CARD_MIN", 0);
  CCFGTreeBuilder builder(kSession, "C1");
  CLunexString tree = "before:";
  EXPECT_EQ(builder.BuildTree(tree), 1);
  const std::vector<CItem> items = Items(tree);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, "C1");
  EXPECT_EQ(tree, "before:<treeitem ID=\"" + items[0].id +
                      "\" url=\"javascript: qnCFGTreeSubmit('CFG_TREE', '" + items[0].id +
                      "');\" onmouseover=\"makeHandcursor(this)\" label=\"C1\">\r\n</treeitem>");

  CCFGTreeBuilder missing(kSession, "X");
  CLunexString none;
  EXPECT_EQ(missing.BuildTree(none), 0);
  EXPECT_EQ(none, "");
}

TEST_F(CCFGTreeBuilderTest, InstancesAreSiblingsWithOneLabelAndOwnIds) {
  // Three required instances plus the root make the count of 4.
  ShapePrototype("C1", "OPT", "CARD_MIN", 3);
  CCFGTreeBuilder builder(kSession, "C1");
  CLunexString tree;
  EXPECT_EQ(builder.BuildTree(tree), 4);
  const std::vector<CItem> items = Items(tree);
  ASSERT_EQ(items.size(), 4u);
  std::set<std::string> ids;
  for (size_t i = 1; i < items.size(); ++i) {
    // The translated label is "Option %NR%", and the tree drops the placeholder, so all three
    // instances read "Option " with its trailing blank.
    EXPECT_EQ(items[i].label, "Option ");
    ids.insert(items[i].id);
  }
  EXPECT_EQ(ids.size(), 3u);
  // Siblings: each child item is closed before the next opens.
  EXPECT_EQ(Count(tree, "</treeitem><treeitem"), 2);
  EXPECT_TRUE(tree.ends_with("</treeitem></treeitem>"));
}

TEST_F(CCFGTreeBuilderTest, LevelsBelowTheThirdAreLeftOut) {
  // Giving P a required child lets the objects nest below the OPT instance, deeper than the tree
  // is meant to show.
  ShapePrototype("P", "DEEP", "CARD_MIN", 1);
  CQNConfiguration* configuration = CQNConfiguration::OpenConfiguration(kSession, "C1");
  ASSERT_NE(configuration, nullptr);
  CCFGObject* first = configuration->GetChildObject("OPT", 0);
  ASSERT_NE(first, nullptr);
  // The configuration holds P objects down to level 6.
  EXPECT_GE(configuration->InstChildNodes(first, 1, 5), 4);
  // This path reaches the third DEEP object below the instance. The tree later has four items, the
  // root, OPT and two DEEP levels, so this existing object is the one left out.
  ASSERT_NE(first->GetCFGObject("DEEP.RANGE.0.DEEP.RANGE.0.DEEP.RANGE.0"), nullptr);

  CCFGTreeBuilder builder(kSession, "C1");
  CLunexString tree;
  EXPECT_EQ(builder.BuildTree(tree), 4);
  const std::vector<CItem> items = Items(tree);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].label, "Option ");
  EXPECT_EQ(items[2].label, "Deeper");
  EXPECT_EQ(items[3].label, "Deeper");
  EXPECT_TRUE(tree.ends_with("</treeitem></treeitem></treeitem></treeitem>"));
}

TEST_F(CCFGTreeBuilderTest, IdsAreLiveHandlesAndNoAddresses) {
  ShapePrototype("C1", "OPT", "CARD_MIN", 2);
  CCFGTreeBuilder builder(kSession, "C1");
  CLunexString tree;
  ASSERT_EQ(builder.BuildTree(tree), 3);
  CQNConfiguration* configuration = CQNConfiguration::OpenConfiguration(kSession, "C1");
  ASSERT_NE(configuration, nullptr);
  const std::vector<CItem> items = Items(tree);
  ASSERT_EQ(items.size(), 3u);
  // Same order as the items in the tree: the root, then the OPT instances 0 and 1, so one index
  // serves both lists.
  const CCFGObject* objects[] = {configuration->GetRootObject(), configuration->GetChildObject("OPT", 0),
                                 configuration->GetChildObject("OPT", 1)};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(CCFGObjectHandles::Resolve(items[i].id, kSession), objects[i]);
    // Another session's page posting the id reaches nothing.
    EXPECT_EQ(CCFGObjectHandles::Resolve(items[i].id, "S_OTHER"), nullptr);
    EXPECT_EQ(CCFGObjectHandles::Resolve(items[i].id, ""), nullptr);
    EXPECT_NE(items[i].id, std::to_string(reinterpret_cast<uintptr_t>(objects[i])));
  }
  // The same object keeps its id in the next tree.
  CLunexString again;
  ASSERT_EQ(builder.BuildTree(again), 3);
  EXPECT_EQ(Items(again)[1].id, items[1].id);

  // Unknown, malformed and dead ids resolve to nothing, and the dead one's number is not reused.
  for (const char* text : {"", "0", "-1", "1x", " 1", "99999999999", "18446744073709551616"})
    EXPECT_EQ(CCFGObjectHandles::Resolve(text, kSession), nullptr) << text;
  ASSERT_TRUE(configuration->DeleteChildNode("OPT", 1));
  EXPECT_EQ(CCFGObjectHandles::Resolve(items[2].id, kSession), nullptr);
  // The new object takes the freed position 1 again, but its handle differs from the deleted
  // one's, so an old page cannot reach the new object by its old id.
  ASSERT_EQ(configuration->NewChildNode("OPT", 0), 1);
  EXPECT_NE(CCFGObjectHandles::HandleOf(configuration->GetChildObject("OPT", 1)), items[2].id);
}

}  // namespace
