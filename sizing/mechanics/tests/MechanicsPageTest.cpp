// MechanicsPageTest.cpp - the mechanics page: lines written to and read from the store, the
// image map and the page's events.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"
#include "mechanics/controllers/CRollerFeedController.h"
#include "mechanics/controllers/CRotaryDriveController.h"
#include "mechanics/controllers/CWinderMechanicsController.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "mechanics/lines/MechanicsInputLimits.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"
#include "mechanics/tests/ConnectionElementTestSupport.h"

namespace {

// Mechanics controllers are driven here the way the page drives them: lines are written to an
// indexed array in the store, a test changes elements of that array, and an event lets the
// controller read them, check them and write the page again. The fixture puts its own application
// shell in place of the inherited one and offers helpers that read the array and the page
// variables. The store keeps its contents between events, so a test has to write the page or send
// INIT before it edits an element. Several tests plant a marker text to see whether an event wrote
// the page.
constexpr const char* kMechanicsPage = "SN0";
constexpr const char* kVariables = "SN0.DLGDATA.DLGVARS.IDD_MECHANICS.";
// This has to stay kVariables followed by the array name that Write passes; otherwise the helpers
// would look beside what was written.
constexpr const char* kArray = "SN0.DLGDATA.DLGVARS.IDD_MECHANICS.MECHANICS_DATA";

// Each entry gives a quantity and its default unit. INIT therefore shows an unset mass in "29",
// and the derived motor-shaft lines appear in "69", "37" and "4".
const std::map<CLunexString, CLunexString> kMechanicsPageUnits = {
    {"1", "1"}, {"2", "4"}, {"7", "29"}, {"8", "33"}, {"9", "37"}, {"21", "69"}, {"22", "70"}};

class MechanicsPageTest : public CConnectionElementTest {
protected:
  // The base goes first because it prepares the folder and the unit tables used below. Its shell
  // stays alive but is no longer the current one once the page's shell is set.
  void SetUp() override {
    CConnectionElementTest::SetUp();
    const std::string file = m_folder.PathOf("mechanics.db");
    WriteMechanicsTestDatabase(file, kMechanicsTestPictureInfo);
    m_pageShell = std::make_unique<CApplicationShellStandIn>(file, kMechanicsPageUnits);
    SetApplicationShell(m_pageShell.get());
  }
  // The current shell is cleared before its object is destroyed, so the global pointer does not
  // dangle, and the base is torn down last, in the reverse of SetUp.
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_pageShell.reset();
    CConnectionElementTest::TearDown();
  }

  // The key of element index of the data array, or of its field.
  static CLunexString Element(int index, const char* field = nullptr) {
    const CLunexString element = MakeIndexedKey(kArray, index);
    // Without a field the key names the whole element, which lets a test ask whether the element
    // exists at all.
    return field != nullptr ? JoinStoreKey(element, field) : element;
  }
  static CLunexString Variable(const char* name) { return Text(CLunexString(kVariables) + name); }
  static CLunexString Field(int index, const char* field) { return Text(Element(index, field)); }
  // The number and unit of the technical value of element index.
  static std::pair<double, CLunexString> Attribute(int index) {
    CQNTechvalue techvalue;
    // A missing technical value is reported as a failure, but the test runs on with a
    // default-constructed one.
    EXPECT_TRUE(GetTechvalueAt(Element(index, "ATTRIBUTE"), techvalue));
    // Asking for the number in the value's own unit avoids a conversion, so the pair is what the
    // store holds.
    return {techvalue.GetValue(techvalue.GetUnit()), techvalue.GetUnit()};
  }
  // The expected count comes from lines built afresh by InitPage, so the tests hold when a
  // controller gains a line. It is returned as text because the store variable is text.
  static CLunexString LineCount(CMechanicsController& controller) {
    MechanicsDataLines lines;
    (void)controller.InitPage(lines);
    std::vector<std::pair<CLunexString, MechanicsDataLine>> pairs;
    lines.Collect(pairs);
    return std::to_string(pairs.size());
  }
  // Label and unit are preset, so a kind that ignores one of them can be told from a line that had
  // none.
  static MechanicsDataLine MakeLine(int kind, const char* id, const char* value = "") {
    MechanicsDataLine line;
    line.m_kind = kind;
    line.m_id = id;
    line.m_value = value;
    line.m_text = "label";
    line.m_displayUnit = "28";
    return line;
  }
  // ASSERT_TRUE returns from the enclosing function, so this helper has to return void, and a
  // failure here does not end the calling test.
  static void Write(const MechanicsDataLines& lines) {
    ASSERT_TRUE(lines.WriteDataLines(kMechanicsPage, "MECHANICS_DATA", "MECHANICS_DATA_COUNT"));
  }
  // The result is OnDialogEvent's own return value; the handled flag is dropped.
  bool Event(CMechanicsController& controller, const char* event, const char* dialog = "IDD_MECHANICS") {
    bool handled = false;
    return controller.OnDialogEvent(handled, kMechanicsPage, event, dialog);
  }

  // This is held apart from the inherited m_shell, which the base's TearDown destroys itself.
  std::unique_ptr<CApplicationShellStandIn> m_pageShell;
};

