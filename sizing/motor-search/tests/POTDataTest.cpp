// POTDataTest.cpp - the quick-profile data of linear motors, linear mechanisms and rotary tables:
// their values, the accelerations given as a time, the load points, the profile table, the page
// exchange and the copies.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTRotativeData.h"

namespace {

// The application's units of the dimensions the data create their values in.
std::map<CLunexString, CLunexString> TestDefaultUnits() {
  // Each pair is a dimension and the unit its values are created in. The keys are a separate
  // numbering from the units: the key "28" leads to unit "85" here, while CQNTechvalue("28", 50)
  // in the tests is a mass given in unit "28".
  return {{"2", "3"},  {"4", "16"},  {"5", "20"},  {"8", "33"},
          {"9", "37"}, {"19", "64"}, {"25", "81"}, {"28", "85"}};
}

// Holds the inputs as well as the computed forces, because fresh data must have a value object for
// both. A name missing from the data would show up as a null pointer.
constexpr const char* kLinearValues[] = {"ID_ACCELERATION",
                                         "ID_BRAKE",
                                         "ID_WORK_SPEED",
                                         "ID_SPEED_GEAR_SPEED",
                                         "ID_WORK_INPUT_FORCE",
                                         "ID_EFFECTIVE_TRAVEL",
                                         "ID_ACCELERATION_FORCE",
                                         "ID_BRAKE_FORCE",
                                         "ID_WORK_FORCE",
                                         "ID_SPEED_GEAR_FORCE",
                                         "ID_WAIT_WITH_POWER_FORCE",
                                         "ID_WAIT_WITHOUT_POWER_FORCE"};

}  // namespace

// Gives each test its own application shell with the default units above. The data objects are
// created inside the test bodies, after SetUp, so that the shell is in place when they create
// their values.
class POTDataTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(m_folder.PathOf("none.db"), TestDefaultUnits());
    SetApplicationShell(m_shell.get());
  }
  void TearDown() override {
    // The application holds only a raw pointer, so it is cleared before the shell is destroyed.
    // The base class is torn down last, in the reverse order of SetUp.
    SetApplicationShell(nullptr);
    m_shell.reset();
    CMechanicsUnitTablesTest::TearDown();
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};

TEST_F(POTDataTest, FreshDataHoldZerosAndGiveTheInputsAsEffectiveAccelerations) {
  const CPOTLinearData linear(CQNTechvalue("28", 50));
  for (const char* name : kLinearValues) {
    const CQNTechvalue* value = linear.GetTechvalue(name);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(value->GetValue(""), 0) << name;
  }
  EXPECT_EQ(linear.GetTechvalue("ID_ACCELERATION")->GetUnit(), "81");
  EXPECT_EQ(linear.GetTechvalue("ID_WORK_INPUT_FORCE")->GetUnit(), "33");
  EXPECT_FALSE(linear.IsAccelerateTimeGiven());
  EXPECT_FALSE(linear.IsBrakeTimeGiven());
  // These compare addresses, not amounts: as long as no time is given, the effective acceleration
  // is the stored input itself, with no calculation or copy in between.
  EXPECT_EQ(linear.GetEffectiveAcceleration(), linear.GetTechvalue("ID_ACCELERATION"));
  EXPECT_EQ(linear.GetEffectiveDeceleration(), linear.GetTechvalue("ID_BRAKE"));

  CPOTRotaryDriveData table(CQNTechvalue("28", 50));
  for (const char* name :
       {"ID_ACCELERATION", "ID_BRAKE", "ID_WORK_SPEED", "ID_SPEED_GEAR_SPEED", "ID_WORK_INPUT_MOMENT",
        "ID_ACCELERATION_MOMENT", "ID_BRAKE_MOMENT", "ID_SPEED_GEAR_MOMENT", "ID_WORK_MOMENT",
        "ID_WAIT_WITH_POWER_MOMENT", "ID_WAIT_WITHOUT_POWER_MOMENT"}) {
    ASSERT_NE(table.GetTechvalue(name), nullptr) << name;
    EXPECT_EQ(table.GetDouble(name, ""), 0) << name;
  }
  EXPECT_EQ(table.GetTechvalue("ID_ACCELERATION")->GetUnit(), "85");
  EXPECT_EQ(table.GetTechvalue("ID_SPEED_GEAR_SPEED")->GetUnit(), "64");
  // An unknown name gives a null pointer and not a zero value, so a lookup by name has to be
  // checked before use.
  EXPECT_EQ(table.GetTechvalue("ID_SPEED_GEAR_VELOCITY"), nullptr) << "a table has no motor speeds";
  // Two different numbers, so that a mix-up of acceleration and deceleration would be seen.
  table.SetDouble("ID_ACCELERATION", 7, "85");
  table.SetDouble("ID_BRAKE", 5, "85");
  EXPECT_EQ(table.GetAccelerationValue(), 7);
  EXPECT_EQ(table.GetDecelerationValue(), 5);

  CPOTRotativeData mechanism(CQNTechvalue("28", 50));
  // A mechanism mixes both worlds: its motor speeds are in the rotary unit "64", its accelerations
  // in the linear unit "81".
  EXPECT_EQ(mechanism.GetTechvalue("ID_WORK_VELOCITY")->GetUnit(), "64");
  EXPECT_EQ(mechanism.GetTechvalue("ID_BRAKE")->GetUnit(), "81");
  // Whatever the inputs, nothing sets the standstill without power.
  linear.GetTechvalue("ID_WORK_INPUT_FORCE")->SetValue("33", 80);
  EXPECT_EQ(linear.GetWaitWithoutPowerLoadValue(), 0);
}

