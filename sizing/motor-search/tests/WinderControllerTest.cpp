// WinderControllerTest.cpp - the winder's motor selection: both roll diameters' loads of a worked
// winder with and without connection elements, the motor caches, the refusal of inputs the loads
// cannot be computed with, the requirement text and page values, the shown group and the trace.
#include "motor-search/types/winder/CWinderWinderMechanicsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CWinderMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "profiles/winder/CWinderController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The simulated motor behind a null drive. Its inertia of 0.01 is the same as the "J" of the real
// drive in the cache test, which is why both must give the same results; any other kind or column
// is answered with 0.
class CDummyS1Motor : public CTestBrakeData {
public:
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    return kind == "S1" && column == "JM" ? 0.01 : 0.0;
  }
};

// The winder's mechanics with the motor count a stored project may hold.
class CCountedWinder : public CWinderMechanicsController {
public:
  // Answers only the motor count itself, and only when a test has set one; other names and a
  // negative count go to the mechanics. A count of 0 is passed on, which the refusal test needs.
  bool GetInt(const CLunexString& name, int& value) const override {
    if (name == "MID_NUMBER_OF_MOTORS" && motors >= 0) {
      value = motors;
      return true;
    }
    return CWinderMechanicsController::GetInt(name, value);
  }
  // -1 leaves the count to the mechanics' own answer.
  int motors = -1;
};

