// CMotorDataTest.cpp - the motor record of an axis: its defaults in the current units, the count of
// motors, the lines it shows and reads back, copies and the store.
#include "mechanics/controllers/CMotorData.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/lines/MechanicsDataLines.h"
#include "mechanics/tests/MechanicsTestSupport.h"

namespace {

// The unit tables with a shell whose current units of the dimensions "15" (temperature) and
// "12" (voltage) are "55" and "44".
class CMotorDataTest : public CMechanicsUnitTablesTest {
protected:
  // An ASSERT that fails in the base set-up leaves just that function, so the failure is checked
  // again here before the rest builds on it. The shell is installed last, once its database has
  // been written.
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = m_folder.PathOf("application.db");
    WriteMechanicsTestDatabase(file, kMechanicsTestApplicationDatabase);
    m_shell = std::make_unique<CApplicationShellStandIn>(
        file, std::map<CLunexString, CLunexString>{{"15", "55"}, {"12", "44"}});
    SetApplicationShell(m_shell.get());
  }
  // The installed pointer is cleared before the shell is destroyed, so that it never refers to a
  // dead object.
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_shell.reset();
    CMechanicsUnitTablesTest::TearDown();
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing line
  // is reported by its id, and the test goes on with an empty one.
  static MechanicsDataLine Line(const MechanicsDataLines& lines, const char* id) {
    MechanicsDataLine line;
    EXPECT_TRUE(lines.GetLine(id, line)) << id;
    return line;
  }

  // Owns the shell; SetApplicationShell holds a bare pointer to it until TearDown clears it.
  std::unique_ptr<CApplicationShellStandIn> m_shell;
};

// The record takes its units from the shell while it is being built, so the shell must be
// installed first. Temperature starts at 40 in "55" and voltage at 360 in "44". Altitude is not
// stored at all.
TEST_F(CMotorDataTest, NewRecordHoldsTheDefaultsInTheCurrentUnits) {
  const CMotorData data;
  const CQNTechvalue* temperature = data.GetTechvalue("MID_TEMPERATURE");
  const CQNTechvalue* voltage = data.GetTechvalue("MID_VOLTAGE");
  ASSERT_NE(nullptr, temperature);
  ASSERT_NE(nullptr, voltage);
  EXPECT_EQ("55", temperature->GetUnit());
  EXPECT_DOUBLE_EQ(40.0, temperature->GetValue("55"));
  EXPECT_EQ("44", voltage->GetUnit());
  EXPECT_DOUBLE_EQ(360.0, voltage->GetValue("44"));
  EXPECT_EQ(1, data.GetNumberOfMotors());
  EXPECT_DOUBLE_EQ(0.5, data.GetDouble("MID_INERTIA_RATIO", ""));
  EXPECT_FALSE(data.HasValue("MID_ALTITUDE"));
}

TEST_F(CMotorDataTest, NumberOfMotorsIgnoresCountsBelowOne) {
  CMotorData data;
  // Neither 0 nor a negative count gets through, so code that reads the count can rely on at least
  // one motor.
  for (const int count : {0, -2}) {
    data.SetNumberOfMotors(count);
    EXPECT_EQ(1, data.GetNumberOfMotors()) << count;
  }
  data.SetNumberOfMotors(3);
  EXPECT_EQ(3, data.GetNumberOfMotors());
}

TEST_F(CMotorDataTest, LinesShowTheValuesAndOnlyTemperatureAndMotorsAreReadBack) {
  CMotorData data;
  MechanicsDataLines lines;
  // Adds a title and three input lines; the order checked below is the order in which they are
  // shown.
  data.GetInputLines(lines);
  std::vector<std::pair<CLunexString, MechanicsDataLine>> ordered;
  lines.Collect(ordered);
  ASSERT_EQ(4u, ordered.size());
  const char* ids[] = {"MID_TITLE_INPUT_DATA_MOTOR", "MID_TEMPERATURE", "MID_ALTITUDE",
                       "MID_NUMBER_OF_MOTORS"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ids[i], ordered[i].first);

  const MechanicsDataLine temperature = Line(lines, "MID_TEMPERATURE");
  EXPECT_EQ("40", temperature.m_value);
  EXPECT_EQ("55", temperature.m_unit);
  EXPECT_EQ("TEMPERATUR", temperature.m_unitKind);
  EXPECT_EQ("TEXT_TEMPERATURE", temperature.m_text);
  // The 1000 in unit "3" belongs to the line and not to the record, which holds no altitude.
  const MechanicsDataLine altitude = Line(lines, "MID_ALTITUDE");
  EXPECT_EQ("1000", altitude.m_value);
  EXPECT_EQ("3", altitude.m_unit);
  EXPECT_EQ("LAENGE", altitude.m_unitKind);
  EXPECT_EQ("1", Line(lines, "MID_NUMBER_OF_MOTORS").m_value);

  ASSERT_TRUE(lines.SetLineValueWithUnit("55", "MID_TEMPERATURE", "25"));
  // The altitude is changed on purpose although it is not read back: the last check shows that
  // ReadFromDialog leaves it out, while temperature and motor count take over the new 25 and 2.
  ASSERT_TRUE(lines.SetLineValueWithUnit("3", "MID_ALTITUDE", "2500"));
  ASSERT_TRUE(lines.SetLineValue("MID_NUMBER_OF_MOTORS", "2", false));
  data.ReadFromDialog(lines);
  EXPECT_DOUBLE_EQ(25.0, data.GetDouble("MID_TEMPERATURE", "55"));
  EXPECT_EQ(2, data.GetNumberOfMotors());
  EXPECT_FALSE(data.HasValue("MID_ALTITUDE"));
}

TEST_F(CMotorDataTest, CloneAndStoreKeepEveryValueIndependently) {
  CMotorData data;
  data.SetNumberOfMotors(4);
  data.SetDouble("MID_TEMPERATURE", 30.0, "55");
  // The clone comes back as a base pointer that the caller owns.
  std::unique_ptr<CBaseData> clone(data.Clone());
  // The original is changed after cloning. If the two shared their values, the copy would now show
  // 2 motors and 10 degrees instead of 4 and 30.
  data.SetNumberOfMotors(2);
  data.SetDouble("MID_TEMPERATURE", 10.0, "55");
  auto* copy = dynamic_cast<CMotorData*>(clone.get());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(4, copy->GetNumberOfMotors());
  EXPECT_DOUBLE_EQ(30.0, copy->GetDouble("MID_TEMPERATURE", "55"));
  EXPECT_DOUBLE_EQ(360.0, copy->GetDouble("MID_VOLTAGE", "44"));

  ASSERT_TRUE(copy->Save("SN0.AXIS.MOTOR_DATA"));
  CMotorData loaded;
  // Loading from a node that does not exist reports failure and leaves the record usable, still
  // with its default of one motor.
  EXPECT_FALSE(loaded.Load("SN0.AXIS.NOTHING"));
  EXPECT_EQ(1, loaded.GetNumberOfMotors());
  ASSERT_TRUE(loaded.Load("SN0.AXIS.MOTOR_DATA"));
  EXPECT_EQ(4, loaded.GetNumberOfMotors());
  EXPECT_DOUBLE_EQ(30.0, loaded.GetDouble("MID_TEMPERATURE", "55"));
  // The ratio was never set by the test, so this shows that default values make the trip through
  // clone, save and load as well.
  EXPECT_DOUBLE_EQ(0.5, loaded.GetDouble("MID_INERTIA_RATIO", ""));
}

}  // namespace
