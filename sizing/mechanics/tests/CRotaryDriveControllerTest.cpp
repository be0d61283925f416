// CRotaryDriveControllerTest.cpp - the rotary table: its lines, inertia, report and typical-value
// target.
#include "mechanics/controllers/CRotaryDriveController.h"

#include <gtest/gtest.h>

#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

using CRotaryDriveControllerTest = SpecialMechanicsTest;

// The two inertias are converted separately before they are added, so they may be stored in
// different units.
TEST_F(CRotaryDriveControllerTest, OwnInertiaSumsTableAndWorkpieceEachInItsOwnUnit) {
  CRotaryDriveController drive;
  EXPECT_DOUBLE_EQ(drive.GetOwnInertia(), 0.0);
  drive.SetString("MID_TABLE_INERTIA", "0.5");
  drive.SetString("MID_TABLE_INERTIA_UNIT", "69");
  drive.SetString("MID_WORKPIECE_INERTIA", "2000");
  drive.SetString("MID_WORKPIECE_INERTIA_UNIT", "169");  // kg·cm²
  // 2000 kg·cm² are 0.2 kg·m², which with the table's 0.5 make 0.7.
  EXPECT_NEAR(drive.GetOwnInertia(), 0.7, 1e-12);
}

// "Rotary Table" selects the table's own two rows; the empty option and an unknown one both give
// the six general rows. Cells alternate between label and value.
TEST_F(CRotaryDriveControllerTest, ReportSectionsAndRows) {
  CRotaryDriveController drive;
  drive.SetString("MID_TABLE_MASS", "12");
  ReportRows rows;
  ASSERT_TRUE(drive.WriteReportSection(rows, "Rotary Table"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "TEXT_TABLE_INERTIA");
  EXPECT_EQ(rows[0][2], "TEXT_TABLE_FRICTION_FACTOR");
  EXPECT_EQ(rows[1][0], "TEXT_TABLE_MASS");
  EXPECT_EQ(rows[1][1], "12");

  for (const char* option : {"", "anything"}) {
    SCOPED_TRACE(option);
    ASSERT_TRUE(drive.WriteReportSection(rows, option));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], "TEXT_EFFICIENCY");
    // No efficiency was stored, so the report prints the default of 1.
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[4][0], "TEXT_WORKPIECE_INERTIA");
    // Rows with a single label and value are padded with empty cells to keep four columns.
    for (size_t row : {4u, 5u}) {
      ASSERT_EQ(rows[row].size(), 4u);
      EXPECT_EQ(rows[row][2], "");
      EXPECT_EQ(rows[row][3], "");
    }
  }
}

// A refused id leaves the target exactly as it was, unlike the roller feed, which sets the id even
// then.
TEST_F(CRotaryDriveControllerTest, TypicalValuesOnlyForTheTableFriction) {
  CRotaryDriveController drive;
  CCalculatorValue target{"untouched", 9.0, "x"};
  EXPECT_FALSE(drive.GetTypicalValueTarget(target, "", "MID_FRICTION_FACTOR"));
  EXPECT_EQ(target.id, "untouched");
  ASSERT_TRUE(drive.GetTypicalValueTarget(target, "", "MID_TABLE_FRICTION_FACTOR"));
  EXPECT_EQ(target.id, "MID_TABLE_FRICTION_FACTOR");
  // No friction factor is stored, so the old value 9 gives way to 0.
  EXPECT_EQ(target.value, 0.0);
  EXPECT_EQ(target.unit, "1");
}

// The reset drops the stored values and rebuilds the lines from defaults.
TEST_F(CRotaryDriveControllerTest, ResetBuildsThirteenLinesOfZero) {
  CRotaryDriveController drive;
  drive.SetString("MID_TABLE_TORQUE", "4");
  drive.SetString("MID_EFFICIENCY", "0.5");
  MechanicsDataLines lines;
  // The action answers false although it has done its work; the filled lines and the missing
  // torque below are the proof.
  EXPECT_FALSE(drive.OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_RESET"}}));
  const std::vector<CLunexString> ids = Ids(lines);
  ASSERT_EQ(ids.size(), 13u);
  EXPECT_FALSE(drive.HasValue("MID_TABLE_TORQUE"));
  for (const CLunexString& id : ids) {
    SCOPED_TRACE(id);
    const MechanicsDataLine line = Line(lines, id.c_str());
    // Title lines carry no value to compare.
    if (line.m_kind == kLineTitle) continue;
    // An efficiency of 0 would make no sense as a default, so this line alone returns to 1.
    EXPECT_EQ(line.m_value, id == "MID_EFFICIENCY" ? "1" : "0");
  }
  // These kind numbers tie a line's button to its calculator or typical-value list.
  int kind = 0;
  EXPECT_TRUE(Line(lines, "MID_TABLE_INERTIA").m_handler.GetCalculatorKind(kind));
  EXPECT_EQ(kind, 10);
  EXPECT_TRUE(Line(lines, "MID_WORKPIECE_INERTIA").m_handler.GetCalculatorKind(kind));
  EXPECT_EQ(kind, 9);
  EXPECT_TRUE(Line(lines, "MID_TABLE_FRICTION_FACTOR").m_handler.GetTypicalValuesKind(kind));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(Line(lines, "MID_TABLE_DIAMETER").m_unit, "4");
}

}  // namespace
