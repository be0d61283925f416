// CConnectionElementsControllerTest.cpp - the chain's page buttons, store form, report rows and
// pictures.
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/framework/CReportContext.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CPathFinder.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"
#include "mechanics/tests/ConnectionElementTestSupport.h"

namespace {

constexpr const char* kPage = "SN0";
// The controller reads the picture position from this store entry and writes the new one back to
// it, so the tests use it both as input and as result. Positions count from the motor end, the
// opposite direction to the chain's indexes.
constexpr const char* kPosition = "SN0.DLGDATA.DLGVARS.IDD_MECHANICS.COMBINATION_POSITION";
constexpr const char* kKind = "SN0.DLGDATA.DLGVARS.IDD_MECHANICS.ELEMENT_POSITION";

// Each test gets a new fixture and with it an empty chain in m_controller. MakeThree fills the
// chain directly, Press goes through the store and the dialog event as the page does, and Ratios
// reads the outcome back.
class CConnectionElementsControllerTest : public CConnectionElementTest {
protected:
  // Three elements with the ratios 1, 2 and 3 from the load end.
  void MakeThree() {
    for (double ratio : {1.0, 2.0, 3.0}) {
      // Index -1 appends, so in an empty chain ratio 1 ends at index 0, the load end, and ratio 3
      // at index 2, the motor end.
      m_controller.GetConnectionElements().InsertAt(-1, Make<CGear>(ratio, 1.0, 0.0));
    }
  }
  std::vector<double> Ratios() const {
    std::vector<double> ratios;
    const CConnectionElementChain& chain = m_controller.GetConnectionElements();
    for (int i = 0; i < chain.GetSize(); ++i) ratios.push_back(chain.GetAt(i)->GetGearRatio());
    return ratios;
  }
  // The return value is the controller's answer, while handled tells separately whether the event
  // was its own. The two can differ: a delete without a position is handled but answered with
  // false.
  bool Press(const char* event, const char* position, bool& handled) {
    SetStoreText(kPosition, position);
    // Kind 1 makes an inserted element a belt drive. It is stored for the delete button as well,
    // where the expected chain does not depend on it.
    SetStoreText(kKind, "1");
    return m_controller.OnDialogEvent(handled, kPage, event, "IDD_MECHANICS");
  }