// The tolerance is relative above 1 and absolute below: 954.93 may differ by about 1e-9, while
// 0.25 may differ by 1e-12.
void ExpectClose(double expected, double actual, const char* what) {
  EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

// Starts each test from the same worked winder, with mechanics and profile already linked to the
// controller. A test changes single inputs and builds again, so an expected value can be derived
// from the worked numbers.
class WinderControllerTest : public CFilterTest {
protected:
  // The base catalogue is written first and the mechanics tables are then added to the same file.
  // The power units '47' and '49' are needed by the power inputs, and the formats of '64' and '1'
  // set how values in those units are written.
  void WriteCatalogue(const std::string& file) override {
    CFilterTest::WriteCatalogue(file);
    WriteMechanicsTestDatabase(file,
                               "INSERT INTO QNTR_DIMENSIONS VALUES ('POWER', '47', 0, 1, 1, 1, 0);"
                               "INSERT INTO QNTR_DIMENSIONS VALUES ('POWER', '49', 0, 1, 0, 1, 0);"
                               "INSERT INTO UNIT_FORMATTING VALUES ('64', '%.6lg');"
                               "INSERT INTO UNIT_FORMATTING VALUES ('1', '%.6lg');");
  }
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal assertion inside the base SetUp only leaves that function, so it has to be asked for
    // here before the connection is used.
    ASSERT_FALSE(HasFatalFailure());
    // The page values of the winder are written in the catalogue's "%.6lg".
    ASSERT_TRUE(m_server.Exec(m_connection,
                              "UPDATE UNIT_FORMATTING SET FORMAT = '%.6lg' WHERE UNIT = '37';"
                              "INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', "
                              "'A mechanics input cannot be used.');"));
    // Read after the update above, so that the format table in memory holds the new format of unit
    // '37'.
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
    // Loaded after the insert above, so that the error text is found when an input is refused.
    m_translations->LoadTranslateTable();
    SetSelectionApplicationData(&m_dummyMotor);
    // The inputs use the units and formats prepared above, so they are set after the catalogue
    // work, and the controller is linked last.
    SetWorkedWinder();
    m_controller.SetControllers(&m_mechanics, &m_profile);
  }
  // The worked winder: shaft di 0.05 m, da 0.1 m, 1 m wide, 7850 kg/m³; roll D 0.5 m of a web
  // 1 m wide, 1000 m long, 0.1 mm thick, 1000 kg/m³, held by 100 N/m; η 1, friction 10 N.
  void SetWorkedWinder() {
    const struct {
      const char* name;
      double value;
      const char* unit;
    } inputs[] = {
        {"MID_ROLL_SHAFT_INNER_DIAMETER", 0.05, "3"},
        {"MID_ROLL_SHAFT_OUTER_DIAMETER", 0.1, "3"},
        {"MID_ROLL_SHAFT_WIDTH", 1, "3"},
        {"MID_ROLL_SHAFT_DENSITY", 7850, "74"},
        {"MID_PATH_MATERIAL_DIAMETER", 0.5, "3"},
        {"MID_PATH_MATERIAL_WIDTH", 1, "3"},
        {"MID_PATH_MATERIAL_LENGTH", 1000, "3"},
        {"MID_PATH_MATERIAL_THICKNESS", 0.0001, "3"},
        {"MID_PATH_MATERIAL_DENSITY", 1000, "74"},
        {"MID_PATH_MATERIAL_TENSION", 100, "89"},
        {"MID_EFFICIENCY", 1, "1"},
        {"MID_FRICTION_FORCE", 10, "33"},
        {"MID_FRICTION_POWER", 0, "49"},
    };
    for (const auto& input : inputs) Set(input.name, input.value, input.unit);
    SetProfile(300, 10, 5);
    // Takes back a count set by an earlier case, so that SetWorkedWinder restores the full
    // starting state and not just the stored inputs.
    m_mechanics.motors = -1;
  }
  // Unlinks the controller before anything else is taken down. The page values lie in the store
  // and not in the fixture, so they are removed here to keep them out of the next test.
  void TearDown() override {
    m_controller.SetControllers(nullptr, nullptr);
    for (const char* key : {"TMP.WINDER_PAGE"}) (void)CQNSStore::Remove(key);
    CFilterTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // v in m/min, the times in s.
  void SetProfile(double velocity, double acceleration, double brake) {
    // Only the velocity is converted: 300 m/min is stored as 5 m/s, while both times are stored as
    // given.
    const CQNTechvalue v("20", velocity / 60), tB("16", acceleration), tR("16", brake);
    m_profile.GetProfileData().GetData().SetTechvalue("ID_VELOCITY", &v);
    m_profile.GetProfileData().GetData().SetTechvalue("ID_ACCELERATION_TIME", &tB);
    m_profile.GetProfileData().GetData().SetTechvalue("ID_BRAKE_TIME", &tR);
  }
  // With efficiency 1 and inertia 0 only the ratio acts on the loads, which keeps the expected
  // values simple multiples of those without a chain.
  void AddGear(double ratio, double efficiency, double inertia) {
    auto* gear = new CGear();
    gear->SetGearRatio(ratio);
    gear->SetTechvalue("MID_EFFICIENCY", "1", efficiency);
    gear->SetTechvalue("MID_MOMENT_OF_INERTIA", "69", inertia);
    m_mechanics.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, gear);
  }
  // Reads whatever mechanics and profile are linked at the time of the call, so a changed input
  // takes effect with the next Build.
  bool Build(CWinderTechnicalSearchData& data, CSearchReport& report) {
    return m_controller.BuildTechnicalSearchData(&data, m_controller.GetFilter(), report);
  }
  // A null drive asks for the simulated motor. The result is owned by the returned pointer, which
  // is null both when no cache was made and when it has another type.
  std::unique_ptr<CWinderTechnicalSearchDataCache> Cache(CWinderTechnicalSearchData& data, CDrive* drive,
                                                         CSearchReport& report) {
    return std::unique_ptr<CWinderTechnicalSearchDataCache>(dynamic_cast<CWinderTechnicalSearchDataCache*>(
        m_controller.CalculateDriveCache(&data, drive, m_controller.GetFilter(), " ", report)));
  }
  static CLunexString PageText(const char* key) {
    return CQNSStore::GetStringOr(CLunexString("TMP.WINDER_PAGE.DLGDATA.DLGVARS.IDD_MOTORSEARCH.") + key,
                                  "<none>");
  }

  CDummyS1Motor m_dummyMotor;
  CCountedWinder m_mechanics;
  CWinderController m_profile;
  // Declared after the mechanics and the profile, so it is destroyed before the objects it was
  // linked to.
  CWinderWinderMechanicsController m_controller;
};