// One line of each kind is written, and its fields are then read by position. The index in the
// table below is the place in the AddLine order, so a line inserted in the middle shifts the later
// indexes and changes the final count of 12.
TEST_F(MechanicsPageTest, EachKindWritesItsFields) {
  MechanicsDataLine title = MakeLine(kLineTitle, "MID_TITLE_INPUT_DATA_X");
  title.m_selected = true;
  MechanicsDataLine value = MakeLine(kLineValueWithUnit, "MID_SHIFTED_MASS", "abc");
  value.m_selected = true;
  value.m_itemHandler = "onItem";
  // The technical value of this kind is expected in unit "93", although MakeLine gave the line
  // "28".
  MechanicsDataLine plain = MakeLine(kLinePlainValue, "MID_RATIO", "1.5");
  MechanicsDataLine combo = MakeLine(kLineComboBox, "MID_MOVED_PARTS", "1");
  combo.m_symbol = "a|b|c";
  // A symbol without a bar gives one item, "0=abc"; it is not split into letters.
  MechanicsDataLine single = MakeLine(kLineComboBox, "MID_SINGLE", "0");
  single.m_symbol = "abc";
  // For this kind VALUE holds the selected index, not the quantity. With index 1 selected,
  // INPUT_QUANTITY is MID_B and the technical value is the second part of value and unit, 7 in
  // "28".
  MechanicsDataLine choice = MakeLine(kLineChoiceOfQuantity, "MID_A|MID_B", "3|7");
  choice.m_text = "x|y";
  choice.m_displayUnit = "1|28";
  choice.SetAlternativeCount(2);
  // The count of 2 has to be set first, since an index beyond the count would be ignored and MID_A
  // would stay selected.
  choice.SetSelectedIndex(1);
  MechanicsDataLine simple = MakeLine(kLineSimpleDerived, "MID_PLAIN", "text");
  MechanicsDataLine imaged = MakeLine(kLineSimpleDerived, "MID_IMAGED", "text");
  // The image path alone turns the style from MD_Derived into MD_Derived_Image; the line before it
  // is the same kind without one.
  imaged.m_handler.m_imagePath = "/QuindleImages/calc.bmp";
  MechanicsDataLine derived = MakeLine(kLineDerived, "MID_DERIVED", "4");
  // The quote and the angle bracket have to reach the store unchanged, so any escaping belongs to
  // a later step than this write.
  MechanicsDataLine edit = MakeLine(kLineSimpleStringEdit, "MID_NAME", "a\"b<c");
  MechanicsDataLine empty = MakeLine(kLineEmpty, "MID_EMPTY_LINE");
  MechanicsDataLine note = MakeLine(kLineMultiLineText, "MID_NOTE", "n");
  MechanicsDataLines lines;
  for (const MechanicsDataLine* line :
       {&title, &value, &plain, &combo, &single, &choice, &simple, &imaged, &derived, &edit, &empty, &note})
    lines.AddLine(*line);
  Write(lines);

  struct Case {
    int index;
    const char* field;
    const char* expected;
  };
  const Case cases[] = {
      {0, "style", "MD_TitleLine"},
      {0, "ID", "MID_TITLE_INPUT_DATA_X"},
      {0, "ACTIVITY", "/QuindleImages/leer.gif"},
      {1, "style", "ElementSelected"},
      {1, "ID", "MID_SHIFTED_MASS"},
      {1, "ITEM_HANDLER", "onItem"},
      {3, "COMBOBOX_ITEMS", "0=a|1=b|2=c"},
      {3, "VALUE", "1"},
      {4, "COMBOBOX_ITEMS", "0=abc"},
      {5, "ID", "MID_CHOICE_MID_A|MID_B"},
      {5, "INPUT_QUANTITY", "MID_B"},
      {5, "VALUE", "1"},
      {5, "ACTIVITY", "1"},
      {5, "COMBOBOX_ITEMS", "0=x|1=y"},
      {6, "style", "MD_Derived"},
      {6, "ID", "SIMPLE_DERIVEDMID_PLAIN"},
      {7, "style", "MD_Derived_Image"},
      {8, "style", "MD_Derived"},
      {8, "ID", "DERIVEDMID_DERIVED"},
      {9, "ID", "SIMPLE_STRING_EDITMID_NAME"},
      {9, "ATTRIBUTE.VALUE", "a\"b<c"},
      {10, "style", "MD_EmptyLine"},
      {10, "ID", ""},
      {11, "style", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Field(c.index, c.field), c.expected) << c.index << " " << c.field;
  EXPECT_EQ(Attribute(1), std::make_pair(0.0, CLunexString("28")));  // no number: 0
  EXPECT_EQ(Attribute(2), std::make_pair(1.5, CLunexString("93")));
  EXPECT_EQ(Attribute(5), std::make_pair(7.0, CLunexString("28")));
  EXPECT_EQ(Attribute(8), std::make_pair(4.0, CLunexString("28")));
  // These keys have to be absent, not merely empty: the note writes no ID, and a line without an
  // item handler writes no ITEM_HANDLER.
  EXPECT_FALSE(CQNSStore::Exists(Element(11, "ID")));
  EXPECT_FALSE(CQNSStore::Exists(Element(8, "ITEM_HANDLER")));
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), "12");
}

