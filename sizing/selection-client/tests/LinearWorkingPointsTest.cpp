// LinearWorkingPointsTest.cpp - working points of linear motors read off their curves.
#include "selection-client/data/LinearWorkingPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/objects/CVariant.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

// Points (speed, maximum, short-time, continuous force); the two further values stay 0.
CCharacteristicCurveTable MakeCurves(const std::vector<std::array<double, 4>>& points) {
  CCharacteristicCurveTable curves;
  for (const auto& values : points) {
    CharacteristicPoint point;
    for (size_t i = 0; i < values.size(); ++i) point.values[i] = values[i];
    curves.AddPoint(point);
  }
  return curves;
}

// Each row as "speed:Fd/FKB/FMax".
std::vector<std::string> Rows(const CWorkingPointsData& points) {
  std::vector<std::string> rows;
  for (int i = 0; i < points.GetRowCount(); ++i) {
    // The rows come back through a more general type; the cast relies on this table holding only
    // CWorkingPointData rows.
    const auto* row = static_cast<const CWorkingPointData*>(points.GetRow(i));
    rows.push_back(row->GetValue("Drehzahl").ToString() + ":" + row->GetValue("Fd").ToString() + "/" +
                   row->GetValue("FKB").ToString() + "/" + row->GetValue("FMax").ToString());
  }
  return rows;
}

}  // namespace

TEST(LinearWorkingPointsTest, SortsSpeedsInterpolatesBetweenPointsAndCopiesOnPoints) {
  const CCharacteristicCurveTable curves =
      MakeCurves({{0, 300, 200, 100}, {1, 200, 100, 50}, {2, 100, 60, 20}});
  CWorkingPointsData points;
  ASSERT_TRUE(InterpolateWorkingPoints(points, "2;0.5;1;1,5;1", curves));
  // Speed 0.5 lies halfway between the first two points, so Fd is (100 + 50) / 2 = 75. "1,5" is
  // read with a decimal comma, and the repeated 1 keeps both rows. Rows print the continuous force
  // first, the reverse of the curve points.
  EXPECT_EQ((std::vector<std::string>{"0.5:75/150/250", "1:50/100/200", "1:50/100/200", "1.5:35/80/150",
                                      "2:20/60/100"}),
            Rows(points));
  CLunexStringList headers;
  points.GetHeaders(headers);
  ASSERT_EQ(4, headers.GetSize());
  EXPECT_EQ("Drehzahl", headers.GetAt(0));
  EXPECT_EQ("FMax", headers.GetAt(3));
}

TEST(LinearWorkingPointsTest, SmallSpeedsAndSpeedsBeyondTheCurve) {
  const CCharacteristicCurveTable curves = MakeCurves({{0, 300, 200, 100}, {1, 200, 100, 0}});
  CWorkingPointsData points;
  ASSERT_TRUE(InterpolateWorkingPoints(points, ";0;0.005;;0.01;3;", curves));
  // Speeds 0 and 0.005 are shown as 0.0000000001, while 0.01 stays. The forces still follow the
  // entered speed: at 0.005 the maximum is 300 - 0.005 * 100 = 299.5. Empty entries are skipped,
  // and speed 3, past the last point, gets zero forces.
  EXPECT_EQ((std::vector<std::string>{"0.0000000001:100/200/300", "0.0000000001:99.5/199.5/299.5",
                                      "0.01:99/199/299", "3:0/0/0"}),
            Rows(points));

  // Without curve points every speed is beyond the curve and keeps its own text.
  ASSERT_TRUE(InterpolateWorkingPoints(points, "0.005", CCharacteristicCurveTable()));
  EXPECT_EQ((std::vector<std::string>{"0.005:0/0/0"}), Rows(points));

  // Separators alone hold no speed: the call returns false and also removes the row left by the
  // previous call.
  EXPECT_FALSE(InterpolateWorkingPoints(points, ";;", curves));
  EXPECT_EQ(0, points.GetRowCount());
}
