// CRotaryKnifeMotionPhaseDataTest.cpp - the rotary knife's generated cycles on figures worked by
// hand: a cutter of 0.2 m (knife circle 0.6283185307179588 m), one knife, a cut of 36°, the linear
// law (CV 2) and 1 m/s of material. The checks of the duty, the three kinds of cycle, the cases
// that build nothing, the mechanics change, the store and the report rows.
#include "profiles/rotaryknife/CRotaryKnifeMotionPhaseData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kKnifeRoot = "SN0";
constexpr const char* kKnifeNode = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.BEWEGUNGSPHASE.";
constexpr double kCutArc = 0.06283185307179588;

struct ExpectedPhase {
  const char* type;
  double distance;
  double time;
  double endSpeed;
  double acceleration;
};

}  // namespace

class CRotaryKnifeMotionPhaseDataTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    // Lengths shown in m, diameters in mm: a diameter is compared in mm whatever unit it came in.
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"),
        std::map<CLunexString, CLunexString>{{"2", "4"}, {"5", "20"}, {"22", "71"}});
    SetApplicationShell(m_shell.get());
    m_data = std::make_unique<CRotaryKnifeMotionPhaseData>();
  }
  void TearDown() override {
    m_data.reset();
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }
  // The worked duty; the mechanics set once (as a first setting, which builds nothing).
  void SetDuty(double angle, double minFormat, double maxFormat, double speed, int knives = 1,
               const char* law = "LAW_LINEAR") {
    m_data->SetMechanics(kKnifeRoot, CQNTechvalue("3", 0.2), CQNTechvalue("3", 0.1), knives);
    CMotionPhaseData& values = m_data->GetData();
    values.SetDouble("ID_CUTTING_ANGLE", angle, "71");
    values.SetDouble("ID_MIN_FORMATLENGTH", minFormat, "3");
    values.SetDouble("ID_MAX_FORMATLENGTH", maxFormat, "3");
    values.SetDouble("ID_MAX_MATERIALSPEED", speed, "20");
    values.AddPlainValue("ID_MOTION_LAW", CVariant(law));
  }
  static void ExpectPhases(const CMotionProfile& profile, double startSpeed,
                           const std::vector<ExpectedPhase>& expected) {
    ASSERT_EQ(profile.GetPhaseCount(), static_cast<int>(expected.size()));
    EXPECT_NEAR(profile.GetStartSpeed().GetValue("20"), startSpeed, 1e-12);
    for (int i = 0; i < profile.GetPhaseCount(); ++i) {
      SCOPED_TRACE(i);
      const AMotionPhase* phase = profile.GetPhase(i);
      const ExpectedPhase& e = expected[static_cast<size_t>(i)];
      EXPECT_EQ(phase->GetPhaseType(), e.type);
      EXPECT_NEAR(phase->GetData().GetDouble("ID_DISTANCE", "3"), e.distance, 1e-12);
      EXPECT_NEAR(phase->GetTime()->GetValue("16"), e.time, 1e-12);
      EXPECT_NEAR(phase->GetEndSpeed().GetValue("20"), e.endSpeed, 1e-12);
      EXPECT_NEAR(phase->GetAcceleration().GetValue("81"), e.acceleration, 1e-12);
      EXPECT_EQ(phase->GetData().GetDouble("ID_JERK", "61"), 0);
      EXPECT_TRUE(IsSpeedChecked(phase->GetData()));
      EXPECT_TRUE(IsDistanceChecked(phase->GetData()));
      EXPECT_TRUE(IsTimeChecked(phase->GetData()));
      EXPECT_FALSE(IsAccelerationChecked(phase->GetData()));
    }
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  std::unique_ptr<CRotaryKnifeMotionPhaseData> m_data;
};