TEST_F(MechanicsPageTest, ARewriteLeavesNothingOfTheEarlierOne) {
  MechanicsDataLines lines;
  for (const char* id : {"MID_A", "MID_B", "MID_C", "MID_D", "MID_E"})
    lines.AddLine(MakeLine(kLineValueWithUnit, id, "1"));
  Write(lines);
  // Without this check the later absence of element 4 would prove nothing.
  ASSERT_TRUE(CQNSStore::Exists(Element(4)));
  lines.Clear();
  // Both the number and the kind of the lines change. Elements 3 and 4 have to go, and element 0
  // has to lose the ATTRIBUTE of its earlier kind, because a simple derived line writes none.
  for (const char* id : {"MID_A", "MID_B", "MID_C"}) lines.AddLine(MakeLine(kLineSimpleDerived, id, "1"));
  Write(lines);
  EXPECT_FALSE(CQNSStore::Exists(Element(3)));
  EXPECT_FALSE(CQNSStore::Exists(Element(4)));
  EXPECT_FALSE(CQNSStore::Exists(Element(0, "ATTRIBUTE")));
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), "3");
  // With no lines the array itself disappears, while the count is still written, as 0.
  Write(MechanicsDataLines());
  EXPECT_FALSE(CQNSStore::Exists(kArray));
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), "0");
}

TEST_F(MechanicsPageTest, ReadingBackTakesTheValuesThePageHolds) {
  CLinearDriveController drive;
  MechanicsDataLines lines;
  ASSERT_TRUE(drive.InitPage(lines));
  Write(lines);
  // Without a count the read reports failure and leaves the controller's values as they were.
  EXPECT_FALSE(ReadDataLines(drive, "SN3"));  // no count there
  EXPECT_FALSE(drive.HasValue("MID_SHIFTED_MASS"));

  // Element 1 is the shifted mass, element 3 the friction force.
  ASSERT_EQ(Field(1, "ID"), "MID_SHIFTED_MASS");
  // The sign is dropped on reading: -2.5 arrives as 2.5.
  ASSERT_TRUE(CQNSStore::SetTechVal(Element(1, "ATTRIBUTE"), CQNTechvalue("28", -2.5)));
  ASSERT_EQ(Field(3, "ID"), "MID_FRICTION_FORCE");
  // The unit "9999" is not taken over. The number 7 still arrives, and the friction force keeps
  // its unit "33".
  ASSERT_TRUE(CQNSStore::SetTechVal(Element(3, "ATTRIBUTE"), CQNTechvalue("9999", 7.0)));
  const int elements = CQNSStore::GetCount(kArray);
  // The stored count is far above the elements present. Reading has to cope with that without
  // creating the missing elements, hence the comparison of the array's size before and after.
  SetStoreText(CLunexString(kVariables) + "MECHANICS_DATA_COUNT", "1000000");
  EXPECT_TRUE(ReadDataLines(drive, kMechanicsPage));
  EXPECT_EQ(drive.GetText("MID_SHIFTED_MASS"), "2.5");
  EXPECT_EQ(drive.GetText("MID_SHIFTED_MASS_UNIT"), "28");
  EXPECT_EQ(drive.GetText("MID_FRICTION_FORCE"), "7");
  EXPECT_EQ(drive.GetText("MID_FRICTION_FORCE_UNIT"), "33");
  EXPECT_EQ(CQNSStore::GetCount(kArray), elements);
}

// The posted page writes a line's unit and number through the store paths of its technical
// value, "ATTRIBUTE.UNIT" first and then "ATTRIBUTE.VALUE", and the next event reads both.
TEST_F(MechanicsPageTest, APostedUnitAndNumberReachTheController) {
  CLinearDriveController drive;
  EXPECT_TRUE(Event(drive, "INIT"));
  ASSERT_EQ(Field(1, "ID"), "MID_SHIFTED_MASS");
  // The controller has no mass yet, so the page shows the default unit from kMechanicsPageUnits.
  EXPECT_EQ(Field(1, "ATTRIBUTE.UNIT"), "29");
  ASSERT_TRUE(CQNSStore::SetValueText(Element(1, "ATTRIBUTE.UNIT"), "28"));
  ASSERT_TRUE(CQNSStore::SetValueText(Element(1, "ATTRIBUTE.VALUE"), "3.5"));
  EXPECT_TRUE(Event(drive, "IDC_UEBERNEHMEN_BUTTON"));
  // The 3.5 counts in the newly posted unit "28". Had it been taken in the earlier "29", a
  // converted number would stand here.
  EXPECT_EQ(drive.GetText("MID_SHIFTED_MASS"), "3.5");
  EXPECT_EQ(drive.GetText("MID_SHIFTED_MASS_UNIT"), "28");
  // The page written again shows what was posted.
  EXPECT_EQ(Attribute(1), std::make_pair(3.5, CLunexString("28")));
  // A small number keeps its digits.
  ASSERT_EQ(Field(3, "ID"), "MID_FRICTION_FORCE");
  ASSERT_TRUE(CQNSStore::SetValueText(Element(3, "ATTRIBUTE.VALUE"), "0.0000123"));
  EXPECT_TRUE(Event(drive, "IDC_UEBERNEHMEN_BUTTON"));
  // Six fixed decimals would have cut this to 0.000012, so the text has to keep the significant
  // digits.
  EXPECT_EQ(drive.GetText("MID_FRICTION_FORCE"), "1.23e-05");
}