  CConnectionElementsController m_controller;
};

TEST_F(CConnectionElementsControllerTest, ButtonsInsertAndDeleteAtThePicturePosition) {
  struct Case {
    const char* event;
    std::vector<double> ratios;  // 0: the new belt drive
    const char* positionAfter;
    bool answer;
  };
  // With three elements, picture position 1 is index 3 - 1 - 1 = 1, the gear with ratio 2. VORHER
  // inserts on its motor side at index 2, which is position 4 - 1 - 2 = 1 in the longer chain.
  // NACHHER inserts on its load side at index 1, now position 2. After a deletion the position is
  // -1, no element.
  const Case cases[] = {
      {"IDC_VORHER_BUTTON", {1, 2, 0, 3}, "1", true},
      {"IDC_NACHHER_BUTTON", {1, 0, 2, 3}, "2", true},
      {"IDC_ELEMENT_LOESCHEN_BUTTON", {1, 3}, "-1", true},
  };
  for (const Case& c : cases) {
    // The controller is shared by the cases, so every case starts again from the same three gears.
    m_controller.GetConnectionElements().Clear();
    MakeThree();
    bool handled = false;
    EXPECT_EQ(Press(c.event, "1", handled), c.answer) << c.event;
    EXPECT_TRUE(handled) << c.event;
    std::vector<double> ratios = Ratios();
    for (int i = 0; i < m_controller.GetElementCount(); ++i) {
      // The belt drive's own ratio is replaced by the marker 0, so the comparison tests its place
      // in the chain and not its default ratio.
      if (m_controller.GetConnectionElements().GetAt(i)->GetKind() == kElementBeltAndPulley) ratios[i] = 0;
    }
    EXPECT_EQ(ratios, c.ratios) << c.event;
    EXPECT_EQ(Text(kPosition), c.positionAfter) << c.event;
  }

  m_controller.GetConnectionElements().Clear();
  MakeThree();
  bool handled = false;
  // Position -1 names no element: the event counts as handled, but the answer is false and chain
  // and position stay as they were.
  EXPECT_FALSE(Press("IDC_ELEMENT_LOESCHEN_BUTTON", "-1", handled));
  EXPECT_TRUE(handled);
  EXPECT_EQ(m_controller.GetElementCount(), 3);
  EXPECT_EQ(Text(kPosition), "-1");

  // Into an empty chain, and at position 0 before: appended at the motor end.
  m_controller.GetConnectionElements().Clear();
  EXPECT_TRUE(Press("IDC_VORHER_BUTTON", "-1", handled));
  MakeThree();
  // The belt drive from the empty-chain press is still at index 0 and the gears follow at 1 to 3.
  // The new one therefore lands at index 4 and is the second of its kind, hence the 2 in its
  // title.
  EXPECT_TRUE(Press("IDC_VORHER_BUTTON", "0", handled));
  EXPECT_EQ(m_controller.GetConnectionElements().GetAt(4)->GetKind(), kElementBeltAndPulley);
  EXPECT_EQ(m_controller.GetConnectionElements().GetAt(4)->GetCurrentTitle(), "TITLE_INPUT_DATA_BELT 2");

  handled = false;
  EXPECT_TRUE(m_controller.OnDialogEvent(handled, kPage, "IDC_MECHANICS_IMAGE", "IDD_MECHANICS"));
  handled = false;
  EXPECT_FALSE(m_controller.OnDialogEvent(handled, kPage, "IDC_OTHER", "IDD_MECHANICS"));
  EXPECT_FALSE(handled);
  // A known button from another dialog is refused too; the unchanged count of 5 shows that nothing
  // was inserted on the way.
  EXPECT_FALSE(m_controller.OnDialogEvent(handled, kPage, "IDC_VORHER_BUTTON", "IDD_OTHER"));
  EXPECT_EQ(m_controller.GetElementCount(), 5);
}

TEST_F(CConnectionElementsControllerTest, AnElementTheStoreRefusesFailsTheSave) {
  MakeThree();
  // The second element's node is a leaf: its values cannot be stored, the others' still are.
  ASSERT_TRUE(CQNSStore::SetInt("SN0.MECH.CONNECTION_ELEMENT[1]", 1));
  EXPECT_FALSE(m_controller.Save("SN0.MECH"));
  // Element 2 is stored although element 1 failed before it, so Save goes on after a failure and
  // only reports it at the end.
  EXPECT_TRUE(CQNSStore::Exists("SN0.MECH.CONNECTION_ELEMENT[2].DATA"));
  // The same chain saves under another node, which ties the failure to the blocked store node and
  // not to the elements.
  EXPECT_TRUE(m_controller.Save("SN0.OTHER"));
}

TEST_F(CConnectionElementsControllerTest, SavedChainReloadsWithRenumberedTitles) {
  CConnectionElementChain& chain = m_controller.GetConnectionElements();
  chain.InsertAt(-1, Make<CGear>(2.0, 0.9, 0.0));
  chain.InsertAt(-1, Make<CBeltAndPulley>(3.0, 0.8, 0.0));
  chain.InsertAt(-1, Make<CGear>(4.0, 0.7, 0.0));
  // A title that does not fit the numbering is set on purpose: after loading it must be replaced
  // by one counted per kind, here gear 1, belt 1, gear 2.
  chain.GetAt(0)->SetCurrentTitle("Gear 7");
  ASSERT_TRUE(m_controller.Save("SN0.MECH"));
  EXPECT_EQ(Text("SN0.MECH.CONNECTION_ELEMENT_COUNT"), "3");
  EXPECT_EQ(Text("SN0.MECH.CONNECTION_ELEMENT[0].ID"), "ELEMENT_GEAR");
  EXPECT_EQ(Text("SN0.MECH.CONNECTION_ELEMENT[1].ID"), "ELEMENT_BELT");
  EXPECT_EQ(Text("SN0.MECH.CONNECTION_ELEMENT[2].ID"), "ELEMENT_GEAR");

  CConnectionElementsController loaded;
  ASSERT_TRUE(loaded.Load("SN0.MECH"));
  ASSERT_EQ(loaded.GetElementCount(), 3);
  // This refers to the chain inside loaded, so it also shows the elements of the second Load
  // below. Element pointers taken before that Load should not be kept.
  const CConnectionElementChain& read = loaded.GetConnectionElements();
  EXPECT_EQ(read.GetAt(0)->GetCurrentTitle(), "TITLE_INPUT_DATA_GEAR 1");
  EXPECT_EQ(read.GetAt(1)->GetCurrentTitle(), "TITLE_INPUT_DATA_BELT 1");
  EXPECT_EQ(read.GetAt(2)->GetCurrentTitle(), "TITLE_INPUT_DATA_GEAR 2");
  EXPECT_EQ(read.GetAt(2)->GetCurrentTooltip(), "TOOLTIP_INPUT_DATA_GEAR 2");
  EXPECT_EQ(read.GetAt(1)->GetGearRatio(), 3.0);
  EXPECT_DOUBLE_EQ(read.GetAt(2)->GetEfficiency(), 0.7);

  // An unknown kind id loads as a gear; a node without values keeps the constructor's.
  SetStoreText("SN0.MECH.CONNECTION_ELEMENT[1].ID", "ELEMENT_WORM");
  (void)CQNSStore::Remove("SN0.MECH.CONNECTION_ELEMENT[1].DATA");
  ASSERT_TRUE(loaded.Load("SN0.MECH"));
  // Three gears, not more, also show that Load replaces the elements of the previous Load instead
  // of adding to them.
  EXPECT_EQ(loaded.CountKind(kElementGear), 3);
  EXPECT_EQ(read.GetAt(1)->GetGearRatio(), 1.0);
}

TEST_F(CConnectionElementsControllerTest, HostileCountLoadsOnlyTheStoredNodes) {
  CConnectionElementChain& chain = m_controller.GetConnectionElements();
  chain.InsertAt(-1, Make<CGear>(2.0, 0.9, 0.0));
  chain.InsertAt(-1, Make<CCoupling>(1.0, 1.0, 0.0));
  ASSERT_TRUE(m_controller.Save("SN0.MECH"));
  // The stored count is only an upper limit: two nodes exist, so two elements are loaded, and Load
  // still succeeds.
  SetStoreText("SN0.MECH.CONNECTION_ELEMENT_COUNT", "1000000");
  CConnectionElementsController loaded;
  ASSERT_TRUE(loaded.Load("SN0.MECH"));
  EXPECT_EQ(loaded.GetElementCount(), 2);
  EXPECT_EQ(loaded.CountKind(kElementCoupling), 1);
}

TEST_F(CConnectionElementsControllerTest, ReportRowsAndLines) {
  ReportRows rows;
  ASSERT_TRUE(m_controller.WriteReportSection(rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ReportRow{"No connection elements", ""}));

  CConnectionElementChain& chain = m_controller.GetConnectionElements();
  chain.InsertAt(-1, Make<CCoupling>(1.0, 1.0, 0.5));
  chain.InsertAt(-1, Make<CGear>(2.0, 0.9, 0.0));
  chain.GetAt(0)->SetCurrentTitle("Coupling 1");
  rows.clear();
  ASSERT_TRUE(m_controller.WriteReportSection(rows));
  // At least three rows are needed for the indexes below: the coupling's title, its one data row
  // and the gear's title.
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], (ReportRow{"**TITLE**", "Coupling 1"}));
  // The coupling reports type name and inertia only: one full row.
  EXPECT_EQ(rows[1].size(), 4u);
  EXPECT_EQ(rows[1][2], "MID_MOMENT_OF_INERTIA");
  EXPECT_EQ(rows[2][0], "**TITLE**");
  // The report section gives the chain's rows whatever its title, behind the earlier ones.
  CReportContext context;
  context.AddRow({"earlier"});
  ASSERT_TRUE(m_controller.WriteReportSection(context, "Connection Elements"));
  ReportRows expected{{"earlier"}};
  expected.insert(expected.end(), rows.begin(), rows.end());
  EXPECT_EQ(context.GetRows(), expected);

  // Picture position 0 is the motor end: the gear carries the selected flag.
  SetStoreText(kPosition, "0");
  MechanicsDataLines lines;
  ASSERT_TRUE(m_controller.AddElementLines(lines));
  std::vector<std::pair<CLunexString, MechanicsDataLine>> pairs;
  lines.Collect(pairs);
  // The coupling takes pairs 0 to 2 and the gear 3 to 7, so pair 3 is the gear's title and pair 6
  // its ratio.
  ASSERT_EQ(pairs.size(), 8u);  // coupling 3, gear 5
  EXPECT_FALSE(pairs[2].second.m_selected);
  EXPECT_TRUE(pairs[3].second.m_selected);
  EXPECT_EQ(pairs[3].second.m_kind, kLineTitle);
  const CConnectionElement* gear = chain.GetAt(1);
  EXPECT_EQ(pairs[6].first, gear->MakeLineId("MID_GEAR_RATIO"));
  EXPECT_EQ(pairs[6].second.m_value, "2");

  // Values from the page: the unit is set before the number.
  ASSERT_TRUE(lines.SetLineValueWithUnit("169", gear->MakeLineId("MID_MOMENT_OF_INERTIA"), "2"));
  ASSERT_TRUE(lines.SetLineValue(gear->MakeLineId("MID_GEAR_RATIO"), "5", false));
  // Until this call the new values exist in the lines only. It changes the elements in place,
  // which is why the gear pointer taken earlier shows them.
  ASSERT_TRUE(m_controller.ReadElementLines(lines));
  EXPECT_DOUBLE_EQ(gear->GetMomentOfInertia(), 0.0002);
  EXPECT_EQ(gear->GetGearRatio(), 5.0);
}

