// RotaryKnifeArrangementTest.cpp - the rotary knife's arrangement: combinations judged against the
// application database, disabled check boxes, store form, picture parts and image map.
#include "mechanics/rotaryknife/RotaryKnifeArrangement.h"

#include <gtest/gtest.h>

#include "foundation/text/CLunexStringList.h"
#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

using RotaryKnifeArrangementTest = SpecialMechanicsTest;

// Posts the page's nine check boxes: the named ones set, the others cleared.
void PostCheckBoxes(const std::vector<const char*>& set) {
  // Boxes that are not named get an explicit "false", so nothing from an earlier post stays set.
  for (const char* name : {"M2", "M3", "M4", "W2", "WK1", "WK2", "K1", "K2", "G1"}) {
    bool on = false;
    // One side is wrapped in a CLunexString to compare the texts; two plain char pointers would
    // compare addresses.
    for (const char* s : set) on = on || CLunexString(s) == name;
    SetStoreText(MechanicsVariableKey("SN0", (CLunexString(name) + "_CHECK").c_str()), on ? "true" : "false");
  }
}

// A vector lets EXPECT_EQ compare the list in one step, with order and length both counting.
std::vector<CLunexString> Items(const CLunexStringList& list) {
  std::vector<CLunexString> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(list[i]);
  return items;
}

TEST_F(RotaryKnifeArrangementTest, DefaultIsTheDatabaseDefaultRow) {
  RotaryKnifeArrangement arrangement;
  EXPECT_EQ(arrangement.GetNumberOfMotors(), 1);
  EXPECT_EQ(arrangement.GetNumberOfRollers(), 1);
  EXPECT_FALSE(arrangement.m_rollerCoupling1);
  EXPECT_TRUE(arrangement.m_expanded);
  EXPECT_TRUE(arrangement.m_motor3Disabled);

  // Without any combination every part is off and a line says why.
  SetApplicationShell(nullptr);
  // Switched on by hand first, so that the checks below show SetDefault clearing them. The count
  // falls back to 1, since the first motor has no switch.
  arrangement.m_motor2 = true;
  arrangement.m_gear = true;
  arrangement.SetDefault();
  EXPECT_EQ(arrangement.GetNumberOfMotors(), 1);
  EXPECT_FALSE(arrangement.m_gear);
}