// The roll's surface runs at 5 m/s. On the bare shaft of radius 0.05 m that is 100 rad/s, or 300 /
// (π 0.1) = 954.93 1/min, reached in 10 s and stopped in 5 s, hence accelerations of 10 and 20
// rad/s². On the full roll of radius 0.25 m it is 20 rad/s, or 190.99 1/min.
TEST_F(WinderControllerTest, TheWorkedWinderGivesBothDiametersLoadsWithoutAChain) {
  CWinderTechnicalSearchData data;
  CSearchReport report;
  ASSERT_TRUE(Build(data, report));
  // The web's mass: 1000 m x 1 m x 0.0001 m x 1000 kg/m³ = 100 kg.
  ExpectClose(100, data.m_bahn.GetValue("28"), "m_bahn");
  // The hollow shaft's inertia: π/32 x 7850 x 1 x (0.1⁴ - 0.05⁴) = 0.07225 kgm².
  ExpectClose(0.07225049510941373, data.J_Mech.GetValue("69"), "J_Mech");
  ExpectClose(10, data.tBeschl.GetValue("16"), "tBeschl");
  ExpectClose(5, data.tBrems.GetValue("16"), "tBrems");
  // J_Bahn is the web's mass moving at the roll's surface: 100 x 0.05² = 0.25, and with the
  // shaft's 0.07225 this gives J_Ext 0.32225. The full roll adds its own material, a ring from 0.1
  // m to 0.5 m weighing 188.5 kg with inertia 6.126, so J_Ext is 0.07225 + 6.25 + 6.126 = 12.448.
  const struct {
    const char* what;
    const CQNTechvalue& value;
    const char* unit;
    double expected;
  } values[] = {
      {"N min", data.GetN(true), "64", 954.9296585513717},
      {"A_acc min", data.GetA_acc(true), "85", 9.999999999999998},
      {"A_dec min", data.GetA_dec(true), "85", 19.999999999999996},
      {"J_Ext min", data.GetJ_Ext(true), "69", 0.3222504951094138},
      {"J_Bahn min", data.GetJ_Bahn(true), "69", 0.25},
      {"M_Force min", data.GetM_Force(true), "37", 5},
      {"M_Frict min", data.GetM_Frict(true), "37", 0.5},
      {"M_Rolle min", data.GetM_Rolle(true), "28", 0},
      {"J_Rolle min", data.GetJ_Rolle(true), "69", 0},
      {"M_Rolle max", data.GetM_Rolle(false), "28", 188.49555921538763},
      {"J_Rolle max", data.GetJ_Rolle(false), "69", 6.126105674500098},
      {"N max", data.GetN(false), "64", 190.98593171027434},
      {"J_Ext max", data.GetJ_Ext(false), "69", 12.44835616960951},
      {"M_Force max", data.GetM_Force(false), "37", 25},
      {"M_Frict max", data.GetM_Frict(false), "37", 2.5},
      {"no chain: no transmission torque", data.GetM_TransAcc(false), "37", 0},
  };
  // The torques follow from force times radius: the tension of 100 N gives 5 Nm on the shaft and
  // 25 Nm on the full roll, the friction of 10 N gives 0.5 Nm and 2.5 Nm.
  for (const auto& v : values) ExpectClose(v.expected, v.value.GetValue(v.unit), v.what);
  // Without elements the load torques are the roll's own: J0 A / η and J0 A η.
  ExpectClose(0.3222504951094138 * 9.999999999999998, data.GetM_acc(true).GetValue("37"), "M_acc min");
  // Braking takes half the time of accelerating, so this is twice M_acc: about 6.445 Nm against
  // 3.2225 Nm.
  ExpectClose(0.3222504951094138 * 19.999999999999996, data.GetM_Dec(true).GetValue("37"), "M_Dec min");
  // Find gives the line's index or -1, so each check asks only that the line is there, wherever it
  // stands.
  const CLunexStringList& lines = report.GetLines();
  EXPECT_NE(lines.Find("------ no Connection Element Input Data available ------"), -1);
  EXPECT_NE(lines.Find(" Global Technical Search Data ( independent of motor data ):"), -1);
}

