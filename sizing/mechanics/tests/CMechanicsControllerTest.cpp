// CMechanicsControllerTest.cpp - the mechanics-controller base and the six linear-axis kinds:
// their lines, actions, store form, checks, presets and pictures.
#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/framework/CReportContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/files/CPathFinder.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CRotaryDriveController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/ConnectionElementTestSupport.h"
#include "mechanics/tests/MechanicsLinesTestSupport.h"

namespace {

// The default units of the dimension ids; mass "29" has no display format of its own.
const std::map<CLunexString, CLunexString> kUnits = {{"1", "1"},  {"2", "4"},   {"7", "29"},  {"8", "33"},
                                                     {"9", "37"}, {"21", "69"}, {"22", "70"}, {"30", "36"}};

class CMechanicsControllerTest : public CConnectionElementTest {
protected:
  void SetUp() override {
    CConnectionElementTest::SetUp();
    const std::string file = m_folder.PathOf("mechanics.db");
    WriteMechanicsTestDatabase(file, kMechanicsTestPictureInfo);
    m_mechanicsShell = std::make_unique<CApplicationShellStandIn>(file, kUnits);
    SetApplicationShell(m_mechanicsShell.get());
  }
  // The picture test installs a path finder that lives on its own stack and is gone by the time
  // this runs. Clearing the pointer here, not in the test, also covers a test that an ASSERT ends
  // early.
  void TearDown() override {
    SetApplicationPathFinder(nullptr);
    m_mechanicsShell.reset();
    CConnectionElementTest::TearDown();
  }