// The result is speed over time: 2 m/s in 0.5 s gives 4, and 120 m/min is the same 2 m/s and must
// give 4 too. The table's 6 over 2 s gives 3. A time of 0 has to give 0 instead of a division by
// zero.
TEST_F(POTDataTest, AnAccelerationGivenAsATimeIsTheSpeedGearSpeedOverThatTime) {
  const struct {
    const char* name;
    double speed;  // in speedUnit
    const char* speedUnit;
    double seconds;
    double expected;  // in the class's acceleration unit
  } cases[] = {
      {"linear", 2, "20", 0.5, 4},
      {"linear, no time", 2, "20", 0, 0},
      {"linear, speed in m/min", 120, "21", 0.5, 4},
      {"table", 6, "63", 2, 3},
      {"table, no time", 6, "63", 0, 0},
  };
  for (const auto& c : cases) {
    // The case name also selects the class: a name that begins with "table" makes rotary-table
    // data, any other name linear data. Renaming a case can therefore change what it tests.
    const bool table = CLunexString(c.name).Left(5) == "table";
    std::unique_ptr<APOTData> data;
    if (table) {
      data = std::make_unique<CPOTRotaryDriveData>(CQNTechvalue("28", 1));
    } else {
      data = std::make_unique<CPOTLinearData>(CQNTechvalue("28", 1));
    }
    data->SetDouble("ID_SPEED_GEAR_SPEED", c.speed, c.speedUnit);
    const CQNTechvalue time("16", c.seconds);
    data->SetAccelerateTime(&time);
    data->SetBrakeTime(&time);
    // The flags switch from the given acceleration to the calculated one. The acceleration inputs
    // themselves stay 0 in these cases, so a result of 4 or 3 can only come from the speed and the
    // time.
    data->SetAccelerateTimeGiven(true);
    data->SetBrakeTimeGiven(true);
    if (table) {
      // The downcast matches the class created above because both follow the same flag.
      const auto& rotary = static_cast<const CPOTRotaryDriveData&>(*data);
      EXPECT_EQ(rotary.GetAccelerationValue(), c.expected) << c.name;
      EXPECT_EQ(rotary.GetDecelerationValue(), c.expected) << c.name;
    } else {
      const auto& linear = static_cast<const CPOTLinearData&>(*data);
      const CQNTechvalue* acceleration = linear.GetEffectiveAcceleration();
      ASSERT_NE(acceleration, nullptr);
      EXPECT_EQ(acceleration->GetUnit(), "81") << c.name;
      // A tolerance is used because the case in m/min passes through a unit conversion before the
      // division.
      EXPECT_NEAR(acceleration->GetValue("81"), c.expected, 1e-9) << c.name;
      EXPECT_NEAR(linear.GetEffectiveDeceleration()->GetValue("81"), c.expected, 1e-9) << c.name;
    }
  }

  // One result per direction for the class: a second object's call overwrites the first's.
  CPOTLinearData first(CQNTechvalue("28", 1)), second(CQNTechvalue("28", 1));
  for (CPOTLinearData* data : {&first, &second}) data->SetAccelerateTimeGiven(true);
  const CQNTechvalue time("16", 1);
  first.SetAccelerateTime(&time);
  second.SetAccelerateTime(&time);
  first.SetDouble("ID_SPEED_GEAR_SPEED", 1, "20");
  second.SetDouble("ID_SPEED_GEAR_SPEED", 3, "20");
  // The returned pointer leads to storage shared by the class. The first object gives 1 / 1 = 1,
  // the second 3 / 1 = 3 at the same address, so the number read through the first pointer changes
  // from 1 to 3. A caller that needs both has to take the value out before the next call.
  const CQNTechvalue* fromFirst = first.GetEffectiveAcceleration();
  EXPECT_EQ(fromFirst->GetValue("81"), 1);
  // The call inside this check is what overwrites the result, so the check for 3 has to follow it.
  EXPECT_EQ(second.GetEffectiveAcceleration(), fromFirst);
  EXPECT_EQ(fromFirst->GetValue("81"), 3);
}