// The page ends with the load at the motor shaft: the input-shaft load of a 50 mm pulley moving
// 10 kg (J = 0.025^2 * 10 + 0.0001 = 0.00635 kg m^2, T = 0.5 + (20 + 0.1 * 10 * 9.81) * 0.025 /
// 0.9 = 1.328056 Nm, pi * 50 mm per turn) through a gear of ratio 3, efficiency 0.9 and inertia
// 0.0002: J / 3^2 + 0.0002, T / (3 * 0.9), travel / 3.
TEST_F(MechanicsPageTest, TheLoadAtTheMotorShaftFollowsTheChain) {
  CBeltAndPulleyController belt;
  const struct {
    const char* id;
    const char* number;
    const char* unit;
  } values[] = {{"MID_SHIFTED_MASS", "10", "28"},
                {"MID_PULLEY_DIAMETER", "50", "4"},
                {"MID_MOMENT_OF_INERTIA_PULLEY", "0.0001", "69"},
                {"MID_EFFICIENCY", "0.9", "1"},
                {"MID_FRICTION_FACTOR", "0.1", "1"},
                {"MID_FRICTION_FORCE", "20", "33"},
                {"MID_FRICTION_MOMENT", "0.5", "37"}};
  // Each number is stored with its unit, so the result does not depend on the default units: the
  // mass of 10 is meant in "28", while the page's default is "29".
  for (const auto& value : values) {
    belt.SetString(value.id, value.number);
    belt.SetString(CMechanicsController::MakeUnitKey(value.id), value.unit);
  }
  // The element of the derived line of the id, -1 when the page has none.
  const auto derived = [](const char* id) {
    // The array is searched because the position of a derived line depends on how many lines come
    // before it.
    for (int i = 0; i < CQNSStore::GetCount(kArray); ++i)
      if (Field(i, "ID") == CLunexString("DERIVED") + id) return i;
    return -1;
  };
  const auto expectAt = [&derived](const char* id, double number, const char* unit, double tolerance) {
    const int index = derived(id);
    // The check comes before Attribute, which would otherwise be asked for element -1. It leaves
    // only this lambda, so the remaining expectations of the test still run.
    ASSERT_GE(index, 0) << id;
    EXPECT_EQ(Field(index, "style"), "MD_Derived") << id;
    const std::pair<double, CLunexString> value = Attribute(index);
    EXPECT_NEAR(value.first, number, tolerance) << id;
    EXPECT_EQ(value.second, unit) << id;
  };
  EXPECT_TRUE(Event(belt, "INIT"));
  // Without connection elements the motor shaft carries the input-shaft load unchanged.
  expectAt("MID_MOTOR_SHAFT_INERTIA", 0.00635, "69", 1e-9);
  expectAt("MID_MOTOR_SHAFT_TORQUE", 1.328056, "37", 1e-3);
  expectAt("MID_MOTOR_SHAFT_TRAVEL", 157.0796, "4", 1e-3);
  const int count = CQNSStore::GetCount(kArray);
  // The block is the last four elements: its title, then inertia, torque and travel.
  EXPECT_EQ(Field(count - 4, "ID"), "MID_TITLE_MOTOR_SHAFT");

  // The gear divides the inertia by 9 and adds its own: 0.00635 / 9 + 0.0002 = 0.000905556. The
  // torque becomes 1.328056 / 2.7 = 0.491872 and the travel 157.0796 / 3 = 52.35988.
  belt.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, Make<CGear>(3.0, 0.9, 0.0002));
  EXPECT_TRUE(Event(belt, "IDC_UEBERNEHMEN_BUTTON"));
  expectAt("MID_MOTOR_SHAFT_INERTIA", 0.000905556, "69", 1e-9);
  expectAt("MID_MOTOR_SHAFT_TORQUE", 0.491872, "37", 1e-3);
  expectAt("MID_MOTOR_SHAFT_TRAVEL", 52.35988, "4", 1e-4);
  // What the page shows is never taken back as an input.
  EXPECT_FALSE(belt.HasValue("MID_MOTOR_SHAFT_INERTIA"));

  // A diameter of 0 is refused: the pulley keeps its 50 mm and the travel stays.
  int diameter = 0;
  while (diameter < CQNSStore::GetCount(kArray) && Field(diameter, "ID") != "MID_PULLEY_DIAMETER") ++diameter;
  // The 0 is posted as the number of the technical value, not as typed text, so the limit has to
  // hold on this way too. If it were taken, the travel of pi times the diameter would fall to 0.
  ASSERT_TRUE(CQNSStore::SetValueText(Element(diameter, "ATTRIBUTE.VALUE"), "0"));
  EXPECT_TRUE(Event(belt, "IDC_UEBERNEHMEN_BUTTON"));
  expectAt("MID_MOTOR_SHAFT_TRAVEL", 52.35988, "4", 1e-4);
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"),
            "TEXT_PULLEY_DIAMETER: not possible. Enter a number above 0.");

  // A linear motor has no shaft of its own: no such lines.
  CLinearDriveController drive;
  // INIT writes this controller's lines over the belt's array, so the search below sees the linear
  // motor's page.
  EXPECT_TRUE(Event(drive, "INIT"));
  EXPECT_EQ(derived("MID_MOTOR_SHAFT_INERTIA"), -1);
}