TEST_F(RotaryKnifeArrangementTest, CheckBoxesJudgedAndRollerCouplingsKeptConsistent) {
  // The event matters as much as the boxes: the same post of W2 alone ends with WK2 after a click
  // on WK1, with WK1 after a click on WK2, and with WK1 after a click on W2. A second roller is
  // thus not left without a roller coupling.
  const struct {
    const char* label;
    std::vector<const char*> before;
    std::vector<const char*> posted;
    const char* event;
    bool accepted;
    bool wk1;
    bool wk2;
  } cases[] = {
      {"clearing W2 clears both roller couplings",
       {"W2", "WK1", "WK2"},
       {"WK1", "WK2"},
       "IDC_W2_CHECK",
       true,
       false,
       false},
      {"clearing the only WK1 sets WK2", {"W2", "WK1"}, {"W2"}, "IDC_WK1_CHECK", true, false, true},
      {"clearing the only WK2 sets WK1", {"W2", "WK2"}, {"W2"}, "IDC_WK2_CHECK", true, true, false},
      {"setting W2 brings WK1", {}, {"W2"}, "IDC_W2_CHECK", true, true, false},
      {"M3 is not in the database", {}, {"M3"}, "IDC_M3_CHECK", false, false, false},
      {"couplings and gear are free", {}, {"K1", "K2", "G1", "M2"}, "IDC_G1_CHECK", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RotaryKnifeArrangement arrangement;
    // The starting state goes through the same path as a click, as an INIT post that has to be
    // accepted.
    PostCheckBoxes(c.before);
    CLunexString message;
    ASSERT_TRUE(arrangement.TakeCheckBoxes(message, kPage, "INIT"));
    // Copied between the two posts, so that a refused event can be compared with the state before
    // it.
    const RotaryKnifeArrangement held = arrangement;
    // The post holds the complete set of boxes after the click, not just the one that changed.
    PostCheckBoxes(c.posted);
    EXPECT_EQ(arrangement.TakeCheckBoxes(message, kPage, c.event), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(message, "This arrangement cannot be built.");
      EXPECT_EQ(arrangement.m_motor3, held.m_motor3);
      EXPECT_EQ(arrangement.m_roller2, held.m_roller2);
      continue;
    }
    EXPECT_EQ(arrangement.m_rollerCoupling1, c.wk1);
    EXPECT_EQ(arrangement.m_rollerCoupling2, c.wk2);
    // The third and fourth motor and both roller couplings depend on the second roller: without it
    // their four boxes are disabled, with it they are free.
    const bool roller2 = arrangement.m_roller2;
    for (bool disabled : {arrangement.m_rollerCoupling1Disabled, arrangement.m_rollerCoupling2Disabled,
                          arrangement.m_motor3Disabled, arrangement.m_motor4Disabled}) {
      EXPECT_EQ(disabled, !roller2);
    }
  }
}

TEST_F(RotaryKnifeArrangementTest, SecondRollerDisabledExactlyWithThirdOrFourthMotorAndRollerCoupling) {
  // Bits 1 and 2 stand for the third and fourth motor, 4 and 8 for the two roller couplings. Mask
  // 5 has one of each kind and disables the second roller's box; mask 3 has both motors but no
  // coupling and leaves it enabled.
  for (int mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE(mask);
    RotaryKnifeArrangement arrangement;
    arrangement.m_motor3 = (mask & 1) != 0;
    arrangement.m_motor4 = (mask & 2) != 0;
    arrangement.m_roller2 = true;
    arrangement.m_rollerCoupling1 = (mask & 4) != 0;
    arrangement.m_rollerCoupling2 = (mask & 8) != 0;
    arrangement.UpdateDisabledFlags();
    EXPECT_EQ(arrangement.m_roller2Disabled, (mask & 3) != 0 && (mask & 12) != 0);
  }
}

TEST_F(RotaryKnifeArrangementTest, SaveWritesTextsAndLoadJudges) {
  RotaryKnifeArrangement arrangement;
  arrangement.m_roller2 = true;
  arrangement.m_rollerCoupling2 = true;
  arrangement.m_coupling1 = true;
  ASSERT_TRUE(arrangement.Save("SN0.AXIS"));
  EXPECT_EQ(Text("SN0.AXIS.W2"), "true");
  EXPECT_EQ(Text("SN0.AXIS.M2"), "false");
  EXPECT_EQ(Text("SN0.AXIS.K1"), "true");
  // The disabled flags are not saved, because they can be derived from the switches.
  EXPECT_EQ(Text("SN0.AXIS.WK1_DISABLED"), "");

  RotaryKnifeArrangement loaded;
  // Changed from its default, so that the check below shows Load leaving it alone.
  loaded.m_expanded = false;
  ASSERT_TRUE(loaded.Load("SN0.AXIS"));
  EXPECT_TRUE(loaded.m_rollerCoupling2);
  EXPECT_TRUE(loaded.m_coupling1);
  // Nothing was stored for this flag; Load has to work it out from the second roller it has just
  // read.
  EXPECT_FALSE(loaded.m_rollerCoupling1Disabled);
  EXPECT_FALSE(loaded.m_expanded);  // not part of the project

  // A combination the database does not hold loads as it was saved, and the answer says so.
  SetStoreText("SN0.AXIS.M3", "true");
  SetStoreText("SN0.AXIS.W2", "TRUE");  // only "true" sets a switch
  EXPECT_FALSE(loaded.Load("SN0.AXIS"));
  EXPECT_TRUE(loaded.m_motor3);
  EXPECT_FALSE(loaded.m_roller2);
  // WK2 still reads "true" in the store. It is off here because W2 did not count as set, and a
  // roller coupling does not stay without the second roller.
  EXPECT_FALSE(loaded.m_rollerCoupling2);
}

TEST_F(RotaryKnifeArrangementTest, PageVariables) {
  RotaryKnifeArrangement arrangement;
  // The image offers the opposite of the present state: a minus while the boxes are shown, a plus
  // while they are hidden.
  const struct {
    bool expanded;
    const char* image;
    const char* hide;
  } cases[] = {{true, "/QNImage/RKMinus.gif", "false"}, {false, "/QNImage/RKPlus.gif", "true"}};
  for (const auto& c : cases) {
    arrangement.m_expanded = c.expanded;
    arrangement.WritePlusMinusImage(kPage);
    arrangement.WriteHideCheckBoxes(kPage);
    EXPECT_EQ(Variable("PLUSMINUS_IMAGE"), c.image);
    EXPECT_EQ(Variable("HIDE_CHECKBOXES"), c.hide);
  }
  arrangement.m_gear = true;
  arrangement.WriteCheckBoxes(kPage);
  EXPECT_EQ(Variable("G1_CHECK"), "true");
  EXPECT_EQ(Variable("W2_CHECK"), "false");
  // Disabled because the second roller is missing; its own box is free.
  EXPECT_EQ(Variable("M4_DISABLED"), "true");
  EXPECT_EQ(Variable("W2_DISABLED"), "false");
  arrangement.WriteMechanicsImage(kPage);
  EXPECT_EQ(Variable("MECHANICS_IMAGE"), "/QNImages/leer.gif");
}

TEST_F(RotaryKnifeArrangementTest, TitlesFollowTheChainAndItsMirror) {
  RotaryKnifeArrangement arrangement;
  arrangement.m_coupling2 = true;
  arrangement.m_gear = true;
  arrangement.m_coupling1 = true;
  CLunexStringList titles;
  ASSERT_TRUE(arrangement.GetImageTitles(titles));
  EXPECT_EQ(Items(titles), (std::vector<CLunexString>{"Coupling 2", "Gear's", "Coupling 1"}));
  // A second motor adds the same chain in reverse order, so three titles become six with coupling
  // 1 twice in the middle.
  arrangement.m_motor2 = true;
  ASSERT_TRUE(arrangement.GetImageTitles(titles));
  EXPECT_EQ(Items(titles), (std::vector<CLunexString>{"Coupling 2", "Gear's", "Coupling 1", "Coupling 1",
                                                      "Gear's", "Coupling 2"}));
  std::vector<ElementRectangle> areas;
  ASSERT_TRUE(arrangement.GetImageAreas(areas));
  // One area for each title, since the script pairs the two arrays by index.
  EXPECT_EQ(areas.size(), 6u);

  arrangement.WriteImageScript(kPage);
  const CLunexString script = Variable("SCRIPT_DATA");
  // The title's quote cannot end the script string.
  EXPECT_NE(script.Find("IDC_MECHANICS_IMAGE_TITLES[1] = 'Gear\\'s';\r\n"), -1);
  // Index 5 is the last of the six, so the mirrored half has its coordinates too.
  EXPECT_NE(script.Find("IDC_MECHANICS_IMAGE_COORDS[5] = '"), -1);
}

TEST_F(RotaryKnifeArrangementTest, WithoutCouplingsOrGearTheScriptHasOnlyItsHeaders) {
  RotaryKnifeArrangement arrangement;
  // Motors have no areas or titles of their own; even with a second one both arrays stay empty,
  // and the text must match down to the line ends.
  arrangement.m_motor2 = true;
  arrangement.WriteImageScript(kPage);
  EXPECT_EQ(Variable("SCRIPT_DATA"),
            "var IDC_MECHANICS_IMAGE_COORDS = new Array();\r\n\r\n"
            "\r\n\r\nvar IDC_MECHANICS_IMAGE_TITLES = new Array();\r\n\r\n");
}

TEST_F(RotaryKnifeArrangementTest, PicturePartsAndChainPositions) {
  RotaryKnifeArrangement arrangement;
  arrangement.m_coupling1 = true;
  arrangement.m_motor2 = true;
  arrangement.m_motor4 = true;
  // In the K names the first digit is the motor and the second the coupling: K41 is coupling 1 at
  // motor 4. A gear carries only the motor's number.
  EXPECT_EQ(arrangement.GetPictureParts(),
            (std::vector<CLunexString>{"M1", "W1", "M2", "M4", "K11", "K21", "K41"}));
  EXPECT_EQ(arrangement.GetNumberOfMotors(), 3);
  // The index counts the parts present in the order coupling 2, gear, coupling 1. Coupling 1 is at
  // 0 while alone and moves to 2 once the other two are there.
  EXPECT_EQ(arrangement.GetCouplingIndex(1), 0);
  arrangement.m_coupling2 = true;
  arrangement.m_gear = true;
  EXPECT_EQ(arrangement.GetCouplingIndex(1), 2);
  EXPECT_EQ(arrangement.GetCouplingIndex(2), 0);
  EXPECT_EQ(arrangement.GetGearIndex(), 1);
  EXPECT_EQ(arrangement.GetPictureParts(),
            (std::vector<CLunexString>{"M1", "W1", "M2", "M4", "K11", "K21", "K41", "K12", "K22", "K42", "G1",
                                       "G2", "G4"}));

  // Both switches are set directly, past the judging of check boxes, so the count itself has to
  // heed the second roller: 0 without it, 2 with it.
  arrangement.m_rollerCoupling1 = true;
  arrangement.m_rollerCoupling2 = true;
  EXPECT_EQ(arrangement.GetNumberOfRollerCouplings(), 0);  // without the second roller
  arrangement.m_roller2 = true;
  EXPECT_EQ(arrangement.GetNumberOfRollerCouplings(), 2);
}

}  // namespace
