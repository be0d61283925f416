// DetailsLineTest.cpp - the order of a details list and its array in the store.
#include "selection-client/motor-selection/DetailsLine.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// The array path repeats the session key in full, so the two constants must change together:
// WriteDetailsToStore and TearDown get the session, while the checks read below the longer path.
constexpr const char* kLineSession = "TMP.DETAILS_LINE_TEST";
constexpr const char* kLineArray = "TMP.DETAILS_LINE_TEST.DLGDATA.DLGVARS.IDD_DETAILS.DETAILS";

class DetailsLineTest : public ::testing::Test {
protected:
  void TearDown() override { CQNSStore::RemoveIfPresent(kLineSession); }
  // Builds the path of one field, so Field(0, "style") reads the session's
  // DLGDATA.DLGVARS.IDD_DETAILS.DETAILS[0].style.
  static CLunexString Field(int index, const char* name) {
    return GetStoreText(CLunexString().Format("%s[%d].%s", kLineArray, index, name));
  }
};

TEST_F(DetailsLineTest, SpacersAreNumberedAndARepeatedIdShowsItsLaterContentTwice) {
  DetailsLineList list;
  list.AddEmptyLine();
  (void)list.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_A", "first", "1", "[kW]"});
  list.AddEmptyLine();
  (void)list.AddLine(DetailsLine{kDetailsLineStyleTitle, "DID_A", "second", "", ""});
  // The vector starts with a stale entry; a size of 4 and not 5 afterwards shows that ToVector
  // replaces what it is given.
  DetailsLineVector out{{"stale", DetailsLine()}};
  list.ToVector(out);
  ASSERT_EQ(4u, out.size());
  EXPECT_EQ("0EMPTY_LINE", out[0].first);
  EXPECT_EQ(kDetailsLineStyleValue, out[0].second.style);
  EXPECT_EQ("1EMPTY_LINE", out[2].first);
  // Places 1 and 3 come from the two AddLine calls with DID_A. Each call keeps its place in the
  // order, but the content belongs to the id, so the second call's text and style appear at both.
  for (const size_t i : {1u, 3u}) {
    EXPECT_EQ("DID_A", out[i].first);
    EXPECT_EQ("second", out[i].second.text);
    EXPECT_EQ(kDetailsLineStyleTitle, out[i].second.style);
  }
  list.Clear();
  // After Clear the spacer numbers start at 0 again; without that this one would be "2EMPTY_LINE".
  list.AddEmptyLine();
  list.ToVector(out);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("0EMPTY_LINE", out[0].first);

  DetailsLine line{kDetailsLineStyleTitle, "X", "t", "v", "u"};
  line.Clear();
  EXPECT_EQ(kDetailsLineStyleNone, line.style);
  EXPECT_EQ("", line.GetID());
}

TEST_F(DetailsLineTest, TheStoreArrayWritesEachStyleAndAnEmptyVectorRemovesTheOldArray) {
  // Both title lines carry "x" and "y" as value and unit, so the empty VALUE and UNIT read back
  // below show that a title's value and unit do not reach the store.
  const DetailsLineVector lines = {
      {"DID_TITLE_ZWK", DetailsLine{kDetailsLineStyleTitle, "DID_TITLE_ZWK", "DC bus", "x", "y"}},
      {"DID_TITLE_PREFERRED_TYPES",
       DetailsLine{kDetailsLineStylePlainTitle, "DID_TITLE_PREFERRED_TYPES", "Pref", "x", "y"}},
      {"DID_ZWK_PCONT", DetailsLine{kDetailsLineStyleValue, "DID_ZWK_PCONT", "PCont", "1.5", "[kW]"}},
  };
  WriteDetailsToStore(kLineSession, lines);
  EXPECT_EQ("Details_TitleLine", Field(0, "style"));
  EXPECT_EQ("DC bus", Field(0, "TEXT"));
  EXPECT_EQ("", Field(0, "VALUE"));
  EXPECT_TRUE(CQNSStore::Exists(CLunexString(kLineArray) + "[0].userdata"));
  EXPECT_EQ("", Field(1, "style"));
  EXPECT_EQ("Pref", Field(1, "TEXT"));
  EXPECT_EQ("", Field(1, "UNIT"));
  EXPECT_EQ("1.5", Field(2, "VALUE"));
  EXPECT_EQ("[kW]", Field(2, "UNIT"));

  // A shorter list must not leave the tail of the longer one: the line that stood at index 2 is
  // now at index 0, and index 1 is gone.
  WriteDetailsToStore(kLineSession, {lines[2]});
  EXPECT_EQ("DID_ZWK_PCONT", Field(0, "ID"));
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kLineArray) + "[1]"));
  WriteDetailsToStore(kLineSession, {});
  EXPECT_FALSE(CQNSStore::Exists(kLineArray));
}

}  // namespace