  std::unique_ptr<CApplicationShellStandIn> m_mechanicsShell;
};

// The id of a line that offers two alternatives is both ids joined by "|". The same joined id is
// also the key under which the index of the chosen alternative is stored: 0 for the share, 1 for
// the weight.
constexpr const char* kChoice = "MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT";

// Nothing is set before Init, so the values below are the defaults of a linear drive. The ids are
// compared as a whole vector, which fixes the order of the lines as well as their presence.
TEST_F(CMechanicsControllerTest, NewLinearDriveShowsItsLinesWithDefaults) {
  CLinearDriveController drive;
  const MechanicsDataLines lines = Init(drive);
  EXPECT_EQ(Ids(lines), (std::vector<CLunexString>{"MID_TITLE_INPUT_DATA_LINEAR_DRIVE", "MID_SHIFTED_MASS",
                                                   "MID_FRICTION_FACTOR", "MID_FRICTION_FORCE",
                                                   "MID_AXIS_SLOPE", "MID_COUNTERBALANCE_HYDRAULIC", kChoice,
                                                   "MID_PARTS_NUMBER", "MID_MOVED_PARTS"}));
  EXPECT_EQ(Line(lines, "MID_SHIFTED_MASS").m_value, "0");
  // Mass is dimension "7", and kUnits gives it "29"; the default unit comes from the installed
  // shell and not from the controller.
  EXPECT_EQ(Line(lines, "MID_SHIFTED_MASS").m_displayUnit, "29");
  EXPECT_EQ(Line(lines, "MID_FRICTION_FACTOR").m_text, "Friction factor of the guide");
  EXPECT_EQ(Line(lines, "MID_FRICTION_FORCE").m_text, "TEXT_LINEAR_FRICTION_FORCE");
  // A choice line packs one part per alternative into each field, separated by "|". Here "0|0" are
  // the share and the weight, and "1|29" are their units in the same order, so both strings must
  // keep the same number of parts.
  const MechanicsDataLine choice = Line(lines, kChoice);
  EXPECT_EQ(choice.m_value, "0|0");
  EXPECT_EQ(choice.m_selectedIndex, 0);
  EXPECT_EQ(choice.m_unit, "1|29");
  EXPECT_EQ(Line(lines, "MID_PARTS_NUMBER").m_value, "1");
  // The value of this line is the index of a selectable entry, not a quantity: index 0 is stored,
  // and GetLineText turns it into the word "one".
  const MechanicsDataLine moved = Line(lines, "MID_MOVED_PARTS");
  EXPECT_EQ(moved.m_value, "0");
  EXPECT_EQ(moved.m_selectedIndex, 0);
  EXPECT_EQ(drive.GetLineText(lines, "MID_MOVED_PARTS"), "one");

  // The 9 is put in beforehand to show that the call empties the list instead of appending to it.
  // Finding no picture still counts as success: the result is true with two empty lists.
  std::vector<int> kinds = {9};
  CLunexStringList urls;
  EXPECT_TRUE(drive.GetAvailableElementPictures(kinds, urls));
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(urls.GetSize(), 0);
}

// Covers the lines of the nut, the calculator attached to its inertia, and both forms of
// WriteReportSection, the one that fills plain rows and the one that writes into a report context.
TEST_F(CMechanicsControllerTest, RotatingNutLinesAndReport) {
  CRotatingNutController nut;
  const MechanicsDataLines lines = Init(nut);
  EXPECT_EQ(Ids(lines),
            (std::vector<CLunexString>{
                "MID_TITLE_INPUT_DATA_ROTATING_NUT", "MID_NUT_MASS", "MID_SHIFTED_MASS", "MID_SPINDLE_SLOPE",
                "MID_MOMENT_OF_INERTIA_NUT", "MID_EFFICIENCY", "MID_FRICTION_FACTOR", "MID_FRICTION_FORCE",
                "MID_FRICTION_MOMENT", "MID_AXIS_SLOPE", "MID_COUNTERBALANCE_HYDRAULIC", kChoice}));
  // The line offers 1 as the default. A controller on which no efficiency was ever stored is a
  // different matter: the load test below expects a torque of 0 from a belt in that state.
  EXPECT_EQ(Line(lines, "MID_EFFICIENCY").m_value, "1");
  int calculator = 0;
  // The handler of a line tells which calculator belongs to it. The variable starts at 0, so the 3
  // must have been written by the call.
  EXPECT_TRUE(Line(lines, "MID_MOMENT_OF_INERTIA_NUT").m_handler.GetCalculatorKind(calculator));
  EXPECT_EQ(calculator, 3);

  // Set after Init and without touching the lines, so the 0.25 in the last row shows that the
  // report reads the stored values and not the lines handed out earlier.
  nut.SetString("MID_FRICTION_FACTOR", "0.25");
  ReportRows rows;
  ASSERT_TRUE(nut.WriteReportSection(rows, ""));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[5], (ReportRow{"Friction factor", "0.25", "", ""}));
  EXPECT_EQ(rows[3][2], "TEXT_COUNTERBALANCE_MECHANIC");

  // The report section appends the same rows behind those the context holds.
  CReportContext context;
  // With one row already present, replacing the content and appending to it give different
  // results: the expected list is this row followed by the six of the report.
  context.AddRow({"earlier"});
  ASSERT_TRUE(nut.WriteReportSection(context, ""));
  ReportRows expected{{"earlier"}};
  expected.insert(expected.end(), rows.begin(), rows.end());
  EXPECT_EQ(context.GetRows(), expected);
}

