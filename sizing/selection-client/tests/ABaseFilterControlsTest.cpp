// ABaseFilterControlsTest.cpp - the filter's combo boxes, labels and check boxes in the page
// values, on the invented catalogue; without a running worker every library request fails.
#include "selection-client/filters/ABaseFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The tests call the filter's page-filling functions and then read the client store to see what
// the page would show: the ids a combo offers, the selected value, label texts and disabled flags.
// A typical run is Init, FillControls or WriteDialog, SetPage to change a page value, ReadDialog
// to bring it into the filter, and OnComboChanged to renew the dependent controls. The page
// changes matter to the filter only after ReadDialog. A second fixture adds a running worker, so
// that motor types, controllers and additional components come from real library answers instead
// of being emptied.
class ABaseFilterControlsTest : public CFilterTest {
protected:
  static CLunexStringList List(std::initializer_list<const char*> entries) {
    CLunexStringList list;
    for (const char* entry : entries) list.Add(entry);
    return list;
  }
  // Copied into a vector because gtest compares vectors element by element and prints them on a
  // mismatch; order and duplicates count in the comparison.
  static std::vector<std::string> Entries(const CLunexStringList& list) { return {list.begin(), list.end()}; }

  // Used for the functions that take a page path directly, so their entries stay apart from what
  // m_filter writes below kBase.
  const CLunexString m_page = Page("PAGE");
  CDirectServoRotativeFilter m_filter;
  // Must be the path the rotary filter writes to for kBase; with another path the checks would
  // read values nobody has filled.
  const CLunexString m_rotaryPage = CLunexString(kBase) + ".DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.ROTATIVE";
};

// FillCombo takes the wanted value by reference and hands back the selected one. A value that is
// not offered gives way to the first entry other than the wildcard: "QBR090" against "_ALL_",
// "QBR040", "QBR050" becomes "QBR040". The wildcard is taken only when nothing else is in the
// list.
TEST_F(ABaseFilterControlsTest, FillComboKeepsAnOfferedValueAndReplacesAnotherOne) {
  struct SCase {
    const char* name;
    const char* value;
    CLunexStringList list;
    // Expected twice, in the caller's variable and in the page value, since the two must not drift
    // apart.
    const char* selected;
  };
  const SCase cases[] = {
      {"TAKTFREQUENZ", "8", List({"4", "8"}), "8"},
      {"TAKTFREQUENZ", "16", List({"4", "8"}), "4"},
      {"MOTORGROESSE", "QBR090", List({"_ALL_", "QBR040", "QBR050"}), "QBR040"},
      {"MOTORGROESSE", "QBR090", List({"_ALL_"}), "_ALL_"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.name) + " " + testCase.value);
    // A fresh copy for each case, because FillCombo overwrites it with the selection.
    CLunexString value = testCase.value;
    ABaseFilter::FillCombo(value, m_page, testCase.name, testCase.list, "");
    EXPECT_EQ(testCase.selected, value);
    EXPECT_EQ(testCase.selected, ClientStoreText(m_page + "." + testCase.name));
    // The cases share one page, so this also shows that a refill replaces the earlier items: the
    // last list has one entry where the case before left three.
    EXPECT_EQ(Entries(testCase.list), ComboIds(m_page, testCase.name));
  }
  // Items carry an id and a separate display text; the wildcard's id "_ALL_" is shown as "All".
  EXPECT_EQ("All", ClientStoreText(m_page + ".MOTORGROESSE_COMBO.MOTORGROESSE_ITEMS[0].text"));

  // With nothing to choose from, the caller's value must come back unchanged rather than emptied.
  CLunexString value = "gone";
  ABaseFilter::FillCombo(value, m_page, "TAKTFREQUENZ", CLunexStringList(), "");
  EXPECT_EQ("gone", value);
  EXPECT_FALSE(CQNSStore::Exists(m_page + ".TAKTFREQUENZ_COMBO")) << "an empty answer removes the items";
  // The "4" was left by the second case above, where "16" was not on offer.
  EXPECT_EQ("4", ClientStoreText(m_page + ".TAKTFREQUENZ")) << "and leaves the page value";
}