TEST_F(WinderControllerTest, AChainScalesTheRollAndTwoMotorsShareItsInertia) {
  AddGear(2, 1, 0);
  CWinderTechnicalSearchData one;
  CSearchReport report;
  ASSERT_TRUE(Build(one, report));
  // The motor side turns at ratio times the roll's speed, the inertia falls with the ratio squared
  // and the torque with the ratio: 1909.86 1/min, 0.0806 kgm² and 5 / 2 = 2.5 Nm.
  ExpectClose(954.9296585513717 * 2, one.GetN(true).GetValue("64"), "the gear doubles the speed");
  ExpectClose(0.3222504951094138 / 4, one.GetJ_Ext(true).GetValue("69"), "and quarters the inertia");
  ExpectClose(2.5, one.GetM_Force(true).GetValue("37"), "and halves the torque");
  EXPECT_NE(report.GetLines().Find("  --  Connection Element Nr. 0"), -1);

  // The gear stays in the chain, so the second build differs from the first only by the motor
  // count. Each motor then carries half the load: 2.5 / 2 = 1.25 Nm.
  m_mechanics.motors = 2;
  CWinderTechnicalSearchData two;
  ASSERT_TRUE(Build(two, report));
  ExpectClose(one.GetJ_Ext(false).GetValue("69") / 2, two.GetJ_Ext(false).GetValue("69"), "J_Ext halved");
  ExpectClose(1.25, two.GetM_Force(true).GetValue("37"), "the tension shared");
}

// At the minimal diameter accelerating needs (0.32225 + 0.01) x 10 + 5 + 0.5 = 8.8225 Nm. When
// braking, tension and friction help: 5.5 - 0.33225 x 20 = -1.145 Nm, and the sign shows that the
// motor has to brake. At constant speed tension and friction alone remain, 5.5 Nm. The full roll
// needs 12.458 x 2 + 27.5 = 52.417 Nm.
TEST_F(WinderControllerTest, TheCacheAddsTheMotorsInertiaToBothDiameters) {
  CWinderTechnicalSearchData data;
  CSearchReport report;
  ASSERT_TRUE(Build(data, report));
  // A drive with "J" 0.01 and no brake asked for gives what the simulated S1 motor gives.
  CDrive drive;
  drive.SetString("Motor", "S1MOTOR");
  drive.SetString("J", "0.01");
  // The null pointer and the drive run through the same expectations, which shows that both
  // sources of the motor's inertia lead to the same cache.
  for (CDrive* which : {static_cast<CDrive*>(nullptr), &drive}) {
    SCOPED_TRACE(which == nullptr ? "simulated" : "drive");
    const auto cache = Cache(data, which, report);
    ASSERT_NE(cache, nullptr);
    ExpectClose(8.822504951094137, cache->GetMResult_acc(true).GetValue("37"), "MResult_acc min");
    ExpectClose(-1.145009902188274, cache->GetMResult_dec(true).GetValue("37"), "MResult_dec min");
    ExpectClose(5.5, cache->GetMResult_cont(true).GetValue("37"), "MResult_cont min");
    // The load's inertia over the motor's: 0.32225 / 0.01.
    ExpectClose(32.225049510941375, cache->GetInertiaFactor(true).GetValue("1"), "InertiaFactor min");
    ExpectClose(52.41671233921902, cache->GetMResult_acc(false).GetValue("37"), "MResult_acc max");
    ExpectClose(27.5, cache->GetMResult_cont(false).GetValue("37"), "MResult_cont max");
    ExpectClose(0, cache->MBrake.GetValue("37"), "MBrake");
  }
  // A drive without "J" uses its "JM".
  CDrive onlyJM;
  // Twice the other motor's inertia, so the factor of about 16.11 can only come from this column
  // and not from the simulated motor.
  onlyJM.SetString("JM", "0.02");
  const auto cache = Cache(data, &onlyJM, report);
  ASSERT_NE(cache, nullptr);
  ExpectClose(0.3222504951094138 / 0.02, cache->GetInertiaFactor(true).GetValue("1"), "JM");
  EXPECT_EQ(Cache(data, nullptr, report) != nullptr, true);
  CWinderTechnicalSearchData* none = nullptr;
  // Without search data there are no loads to add a motor to, and the answer is null instead of an
  // empty cache.
  EXPECT_EQ(m_controller.CalculateDriveCache(none, nullptr, nullptr, " ", report), nullptr);
}