// A calculator opened from a line can start with values the controller already knows. Whether
// there are presets depends on both the controller and the calculator kind: the belt has some for
// kind 5 and none for kind 1, the spindle none for kind 5.
TEST_F(CMechanicsControllerTest, CalculatorPresetsAndOwnInertia) {
  CBeltAndPulleyController belt;
  CalculatorInputs inputs;
  ASSERT_TRUE(belt.GetCalculatorInputs(inputs, 5));
  ASSERT_EQ(inputs.count("ID_OUTER_DIAMETER"), 1u);
  // The preset ties a field of the calculator to the line it comes from. No diameter has been
  // stored, so it carries 0 in unit "4", the default of dimension "2".
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER"].id, "MID_PULLEY_DIAMETER");
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER"].value, 0.0);
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER"].unit, "4");
  CalculatorInputs none;
  EXPECT_FALSE(belt.GetCalculatorInputs(none, 1));
  EXPECT_TRUE(none.empty());
  CRotatingSpindleController spindle;
  EXPECT_FALSE(spindle.GetCalculatorInputs(none, 5));

  // Unit "169" is kg cm^2, and GetOwnInertia answers in kg m^2: 15 * 0.0001 = 0.0015.
  spindle.SetString("MID_MOMENT_OF_INERTIA_SPINDLE", "15");
  spindle.SetString("MID_MOMENT_OF_INERTIA_SPINDLE_UNIT", "169");
  EXPECT_DOUBLE_EQ(spindle.GetOwnInertia(), 0.0015);
  // These two kinds have no inertia of their own to add, so they report exactly 0.
  EXPECT_EQ(CLinearDriveController().GetOwnInertia(), 0.0);
  EXPECT_EQ(CRollFeedController().GetOwnInertia(), 0.0);
}

