// CCharacteristicCurveTableTest.cpp - import of curve arrays, column checks and the CSV export.
#include "host/curves/CCharacteristicCurveTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/SafeArray.h"
#include "platform/tests/support/TempFolder.h"

namespace {

using Row = std::vector<CVariantValue>;
using Values = std::array<double, 6>;

// A rows x columns array of VARIANTs (dimension 1 the rows) holding the cells, bounds from 0.
CSafeArrayPtr MakeCurveArray(const std::vector<Row>& rows) {
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = static_cast<uint32_t>(rows.size());
  // The first row sets the width for all: a cell beyond it in a later row would make its put fail,
  // and a shorter row leaves its last cells empty.
  bounds[1].cElements = rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size());
  CSafeArrayPtr array(SafeArrayCreate(VT_VARIANT, 2, bounds));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      // Indices go in the order of the bounds above, row first and then column.
      const int32_t indices[2] = {static_cast<int32_t>(r), static_cast<int32_t>(c)};
      // A failed put is recorded and the filling goes on; ASSERT_TRUE can't stand here, since it
      // returns without a value and this function returns the array.
      EXPECT_TRUE(SUCCEEDED(SafeArrayPutElement(array.Get(), indices, &rows[r][c].Get())));
    }
  }
  return array;
}

CVariantValue Text(const char16_t* text) { return CVariantValue(std::u16string_view(text)); }
CVariantValue Number(double value) { return CVariantValue(value); }

// The header row A, B, C, D, E, F.
Row SixNames() { return {Text(u"A"), Text(u"B"), Text(u"C"), Text(u"D"), Text(u"E"), Text(u"F")}; }

// Takes the bare values out of the points, in table order, so that the cases can compare them by
// row and column.
std::vector<Values> PointsOf(const CCharacteristicCurveTable& table) {
  std::vector<Values> points;
  for (const CharacteristicPoint& point : table.GetPoints()) points.push_back(point.values);
  return points;
}