TEST_F(CConnectionElementsControllerTest, ValidationStopsAtTheFirstFailingElement) {
  CConnectionElementChain& chain = m_controller.GetConnectionElements();
  chain.InsertAt(-1, Make<CGear>(2.0, 0.9, 0.0));
  EXPECT_TRUE(m_controller.ValidateElements());
  chain.InsertAt(-1, Make<CGear>(0.0, 0.9, 0.0));
  chain.InsertAt(-1, Make<CGear>(2.0, 1.5, 0.0));
  // The message is emptied first, so the text checked below must come from the next call. The
  // third gear's efficiency of 1.5 is wrong as well, but its message must not replace that of the
  // second gear's zero ratio.
  SetErrorMessage("");
  EXPECT_FALSE(m_controller.ValidateElements());
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "The gear ratio of an element is above 0.");
}

TEST_F(CConnectionElementsControllerTest, ElementPicturesNeedAPathFinderAndARow) {
  CLunexString path = "unchanged";
  int left = 5;
  int right = 6;
  ASSERT_EQ(GetApplicationPathFinder(), nullptr);
  EXPECT_FALSE(m_controller.GetElementPicture(0, path, left, right));
  EXPECT_EQ(path, "unchanged");

  // Only the gear's picture file is created. The belt has a database row without a file, which
  // separates the two ways a lookup can fail.
  std::ofstream(m_folder.PathOf("gear.png")) << "png";
  const std::string file = m_folder.PathOf("pictures.db");
  WriteMechanicsTestDatabase(
      file,
      "CREATE TABLE CONNECTION_ELEMENTS_PICTURE_INFO (ID TEXT, MECHANIC TEXT, LEFT_POINT INTEGER, "
      "RIGHT_POINT INTEGER, PICTURE TEXT);"
      "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('GEAR', 'ALL', 10, 20, 'gear.png');"
      "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('BELT', 'ALL', 1, 2, 'belt.png');");
  CApplicationShellStandIn shell(file, {});
  SetApplicationShell(&shell);
  CPathFinder pathFinder;
  ASSERT_TRUE(pathFinder.AddKeyToGroup("DEFAULT", m_folder.Path()));
  SetApplicationPathFinder(&pathFinder);

  EXPECT_TRUE(m_controller.GetElementPicture(0, path, left, right));
  EXPECT_EQ(path, m_folder.PathOf("gear.png"));
  EXPECT_EQ(left, 10);
  EXPECT_EQ(right, 20);
  EXPECT_FALSE(m_controller.GetElementPicture(1, path, left, right));  // row, no file
  EXPECT_FALSE(m_controller.GetElementPicture(2, path, left, right));  // no row
  path = "unchanged";
  // A negative kind leaves the outputs untouched, whereas kind 7 empties the path and sets the
  // left point to 0. Callers cannot count on either behaviour for every failure.
  EXPECT_FALSE(m_controller.GetElementPicture(-1, path, left, right));
  EXPECT_EQ(path, "unchanged");
  EXPECT_FALSE(m_controller.GetElementPicture(7, path, left, right));
  EXPECT_EQ(path, "");
  EXPECT_EQ(left, 0);

  // Path finder and shell are locals of this test, so the global pointers are put back before the
  // objects go out of scope.
  SetApplicationPathFinder(nullptr);
  SetApplicationShell(m_shell.get());
}

}  // namespace
