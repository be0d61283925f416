// CApplicationSelectionDataTest.cpp - the application's selection data read from the application
// database.
#include "shell/data/CApplicationSelectionData.h"

#include <gtest/gtest.h>

#include "shell/tests/ShellTestSupport.h"

namespace {

using CApplicationSelectionDataTest = CShellDatabaseTest;

TEST_F(CApplicationSelectionDataTest, AnswersFromTheApplicationDatabase) {
  CApplicationSelectionData data;
  EXPECT_EQ(12, data.GetBrakeDigitPosition("M1"));
  EXPECT_EQ(-1, data.GetBrakeDigitPosition("M3"));
  // The simulated rotary motor's inertia; an empty kind is "_ALL_".
  EXPECT_DOUBLE_EQ(0.0002, data.GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  EXPECT_DOUBLE_EQ(3000.5, data.GetDummyMotorValue("", "RATED_SPEED"));
  EXPECT_DOUBLE_EQ(0.0, data.GetDummyMotorValue("SERVO_ROTATIVE", "mP"));

  // Both start at 0 and the expected values differ, so an output that is left unset or swapped
  // with the other is noticed.
  double motor = 0, inverter = 0;
  ASSERT_TRUE(data.GetDCBusEfficiencies(motor, inverter, "X1"));
  EXPECT_DOUBLE_EQ(0.8, motor);
  EXPECT_DOUBLE_EQ(0.85, inverter);

  Exec("MEKASTO_DB",
       "CREATE TABLE DETAILEXPORT_LEGEND (TYPE TEXT, SYMBOL TEXT, DESCRIPTION TEXT);"
       "INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'M', 'Torque');"
       "INSERT INTO KP_Structure VALUES (0.4, 0.2); INSERT INTO KP_Structure VALUES (0.6, 0.9);");
  // The row already in the list must survive, because the read appends to the caller's list and
  // does not clear it.
  LegendRows legend{{"kept", "row"}};
  ASSERT_TRUE(data.ReadDetailExportLegend(legend, "ROTATIVE"));
  EXPECT_EQ((LegendRows{{"kept", "row"}, {"M", "Torque"}}), legend);
  // The table created above holds only a ROTATIVE row, so a type without rows answers false.
  EXPECT_FALSE(data.ReadDetailExportLegend(legend, "LINEAR"));

  std::pair<double, double> upper, lower;
  // 0.5 lies between the inserted rows that start with 0.4 and 0.6: the upper point is the whole
  // row above it, the lower point the whole row below.
  data.GetLossFactorPoints(upper, lower, 0.5);
  EXPECT_EQ(std::make_pair(0.6, 0.9), upper);
  EXPECT_EQ(std::make_pair(0.4, 0.2), lower);

  // Without an installed answer the client sees an empty database.
  class CBrakeOnly : public ISelectionApplicationData {
  public:
    int GetBrakeDigitPosition(const CLunexString&) override { return -1; }
  } neutral;
  EXPECT_DOUBLE_EQ(0.0, neutral.GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  // Both pairs still hold the rows read above, so the 1.0 values prove that the interface's own
  // default writes its outputs.
  neutral.GetLossFactorPoints(upper, lower, 1.5);
  EXPECT_EQ(std::make_pair(1.0, 1.0), upper);
  EXPECT_EQ(std::make_pair(1.0, 1.0), lower);
}

}  // namespace
