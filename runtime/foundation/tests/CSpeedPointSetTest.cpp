// CSpeedPointSetTest.cpp - tests of the speed lists and their ";"-separated speed text.
#include "foundation/text/CSpeedPointSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CSpeedPointSetTest, DistinctSpeedsAscendingWithTinyAndCommaForms) {
  CSpeedPointSet set;
  set.AddPoint1({1500.5, 2.0});
  set.AddPoint1({0.5, 1.0});
  set.AddPoint2({0.0, 3.0});  // no speed, but a value: counts as the tiny speed
  set.AddPoint3({1500.5, 4.0});
  EXPECT_EQ(set.GetSpeedList(), "0.0000000001;0.5;1500,5");
}

TEST(CSpeedPointSetTest, ItemFormsByMagnitude) {
  struct Case {
    double speed;
    const char* expected;
  };
  const Case cases[] = {
      {0.005, "0.0000000001"},
      {0.01, "0.01"},
      {0.75, "0.75"},
      {1.0, "1"},
      {1.5, "1,5"},
      {2.0, "2"},
      {123.456789012, "123,45679"},  // eight significant digits
      {1e9, "1e+09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    CSpeedPointSet set;
    set.AddPoint2({c.speed, 0.0});
    EXPECT_EQ(set.GetSpeedList(), c.expected);
  }
}

TEST(CSpeedPointSetTest, PointsWithoutPositiveSpeedOrValueAreLeftOut) {
  CSpeedPointSet set;
  EXPECT_EQ(set.GetSpeedList(), "");
  set.AddPoint1({0.0, 0.0});
  set.AddPoint2({-3.0, -1.0});
  set.AddPoint3({std::nan(""), 1.0});
  EXPECT_EQ(set.GetSpeedList(), "");
  set.AddPoint3({-3.0, 1.0});  // a negative speed with a positive value is the tiny speed
  set.AddPoint1({3.0, -1.0});
  EXPECT_EQ(set.GetSpeedList(), "0.0000000001;3");
}

TEST(CSpeedPointSetTest, ClearEmptiesAllThreeLists) {
  CSpeedPointSet set;
  set.AddPoint1({10.0, 1.0});
  set.AddPoint2({20.0, 1.0});
  set.AddPoint3({30.0, 1.0});
  EXPECT_EQ(set.GetSpeedList(), "10;20;30");
  set.Clear();
  EXPECT_EQ(set.GetSpeedList(), "");
  set.AddPoint3({40.0, 1.0});
  EXPECT_EQ(set.GetSpeedList(), "40");
}

}  // namespace