// The tension force follows from power over velocity, which has no value at rest. The build then
// has to succeed with a torque of 0 instead of failing or dividing by 0.
TEST_F(WinderControllerTest, APowerWithoutVelocityGivesNoTensionTorque) {
  Set("MID_PATH_MATERIAL_POWER", 500, "47");
  // Asserted because 500 W at 5 m/s and 100 N/m over a 1 m web both give 100 N; the 25 Nm at the
  // end would not show which of the two inputs was used.
  ASSERT_TRUE(m_mechanics.IsPathMaterialPower());
  SetProfile(0, 10, 5);
  CWinderTechnicalSearchData data;
  CSearchReport report;
  ASSERT_TRUE(Build(data, report)) << "a velocity of 0 is a winder at rest";
  EXPECT_EQ(0, data.GetM_Force(true).GetValue("37"));
  EXPECT_EQ(0, data.GetN(false).GetValue("64"));
  // At 300 m/min (5 m/s) the power gives 100 N, as the tension did.
  SetProfile(300, 10, 5);
  ASSERT_TRUE(Build(data, report));
  ExpectClose(25, data.GetM_Force(false).GetValue("37"), "P / v");
}

// Each of these inputs is a divisor in the loads: the efficiency under the accelerating torque,
// the diameters under the speed, the times under the accelerations and the motor count under each
// motor's share. A 0 has to stop the build and be reported under the input's own key.
TEST_F(WinderControllerTest, InputsThatWouldLeaveTheLoadsEmptyAreRefusedByName) {
  const struct {
    const char* name;
    std::function<void()> change;
    const char* key;
  } cases[] = {
      {"η 0", [this] { Set("MID_EFFICIENCY", 0, "1"); }, "MID_EFFICIENCY"},
      {"no shaft diameter", [this] { Set("MID_ROLL_SHAFT_OUTER_DIAMETER", 0, "3"); },
       "MID_ROLL_SHAFT_OUTER_DIAMETER"},
      {"no roll diameter", [this] { Set("MID_PATH_MATERIAL_DIAMETER", 0, "3"); },
       "MID_PATH_MATERIAL_DIAMETER"},
      {"tB 0", [this] { SetProfile(300, 0, 5); }, "ID_ACCELERATION_TIME"},
      {"tR 0", [this] { SetProfile(300, 10, 0); }, "ID_BRAKE_TIME"},
      {"no motor", [this] { m_mechanics.motors = 0; }, "MID_NUMBER_OF_MOTORS"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Restores what the previous case changed, so that exactly one input is wrong and the reported
    // key must be that of this row.
    SetWorkedWinder();
    row.change();
    CWinderTechnicalSearchData data;
    CSearchReport report;
    EXPECT_FALSE(Build(data, report));
    EXPECT_NE(report.GetLines().Find(CLunexString("invalid mechanics input: ") + row.key), -1);
    // The user sees the catalogue's text added in SetUp, while the key of the input stands only in
    // the report's lines.
    EXPECT_EQ("A mechanics input cannot be used.", report.GetErrorText());
  }
  // Another motion profile builds nothing.
  CWinderController* noProfile = nullptr;
  m_controller.SetControllers(&m_mechanics, noProfile);
  CWinderTechnicalSearchData data;
  CSearchReport report;
  EXPECT_FALSE(Build(data, report));
}

TEST_F(WinderControllerTest, TheRequirementTextAndPageValuesCarryBothDiameters) {
  // Pairs of minimal and maximal diameter in fixed order: speed, continuous, accelerating and
  // braking torque, load inertia. "||" follows each value, the last included. "%.6lg" keeps six
  // digits and drops trailing zeros, so 8.8225049 becomes 8.8225.
  EXPECT_EQ("954.93||190.986||5.5||27.5||8.8225||52.4167||1.14501||22.3334||0.32225||12.4484||",
            std::string(m_controller.WriteResultLabels()));
  double maximum = 0, rated = 0;
  CWinderTechnicalSearchData data;
  CSearchReport report;
  ASSERT_TRUE(Build(data, report));
  // The maximum comes out first and the continuous value second. Both are the larger of the two
  // diameters' values, here those of the full roll: 27.5 over 5.5 and 52.417 over 8.8225.
  ASSERT_TRUE(m_controller.GetRequiredValues(maximum, rated, &data));
  ExpectClose(27.5, rated, "continuous");
  ExpectClose(52.41671233921902, maximum, "maximum");

  m_controller.WritePageValues("TMP.WINDER_PAGE");
  EXPECT_EQ("954.93", PageText("MIN_SPEED"));
  EXPECT_EQ("12.4484", PageText("MAX_INERTIA"));
  EXPECT_EQ("1.14501", PageText("MIN_BRAKE_TORQUE")) << "the braking torque's magnitude";
  ASSERT_TRUE(m_controller.FillFilterControls("TMP.WINDER_PAGE"));
  // The search runs at the higher of the two speeds, which is that of the bare shaft.
  EXPECT_EQ("954.93", m_controller.GetFilter()->GetOperatingSpeed());

  // A roll turning at 0.5 1/min is searched at the S1 check's lowest speed.
  SetProfile(0.5 * 3.141592653589794 * 0.1, 10, 5);
  ASSERT_TRUE(m_controller.FillFilterControls("TMP.WINDER_PAGE"));
  EXPECT_EQ("1", m_controller.GetFilter()->GetOperatingSpeed());

  // Without a motion profile every value is 0 and the speed is the lowest.
  m_controller.SetControllers(&m_mechanics, nullptr);
  EXPECT_EQ("0||0||0||0||0||0||0||0||0||0||", std::string(m_controller.WriteResultLabels()));
  ASSERT_TRUE(m_controller.FillFilterControls("TMP.WINDER_PAGE"));
  EXPECT_EQ("1", m_controller.GetFilter()->GetOperatingSpeed());
  // Null search data is answered with false.
  EXPECT_FALSE(m_controller.GetRequiredValues(maximum, rated, nullptr));
}

TEST_F(WinderControllerTest, TheShownGroupFollowsTheStoredChoice) {
  const CLunexString page = "TMP.WINDER_PAGE";
  // Both flags in one text, the minimal group first: "true/false" means that the minimal group is
  // hidden and the maximal one shown.
  const auto hidden = [] {
    return std::string(PageText("HIDE_MIN_GROUP")) + "/" + std::string(PageText("HIDE_MAX_GROUP"));
  };
  m_controller.ApplyShowValues(page);
  EXPECT_EQ("<none>/<none>", hidden()) << "nothing without a choice";
  bool handled = false;
  // The button is a known one but comes from the linear page, so the choice must stay unset;
  // otherwise the first "INIT" below would find a value and not set "MAX".
  ASSERT_TRUE(m_controller.OnDialogEvent(handled, page, "IDC_SHOW_MIN_BUTTON", "IDD_MOTORSEARCH_LINEAR"));
  EXPECT_FALSE(m_controller.HasValue("SHOW_VALUES")) << "another page changes nothing";
  // The page's first "INIT" shows the full roll; a later one keeps the choice.
  ASSERT_TRUE(m_controller.OnDialogEvent(handled, page, "INIT", "IDD_MOTORSEARCH_S1"));
  EXPECT_EQ("MAX", std::string(m_controller.GetText("SHOW_VALUES")));
  EXPECT_EQ("true/false", hidden());
  // Stored directly to stand for an earlier choice, which "INIT" must apply and not overwrite with
  // its default.
  m_controller.SetString("SHOW_VALUES", "MIN");
  ASSERT_TRUE(m_controller.OnDialogEvent(handled, page, "INIT", "IDD_MOTORSEARCH_S1"));
  EXPECT_EQ("false/true", hidden());
  // A button replaces a choice that is already stored, unlike "INIT".
  ASSERT_TRUE(m_controller.OnDialogEvent(handled, page, "IDC_SHOW_MAX_BUTTON", "IDD_MOTORSEARCH_S1"));
  EXPECT_EQ("true/false", hidden());
  m_controller.SetString("SHOW_VALUES", "MIN");
  m_controller.ApplyShowValues(page);
  EXPECT_EQ("false/true", hidden());
  // Only "MAX" hides the minimal group; an unknown text is treated like "MIN", so one of the two
  // groups stays visible.
  m_controller.SetString("SHOW_VALUES", "BOTH");
  m_controller.ApplyShowValues(page);
  EXPECT_EQ("false/true", hidden()) << "any other text hides the maximal group";
}

TEST_F(WinderControllerTest, TheMechanicsTraceHasFifteenLinesAndTheListIsRemoved) {
  CSearchReport report;
  // The given indent starts the lines. A find result of 0 means that the text stands at the very
  // beginning, so indent and label are checked together.
  m_controller.TraceMechanicsInputs("  ", report);
  const CLunexStringList& lines = report.GetLines();
  ASSERT_EQ(15, lines.GetSize());
  EXPECT_EQ(0u, std::string(lines[0]).find("  D dorn.i :"));
  // The outer diameter stored as 0.1 m is traced in millimetres, as 100.
  EXPECT_EQ(0u, std::string(lines[1]).find("  D dorn.a :100")) << lines[1];
  EXPECT_EQ(0u, std::string(lines[14]).find("  P Reib :"));

  ASSERT_TRUE(CQNSStore::SetString("TMP.WINDER_PAGE.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS_S1", "x"));
  m_controller.RemoveMotorList("TMP.WINDER_PAGE");
  EXPECT_EQ("<none>", PageText("MOTORS_S1"));
  // Repeated with the list already gone: removing nothing must be possible, since a page may have
  // no list yet.
  m_controller.RemoveMotorList("TMP.WINDER_PAGE");
}

TEST_F(WinderControllerTest, TheRegistryCreatesTheWinderAndItsFamilyObjects) {
  // The lookup below works only after this call has entered the winder under its class name.
  RegisterWinderMotorControllers();
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  const auto found = registry.find("CWinderWinderMechanicsController");
  ASSERT_NE(found, registry.end());
  const std::unique_ptr<CObject> created = found->second->create();
  EXPECT_NE(dynamic_cast<CWinderWinderMechanicsController*>(created.get()), nullptr);
  // The caller owns the new filter, so it is held here and freed with the test.
  std::unique_ptr<ABaseFilter> filter(m_controller.CreateFilter());
  EXPECT_NE(dynamic_cast<CS1Filter*>(filter.get()), nullptr);
  EXPECT_EQ("S1", std::string(m_controller.GetSearchListType()));
}

}  // namespace