TEST_F(CRotaryKnifeMotionPhaseDataTest, TheFirstFailingCheckNamesTheDuty) {
  const struct {
    const char* name;
    double angle, minFormat, maxFormat;
    double speed;
    int knives;
    const char* message;
  } cases[] = {
      {"a full turn", 360, 1, 1, 1, 1, "ERROR_ROTARY_KNIFE_CUTTING_ANGLE_TOO_BIG"},
      {"no angle", 0, 1, 1, 1, 1, "ERROR_ROTARY_KNIFE_POSITIV_CUTTING_ANGLE"},
      {"no material speed", 36, 1, 1, 0, 1, "ERROR_ROTARY_KNIFE_POSITIVE_MATERIAL_SPEED"},
      {"no minimal format", 36, 0, 1, 1, 1, "ERROR_ROTARY_KNIFE_POSITIVE_MIN_FORMATLENGTH"},
      {"the cut as long as the minimal format", 36, kCutArc, 1, 1, 1,
       "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMIN"},
      {"the cut as long as the maximal format", 36, 1, kCutArc, 1, 1,
       "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMAX"},
      {"two knives cutting half a turn each", 180, 2, 3, 1, 2, "ERROR_ROTARY_KNIFE_SGESAMT_BIGGER_SMESSER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDuty(c.angle, c.minFormat, c.maxFormat, c.speed, c.knives);
    CMotionProfile profile;
    CLunexString message;
    EXPECT_FALSE(m_data->BuildProfile(&profile, message, true));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(profile.GetPhaseCount(), 0);
  }
  // The minimal format need not be the shorter one.
  SetDuty(36, 2, 1, 1);
  CMotionProfile profile;
  CLunexString message;
  EXPECT_TRUE(m_data->BuildProfile(&profile, message, true)) << message;
  EXPECT_TRUE(message.IsEmpty());
}

TEST_F(CRotaryKnifeMotionPhaseDataTest, TheThreeCyclesOfTheLinearLaw) {
  const double rampAcceleration = 1.692761848742713;
  const double vReturn = 0.20679875751151533;
  const double halfRest = 0.2827433388230815;
  const double halfRestTime = 0.4685840734641021;
  // Slow return, format 1 m: accelerating to the web's speed for the cut, back to v_return.
  SetDuty(36, 1, 1, 1);
  CMotionProfile slow;
  CLunexString message;
  ASSERT_TRUE(m_data->BuildProfile(&slow, message, false)) << message;
  ExpectPhases(slow, vReturn,
               {{"ACCELERATE", halfRest, halfRestTime, 1, rampAcceleration},
                {"CONSTANT", kCutArc, kCutArc, 1, 0},
                {"BRAKE", halfRest, halfRestTime, vReturn, -rampAcceleration}});
  for (int i = 0; i < slow.GetPhaseCount(); ++i) EXPECT_EQ(slow.GetPhase(i)->GetMotionLaw(), "LAW_LINEAR");

  // Fast return, format 0.5 m: braking to the web's speed and accelerating back, so the cycle
  // ends at its start speed.
  SetDuty(36, 0.5, 1, 1);
  CMotionProfile fast;
  ASSERT_TRUE(m_data->BuildProfile(&fast, message, true)) << message;
  const double fastStart = 1.587044283164723;
  const double fastAcceleration = -2.6856681452646316;
  const double fastTime = (0.5 - kCutArc) / 2;
  ExpectPhases(fast, fastStart,
               {{"BRAKE", halfRest, fastTime, 1, fastAcceleration},
                {"CONSTANT", kCutArc, kCutArc, 1, 0},
                {"ACCELERATE", halfRest, fastTime, fastStart, -fastAcceleration}});

  // Start-stop with a wait, format 5 m: from standstill in T_ramp, the cut, to standstill, wait.
  SetDuty(36, 1, 5, 1);
  CMotionProfile startStop;
  ASSERT_TRUE(m_data->BuildProfile(&startStop, message, false)) << message;
  const double ramp = 0.565486677646163;
  ExpectPhases(startStop, 0,
               {{"ACCELERATE", halfRest, ramp, 1, 1.7683882565766142},
                {"CONSTANT", kCutArc, kCutArc, 1, 0},
                {"BRAKE", halfRest, ramp, 0, -1.7683882565766142},
                {"WAIT", 0, 3.806194791635878, 0, 0}});
}

// A duty no cycle covers and one whose values cannot be computed build nothing and say nothing.
TEST_F(CRotaryKnifeMotionPhaseDataTest, AnUncoveredOrUncomputableDutyBuildsNothing) {
  const struct {
    const char* name;
    int knives;
    const char* law;
  } cases[] = {
      // No knife: the rest path per knife divides by zero, so no case compares true.
      {"no knife", 0, "LAW_LINEAR"},
      // A law without factors has a ramp time of 0: the start-stop cycle would divide by it.
      {"a law without factors", 1, "LAW_WITHOUT_FACTORS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDuty(36, 5, 5, 1, c.knives, c.law);
    CMotionProfile profile;
    CLunexString message = "left over";
    EXPECT_FALSE(m_data->BuildProfile(&profile, message, true));
    EXPECT_TRUE(message.IsEmpty()) << message;
    EXPECT_EQ(profile.GetPhaseCount(), 0);
  }
}

// The update builds each side on its own: a refusal empties the side and shows its message in
// the side's area. The format and speed given for a try are not kept.
TEST_F(CRotaryKnifeMotionPhaseDataTest, UpdateShowsARefusalOnEachSide) {
  SetDuty(36, 1, 5, 1);
  m_data->OnDialogCommand(kKnifeRoot, "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON");
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), 3);
  EXPECT_EQ(m_data->GetMotionProfile(false).GetPhaseCount(), 4);
  // The cut as long as the minimal format refuses both sides, each with the message.
  m_data->GetData().SetDouble("ID_MIN_FORMATLENGTH", kCutArc, "3");
  m_data->OnDialogCommand(kKnifeRoot, "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON");
  for (const char* side : {"MIN_", "MAX_"}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(m_data->GetMotionProfile(CLunexString(side) == "MIN_").GetPhaseCount(), 0);
    EXPECT_EQ(GetStoreText(CLunexString(kKnifeNode) + side + "ERROR_MESSAGE"),
              "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMIN");
    EXPECT_EQ(GetStoreText(CLunexString(kKnifeNode) + side + "HIDE_VALUES"), "true");
  }

  CMotionProfile tried;
  ASSERT_TRUE(m_data->BuildProfileFor(tried, true, 5, 1));
  EXPECT_EQ(tried.GetPhaseCount(), 4);
  EXPECT_NEAR(m_data->GetData().GetDouble("ID_MIN_FORMATLENGTH", "3"), kCutArc, 1e-15);
  EXPECT_EQ(m_data->GetData().GetDouble("ID_MAX_MATERIALSPEED", "20"), 1);
}

