// APOTDataTest.cpp - the validation of the relative power-on times, the time-input switches and
// the page exchange.
#include "motion/pot/APOTData.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/tests/POTTestSupport.h"

namespace {

// Runs the power-on-time block in two directions: on-times set by code and judged by Validate, and
// a block written to the dialog's store keys and read back by a second block. The store under
// session SN0 links the steps, so expectations are read there as page texts. The fixture's
// translator puts "text of " before a key, so an error line shows both which message was chosen
// and that it went through translation.
CLunexString TranslatePOTMessage(const CLunexString& key) { return "text of " + key; }

constexpr const char* kErrorKey = "SN0.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ERROR_MESSAGE";

}  // namespace

class APOTDataTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    // Set before each test body, because Validate's messages are expected in translated form.
    CRuntimeContext::Instance().SetTranslator(&TranslatePOTMessage);
  }
};

// The sum has a tolerance that the single range lacks: 99.99995 in total passes and 99.9998 fails,
// while one value of 100.00005 is already out of range.
TEST_F(APOTDataTest, OnTimesMustLieInRangeAndAddUpTo100) {
  const struct {
    double acceleration, brake, work, speedGear, waitWithPower, waitWithoutPower;
    const char* message;  // null: valid
  } cases[] = {
      {0, 0, 0, 0, 0, 0, "MSG_ProfileSumWorkingTime"},
      {10, 10, 30, 30, 10, 10, nullptr},
      {100, 0, 0, 0, 0, 0, nullptr},
      // The range check comes before the sum.
      {100.00005, 0, 0, 0, 0, 0, "MSG_AccelerationPhaseRange"},
      {9.99995, 10, 30, 30, 10, 10, nullptr},
      {9.9998, 10, 30, 30, 10, 10, "MSG_ProfileSumWorkingTime"},
      // The speed gear is checked before the work.
      {0, 0, -1, 120, 0, 0, "MSG_SpeedGearPhaseRange"},
      {0, 101, 0, 0, 0, 0, "MSG_BrakePhaseRange"},
      {0, 0, 0, 0, -0.5, 0, "MSG_WaitWithPowerPhaseRange"},
      {50, 0, 0, 0, 0, 100.5, "MSG_WaitWithoutPowerPhaseRange"},
  };
  for (const auto& c : cases) {
    // The seeded text tells a line left alone from one that was cleared: a valid block must not
    // touch it.
    ASSERT_TRUE(CQNSStore::SetString(kErrorKey, "earlier"));
    CTestPOTData data;
    data.SetAccelerationOnTime(c.acceleration);
    data.SetBrakeOnTime(c.brake);
    data.SetWorkOnTime(c.work);
    data.SetSpeedGearOnTime(c.speedGear);
    data.SetWaitWithPowerOnTime(c.waitWithPower);
    data.SetWaitWithoutPowerOnTime(c.waitWithoutPower);
    const char* name = c.message != nullptr ? c.message : "valid";
    EXPECT_EQ(data.Validate(), c.message == nullptr) << name;
    if (c.message == nullptr) {
      EXPECT_EQ(Text(kErrorKey), "earlier") << name;
    } else {
      EXPECT_EQ(Text(kErrorKey), CLunexString("text of ") + c.message);
      EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.HIDE_VALUES"), "true") << name;
    }
    // Validate judges without correcting: work set to -1 is still -1 after the refusal.
    EXPECT_EQ(data.GetWorkOnTime(), c.work) << name;
  }
}

TEST_F(APOTDataTest, ThePageExchangesOnTimesAndTimeInputs) {
  CTestPOTData written;
  written.SetAccelerateTimeGiven(true);
  written.SetBrakeOnTime(25);
  const CQNTechvalue moment("37", 4.5);
  written.SetWorkMoment(&moment);
  written.WriteToDialog("SN0");
  const CLunexString page = "SN0.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.";
  EXPECT_EQ(Text(page + "AT"), "ZEIT");
  EXPECT_EQ(Text(page + "BT"), "VERZOEGERUNG");
  EXPECT_EQ(Text(page + "ED_BRAKE"), "25");
  for (const char* key : {"ACCELERATE_TIME", "BRAKE_TIME", "ED_ACCELERATION", "ED_WORK", "ED_SPEED_GEAR",
                          "ED_WAIT_WITH_POWER", "ED_WAIT_WITHOUT_POWER", "WORK_MOMENT"}) {
    // Fields this test never set must be written too, so the keys exist for them as well.
    EXPECT_TRUE(CQNSStore::Exists(page + key)) << key;
  }

  // The page's texts come back; only the exact "ZEIT" and "VZEIT" select the time inputs.
  ASSERT_TRUE(CQNSStore::SetString(page + "AT", "zeit"));
  ASSERT_TRUE(CQNSStore::SetString(page + "BT", "VZEIT"));
  ASSERT_TRUE(CQNSStore::SetString(page + "ED_WORK", "37.5"));
  // A fresh block, so what it holds of the exchanged values has come from the page and not from
  // the setters above.
  CTestPOTData read;
  read.ReadFromDialog("SN0");
  EXPECT_FALSE(read.IsAccelerateTimeGiven());
  EXPECT_TRUE(read.IsBrakeTimeGiven());
  EXPECT_EQ(read.GetWorkOnTime(), 37.5);
  EXPECT_EQ(read.GetBrakeOnTime(), 25);
  // The load starts at -1 so that the 0 expected below proves it was written.
  double onTime = 0, load = -1;
  read.GetWorkLoad(onTime, load);
  EXPECT_EQ(onTime, 37.5);
  EXPECT_EQ(load, 0);  // the moment of the work phases is set by the controllers, not the page
  CQNTechvalue mass;
  read.GetMovedMass(mass);
  EXPECT_EQ(mass.GetValue("28"), 12);
  // The time exists although "zeit" did not switch the acceleration to time input.
  ASSERT_NE(read.GetAccelerateTime(), nullptr);
}