// The inertia has a stored unit, the mass a value without one, and the slope nothing at all. Value
// and display unit of the three lines must survive the change, since a new unit beside an
// unconverted number would alter the quantity.
TEST_F(CMechanicsControllerTest, StoredValuesKeepTheirUnitsAcrossAUnitSystemChange) {
  CRotatingSpindleController spindle;
  spindle.SetString("MID_MOMENT_OF_INERTIA_SPINDLE", "15");
  spindle.SetString("MID_MOMENT_OF_INERTIA_SPINDLE_UNIT", "169");
  spindle.SetString("MID_SHIFTED_MASS", "2.5");
  MechanicsDataLines lines = Init(spindle);
  // OnAction rewrites the lines it is given, so the state to compare against has to be copied
  // first.
  const MechanicsDataLines before = lines;

  std::map<CLunexString, CLunexString> otherUnits = kUnits;
  otherUnits["7"] = "28";
  otherUnits["21"] = "169";
  // Uses the same database as the fixture's shell with different units for mass and inertia, so a
  // difference in the lines can come from nothing but the units.
  CApplicationShellStandIn otherSystem(m_folder.PathOf("mechanics.db"), otherUnits);
  SetApplicationShell(&otherSystem);
  ASSERT_TRUE(spindle.OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_CHANGE_UNIT_SYSTEM"}}));
  for (const char* id : {"MID_MOMENT_OF_INERTIA_SPINDLE", "MID_SHIFTED_MASS", "MID_SPINDLE_SLOPE"}) {
    EXPECT_EQ(Line(lines, id).m_value, Line(before, id).m_value) << id;
    EXPECT_EQ(Line(lines, id).m_displayUnit, Line(before, id).m_displayUnit) << id;
  }
  EXPECT_EQ(Line(lines, "MID_MOMENT_OF_INERTIA_SPINDLE").m_value, "15");
  // The two unit fields part here: m_unit follows the new system and becomes "28", while
  // m_displayUnit stays at "29", the unit in which the 2.5 is to be read.
  EXPECT_EQ(Line(lines, "MID_SHIFTED_MASS").m_unit, "28");
  EXPECT_EQ(Line(lines, "MID_SHIFTED_MASS").m_displayUnit, "29");
  // The other shell is a local of this test, so the fixture's own is put back before the local is
  // destroyed and the installed pointer would dangle.
  SetApplicationShell(m_mechanicsShell.get());
}

// Builds the lines by hand, one per kind, and sends the save action. Afterwards the values are
// read back under the keys that StoreLineValues derived from the line ids.
TEST_F(CMechanicsControllerTest, StoreLineValuesWritesEveryKind) {
  CRollFeedController feed;
  MechanicsDataLines lines;
  MechanicsDataLine text;
  text.m_kind = kLineMultiLineText;
  text.m_id = "MID_NOTE";
  // A line break cannot stay as it is in the stored form: "\r\n" becomes a single "|", so "a\r\nb"
  // is read back as "a|b".
  text.m_value = "a\r\nb";
  lines.AddLine(text);
  // Such a line yields two entries, the value under its id and the display unit under the id with
  // "_UNIT" appended.
  MechanicsDataLine value;
  value.m_kind = kLineValueWithUnit;
  value.m_id = "MID_SHIFTED_MASS";
  value.m_value = "3";
  value.m_displayUnit = "28";
  lines.AddLine(value);
  // With index 1 selected, the second part of each field belongs to the second id: "12" goes to
  // MID_COUNTERBALANCE_MECHANIC_WEIGHT and "28" to its unit key, while the index itself is stored
  // under the joined id. IsCounterbalanceWeight then answers from that index.
  MechanicsDataLine choice;
  choice.m_kind = kLineChoiceOfQuantity;
  choice.m_id = kChoice;
  choice.m_value = "0.5|12";
  choice.m_displayUnit = "1|28";
  choice.SetAlternativeCount(2);
  choice.SetSelectedIndex(1);
  lines.AddLine(choice);
  ASSERT_TRUE(feed.OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_SAVE_VALUES"}}));
  EXPECT_EQ(feed.GetText("MID_NOTE"), "a|b");
  EXPECT_EQ(feed.GetText("MID_SHIFTED_MASS_UNIT"), "28");
  EXPECT_EQ(feed.GetText("MID_COUNTERBALANCE_MECHANIC_WEIGHT"), "12");
  EXPECT_EQ(feed.GetText("MID_COUNTERBALANCE_MECHANIC_WEIGHT_UNIT"), "28");
  EXPECT_EQ(feed.GetText(kChoice), "1");
  EXPECT_TRUE(feed.IsCounterbalanceWeight());
  EXPECT_DOUBLE_EQ(feed.GetShiftedMass(), 3.0);

  // Kind 11 stands for a kind that StoreLineValues does not handle. One such line makes the whole
  // call fail, and an action that has to store the lines first fails with it.
  MechanicsDataLine odd;
  odd.m_kind = 11;
  odd.m_id = "MID_ODD";
  lines.AddLine(odd);
  CQNContainer values;
  EXPECT_FALSE(feed.StoreLineValues(lines, {}, values));
  // A language change would rebuild the lines in the new language. As the values could not be
  // stored, it has to stop before that, otherwise the user's entries would be lost; the odd line
  // still being there proves it.
  EXPECT_FALSE(feed.OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_CHANGE_LANGUAGE"}}));
  EXPECT_TRUE(lines.HasLine("MID_ODD"));  // lines left as they were
  EXPECT_FALSE(feed.OnAction(lines, {{"CMD_ACTION", "ACTION_UNKNOWN"}}));
}

// An axis saved with just the share has neither the choice nor the weight. Load supplies them:
// choice 0, which keeps the stored share in effect, and a weight of 0 in unit "28", although the
// shell's current mass unit is "29".
TEST_F(CMechanicsControllerTest, OlderAxisGainsTheCounterbalanceChoiceOnLoad) {
  CRackAndPinionController saved;
  saved.SetString("MID_COUNTERBALANCE_MECHANIC", "0.5");
  saved.GetMotorData().SetNumberOfMotors(3);
  ASSERT_TRUE(saved.Save("SN0.AXIS.MECH"));
  CRackAndPinionController loaded;
  ASSERT_TRUE(loaded.Load("SN0.AXIS.MECH"));
  // Starts at a value the choice never takes, so the 0 below must have been written by GetInt.
  int choice = -1;
  ASSERT_TRUE(loaded.GetInt(kChoice, choice));
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(loaded.GetText("MID_COUNTERBALANCE_MECHANIC_WEIGHT"), "0");
  EXPECT_EQ(loaded.GetText("MID_COUNTERBALANCE_MECHANIC_WEIGHT_UNIT"), "28");
  // The number of motors belongs to the motor data and not to the controller's own values. GetInt
  // passes the id on and finds 3, whereas HasValue looks at the own values and answers false. Code
  // that tests with HasValue before reading would miss it.
  int motors = 0;
  ASSERT_TRUE(loaded.GetInt("MID_NUMBER_OF_MOTORS", motors));
  EXPECT_EQ(motors, 3);
  EXPECT_FALSE(loaded.HasValue("MID_NUMBER_OF_MOTORS"));
  // A controller that was never loaded answers with the default of its motor data, one motor.
  ASSERT_TRUE(CRackAndPinionController().GetInt("MID_NUMBER_OF_MOTORS", motors));
  EXPECT_EQ(motors, 1);
}

// An efficiency of 0 would take every load away; a pulley of no diameter moves nothing.
TEST_F(CMechanicsControllerTest, ValidateChecksTheEfficiencyTheRequiredLinesThenTheElements) {
  const char* efficiencyMessage = "The efficiency of the mechanics lies between 0 and 1.";
  const char* diameterMessage = "TEXT_PULLEY_DIAMETER is missing. Enter a number above 0.";
  struct Case {
    const char* efficiency;  // null: not stored
    const char* diameter;    // null: not stored
    const char* message;     // null: valid
  };
  // The valid range is above 0 up to and including 1, so 1.0 passes and 0.0 does not. NaN must be
  // rejected too, although it compares false with both limits. A missing efficiency is accepted, a
  // missing diameter is not. In the last case both are wrong, and the message is that of the
  // efficiency, which is checked first.
  const Case cases[] = {
      {"1.2", "50", efficiencyMessage},  {"1.0", "50", nullptr},           {"0.0", "50", efficiencyMessage},
      {"-0.5", "50", efficiencyMessage}, {"nan", "50", efficiencyMessage}, {nullptr, "50", nullptr},
      {"0.9", nullptr, diameterMessage}, {"0.9", "0", diameterMessage},    {"0.0", "0", efficiencyMessage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.efficiency != nullptr ? c.efficiency : "none") + " / " +
                 (c.diameter != nullptr ? c.diameter : "none"));
    CBeltAndPulleyController belt;
    // A null leaves the key unset, which is a different case from storing 0. The efficiency goes
    // through strtod so that "nan" arrives as a real NaN.
    if (c.efficiency != nullptr) belt.SetDouble("MID_EFFICIENCY", std::strtod(c.efficiency, nullptr));
    if (c.diameter != nullptr) belt.SetString("MID_PULLEY_DIAMETER", c.diameter);
    // The message lives in the store and outlasts a single case. Without clearing it, a valid case
    // would still show the text of the one before.
    SetErrorMessage("");
    EXPECT_EQ(belt.Validate(), c.message == nullptr);
    EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), c.message != nullptr ? c.message : "");
  }
  // The belt's own values pass, as in the case with no efficiency and a diameter of 50. The
  // refusal can therefore come from nothing but the gear with a 0 among its data.
  CBeltAndPulleyController belt;
  belt.SetString("MID_PULLEY_DIAMETER", "50");
  belt.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, Make<CGear>(0.0, 1.0, 0.0));
  EXPECT_FALSE(belt.Validate());
  // A linear motor has no line that must be given.
  CLinearDriveController drive;
  EXPECT_TRUE(drive.Validate());
}