TEST_F(MechanicsPageTest, ImageMapScript) {
  CLunexStringList titles;
  titles.Add("G 1");
  // The rectangle is written as its second and first numbers followed by the two extents: 40 - 10
  // = 30 and 60 - 20 = 40.
  EXPECT_EQ(MakeImageMapScript({{10, 20, 40, 60}}, titles),
            "var IDC_MECHANICS_IMAGE_COORDS = new Array();\r\n\r\nIDC_MECHANICS_IMAGE_COORDS[0] = "
            "'20,10,30,40';\r\n\r\n\r\nvar IDC_MECHANICS_IMAGE_TITLES = new Array();\r\n\r\n"
            "IDC_MECHANICS_IMAGE_TITLES[0] = 'G 1';\r\n");
  // A title ends up inside a single-quoted script literal. An unescaped quote would end the
  // literal early, a lone backslash would swallow the next character, and a raw line break would
  // make the script invalid.
  CLunexStringList hostile;
  hostile.Add("motor's \\ two\r\nlines");
  const CLunexString script = MakeImageMapScript({}, hostile);
  // The carriage return and line feed together become one \n escape.
  EXPECT_NE(script.Find("= 'motor\\'s \\\\ two\\nlines';\r\n"), -1) << script;
  // Titles are written even when there are no rectangles, so the two arrays can differ in length.
  EXPECT_EQ(script.Find("COORDS[0]"), -1);
}

TEST_F(MechanicsPageTest, PageEvents) {
  CLinearDriveController drive;
  // This flag decides the stage set by INIT: "True" leads to MODIFY_SELECTION, and "false" further
  // down to FULL_SELECTION_IN_PROGRESS.
  SetStoreText("SN0.DLGDATA.DLGVARS.NO_APPLICATION_CHANGING", "True");
  EXPECT_TRUE(Event(drive, "INIT"));
  EXPECT_EQ(Variable("COMBINATION_POSITION"), "-1");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.CURRENT_STAGE"), "MODIFY_SELECTION");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.RESET_MESSAGE"), "MSG_ResetMechanics");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.DELETE_ELEMENT_MESSAGE"), "MSG_DeleteConnectionElement");
  EXPECT_EQ(Variable("ELEMENTS_DISABLED"), "true");
  EXPECT_EQ(Variable("GEARBOX_IMAGE"), "/QNImages/leer.gif");
  EXPECT_EQ(Variable("MECHANICS_IMAGE"), "/QNImages/leer.gif");
  EXPECT_EQ(
      Variable("SCRIPT_DATA"),
      "var IDC_MECHANICS_IMAGE_COORDS = new Array();\r\n\r\n\r\n\r\nvar IDC_MECHANICS_IMAGE_TITLES = new "
      "Array();\r\n\r\n");
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), LineCount(drive));
  SetStoreText("SN0.DLGDATA.DLGVARS.NO_APPLICATION_CHANGING", "false");
  EXPECT_TRUE(Event(drive, "INIT"));
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.CURRENT_STAGE"), "FULL_SELECTION_IN_PROGRESS");

  // A value typed on the page survives the next event; an efficiency above 1 keeps the page.
  ASSERT_TRUE(CQNSStore::SetTechVal(Element(1, "ATTRIBUTE"), CQNTechvalue("28", 12.0)));
  drive.SetString("MID_EFFICIENCY", "1.5");
  EXPECT_TRUE(Event(drive, "IDC_WEITER_BUTTON"));
  // The posted mass is read before the efficiency is judged, so a refused "Next" does not lose
  // what was typed.
  EXPECT_EQ(drive.GetText("MID_SHIFTED_MASS"), "12");
  // This submit event is what holds the user on the page.
  EXPECT_EQ(Text("SN0.QNSUBMITEVENT"), "DO_NOTHING");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"),
            "The efficiency of the mechanics lies between 0 and 1.");

  // Cancel and exit leave the page variables; cancel closes the axis.
  SetStoreText(CLunexString(kVariables) + "MECHANICS_DATA_COUNT", "marker");
  EXPECT_TRUE(Event(drive, "EXIT"));
  EXPECT_TRUE(Event(drive, "IDC_ABBRECHEN_BUTTON"));
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), "marker");
  // The list has exactly one entry although two events were sent, so EXIT closes no axis session.
  EXPECT_EQ(m_pageShell->GetClosedAxisSessions(), (std::vector<CLunexString>{kMechanicsPage}));

  // Reset writes the lines of the emptied controller.
  SetStoreText(CLunexString(kVariables) + "MECHANICS_DATA_COUNT", "9");
  // Element 1 still holds the mass of 12 at this point. The reset must not carry it into the
  // emptied controller, and the rewritten line then shows 0.
  EXPECT_TRUE(Event(drive, "IDC_RESET_BUTTON"));
  EXPECT_FALSE(drive.HasValue("MID_SHIFTED_MASS"));
  EXPECT_EQ(Attribute(1).first, 0.0);
  EXPECT_EQ(Variable("COMBINATION_POSITION"), "-1");
}