// The order of the points is fixed: accelerating, braking, speed gear, work, standstill with
// power. Standstill without power gets no point.
TEST_F(POTDataTest, LoadPointsAreFivePhasesWithTheStandstillAtSpeedZero) {
  CPOTLinearData linear(CQNTechvalue("28", 1));
  linear.SetDouble("ID_SPEED_GEAR_SPEED", 2, "20");
  linear.SetDouble("ID_WORK_SPEED", 0.5, "20");
  // Five different forces, one of them negative, so that a swapped phase or a lost sign is
  // noticed.
  const CQNTechvalue forces[] = {CQNTechvalue("33", 110), CQNTechvalue("33", -90), CQNTechvalue("33", 40),
                                 CQNTechvalue("33", 60), CQNTechvalue("33", 20)};
  linear.SetAccelerationForce(&forces[0]);
  linear.SetBrakeForce(&forces[1]);
  linear.SetSpeedGearForce(&forces[2]);
  linear.SetWorkForce(&forces[3]);
  linear.SetWaitWithPowerForce(&forces[4]);
  // The leftover point must be gone afterwards: the call replaces the contents of the list, unlike
  // the table rows, which are appended.
  std::vector<std::pair<double, double>> points = {{9, 9}};
  linear.GetWorkingPoints(points);
  // Speeds in m/min.
  const std::vector<std::pair<double, double>> linearExpected = {
      {120, 110}, {120, -90}, {120, 40}, {30, 60}, {0, 20}};
  // 2 m/s x 60 = 120 m/min holds for the first three phases, braking included, and 0.5 m/s x 60 =
  // 30 m/min for the work.
  ASSERT_EQ(points.size(), linearExpected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].first, linearExpected[i].first, 1e-9) << i;
    EXPECT_EQ(points[i].second, linearExpected[i].second) << i;
  }

  // A mechanism's points run at the motor speeds, 0 until the controller sets them.
  CPOTRotativeData mechanism(CQNTechvalue("28", 1));
  mechanism.SetDouble("ID_SPEED_GEAR_SPEED", 2, "20");
  const CQNTechvalue moment("37", 1.5);
  mechanism.SetSpeedGearMoment(&moment);
  mechanism.GetWorkingPoints(points);
  ASSERT_EQ(points.size(), 5u);
  // The axis speed of 2 m/s is already set, yet the point still has speed 0: the motor speed is a
  // value of its own and is not derived from the axis speed here.
  EXPECT_EQ(points[2], (std::pair<double, double>{0, 1.5}));
  const CQNTechvalue speedGear("64", 1000), work("64", 500);
  mechanism.SetSpeedGearVelocity(&speedGear);
  mechanism.SetWorkVelocity(&work);
  mechanism.GetWorkingPoints(points);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].first, 1000);
  EXPECT_EQ(points[3].first, 500);
  EXPECT_EQ(points[4].first, 0);

  // Without a speed value there are no points.
  mechanism.RemoveValue("ID_WORK_VELOCITY");
  // One missing speed empties the whole list, including the phases that do not use it, and the
  // five points of the call before do not remain.
  mechanism.GetWorkingPoints(points);
  EXPECT_TRUE(points.empty());
}

