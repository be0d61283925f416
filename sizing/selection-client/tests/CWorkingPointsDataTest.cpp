// CWorkingPointsDataTest.cpp - the working points' store layout and the lookup by speed text.
#include "selection-client/data/CWorkingPointsData.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

constexpr const char* kPointsPath = "TMP.CLIENT_TEST.WORKING_POINTS";

class CWorkingPointsDataTest : public testing::Test {
protected:
  void SetUp() override { (void)CQNSStore::Remove("TMP.CLIENT_TEST"); }
  void TearDown() override { (void)CQNSStore::Remove("TMP.CLIENT_TEST"); }
};

// Speeds as the library answers them: the smallest speed, one with a decimal comma, a whole one.
CWorkingPointsData MakeCurveTable() {
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("Drehzahl"), Cell("Md")},
      {Cell("0.0000000001"), Cell(12.5)},
      {Cell("1500,5"), Cell("3,25")},
      {Cell(int32_t{3000}), Cell(8.0)},
  });
  CWorkingPointsData table;
  EXPECT_TRUE(table.FromSafeArray(array.Get(), 1, false));
  return table;
}

TEST_F(CWorkingPointsDataTest, SaveWritesTheLayoutAndLoadReadsItBack) {
  const CWorkingPointsData saved = MakeCurveTable();
  ASSERT_TRUE(saved.Save(kPointsPath));
  const std::string base = std::string(kPointsPath) + ".";
  int number = 0;
  ASSERT_TRUE(CQNSStore::GetInt(base + "HEADER_SIZE", number));
  EXPECT_EQ(number, 2);
  ASSERT_TRUE(CQNSStore::GetInt(base + "DATA_SIZE", number));
  EXPECT_EQ(number, 3);
  CLunexString text;
  ASSERT_TRUE(CQNSStore::GetString(base + "HEADER[1]", text));
  EXPECT_EQ(text, "Md");
  for (const char* row : {"DATA[0].DATA", "DATA[1].DATA", "DATA[2].DATA"}) {
    EXPECT_EQ(CQNSStore::GetKind(base + row), kNodeObjectRef) << row;
  }

  CWorkingPointsData loaded;
  ASSERT_TRUE(loaded.Load(kPointsPath));
  ASSERT_EQ(loaded.GetRowCount(), 3);
  EXPECT_EQ(loaded.Headers().GetAt(0), "Drehzahl");
  double value = 0.0;
  ASSERT_TRUE(loaded.GetValueAtSpeed(value, "3000", "Md"));
  EXPECT_EQ(value, 8.0);
}

TEST_F(CWorkingPointsDataTest, LoadWithoutHeadersEmptiesTheTable) {
  CWorkingPointsData table = MakeCurveTable();
  EXPECT_TRUE(table.Load(kPointsPath));
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.Headers().GetSize(), 0);
  // A saved table without rows reports that nothing was loaded.
  CWorkingPointsData empty;
  CLunexStringList headers;
  headers.Add("Drehzahl");
  empty.SetHeaders(headers);
  ASSERT_TRUE(empty.Save(kPointsPath));
  EXPECT_FALSE(table.Load(kPointsPath));
  EXPECT_EQ(table.Headers().GetSize(), 1);
}

TEST_F(CWorkingPointsDataTest, LookupComparesSpeedTexts) {
  const CWorkingPointsData table = MakeCurveTable();
  struct {
    const char* speed;
    const char* column;
    bool found;
    double value;
  } const cases[] = {
      {"0", "Md", true, 12.5},  // the smallest speed stands for 0
      {"0.0000000001", "Md", true, 12.5},
      {"1500.5", "Md", true, 3.25},  // the comma of the speed became a point
      {"1500,5", "Md", false, 99.0},
      {"3000", "Mmax", true, -1.0},   // a column the row lacks
      {"3000.0", "Md", false, 99.0},  // texts, not numbers
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    double value = 99.0;
    EXPECT_EQ(CWorkingPointsData::GetValueAtSpeed(table, value, testCase.speed, testCase.column),
              testCase.found);
    EXPECT_EQ(value, testCase.value);
  }
  // A comma in another column stays a comma: "3,25" is a text that reads as 3.25.
  EXPECT_EQ(dynamic_cast<const CWorkingPointData*>(table.GetRow(1))->GetValue("Md").ToString(-1), "3,25");
}

}  // namespace