TEST_F(MechanicsPageTest, DialogsOpenedFromThePageReachTheirLists) {
  CLinearDriveController drive;
  // A densities dialog a calculator opened belongs to that calculator; the lines stay.
  SetStoreText(CLunexString(kVariables) + "TYPICAL_VALUES_STARTED", "IDD_CALCULATION_MASS");
  SetStoreText(CLunexString(kVariables) + "TYPICAL_VALUES_TYPE", "TYPISCHE_DICHTEN");
  SetStoreText(CLunexString(kVariables) + "MECHANICS_DATA_COUNT", "marker");
  // The same event from the same dialog is sent twice in this test. TYPICAL_VALUES_STARTED, which
  // names the opener, decides whether a calculator or the page handles it.
  EXPECT_TRUE(Event(drive, "IDC_UEBERNEHMEN_BUTTON", "IDD_TYPISCHE_DICHTEN"));
  // Handling the event has put the mass calculator into the controller's list.
  EXPECT_TRUE(drive.GetCalculatorList().Has(kCalculationMass));
  EXPECT_EQ(Variable("TYPICAL_VALUES_TYPE"), "TYPISCHE_DICHTEN");
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), "marker");

  // One the page opened closes through the page's lists, and the lines are written again.
  SetStoreText(CLunexString(kVariables) + "TYPICAL_VALUES_STARTED", "IDD_MECHANICS");
  EXPECT_TRUE(Event(drive, "IDC_UEBERNEHMEN_BUTTON", "IDD_TYPISCHE_DICHTEN"));
  EXPECT_EQ(Variable("TYPICAL_VALUES_TYPE"), "");
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), LineCount(drive));

  // A calculator button of the page names its calculator.
  SetStoreText(CLunexString(kVariables) + "TYPICAL_VALUES_TYPE", "TYPISCHE_REIBWERTE");
  // The event is named after the line whose button was pressed. Opening the calculator also clears
  // the typical-values type set just above, so the earlier list does not stay marked as open.
  EXPECT_TRUE(Event(drive, "MID_SHIFTED_MASS"));
  EXPECT_EQ(Variable("CALCULATOR_TYPE"), "CALCULATION_MASS");
  EXPECT_EQ(Variable("TYPICAL_VALUES_TYPE"), "");
  EXPECT_EQ(Variable("CALCULATOR_ELEMENT_ID"), "");
}