// The load at the input shaft, g = 9.81, with the lever r = d / 2 of a wheel or h / (2 pi) of a
// screw and the moved mass m:
//   J = r^2 (m + m_c) + J_own, m_c the counterweight (a share of the travelling mass or a mass);
//   T = M_R + (F_R + mu m g cos(phi)) r / eta + (m + m_nut - m_c - k_h m) g sin(phi) r / eta;
//   travel per revolution = pi d, or h.
TEST_F(CMechanicsControllerTest, InputShaftLoadOfEachKind) {
  constexpr double kHalfTurn = 1.5707963267948966;  // a vertical axis, in radians
  // One stored quantity. The unit goes under its own key and decides how the number is read: 50
  // with unit "4" is 50 mm, hence 0.05 m in the formulas.
  struct Value {
    const char* id;
    double number;
    const char* unit;
  };
  // One controller with its inputs and the expected load in kg m^2, N m and m per revolution. The
  // factory creates a fresh controller for each case, so no value carries over from the case
  // before.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CMechanicsController>()> make;
    std::vector<Value> values;
    int counterbalanceChoice;  // 1: the counterweight is a mass
    bool hasLoad;
    double inertia;
    double torque;
    double travel;
  };
  const auto belt = [] { return std::make_unique<CBeltAndPulleyController>(); };
  const auto spindle = [] { return std::make_unique<CRotatingSpindleController>(); };
  // Common inputs of the belt cases: d = 50 mm gives r = 0.025 m, and the axis is horizontal
  // because no slope is set, so the weight adds no torque.
  const std::vector<Value> pulley = {{"MID_SHIFTED_MASS", 10.0, "28"},
                                     {"MID_PULLEY_DIAMETER", 50.0, "4"},
                                     {"MID_MOMENT_OF_INERTIA_PULLEY", 0.0001, "69"},
                                     {"MID_EFFICIENCY", 0.9, "1"}};
  // Takes the list by value, so the shared lists stay unchanged. The additions come last and are
  // therefore also stored last.
  const auto with = [](std::vector<Value> values, std::initializer_list<Value> more) {
    values.insert(values.end(), more);
    return values;
  };
  // Common inputs of the screw cases: h = 10 mm gives r = 0.01 / (2 pi) = 0.00159155 m. On the
  // vertical axis cos(phi) is 0, so the guide carries no weight and the torque comes from lifting
  // alone.
  const std::vector<Value> screw = {{"MID_SHIFTED_MASS", 100.0, "28"},
                                    {"MID_SPINDLE_SLOPE", 10.0, "4"},
                                    {"MID_EFFICIENCY", 0.9, "1"},
                                    {"MID_AXIS_SLOPE", kHalfTurn, "70"}};
  const Case cases[] = {
      // 0.025^2 * 10 + 0.0001; pi * 0.05.
      {"belt, horizontal, no friction", belt, pulley, 0, true, 0.00635, 0.0, 0.15707963},
      // 0.5 + (20 + 0.1 * 10 * 9.81) * 0.025 / 0.9.
      {"belt with friction", belt,
       with(pulley, {{"MID_FRICTION_FACTOR", 0.1, "1"},
                     {"MID_FRICTION_FORCE", 20.0, "33"},
                     {"MID_FRICTION_MOMENT", 0.5, "37"}}),
       0, true, 0.00635, 1.32805556, 0.15707963},
      // A counterweight of half the moved mass: 0.025^2 * (10 + 5) + 0.0001.
      {"belt, counterweight share", belt, with(pulley, {{"MID_COUNTERBALANCE_MECHANIC", 0.5, "1"}}), 0, true,
       0.009475, 0.0, 0.15707963},
      // The hydraulic counterbalance carries the whole weight.
      {"belt, vertical, hydraulic", belt,
       with(pulley, {{"MID_AXIS_SLOPE", kHalfTurn, "70"}, {"MID_COUNTERBALANCE_HYDRAULIC", 1.0, "1"}}), 0,
       true, 0.00635, 0.0, 0.15707963},
      // Without an efficiency no torque reaches the load, the friction moment included.
      {"belt, no efficiency",
       belt,
       {{"MID_SHIFTED_MASS", 10.0, "28"},
        {"MID_PULLEY_DIAMETER", 50.0, "4"},
        {"MID_FRICTION_MOMENT", 0.5, "37"}},
       0,
       true,
       0.00625,
       0.0,
       0.15707963},
      // 10 * 9.81 * 0.025 with eta 1.
      {"rack and pinion, vertical",
       [] { return std::make_unique<CRackAndPinionController>(); },
       {{"MID_SHIFTED_MASS", 10.0, "28"},
        {"MID_PINION_DIAMETER", 50.0, "4"},
        {"MID_EFFICIENCY", 1.0, "1"},
        {"MID_AXIS_SLOPE", kHalfTurn, "70"}},
       0,
       true,
       0.00625,
       2.4525,
       0.15707963},
      // 100 * 9.81 * 0.01 / (2 pi * 0.9); (0.01 / 2 pi)^2 * 100.
      {"rotating spindle, vertical", spindle, screw, 0, true, 0.00025330296, 1.73478888, 0.01},
      // A counterweight of the moved mass balances the weight and doubles the inertia.
      {"rotating spindle, counterweight mass", spindle,
       with(screw, {{"MID_COUNTERBALANCE_MECHANIC_WEIGHT", 100.0, "28"}}), 1, true, 0.00050660592, 0.0, 0.01},
      // The nut's weight is still lifted: 5 * 9.81 * 0.01 / (2 pi * 0.9); its inertia is added.
      {"rotating nut, counterweight mass", [] { return std::make_unique<CRotatingNutController>(); },
       with(screw, {{"MID_COUNTERBALANCE_MECHANIC_WEIGHT", 100.0, "28"},
                    {"MID_NUT_MASS", 5.0, "28"},
                    {"MID_MOMENT_OF_INERTIA_NUT", 0.0003, "69"}}),
       1, true, 0.00080660592, 0.08673944, 0.01},
      {"linear motor",
       [] { return std::make_unique<CLinearDriveController>(); },
       {{"MID_SHIFTED_MASS", 10.0, "28"}},
       0,
       false,
       0.0,
       0.0,
       0.0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CMechanicsController> controller = c.make();
    for (const Value& value : c.values) {
      controller->SetDouble(value.id, value.number);
      controller->SetString(CMechanicsController::MakeUnitKey(value.id), value.unit);
    }
    // Set for each case, as it decides which counterweight applies: with 0 it is the share times
    // the travelling mass, with 1 the stored weight. For the nut case that means J = 0.00159155^2
    // * (100 + 100) + 0.0003 = 0.00080660592.
    controller->SetInt("MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT",
                       c.counterbalanceChoice);
    // Declared inside the loop so that each case starts from the defaults. The linear motor relies
    // on this: its call returns false, and the zeros and unset flags expected below are those of
    // an untouched load.
    InputShaftLoad load;
    ASSERT_EQ(controller->GetInputShaftLoad(load), c.hasLoad) << c.name;
    EXPECT_NEAR(load.inertia, c.inertia, 1e-10) << c.name;
    EXPECT_NEAR(load.torque, c.torque, 1e-7) << c.name;
    EXPECT_NEAR(load.travel, c.travel, 1e-8) << c.name;
    // The flags say whether a figure is known, not whether it differs from 0. The horizontal belt
    // has a torque of 0 and still sets hasTorque.
    EXPECT_EQ(load.hasTorque, c.hasLoad) << c.name;
    EXPECT_EQ(load.hasTravel, c.hasLoad) << c.name;
  }

  // The rotary drive: the inertia of table and workpiece (2000 kg cm^2 = 0.2 kg m^2), no torque.
  CRotaryDriveController rotary;
  rotary.SetString("MID_TABLE_INERTIA", "0.5");
  rotary.SetString("MID_TABLE_INERTIA_UNIT", "69");
  rotary.SetString("MID_WORKPIECE_INERTIA", "2000");
  rotary.SetString("MID_WORKPIECE_INERTIA_UNIT", "169");
  InputShaftLoad load;
  // Success here means that the inertia is known. The two unset flags tell the caller not to take
  // torque and travel as zero.
  ASSERT_TRUE(rotary.GetInputShaftLoad(load));
  EXPECT_NEAR(load.inertia, 0.7, 1e-12);
  EXPECT_FALSE(load.hasTorque);
  EXPECT_FALSE(load.hasTravel);
}