// Binary mode keeps each "\r\n" as written; a file that can't be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The import adds a point in front when the first speed is above 0, and one at the end when the
// last row has a positive value after its speed. The row 1000, 5, 4 thus becomes three points: its
// values at speed 0, the row itself, and zeros at speed 1000. A first row at speed 0 and a last
// row with only 0 and -2 after its speed add nothing.
TEST(CCharacteristicCurveTableTest, ImportClosesTheCurvesTowardsTheAxes) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<Values> points;
  };
  // In the "cell types" case the integer and float cells arrive as numbers, while the text "12"
  // and the boolean count as 0. Its 9 and 2.5 are positive, so a closing point follows, here at
  // speed 0.
  const Case cases[] = {
      {"one row at speed 1000",
       {SixNames(), {Number(1000), Number(5), Number(4), Number(0), Number(0), Number(0)}},
       {{0, 5, 4, 0, 0, 0}, {1000, 5, 4, 0, 0, 0}, {1000, 0, 0, 0, 0, 0}}},
      {"first row at speed 0, last row without a positive value",
       {SixNames(),
        {Number(0), Number(7), Number(0), Number(0), Number(0), Number(0)},
        {Number(500), Number(0), Number(-2), Number(0), Number(0), Number(0)}},
       {{0, 7, 0, 0, 0, 0}, {500, 0, -2, 0, 0, 0}}},
      {"cell types",
       {SixNames(),
        {Number(0), CVariantValue(int16_t{-3}), CVariantValue(int32_t{9}), CVariantValue(2.5f), Text(u"12"),
         CVariantValue(true)}},
       {{0, -3, 9, 2.5, 0, 0}, {0, 0, 0, 0, 0, 0}}},
      {"NaN is not above 0",
       {SixNames(), {Number(std::nan("")), Number(std::nan("")), Number(0), Number(0), Number(0), Number(0)}},
       {{std::nan(""), std::nan(""), 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSafeArrayPtr array = MakeCurveArray(c.rows);
    CCharacteristicCurveTable table;
    ASSERT_TRUE(table.LoadFromSafeArray(array.Get()));
    const std::vector<Values> points = PointsOf(table);
    // Must stop the test on a difference, because the loops below index both lists by the same i.
    ASSERT_EQ(points.size(), c.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      for (size_t k = 0; k < 6; ++k) {
        // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct import.
        if (std::isnan(c.points[i][k])) {
          EXPECT_TRUE(std::isnan(points[i][k])) << i << "," << k;
        } else {
          EXPECT_EQ(points[i][k], c.points[i][k]) << i << "," << k;
        }
      }
    }
  }
}

TEST(CCharacteristicCurveTableTest, HeaderCellsThatAreNoTextAddNoName) {
  // Eight cells with a number in second place: the names close up, so "Mmax" from array column 2
  // becomes name 1, while the values keep their array column.
  Row header = {Text(u"n"), Number(1),  Text(u"Mmax"), Text(u"P"),
                Text(u"F"), Text(u"G"), Text(u"H"),    Text(u"I")};
  Row data = {Number(0), Number(1), Number(2), Number(3), Number(4), Number(5), Number(6), Number(7)};
  CSafeArrayPtr array = MakeCurveArray({header, data});
  CCharacteristicCurveTable table;
  ASSERT_TRUE(table.LoadFromSafeArray(array.Get()));
  ASSERT_EQ(table.GetNames().GetSize(), 7);
  EXPECT_EQ(table.GetNames()[1], "Mmax");
  EXPECT_TRUE(table.IsTorqueOrForceColumn(1));
  // The row is at speed 0, so no point goes in front; its positive values add the closing one.
  ASSERT_EQ(table.GetPoints().size(), 2u);
  // A point holds six values, so the 5 of array column 5 is the last one kept and the row's 6 and
  // 7 are dropped.
  EXPECT_EQ(table.GetPoints()[0].values[5], 5.0);
}

TEST(CCharacteristicCurveTableTest, RefusedArrays) {
  CCharacteristicCurveTable table;
  CSafeArrayPtr good =
      MakeCurveArray({SixNames(), {Number(1000), Number(5), Number(4), Number(0), Number(0), Number(0)}});
  ASSERT_TRUE(table.LoadFromSafeArray(good.Get()));

  // A null array keeps the table.
  EXPECT_FALSE(table.LoadFromSafeArray(nullptr));
  EXPECT_EQ(table.GetPoints().size(), 3u);
  EXPECT_EQ(table.GetNames().GetSize(), 6);

  // Each bound is the element count followed by the lower bound: {2, 1} means two rows numbered
  // from 1.
  SAFEARRAYBOUND cube[3] = {{2, 0}, {2, 0}, {2, 0}};
  SAFEARRAYBOUND fromOne[2] = {{2, 1}, {2, 0}};
  SAFEARRAYBOUND oneColumn[2] = {{2, 0}, {1, 0}};
  SAFEARRAYBOUND oneRow[2] = {{1, 0}, {6, 0}};
  struct Case {
    const char* name;
    // Must match the length of the array behind bounds, since SafeArrayCreate reads that many
    // entries.
    uint32_t dims;
    const SAFEARRAYBOUND* bounds;
  };
  const Case cases[] = {{"three dimensions", 3, cube},
                        {"rows from 1", 2, fromOne},
                        {"one column", 2, oneColumn},
                        {"header only", 2, oneRow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled again for each case, so that the empty table below is the work of this refusal and
    // not left over from the case before.
    ASSERT_TRUE(table.LoadFromSafeArray(good.Get()));
    CSafeArrayPtr refused(SafeArrayCreate(VT_VARIANT, c.dims, c.bounds));
    // A failed creation would pass null, which keeps the table, and so test the wrong path.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(table.LoadFromSafeArray(refused.Get()));
    EXPECT_TRUE(table.GetPoints().empty());
    EXPECT_EQ(table.GetNames().GetSize(), 0);
  }
}

// Each line holds as many values as there are names, but at most six, with six decimals and a
// decimal comma. Two names cut a point to "1500,000000;12,500000"; without names the header and
// both points are bare line ends.
TEST(CCharacteristicCurveTableTest, ExportWritesTheCsvBytes) {
  CTempFolder folder("curvecsv");
  // One path serves all cases, so an export also has to replace the longer file of the case
  // before.
  const std::filesystem::path file = std::filesystem::path(folder.Path()) / "curves.csv";
  struct Case {
    const char* name;
    std::vector<const char*> names;
    std::vector<Values> points;
    std::string bytes;
  };
  const Case cases[] = {
      {"two names", {"A", "B"}, {{1500, 12.5, 0, 0, 0, 0}}, "A;B\r\n1500,000000;12,500000\r\n"},
      {"no names", {}, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, "\r\n\r\n\r\n"},
      {"eight names, six values",
       {"a", "b", "c", "d", "e", "f", "g", "h"},
       {{1, 2, 3, 4, 5, -0.25}},
       "a;b;c;d;e;f;g;h\r\n1,000000;2,000000;3,000000;4,000000;5,000000;-0,250000\r\n"},
      {"not finite values as the C library writes them",
       {"A", "B"},
       {{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0, 0, 0, 0}},
       "A;B\r\ninf;-inf\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AddName and AddPoint append, so each case needs a table of its own.
    CCharacteristicCurveTable table;
    for (const char* name : c.names) table.AddName(name);
    for (const Values& values : c.points) table.AddPoint(CharacteristicPoint{values});
    ASSERT_TRUE(table.ExportCsv(file.string()));
    EXPECT_EQ(ReadBytes(file), c.bytes);
  }
  CCharacteristicCurveTable table;
  // The export doesn't create a missing folder; it returns false.
  EXPECT_FALSE(table.ExportCsv((std::filesystem::path(folder.Path()) / "missing" / "curves.csv").string()));
}

TEST(CCharacteristicCurveTableTest, TorqueAndForceColumns) {
  CCharacteristicCurveTable table;
  for (const char* name : {"Mmax", "Md_motor", "Mkz(10s)", "Fmax", "Pd_motor", "", "md", "f"})
    table.AddName(name);
  struct Case {
    int32_t index;
    bool column;
    bool torqueOrForce;
  };
  // The torque or force answers follow the first letter, M or F in either case: "md" counts,
  // "Pd_motor" is only a column. The empty name at 5 is no column although it lies within the
  // list, and -1 and 8 lie just outside the eight names.
  const Case cases[] = {{0, true, true},    {1, true, true},   {2, true, true}, {3, true, true},
                        {4, true, false},   {5, false, false}, {6, true, true}, {7, true, true},
                        {-1, false, false}, {8, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(table.HasColumn(c.index), c.column);
    EXPECT_EQ(table.IsTorqueOrForceColumn(c.index), c.torqueOrForce);
  }
  // Self-assignment has to keep all eight names; an assignment that cleared its target before
  // copying would lose them.
  const CCharacteristicCurveTable& same = table;
  table = same;
  EXPECT_EQ(table.GetNames().GetSize(), 8);
  CCharacteristicCurveTable copy;
  copy = table;
  EXPECT_EQ(copy.GetNames()[3], "Fmax");
}

}  // namespace