// What a user types into a line of every kind of mechanics: the number of the field limits is
// taken (without its sign, a decimal comma read), anything else is refused with the message
// naming the line, and the line keeps the value it had (7, or 0.9 for an efficiency).
TEST_F(MechanicsPageTest, TypedInputIsTakenOrRefusedByTheFieldLimits) {
  // Factories, not objects, are kept here, so each case starts with a fresh controller and no
  // value passes from one case to the next.
  const std::map<CLunexString, std::function<std::unique_ptr<CMechanicsController>()>> kinds = {
      {"belt", [] { return std::make_unique<CBeltAndPulleyController>(); }},
      {"linear motor", [] { return std::make_unique<CLinearDriveController>(); }},
      {"rack", [] { return std::make_unique<CRackAndPinionController>(); }},
      {"roll feed", [] { return std::make_unique<CRollFeedController>(); }},
      {"nut", [] { return std::make_unique<CRotatingNutController>(); }},
      {"spindle", [] { return std::make_unique<CRotatingSpindleController>(); }},
      {"rotary table", [] { return std::make_unique<CRotaryDriveController>(); }},
      {"roller feed", [] { return std::make_unique<CRollerFeedController>(); }},
      {"winder", [] { return std::make_unique<CWinderMechanicsController>(); }},
      {"rotary knife", [] { return std::make_unique<CRotaryKnifeController>(); }},
  };
  // A null pointer, unlike empty text, marks a case in which the input is taken.
  const char* kept = nullptr;
  // "−3" with the minus sign U+2212.
  const char* kTypographicMinusThree =
      "\xE2\x88\x92"
      "3";
  // The motors' count lives in the motor data: its line keeps 1.
  struct Case {
    const char* kind;
    const char* id;
    const char* typed;
    const char* stored;   // the line's value afterwards
    const char* message;  // kept: no message
  };
  // The cases cover both sides of a limit. For an efficiency 1 is taken while 1.5 and 0 are
  // refused; "-0" is still 0 once its sign is dropped, and "1e999" exceeds the range of a double
  // and counts as not a number.
  const Case cases[] = {
      {"belt", "MID_SHIFTED_MASS", "-25", "25", kept},
      {"belt", "MID_SHIFTED_MASS", " 12,5 ", "12.5", kept},
      {"belt", "MID_SHIFTED_MASS", kTypographicMinusThree, "3", kept},
      {"belt", "MID_SHIFTED_MASS", "abc", "7", "TEXT_SHIFTED_MASS: not a number. Enter a number."},
      {"belt", "MID_SHIFTED_MASS", "", "7", "TEXT_SHIFTED_MASS: empty. Enter a number."},
      {"belt", "MID_SHIFTED_MASS", "1,2,3", "7", "TEXT_SHIFTED_MASS: not a number. Enter a number."},
      {"belt", "MID_PULLEY_DIAMETER", "0", "7",
       "TEXT_PULLEY_DIAMETER: not possible. Enter a number above 0."},
      {"belt", "MID_EFFICIENCY", "1.5", "0.9",
       "TEXT_EFFICIENCY: not possible. Enter a number above 0 and at most 1 (100 %)."},
      {"belt", "MID_EFFICIENCY", "0", "0.9",
       "TEXT_EFFICIENCY: not possible. Enter a number above 0 and at most 1 (100 %)."},
      {"belt", "MID_EFFICIENCY", "1", "1", kept},
      {"belt", "MID_NUMBER_OF_MOTORS", "0", "1",
       "TEXT_NUMBER_OF_MOTORS: not possible. Enter a whole number from 1."},
      {"belt", "MID_NUMBER_OF_MOTORS", "2.5", "1",
       "TEXT_NUMBER_OF_MOTORS: not possible. Enter a whole number from 1."},
      {"linear motor", "MID_SHIFTED_MASS", "15", "15", kept},
      {"linear motor", "MID_SHIFTED_MASS", "1e999", "7", "TEXT_SHIFTED_MASS: not a number. Enter a number."},
      {"rack", "MID_PINION_DIAMETER", "-0", "7",
       "TEXT_PINION_DIAMETER: not possible. Enter a number above 0."},
      {"rack", "MID_PINION_DIAMETER", "50", "50", kept},
      {"roll feed", "MID_ROLL_FEED_DIAMETER", "0", "7",
       "TEXT_ROLL_FEED_DIAMETER: not possible. Enter a number above 0."},
      {"nut", "MID_SPINDLE_SLOPE", "0", "7", "TEXT_SPINDLE_SLOPE: not possible. Enter a number above 0."},
      {"nut", "MID_SPINDLE_SLOPE", "20", "20", kept},
      {"spindle", "MID_EFFICIENCY", "abc", "0.9",
       "TEXT_EFFICIENCY: not a number. Enter a number above 0 and at most 1 (100 %)."},
      {"rotary table", "MID_TABLE_INERTIA", "2", "2", kept},
      {"rotary table", "MID_TABLE_INERTIA", "two", "7", "TEXT_TABLE_INERTIA: not a number. Enter a number."},
      {"roller feed", "MID_DIAMETER_FEED_ROLLERS", "0", "7",
       "TEXT_DIAMETER_FEED_ROLLERS: not possible. Enter a number above 0."},
      {"roller feed", "MID_DIAMETER_FEED_ROLLERS", "100", "100", kept},
      {"winder", "MID_PATH_MATERIAL_DIAMETER", "800", "800", kept},
      {"winder", "MID_PATH_MATERIAL_DIAMETER", "", "7",
       "TEXT_PATH_MATERIAL_DIAMETER: empty. Enter a number."},
      {"rotary knife", "MID_DIAMETER_ROLLERS", "0", "7",
       "TEXT_DIAMETER_ROLLERS: not possible. Enter a number above 0."},
      {"rotary knife", "MID_DIAMETER_ROLLERS", "300", "300", kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CLunexString(c.kind) + " " + c.id + " '" + c.typed + "'");
    const std::unique_ptr<CMechanicsController> controller = kinds.at(c.kind)();
    // An efficiency needs a starting value of its own, because 7 lies above its limit of 1.
    const CLunexString before = CLunexString(c.id) == "MID_EFFICIENCY" ? "0.9" : "7";
    controller->SetString(c.id, before);
    // Two kinds have a dialog of their own, yet their lines land in the same array, so the search
    // below serves all kinds.
    const char* dialog = CLunexString(c.kind) == "roller feed"    ? "IDD_MECHANICS_ROLLER_FEED"
                         : CLunexString(c.kind) == "rotary knife" ? "IDD_MECHANICS_ROTARY_KNIFE"
                                                                  : "IDD_MECHANICS";
    ASSERT_TRUE(Event(*controller, "INIT", dialog));
    int element = 0;
    while (element < CQNSStore::GetCount(kArray) && Field(element, "ID") != c.id) ++element;
    // The loop stops at the array's end when the line is missing, and the next write would then
    // address an element that does not exist.
    ASSERT_LT(element, CQNSStore::GetCount(kArray));
    // TYPED holds the raw text, while the technical value beside it still holds the number shown
    // before.
    ASSERT_TRUE(CQNSStore::SetValueText(Element(element, "TYPED"), c.typed));
    // A value taken is applied; "Next" with a refused input stays on the page with the
    // refusal's message.
    SetStoreText("SN0.QNSUBMITEVENT", "");
    ASSERT_TRUE(
        Event(*controller, c.message != nullptr ? "IDC_WEITER_BUTTON" : "IDC_UEBERNEHMEN_BUTTON", dialog));
    // The comparison is with the controller's text, so it shows both the value taken, such as
    // "12.5" for " 12,5 ", and the one kept after a refusal.
    EXPECT_EQ(controller->GetText(c.id), c.stored);
    if (c.message != nullptr) {
      EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), c.message);
      EXPECT_EQ(Text("SN0.QNSUBMITEVENT"), "DO_NOTHING");
    } else {
      // No line is named (the knife's test arrangement has a message of its own).
      EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE").Find("TEXT_"), -1);
    }
  }
}