// Pictures are looked up in two steps: a row in the database names the file, and the path finder
// turns the name into a full path. Without an installed path finder the first call fails.
TEST_F(CMechanicsControllerTest, PicturesComeFromTheOwnRowElseTheCommonOne) {
  CLunexString path;
  int left = 0;
  int right = 0;
  CRollFeedController feed;
  EXPECT_FALSE(feed.GetMechanicsPicture(path, left, right));  // no path finder yet

  std::filesystem::create_directory(m_folder.PathOf("pictures"));
  std::filesystem::create_directories(m_folder.PathOf("catalog/System/STATIC_IMAGES"));
  // The content does not matter, just that the files exist, so three letters stand in for an
  // image.
  for (const char* name : {"pictures/roll.png", "pictures/all.png", "pictures/motor.png",
                           "catalog/System/STATIC_IMAGES/gear.png"}) {
    std::ofstream(m_folder.PathOf(name)) << "png";
  }
  CPathFinder pathFinder;
  // Makes the test folder the place where the relative picture names of the database are looked
  // up.
  ASSERT_TRUE(pathFinder.AddKeyToGroup("DEFAULT", m_folder.Path()));
  SetApplicationPathFinder(&pathFinder);

  // The roll feed has a row of its own, which gives roll.png and a left value of 7. The belt below
  // has none and falls back to the common row with all.png and a right value of 11.
  ASSERT_TRUE(feed.GetMechanicsPicture(path, left, right));
  EXPECT_EQ(path, m_folder.PathOf("pictures/roll.png"));
  EXPECT_EQ(left, 7);
  CBeltAndPulleyController belt;
  ASSERT_TRUE(belt.GetMechanicsPicture(path, left, right));
  EXPECT_EQ(path, m_folder.PathOf("pictures/all.png"));
  EXPECT_EQ(right, 11);
  EXPECT_TRUE(belt.GetMotorPicture(path, left, right));
  // A linear drive gets no motor picture even though the motor file exists and the belt has just
  // received one.
  EXPECT_FALSE(CLinearDriveController().GetMotorPicture(path, left, right));

  // Only the gear's file exists; its address is the one the web server serves.
  std::vector<int> kinds;
  CLunexStringList urls;
  ASSERT_TRUE(belt.GetAvailableElementPictures(kinds, urls));
  // The two lists run in parallel: kinds[i] is the element kind whose picture is urls[i]. Kinds
  // without a file are left out of both, so the position in the list is not the kind.
  EXPECT_EQ(kinds, std::vector<int>{0});
  ASSERT_EQ(urls.GetSize(), 1);
  EXPECT_EQ(urls[0], "/QuindleImages/gear.png");
}

