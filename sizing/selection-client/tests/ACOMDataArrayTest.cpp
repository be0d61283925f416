// ACOMDataArrayTest.cpp - the conversion of the library's result arrays and the table operations,
// seen through the working-point table, whose rows keep every value as it arrives.
#include "selection-client/data/ACOMDataArray.h"

#include <gtest/gtest.h>

#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// Precondition: the table holds a working-point row at this index. The tests assert the row count
// before they come here.
const CWorkingPointData& Point(const CWorkingPointsData& table, int index) {
  return *dynamic_cast<const CWorkingPointData*>(table.GetRow(index));
}

CLunexStringList Names(std::initializer_list<const char*> names) {
  CLunexStringList list;
  for (const char* name : names) list.Add(name);
  return list;
}

// A table that already holds one row and the headers "old".
void FillWithOneRow(CWorkingPointsData& table) {
  // The first row of a result array gives the column names, the following ones the values. The
  // assertions below end this helper but not the test that calls it.
  const CSafeArrayPtr array = MakeResultArray({{Cell("old"), Cell("other")}, {Cell(1.0), Cell(2.0)}});
  ASSERT_TRUE(table.FromSafeArray(array.Get(), 3, false));
  ASSERT_EQ(table.GetRowCount(), 1);
}

}  // namespace

TEST(ACOMDataArrayTest, EveryValueKindArrivesAsTheRowStoresIt) {
  // One column per kind of value: text with a decimal comma, double, single, 32-bit and 16-bit
  // integer, and a boolean.
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("Drehzahl"), Cell("Md"), Cell("Single"), Cell("Count"), Cell("Short"), Cell("Flag")},
      {Cell("1500,5"), Cell(2.5), Cell(0.1f), Cell(int32_t{7}), Cell(int16_t{-1}), CVariantValue(true)},
  });
  CWorkingPointsData table;
  ASSERT_TRUE(table.FromSafeArray(array.Get(), 9, false));
  ASSERT_EQ(table.GetRowCount(), 1);
  const CWorkingPointData& point = Point(table, 0);
  EXPECT_EQ(point.GetListType(), 9);
  // The decimal comma of the text "1500,5" has become a point by the time the row answers.
  EXPECT_EQ(point.GetValue("Drehzahl").ToString(-1), "1500.5");
  EXPECT_EQ(point.GetValue("Md").ToDouble(), 2.5);
  // The single is widened, not rounded to the decimal text.
  EXPECT_EQ(point.GetValue("Single").ToDouble(), 0.10000000149011612);
  EXPECT_EQ(point.GetValue("Count").GetType(), CVariant::kTypeInt);
  EXPECT_EQ(point.GetValue("Count").ToInt(), 7);
  // The 16-bit value is widened to the same integer type as Count and keeps its sign.
  EXPECT_EQ(point.GetValue("Short").GetType(), CVariant::kTypeInt);
  EXPECT_EQ(point.GetValue("Short").ToInt(), -1);
  // A type the rows do not take is skipped: the column stays missing.
  EXPECT_EQ(point.GetValue("Flag").ToInt(), -1);
  // A missing column answers with an integer -1, which looks exactly like the real -1 stored under
  // Short. Neither the type nor the value tells a caller which of the two it has.
  EXPECT_EQ(point.GetValue("Flag").GetType(), CVariant::kTypeInt);
  // The headers keep all six names, Flag included, although the row holds no value for it.
  EXPECT_EQ(table.Headers().GetSize(), 6);
}

TEST(ACOMDataArrayTest, ArraysOfTheWrongShapeLeaveNoRowsButTheOldHeaders) {
  // A bound gives the element count first and the lower bound second, so this is three elements
  // counted from 0.
  SAFEARRAYBOUND oneDimension{3, 0};
  CSafeArrayPtr vector(SafeArrayCreate(VT_VARIANT, 1, &oneDimension));
  SAFEARRAYBOUND threeDimensions[3] = {{2, 0}, {2, 0}, {2, 0}};
  CSafeArrayPtr cube(SafeArrayCreate(VT_VARIANT, 3, threeDimensions));
  // The two trailing arguments are the lower bounds of rows and columns. The contents are valid in
  // both arrays, so the bound alone causes the refusal.
  const CSafeArrayPtr rowsFromOne = MakeResultArray({{Cell("A"), Cell("B")}, {Cell(1.0), Cell(2.0)}}, 1, 0);
  const CSafeArrayPtr columnsFromOne =
      MakeResultArray({{Cell("A"), Cell("B")}, {Cell(1.0), Cell(2.0)}}, 0, 1);
  // Together with the single column below this marks the smallest usable array: a header row plus
  // one data row, and two columns.
  const CSafeArrayPtr headerOnly = MakeResultArray({{Cell("A"), Cell("B")}});
  const CSafeArrayPtr singleColumn = MakeResultArray({{Cell("A")}, {Cell(1.0)}});
  struct {
    const char* name;
    SAFEARRAY* array;
  } const cases[] = {
      {"one dimension", vector.Get()},       {"three dimensions", cube.Get()},
      {"rows from 1", rowsFromOne.Get()},    {"columns from 1", columnsFromOne.Get()},
      {"header row only", headerOnly.Get()}, {"one column", singleColumn.Get()},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CWorkingPointsData table;
    // A fresh table with one row for each case: a count of 0 afterwards then proves that the
    // refused array cleared the rows, while "old" proves that the headers were not touched.
    FillWithOneRow(table);
    EXPECT_FALSE(table.FromSafeArray(testCase.array, 3, false));
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.Headers().GetAt(0), "old");
  }
  // A null array changes nothing, even without append.
  CWorkingPointsData table;
  FillWithOneRow(table);
  EXPECT_FALSE(table.FromSafeArray(nullptr, 3, false));
  EXPECT_EQ(table.GetRowCount(), 1);
}