TEST_F(POTDataTest, TheProfileTableListsTheSpeedGearBeforeTheWork) {
  CPOTLinearData linear(CQNTechvalue("28", 12));
  linear.SetAccelerationOnTime(10);
  linear.SetSpeedGearOnTime(40);
  linear.SetWorkOnTime(30);
  linear.SetDouble("ID_SPEED_GEAR_SPEED", 2, "20");
  linear.SetDouble("ID_WORK_SPEED", 1, "20");
  linear.SetDouble("ID_WORK_INPUT_FORCE", 70, "33");
  linear.SetDouble("ID_ACCELERATION", 3, "81");
  // One row is there beforehand, so six appended rows make seven and the profile starts at index
  // 1.
  std::vector<CLunexStringList> rows(1);  // the rows are appended
  linear.GetTableRows(rows);
  ASSERT_EQ(rows.size(), 7u);
  // The fourth header comes before the third, because the speed gear is listed ahead of the work
  // while the header numbers keep their own order.
  const char* headers[] = {"FastProfileRowHeader1", "FastProfileRowHeader2", "FastProfileRowHeader4",
                           "FastProfileRowHeader3", "FastProfileRowHeader5", "FastProfileRowHeader6"};
  for (int row = 0; row < 6; ++row) {
    const CLunexStringList& texts = rows[row + 1];
    ASSERT_EQ(texts.GetSize(), 6) << row;
    EXPECT_EQ(texts.GetAt(0), headers[row]);
    // Only the leading characters are compared, so the check does not depend on the decimals or
    // the unit text that may follow the number.
    EXPECT_EQ(texts.GetAt(4).Left(2), "12") << "the moved mass in every row";
  }
  EXPECT_EQ(rows[1].GetAt(1).Left(2), "10");
  EXPECT_EQ(rows[1].GetAt(2).Left(1), "3");
  // Accelerating has no single speed, so the column shows a dash and not a 0.
  EXPECT_EQ(rows[1].GetAt(3), "-");
  EXPECT_EQ(rows[3].GetAt(1).Left(2), "40") << "the speed gear's row";
  EXPECT_EQ(rows[3].GetAt(3).Left(1), "2");
  EXPECT_EQ(rows[4].GetAt(3).Left(1), "1") << "the work's row";
  EXPECT_EQ(rows[4].GetAt(5).Left(2), "70");
  EXPECT_EQ(rows[5].GetAt(5), rows[4].GetAt(5)) << "the standstill with power holds the working force";
  EXPECT_EQ(rows[6].GetAt(5), "-");
  EXPECT_EQ(rows[6].GetAt(2), "-");

  CLunexStringList titles;
  linear.GetTableTitles(titles);
  ASSERT_EQ(titles.GetSize(), 6);
  EXPECT_EQ(titles.GetAt(2), "MPTitle Acceleration");
  EXPECT_EQ(titles.GetAt(5), "MPTitle WorkingForce");

  // A table's acceleration is shown in rad/s², its speeds in revolutions per second.
  CPOTRotaryDriveData table(CQNTechvalue("28", 12));
  table.SetDouble("ID_ACCELERATION", 3, "85");
  table.SetDouble("ID_SPEED_GEAR_SPEED", 120, "64");
  table.SetDouble("ID_WORK_INPUT_MOMENT", 4, "37");
  // With the list emptied first, the indices start at 0, one lower than in the linear part above.
  rows.clear();
  table.GetTableRows(rows);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].GetAt(2).Left(1), "3");
  // The speed was set in 1/min, and 120 / 60 = 2 shows that the table converts it for display.
  EXPECT_EQ(rows[2].GetAt(3).Left(1), "2") << "120 1/min are 2 rev/s";
  EXPECT_EQ(rows[4].GetAt(5).Left(1), "4") << "the standstill with power holds the working moment";
  EXPECT_EQ(rows[5].GetAt(5), "-");
  titles.Clear();
  table.GetTableTitles(titles);
  ASSERT_EQ(titles.GetSize(), 6);
  EXPECT_EQ(titles.GetAt(2), "MPTitle AngularAcceleration");
  EXPECT_EQ(titles.GetAt(3), "MPTitle Velocity");
  EXPECT_EQ(titles.GetAt(5), "MPTitle WorkingMoment");
}