// Stored axes can be brought back by class name, so the name must be the same in three places: the
// registry key, the created object and its clone.
TEST_F(CMechanicsControllerTest, TheSixKindsAreCreatedByClassName) {
  // Fills the registry and has to run before the lookup.
  RegisterLinearAxisControllers();
  const ControllerRegistry& registry = GetMechanicsControllerRegistry();
  for (const char* name : {"CBeltAndPulleyController", "CLinearDriveController", "CRackAndPinionController",
                           "CRollFeedController", "CRotatingNutController", "CRotatingSpindleController"}) {
    const auto found = registry.find(name);
    ASSERT_NE(found, registry.end()) << name;
    // The registry creates plain CObject pointers that the caller owns. The cast checks that the
    // class really is a mechanics controller before its methods are used.
    std::unique_ptr<CObject> created = found->second->create();
    auto* controller = dynamic_cast<CMechanicsController*>(created.get());
    ASSERT_NE(controller, nullptr) << name;
    EXPECT_EQ(controller->GetClassName(), name);
    // Clone returns an object the caller must delete. Comparing its class name shows that the copy
    // has the derived type and was not cut down to a base class.
    std::unique_ptr<CBaseController> clone(controller->Clone());
    EXPECT_EQ(clone->GetClassName(), name);
  }
}

}  // namespace