TEST_F(CRotaryKnifeMotionPhaseDataTest, OnlyAChangedMechanicsRegeneratesTheProfiles) {
  SetDuty(36, 1, 0.5, 1);
  // The first setting found no mechanics before it.
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), 0);
  m_data->SetMechanics(kKnifeRoot, CQNTechvalue("3", 0.2), CQNTechvalue("3", 0.1), 1);
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), 0);
  // A second knife alone: both profiles are built anew for its half pitch, which leaves time to
  // stop within the 1 m format and calls for a slow return within the 0.5 m one.
  m_data->SetMechanics(kKnifeRoot, CQNTechvalue("3", 0.2), CQNTechvalue("3", 0.1), 2);
  ASSERT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), 4);
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhase(3)->GetPhaseType(), "WAIT");
  ASSERT_EQ(m_data->GetMotionProfile(false).GetPhaseCount(), 3);
  EXPECT_EQ(m_data->GetMotionProfile(false).GetPhase(0)->GetPhaseType(), "ACCELERATE");
  EXPECT_TRUE(CQNSStore::Exists(CLunexString(kKnifeNode) + "MIN_MOTION_PROFILE[0].style"));
}

TEST_F(CRotaryKnifeMotionPhaseDataTest, StoreAndReportRows) {
  SetDuty(36, 1, 5, 1);
  m_data->OnDialogCommand(kKnifeRoot, "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON");
  ASSERT_TRUE(m_data->Save("PROJECT.KNIFE"));
  // A block stored without a law loads with the linear one.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.KNIFE.DATA.ID_MOTION_LAW", ""));
  CRotaryKnifeMotionPhaseData loaded;
  ASSERT_TRUE(loaded.Load("PROJECT.KNIFE"));
  EXPECT_EQ(loaded.GetMotionLaw(), "LAW_LINEAR");
  EXPECT_EQ(loaded.GetMotionProfile(false).GetPhaseCount(), 4);
  EXPECT_EQ(loaded.GetData().GetDouble("ID_MAX_FORMATLENGTH", "3"), 5);

  std::vector<CLunexStringList> rows;
  loaded.GetValueRows(rows);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].GetSize(), 4);
  ASSERT_EQ(rows[1].GetSize(), 4);
  EXPECT_EQ(rows[0][0], "IDC_MIN_FORMATLAENGE_LABEL");
  EXPECT_EQ(rows[0][2], "IDC_MAX_FORMATLAENGE_LABEL");
  EXPECT_EQ(rows[1][0], "IDC_MAX_MATERIALGESCHWINDIGKEIT_LABEL");
  EXPECT_EQ(rows[1][2], "IDC_SCHNITTWINKEL_LABEL");
  EXPECT_EQ(rows[0][3].Left(1), "5");
  EXPECT_EQ(rows[1][3].Left(2), "36");
}