// The number typed into a line is in the unit chosen beside it; a unit chosen alone shows the
// value already there in the new unit. A refused line keeps its unit as well as its value.
TEST_F(MechanicsPageTest, ANumberIsInTheUnitShownBesideIt) {
  // The page shows 50 in "4". Typing 50 again with unit "3" counts as a change of unit alone, so
  // the value becomes 0.05, and the spaces in " 50 " make no difference. A 20 differs from what is
  // shown and is stored as 20 in the chosen unit.
  const struct {
    const char* typed;
    const char* unit;
    const char* stored;
    const char* storedUnit;
  } cases[] = {{"50", "3", "0.05", "3"},
               {" 50 ", "3", "0.05", "3"},
               {"20", "3", "20", "3"},
               {"20", "4", "20", "4"},
               {"x", "3", "50", "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CLunexString("'") + c.typed + "' in " + c.unit);
    CBeltAndPulleyController belt;
    belt.SetString("MID_PULLEY_DIAMETER", "50");
    belt.SetString("MID_PULLEY_DIAMETER_UNIT", "4");
    ASSERT_TRUE(Event(belt, "INIT"));
    int element = 0;
    while (element < CQNSStore::GetCount(kArray) && Field(element, "ID") != "MID_PULLEY_DIAMETER") ++element;
    ASSERT_LT(element, CQNSStore::GetCount(kArray));
    // Unit and typed text are both posted before the one event, so the controller has to weigh
    // them together.
    ASSERT_TRUE(CQNSStore::SetValueText(Element(element, "ATTRIBUTE.UNIT"), c.unit));
    ASSERT_TRUE(CQNSStore::SetValueText(Element(element, "TYPED"), c.typed));
    ASSERT_TRUE(Event(belt, "IDC_UEBERNEHMEN_BUTTON"));
    EXPECT_EQ(belt.GetText("MID_PULLEY_DIAMETER"), c.stored);
    // In the last case "x" is refused, and the unit returns to "4"; taking over "3" alone would
    // turn 50 into a diameter a thousand times larger.
    EXPECT_EQ(belt.GetText("MID_PULLEY_DIAMETER_UNIT"), c.storedUnit);
  }
}

// A connection element's line ends in its number and has the limits of its kind of line; a line
// whose id only begins like a limited one has none.
TEST_F(MechanicsPageTest, ElementLinesShareTheLimitsOfTheirKindOfLine) {
  // The limit is found by taking off a trailing underscore and number, of one digit or two.
  // "STRAIGHTENING_ROLLERS" is no number and "MID_GEAR_RATIO_" has nothing after the underscore,
  // so both accept 0. The C library's strtod would read "0x10" and "inf" as numbers, yet here they
  // count as not a number.
  const struct {
    const char* id;
    const char* typed;
    EInputCheck check;
  } cases[] = {{"MID_GEAR_RATIO_1", "0", EInputCheck::OutOfRange},
               {"MID_GEAR_RATIO_12", "3", EInputCheck::Accepted},
               {"MID_EFFICIENCY_2", "1.01", EInputCheck::OutOfRange},
               {"MID_EFFICIENCY_2", "95 %", EInputCheck::Accepted},
               {"MID_EFFICIENCY_2", "101 %", EInputCheck::OutOfRange},
               {"MID_GEAR_RATIO_STRAIGHTENING_ROLLERS", "0", EInputCheck::Accepted},
               {"MID_GEAR_RATIO_", "0", EInputCheck::Accepted},
               {"MID_FRICTION_FORCE", "1e5", EInputCheck::Accepted},
               {"MID_FRICTION_FORCE", "0x10", EInputCheck::NotANumber},
               {"MID_FRICTION_FORCE", "inf", EInputCheck::NotANumber},
               {"MID_FRICTION_FORCE", " ", EInputCheck::Empty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CLunexString(c.id) + " '" + c.typed + "'");
    // "95 %" is 95 typed beside the unit % ("2").
    CLunexString typed = c.typed;
    // Replace takes the sign out of the text itself, and its count tells whether there was one.
    const bool percent = typed.Replace(" %", "") > 0;
    double number = -1.0;
    // The limit applies after conversion from the unit: 95 in "2" is 0.95 and passes, while 101 is
    // 1.01 and exceeds 1.
    EXPECT_EQ(CheckTypedInput(c.id, typed, percent ? "2" : "", number), c.check);
  }
}

}  // namespace