// The answer of the library decides the order and the preferred set only decides membership:
// asking for "M3", "M1" yields "M1", "M3". The wildcard passes although the set does not name it.
TEST_F(ABaseFilterControlsTest, PreferredTypesRestrictTheAnswerWhenTheProjectAsks) {
  const CLunexStringList answer = List({"_ALL_", "M1", "M2", "M3"});
  CLunexStringList output;
  ABaseFilter::FilterByPreferred(answer, output, List({"M3", "M1"}));
  EXPECT_EQ(Entries(answer), Entries(output)) << "preferred types are off";

  // Switched on only now, because the check above depends on the restriction being off.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "true"));
  m_preferred.motors = {"M3", "M1"};
  ABaseFilter::FilterPreferredMotors(answer, output);
  // The output still held four entries from the first call, so three here prove that the list is
  // replaced and not appended to.
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "M1", "M3"}), Entries(output));
  m_preferred.controllers = {"_ALL_", "M2"};
  ABaseFilter::FilterPreferredControllers(answer, output);
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "M2"}), Entries(output))
      << "the set's own wildcard is not doubled";
}

// Without a worker, only the combos that are fed from the catalogue get entries. The test
// therefore pins both halves: the catalogue's choices with their texts and defaults, and the
// controls that stay empty because the library did not answer.
TEST_F(ABaseFilterControlsTest, FillControlsPublishesThePageOfTheRotaryFamily) {
  ASSERT_TRUE(m_filter.Init("CDirectSelectionController", "ROTATIVE"));
  ASSERT_TRUE(m_filter.FillControls(kBase, true));
  EXPECT_EQ((std::vector<std::string>{"ohne Luefter", "Luefter", "Fluessigkeit"}),
            ComboIds(m_rotaryPage, "KUEHLUNG"))
      << "by their sort numbers";
  // The text is a translation while the id stays the catalogue's own word, "ohne Luefter"; code
  // that compares cooling values has to use the id.
  EXPECT_EQ("Natural", ClientStoreText(m_rotaryPage + ".KUEHLUNG_COMBO.KUEHLUNG_ITEMS[0].text"));
  EXPECT_EQ(std::vector<std::string>{"QBR"}, ComboIds(m_rotaryPage, "MOTORFAMILIE"));
  EXPECT_EQ((std::vector<std::string>{"60", "100"}), ComboIds(m_rotaryPage, "UEBERTEMPERATUR"));
  EXPECT_EQ("60 K", ClientStoreText(m_rotaryPage + ".UEBERTEMPERATUR_COMBO.UEBERTEMPERATUR_ITEMS[0].text"));
  // Ids keep the catalogue's spelling, here with a decimal comma.
  EXPECT_EQ((std::vector<std::string>{"1,5", "400"}), ComboIds(m_rotaryPage, "BESCHLEUNIGUNGSZEIT"));
  EXPECT_EQ("400 V mains",
            ClientStoreText(m_rotaryPage + ".VERSORGUNGSSPANNUNG_COMBO.VERSORGUNGSSPANNUNG_ITEMS[0].text"));
  EXPECT_EQ("SUP1", m_filter.GetSupply()) << "the empty supply is no longer offered";
  EXPECT_EQ("RG1", m_filter.GetControllerType());
  // The library is not reachable: sizes, motor types and controllers are emptied and removed.
  EXPECT_EQ("", m_filter.GetMotorSize());
  EXPECT_FALSE(CQNSStore::Exists(m_rotaryPage + ".MOTORGROESSE_COMBO"));
  EXPECT_EQ("", m_filter.GetMotorType());
  EXPECT_EQ(0, m_filter.GetControllerList().GetSize());
  EXPECT_EQ("OPT", m_filter.GetOption());
  EXPECT_EQ("false", ClientStoreText(m_rotaryPage + ".OPTION_COMBO_DISABLED"));
  // With no component found, the label says "none", and the check box is both cleared and locked,
  // so the user cannot ask for something that does not exist.
  EXPECT_EQ("Component none", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE_LABEL"));
  EXPECT_EQ("true", ClientStoreText(m_rotaryPage + ".ZUSATZ_CHECK_DISABLED"));
  EXPECT_EQ("false", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE"));
  // These are the bounds of "SUP1", the supply selected above. The label writes the plus sign of
  // the upper bound out.
  EXPECT_EQ("[%] (-15 - +10)", ClientStoreText(m_rotaryPage + ".SPANNUNGSTOLERANZ_BEREICH"));
  EXPECT_EQ("false", ClientStoreText(m_rotaryPage + ".PARALLEL_CHECK_DISABLED"));
  EXPECT_EQ("BRAKE_WEIGHT_MOMENT", ClientStoreText(m_rotaryPage + ".HOLDINGBRAKE_ITEMS[2].id"));
  CLunexString error;
  // The filled controls must form a valid submission by themselves: the default tolerance and load
  // factor lie within the bounds that FillControls has just set.
  EXPECT_TRUE(m_filter.Validate(error, kBase)) << error;
}

// Each combo renews only its dependents. As the library does not answer here, a renewed library
// combo disappears, which makes "asked again" visible: the test plants a motor type combo and
// looks whether it survives the change.
TEST_F(ABaseFilterControlsTest, ADriveFamilyChangeRenewsWhatDependsOnIt) {
  ASSERT_TRUE(m_filter.Init("CDirectSelectionController", "ROTATIVE"));
  ASSERT_TRUE(m_filter.FillControls(kBase, false));
  // Puts all of the filter's fields on the page first, so that ReadDialog finds the unchanged ones
  // next to the two set below.
  ASSERT_TRUE(m_filter.WriteDialog(kBase));
  SetPage(m_rotaryPage, "ANTRIEBSFAMILIE", "DF2");
  SetPage(m_rotaryPage, "PARALLEL", "true");
  ASSERT_TRUE(m_filter.ReadDialog(kBase));
  CLunexString motorType = "QBR040";
  // Planted by hand, because FillControls could not get any motor types; its survival below shows
  // that the library was not asked.
  ABaseFilter::FillCombo(motorType, m_rotaryPage, "MOTORTYPE", List({"QBR040"}), "");
  ASSERT_TRUE(m_filter.OnComboChanged(kBase, "IDC_ANTRIEBSFAMILIE_COMBO", false));
  EXPECT_EQ(std::vector<std::string>{"QBR040"}, ComboIds(m_rotaryPage, "MOTORTYPE"))
      << "the motor types stay for a family other than the small servos";
  EXPECT_EQ("KSUP2", m_filter.GetSupply());
  EXPECT_EQ("560..750", m_filter.GetSupplyVoltage());
  EXPECT_EQ("RGPX", m_filter.GetControllerType()) << "two controllers starting with the pair's first code";
  EXPECT_EQ(5, m_filter.GetListKind()) << "the list kind follows cooling and motor family only";
  EXPECT_TRUE(m_filter.IsParallel()) << "the parallel check is not renewed by a drive-family change";
  EXPECT_EQ("[%] (-10 - +10)", ClientStoreText(m_rotaryPage + ".SPANNUNGSTOLERANZ_BEREICH"))
      << "rows holding \"KSU\" are none";

  // A change of the motor family does renew the parallel check; for the current family it stays
  // available.
  ASSERT_TRUE(m_filter.OnComboChanged(kBase, "IDC_MOTORFAMILIE_COMBO", false));
  EXPECT_EQ("false", ClientStoreText(m_rotaryPage + ".PARALLEL_CHECK_DISABLED"));
  // Fan cooling leads to the motor family "QSM", and with it the parallel check and the option
  // combo are locked.
  SetPage(m_rotaryPage, "KUEHLUNG", "Luefter");
  ASSERT_TRUE(m_filter.ReadDialog(kBase));
  ASSERT_TRUE(m_filter.OnComboChanged(kBase, "IDC_KUEHLART_MOTOR_COMBO", false));
  EXPECT_EQ("QSM", m_filter.GetMotorFamily());
  EXPECT_EQ("true", ClientStoreText(m_rotaryPage + ".PARALLEL_CHECK_DISABLED"));
  // A choice that is no longer available has to be taken back in the filter as well as on the
  // page, otherwise the "true" read earlier would still go into the search.
  EXPECT_FALSE(m_filter.IsParallel());
  EXPECT_EQ("false", ClientStoreText(m_rotaryPage + ".PARALLEL"));
  EXPECT_EQ("true", ClientStoreText(m_rotaryPage + ".OPTION_COMBO_DISABLED"));
  EXPECT_FALSE(CQNSStore::Exists(m_rotaryPage + ".OPTION_COMBO"));

  // Planted again for the counterpart: the same drive-family event now meets the small servo
  // family "QSM", so the motor types are requested and the failed request removes the combo.
  ABaseFilter::FillCombo(motorType, m_rotaryPage, "MOTORTYPE", List({"QSM040"}), "");
  ASSERT_TRUE(m_filter.OnComboChanged(kBase, "IDC_ANTRIEBSFAMILIE_COMBO", false));
  EXPECT_FALSE(CQNSStore::Exists(m_rotaryPage + ".MOTORTYPE_COMBO"))
      << "the small servos' motor types are asked again";
}

// Linear filters offer the enclosures "S" and "T" and leave the combo enabled. The rotary filter
// puts "ALLE" in front and locks the combo, so the control is filled for both but can be changed
// for one only.
TEST_F(ABaseFilterControlsTest, EnclosureIsAChoiceOnlyForTheLinearFamily) {
  // The direct selection's filter and the motor search's filter offer the same choices.
  const std::unique_ptr<ABaseFilter> filters[] = {std::make_unique<CDirectServoLinearFilter>(),
                                                  std::make_unique<CServoLinearFilter>()};
  for (const std::unique_ptr<ABaseFilter>& linear : filters) {
    // Each filter reports its own page path, so the checks follow the filter instead of assuming a
    // path.
    const CLunexString linearPage = linear->GetPagePath(kBase);
    SCOPED_TRACE(linearPage);
    ASSERT_TRUE(linear->Init("CMotorSelectionController", "LINEAR"));
    ASSERT_TRUE(linear->FillControls(kBase, false));
    EXPECT_EQ((std::vector<std::string>{"S", "T"}), ComboIds(linearPage, "KAPSELUNG"));
    EXPECT_EQ("Sealed", ClientStoreText(linearPage + ".KAPSELUNG_COMBO.KAPSELUNG_ITEMS[0].text"));
    EXPECT_EQ("false", ClientStoreText(linearPage + ".KAPSELUNG_COMBO_DISABLED"));
    EXPECT_EQ("S", ClientStoreText(linearPage + ".KAPSELUNG"));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ComboIds(linearPage, "MONTAGE"));
    // "B" is the second of the two entries, so the mounting that reaches the parameter block is
    // not simply the first item.
    EXPECT_EQ("B", linear->FillParameters().GetMounting());
  }

  CLunexString enclosure = "T";
  // Called directly and without Init, which shows that the lock comes from the filter's kind and
  // not from an earlier FillControls.
  m_filter.FillEnclosureCombo(enclosure, m_page);
  EXPECT_EQ((std::vector<std::string>{"ALLE", "S", "T"}), ComboIds(m_page, "KAPSELUNG"));
  EXPECT_EQ("true", ClientStoreText(m_page + ".KAPSELUNG_COMBO_DISABLED"));
  CLunexString mounting = "B";
  m_filter.FillMountingCombo(mounting, m_page);
  EXPECT_EQ("true", ClientStoreText(m_page + ".MONTAGE_COMBO_DISABLED"))
      << "the rotary rows have no mounting";
}

// Motor family and cooling renew both enclosure and mounting, the drive family renews the mounting
// alone, and the switching frequency neither. Both linear filters have to follow the same table.
TEST_F(ABaseFilterControlsTest, ALinearCombosChangeRenewsTheChoicesThatDependOnIt) {
  struct SCase {
    const char* control;
    bool enclosureRenewed;
    bool mountingRenewed;
  };
  const SCase cases[] = {
      {"IDC_MOTORFAMILIE_COMBO", true, true},
      {"IDC_KUEHLART_MOTOR_COMBO", true, true},
      {"IDC_ANTRIEBSFAMILIE_COMBO", false, true},
      {"IDC_TAKTFREQUENZ_COMBO", false, false},
  };
  const std::unique_ptr<ABaseFilter> filters[] = {std::make_unique<CDirectServoLinearFilter>(),
                                                  std::make_unique<CServoLinearFilter>()};
  for (const std::unique_ptr<ABaseFilter>& linear : filters) {
    const CLunexString linearPage = linear->GetPagePath(kBase);
    ASSERT_TRUE(linear->Init("CMotorSelectionController", "LINEAR"));
    for (const SCase& testCase : cases) {
      SCOPED_TRACE(linearPage + " " + testCase.control);
      // Both combos are removed before each event, so their existence afterwards means that this
      // event filled them, and no case sees the result of the one before.
      ABaseFilter::ClearCombo(linearPage, "KAPSELUNG");
      ABaseFilter::ClearCombo(linearPage, "MONTAGE");
      (void)linear->OnComboChanged(kBase, testCase.control, false);  // the common answer is not the point
      EXPECT_EQ(testCase.enclosureRenewed, CQNSStore::Exists(linearPage + ".KAPSELUNG_COMBO"));
      EXPECT_EQ(testCase.mountingRenewed, CQNSStore::Exists(linearPage + ".MONTAGE_COMBO"));
    }
  }
}

TEST_F(ABaseFilterControlsTest, TranslatedLabelsThatAreNoFormatsShowTheirValuesAfterTheText) {
  // Set before FillControls, which reads the translations while it builds the labels. Neither text
  // has conversions that suit its values, so it must be shown literally with the values added
  // after blanks: "%s %s" becomes "%s %s -15 10".
  SetTranslation("IDC_SPANNUNGSTOLERANZ_BEREICH_LABEL", "%s %s");
  SetTranslation("IDC_ZUSATZKOMPONENTE_LABEL", "with %d");
  ASSERT_TRUE(m_filter.Init("CDirectSelectionController", "ROTATIVE"));
  ASSERT_TRUE(m_filter.FillControls(kBase, false));
  EXPECT_EQ("%s %s -15 10", ClientStoreText(m_rotaryPage + ".SPANNUNGSTOLERANZ_BEREICH"));
  EXPECT_EQ("with %d none", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE_LABEL"));
}

// Components are joined with ";" in their given order, leaving out one whose text is already
// contained in an earlier one: "NFD03.1-480" is part of "NFD03.1-480-016" and is dropped, "HLL01"
// is kept. An empty component counts as contained, so "A" gets no trailing separator.
TEST(ABaseFilterComponentTextTest, AComponentContainedInAnEarlierOneIsShownOnce) {
  struct SCase {
    std::vector<std::string> components;
    const char* text;
  };
  const SCase cases[] = {
      {{"NFD03.1-480-016", "NFD03.1-480", "HLL01"}, "NFD03.1-480-016;HLL01"},
      {{"HLL01", "HLL01"}, "HLL01"},
      {{"A", ""}, "A"},
      {{}, ""},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    CLunexStringList components;
    for (const std::string& component : testCase.components) components.Add(component);
    EXPECT_EQ(testCase.text, ABaseFilter::JoinAdditionalComponents(components));
  }
}

// The library answers through a running worker from the database beside the test program.
class ABaseFilterLibraryControlsTest : public ABaseFilterControlsTest {
protected:
  void SetUp() override {
    ABaseFilterControlsTest::SetUp();
    // A fatal failure in the base SetUp ends only that function, so it has to be checked here
    // before a worker is started on a half-built fixture.
    ASSERT_FALSE(HasFatalFailure());
    // Set before the start, so that the worker's call log goes into the test's own folder.
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    ASSERT_TRUE(CCorvaneWorker::Start());
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "true"));
    ASSERT_TRUE(m_filter.Init("CDirectSelectionController", "ROTATIVE"));
    // The defaults go to the page first; the four values below then replace the ones that select
    // the library's rows, and ReadDialog takes the whole page back into the filter.
    ASSERT_TRUE(m_filter.WriteDialog(kBase));
    SetPage(m_rotaryPage, "KUEHLUNG", "Fluessigkeit");
    SetPage(m_rotaryPage, "MOTORFAMILIE", "JQD");
    SetPage(m_rotaryPage, "ANTRIEBSFAMILIE", "DFJ");
    SetPage(m_rotaryPage, "VERSORGUNG", "SUP1");
    ASSERT_TRUE(m_filter.ReadDialog(kBase));
  }
  void TearDown() override {
    // Not fatal on purpose: the log folder and the base fixture must be reset even if the worker
    // does not stop properly.
    EXPECT_TRUE(CCorvaneWorker::Stop());
    CCorvaneWorker::SetCallLogFolder("");
    ABaseFilterControlsTest::TearDown();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so its folder exists for as
  // long as the worker runs.
  CCorvaneTestEnvironment m_environment;
};

// The offered types are the overlap of the library's answer and the preferred set, plus the
// wildcard. "QBR040" is preferred but not in the answer, so it is not offered; if nothing
// overlaps, only "_ALL_" remains.
TEST_F(ABaseFilterLibraryControlsTest, TypeCombosKeepToThePreferredTypesOfTheAnswer) {
  struct SCase {
    std::vector<std::string> preferred;
    std::vector<std::string> offered;
  };
  const SCase motorCases[] = {
      {{"JQD4N10-____-_", "QBR040"}, {"_ALL_", "JQD4N10-____-_"}},
      {{"QBR040"}, {"_ALL_"}},
  };
  for (const SCase& testCase : motorCases) {
    SCOPED_TRACE(testCase.offered.size());
    m_preferred.motors = testCase.preferred;
    m_filter.FillMotorTypeCombo(m_rotaryPage);
    EXPECT_EQ(testCase.offered, ComboIds(m_rotaryPage, "MOTORTYPE"));
    EXPECT_EQ(testCase.offered, Entries(m_filter.GetMotorTypeList()));
    // The wildcard stays selected even in the first case, where a concrete type is on offer too.
    EXPECT_EQ("_ALL_", ClientStoreText(m_rotaryPage + ".MOTORTYPE"));
  }

  // Given in reverse, to show that the combo keeps the order of the answer.
  m_preferred.controllers = {"RGX01-A-0000-000-03", "RGX01-A-0000-000-01"};
  m_filter.FillControllerCombo(m_rotaryPage);
  EXPECT_EQ("RGX01", m_filter.GetControllerType());
  const std::vector<std::string> offered{"_ALL_", "RGX01-A-0000-000-01", "RGX01-A-0000-000-03"};
  EXPECT_EQ(offered, ComboIds(m_rotaryPage, "REGELGERAET"));
  // The search runs over this list, so it has to match what the page offers.
  EXPECT_EQ(offered, Entries(m_filter.GetSearchControllerList()));
}

TEST_F(ABaseFilterLibraryControlsTest, AdditionalComponentFollowsControllerTypeAndSupply) {
  // SetUp has switched the restriction on; it is lifted here so that all four controllers of the
  // answer are kept.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  m_filter.FillControllerCombo(m_rotaryPage);
  ASSERT_EQ(4, m_filter.GetControllerList().GetSize());
  // Changes the shared catalogue data through the returned reference. With the controller type in
  // this list the component is mandatory, so its check box ends up ticked and locked.
  GetSelectionCatalogueData().fixedAdditionalControllers = {"RGX01"};
  m_filter.UpdateAdditionalComponent(m_rotaryPage);
  EXPECT_TRUE(m_filter.WithAdditionalComponent());
  EXPECT_EQ("ZK-FIX", m_filter.GetAdditionalComponent());
  EXPECT_EQ("Component ZK-FIX", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE_LABEL"));
  EXPECT_EQ("true", ClientStoreText(m_rotaryPage + ".ZUSATZ_CHECK_DISABLED"));
  EXPECT_EQ("true", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE"));

  // A text the filter would not write itself, so finding it again below proves that the update did
  // not touch the value.
  SetPage(m_rotaryPage, "ZUSATZKOMPONENTE", "keep");
  SetPage(m_rotaryPage, "VERSORGUNG", "KSUP9");
  ASSERT_TRUE(m_filter.ReadDialog(kBase));
  m_filter.UpdateAdditionalComponent(m_rotaryPage);
  EXPECT_FALSE(m_filter.WithAdditionalComponent()) << "no component for this supply";
  EXPECT_EQ("", m_filter.GetAdditionalComponent());
  EXPECT_EQ("Component none", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE_LABEL"));
  EXPECT_EQ("true", ClientStoreText(m_rotaryPage + ".ZUSATZ_CHECK_DISABLED"));
  EXPECT_EQ("keep", ClientStoreText(m_rotaryPage + ".ZUSATZKOMPONENTE")) << "the check box is left alone";
}

}  // namespace