TEST_F(POTDataTest, ThePageExchangesTheInputsAndACloneKeepsClassAndValues) {
  CPOTLinearData written(CQNTechvalue("28", 3));
  written.SetWorkOnTime(25);
  written.SetDouble("ID_SPEED_GEAR_SPEED", 2, "20");
  written.SetDouble("ID_EFFECTIVE_TRAVEL", 0.4, "3");
  written.SetDouble("ID_WORK_INPUT_FORCE", 70, "33");
  // This is the computed working force, deliberately different from the input of 70, so that the
  // two cannot be confused when the page is read back.
  written.SetDouble("ID_WORK_FORCE", 500, "33");
  written.WriteToDialog("SN0");
  const CLunexString page = "SN0.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.";
  for (const char* key :
       {"ACCELERATION", "BRAKE", "SPEED", "WORK_SPEED", "WORK_FORCE", "EFFECTIVE_TRAVEL", "ED_WORK"}) {
    EXPECT_TRUE(CQNSStore::Exists(page + key)) << key;
  }
  // A fresh object starts with zeros, so whatever it holds after reading came through the store.
  CPOTLinearData read(CQNTechvalue("28", 3));
  read.ReadFromDialog("SN0");
  EXPECT_EQ(read.GetWorkOnTime(), 25);
  EXPECT_DOUBLE_EQ(read.GetDouble("ID_SPEED_GEAR_SPEED", "20"), 2);
  EXPECT_DOUBLE_EQ(read.GetDouble("ID_EFFECTIVE_TRAVEL", "3"), 0.4);
  EXPECT_DOUBLE_EQ(read.GetDouble("ID_WORK_INPUT_FORCE", "33"), 70);
  EXPECT_EQ(read.GetWorkLoadValue(), 0) << "the computed forces stay off the page";

  CPOTRotativeData mechanism(CQNTechvalue("28", 3));
  mechanism.SetDouble("ID_WORK_SPEED", 1.5, "20");
  mechanism.SetDouble("ID_WORK_INPUT_MOMENT", 2, "37");
  // A second page prefix keeps this exchange apart from the linear values stored under the first
  // one.
  mechanism.WriteToDialog("SN1");
  CPOTRotativeData mechanismRead(CQNTechvalue("28", 3));
  mechanismRead.ReadFromDialog("SN1");
  EXPECT_DOUBLE_EQ(mechanismRead.GetWorkSpeed(), 1.5);
  EXPECT_DOUBLE_EQ(mechanismRead.GetDouble("ID_WORK_INPUT_MOMENT", "37"), 2);

  // Clone returns an object the caller owns, typed as the base class, hence the cast back to check
  // that the class was kept.
  const std::unique_ptr<CBaseData> linearCopy(written.Clone());
  const auto* linearClone = dynamic_cast<const CPOTLinearData*>(linearCopy.get());
  ASSERT_NE(linearClone, nullptr);
  // A clone carries the computed force of 500 that the page exchange leaves out.
  EXPECT_EQ(linearClone->GetWorkLoadValue(), 500);
  // For linear data this getter returns a pointer, so the check is on addresses: the amounts are
  // equal, but a change to the copy must not reach the source.
  EXPECT_NE(linearClone->GetSpeedGearSpeed(), written.GetSpeedGearSpeed()) << "its own values";
  CQNTechvalue mass;
  linearClone->GetMovedMass(mass);
  EXPECT_EQ(mass.GetValue("28"), 3);
  // The source is a temporary that is gone after this statement, so the copy cannot lean on
  // anything the source owned.
  const std::unique_ptr<CBaseData> tableCopy(CPOTRotaryDriveData(CQNTechvalue("28", 3)).Clone());
  EXPECT_NE(dynamic_cast<const CPOTRotaryDriveData*>(tableCopy.get()), nullptr);
  const std::unique_ptr<CBaseData> mechanismCopy(mechanism.Clone());
  ASSERT_NE(dynamic_cast<const CPOTRotativeData*>(mechanismCopy.get()), nullptr);
  EXPECT_DOUBLE_EQ(mechanismCopy->GetDouble("ID_WORK_SPEED", "20"), 1.5);
}