TEST(ACOMDataArrayTest, AHeaderThatIsNoTextDiscardsEveryRow) {
  // One name fewer than columns: the names replace the headers, but no row can be filled.
  const CSafeArrayPtr oneNumber = MakeResultArray({
      {Cell("A"), Cell(5.0), Cell("C")},
      {Cell(1.0), Cell(2.0), Cell(3.0)},
      {Cell(4.0), Cell(5.0), Cell(6.0)},
  });
  CWorkingPointsData table;
  FillWithOneRow(table);
  // The answer counts the row appended to.
  EXPECT_TRUE(table.FromSafeArray(oneNumber.Get(), 3, true));
  EXPECT_EQ(table.GetRowCount(), 1);
  // The number 5.0 is left out and the remaining names close up, so "C" moves from column 2 to
  // index 1.
  EXPECT_EQ(table.Headers().GetSize(), 2);
  EXPECT_EQ(table.Headers().GetAt(1), "C");

  // No name at all: the old headers stay.
  const CSafeArrayPtr noNames = MakeResultArray({{Cell(1.0), Cell(2.0)}, {Cell(1.0), Cell(2.0)}});
  CWorkingPointsData other;
  FillWithOneRow(other);
  // Without append the old row is dropped first and nothing replaces it, hence the false answer
  // here and the true one above.
  EXPECT_FALSE(other.FromSafeArray(noNames.Get(), 3, false));
  EXPECT_EQ(other.GetRowCount(), 0);
  EXPECT_EQ(other.Headers().GetAt(0), "old");
}

TEST(ACOMDataArrayTest, AppendAddsBehindAndALaterDuplicateColumnWins) {
  CWorkingPointsData table;
  FillWithOneRow(table);
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("Md"), Cell("Md")},
      {Cell(1.0), Cell(2.0)},
  });
  EXPECT_TRUE(table.FromSafeArray(array.Get(), 4, true));
  ASSERT_EQ(table.GetRowCount(), 2);
  // A row keeps its values under its own column names, so "old" can still be read after an array
  // with other headers was appended.
  EXPECT_EQ(Point(table, 0).GetValue("old").ToDouble(), 1.0);
  // Both columns write to the same name from left to right: 1.0 first, then 2.0 over it.
  EXPECT_EQ(Point(table, 1).GetValue("Md").ToDouble(), 2.0);
  EXPECT_EQ(Point(table, 1).GetListType(), 4);
}

TEST(ACOMDataArrayTest, AssignCopiesDeeplyAndLeavesItselfAlone) {
  CWorkingPointsData source;
  FillWithOneRow(source);
  CWorkingPointsData copy;
  copy.Assign(source);
  // Assigning a table to itself must not clear the rows before copying them, or the row expected
  // below would be lost.
  copy.Assign(copy);
  ASSERT_EQ(copy.GetRowCount(), 1);
  EXPECT_NE(copy.GetRow(0), source.GetRow(0));
  // Changing the source after the copy shows that the rows are separate objects: the copy still
  // answers 1.0, not 9.0.
  source.GetRow(0)->SetDouble("old", 9.0);
  EXPECT_EQ(Point(copy, 0).GetValue("old").ToDouble(), 1.0);
  EXPECT_EQ(copy.Headers().GetAt(1), "other");

  // Appending a table to itself doubles it from one row to two. The number of rows to clone has to
  // be fixed before the first is added, or the loop would chase its own additions.
  copy.AppendClones(copy);
  EXPECT_EQ(copy.GetRowCount(), 2);
  // An empty list does not replace the headers; both names stay.
  copy.SetHeaders(CLunexStringList());
  EXPECT_EQ(copy.Headers().GetSize(), 2);
  copy.SetHeaders(Names({"x"}));
  // Clear drops the rows and leaves the headers, as the "x" read back below shows.
  copy.Clear();
  EXPECT_EQ(copy.GetRowCount(), 0);
  // The target starts with an entry of its own to show that GetHeaders replaces the contents and
  // does not add to them.
  CLunexStringList headers = Names({"stale"});
  copy.GetHeaders(headers);
  EXPECT_EQ(headers.GetSize(), 1);
  EXPECT_EQ(headers.GetAt(0), "x");
}
