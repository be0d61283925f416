// ADirectSelectionHandlerTest.cpp - the direct selection's handlers: the project record, copies,
// the selection from the page, the short description and the family table.
#include "selection-client/direct-selection/ADirectSelectionHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/tests/support/LogCapture.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Gives a fixed cooling text, so the expected XML does not depend on the cooling setting of a
// drive. The other texts come from the base class.
class CTestDetailsAssistent : public CDetailsAssistent {
public:
  CLunexString GetCoolingText() const override { return "Natural"; }
};

// Refuses to save without writing anything to the store. Clone is overridden so that a copy
// refuses as well and does not fall back to the saving base class.
class CFailingSaveFilter : public CDirectServoRotativeFilter {
public:
  ABaseFilter* Clone() const override { return new CFailingSaveFilter(*this); }
  bool Save(const CLunexString&) override { return false; }
};

// The rotative family with a details assistant, and a filter that cannot save when asked for.
class CTestRotativeHandler : public CServoRotativeSelectionHandler {
public:
  explicit CTestRotativeHandler(bool failingFilter = false) : m_failingFilter(failingFilter) {}
  // The defaulted copy takes the counter and the failing flag along with the base part. A test
  // that counts the assistants of a copy must therefore start from the copied number, not from 0.
  CTestRotativeHandler(const CTestRotativeHandler& other) = default;
  ADirectSelectionHandler* Clone() const override { return new CTestRotativeHandler(*this); }
  ABaseDirectFilter* CreateFilter() override {
    if (m_failingFilter) return new CFailingSaveFilter();
    return CServoRotativeSelectionHandler::CreateFilter();
  }
  // Counts the calls, so a test can tell a newly made assistant from one that was already there.
  CDetailsAssistent* CreateDetailsAssistant() override {
    ++m_assistantsCreated;
    return new CTestDetailsAssistent();
  }
  int m_assistantsCreated = 0;

private:
  bool m_failingFilter;
};

class CDirectSelectionHandlerTest : public CFilterTest {
protected:
  static constexpr const char* kNode = "TMP.CLIENT_TEST.AXIS.ROTATIVE";
  static constexpr const char* kSession = "TMP.CLIENT_TEST.SN1";
  static constexpr const char* kSaveResults = "PROJECT.SETTINGS.SAVESEARCHRESULTS";

  // The setting lies outside the TMP.CLIENT_TEST tree of the other two paths, so it is removed
  // here; a "false" left behind would keep the results out of later saves. The result is ignored
  // because a test that never set it has nothing to remove.
  void TearDown() override {
    (void)CQNSStore::Remove(kSaveResults);
    CFilterTest::TearDown();
  }

  static CLunexString Key(const char* key) { return CLunexString(kNode) + "." + key; }

  // The motor tells the drives of a test apart; controller RG1 and additional component ZK are the
  // same for all of them and turn up again in the short description.
  static std::unique_ptr<CDrive> MakeDrive(const char* motor) {
    auto drive = std::make_unique<CDrive>();
    drive->SetString("Motor", motor);
    drive->SetString("Regelgeraet", "RG1");
    drive->SetString("Zusatz", "ZK");
    return drive;
  }

  // Two points, a selected drive and one result with headers.
  static void Fill(ADirectSelectionHandler& handler) {
    // Each point is X value, Y value and condition, all kept as text. The second has an empty Y
    // value and a condition, so a record has to carry both an empty and a filled field.
    handler.GetWorkingPoints() = {{"1000", "5.5", "0"}, {"0", "", "x"}};
    const std::unique_ptr<CDrive> drive = MakeDrive("QBR-1");
    // The local drive ends with this function, so the handler has to work with a copy of its own.
    handler.SetSelectedDrive(drive.get());
    CLunexStringList headers;
    headers.Add("Motor");
    handler.GetResults().SetHeaders(headers);
    // The results take over the appended drive, which is why the pointer is released here.
    handler.GetResults().Append(MakeDrive("QBR-2").release());
  }

  static void SetSelectedRow(const char* row) {
    // Puts the row number where the page would leave it. The handlers receive just the session
    // node and find the rest of this path themselves.
    SetStoreText(CLunexString(kSession) + ".DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.ROTATIVE.MOTOR_SELECTED",
                 row);
  }
};

TEST_F(CDirectSelectionHandlerTest, SaveWritesTheRecordThatLoadReads) {
  CServoRotativeSelectionHandler handler;
  Fill(handler);
  ASSERT_TRUE(handler.Save(kNode));
  // The version is what Load judges a record by: 5 is read in full, while the older record further
  // down, with 4, gives its points and nothing else.
  double version = 0;
  ASSERT_TRUE(CQNSStore::GetDouble(Key("__VERSION__"), version));
  EXPECT_EQ(version, 5.0);
  EXPECT_EQ(ClientStoreText(Key("WORKING_POINT_COUNT")), "2");
  EXPECT_EQ(ClientStoreText(Key("WORKING_POINT[0].XVALUE")), "1000");
  EXPECT_EQ(ClientStoreText(Key("WORKING_POINT[0].YVALUE")), "5.5");
  EXPECT_EQ(ClientStoreText(Key("WORKING_POINT[1].CONDITION")), "x");
  // Says that a drive was selected when the record was written; the data of the drive follows in
  // its own node below.
  EXPECT_EQ(ClientStoreText(Key("IS_SELECTION")), "true");
  EXPECT_TRUE(CQNSStore::Exists(Key("SELECTED_DRIVE.BASE_DATA")));
  EXPECT_TRUE(CQNSStore::Exists(Key("FILTER.__VERSION__")));
  // The results consist of two parts, the header list beginning with its size and the array of
  // drives, and both must be present to restore the table.
  EXPECT_TRUE(CQNSStore::Exists(Key("HEADER_SIZE")));
  EXPECT_TRUE(CQNSStore::Exists(Key("RESULTS.RESULT_ARRAY[0]")));

  CServoRotativeSelectionHandler loaded;
  ASSERT_TRUE(loaded.Load(kNode));
  ASSERT_EQ(loaded.GetWorkingPoints().size(), 2u);
  EXPECT_EQ(loaded.GetWorkingPoints()[0].yValue, "5.5");
  // The empty Y value comes back as empty text and is not turned into a number such as 0.
  EXPECT_EQ(loaded.GetWorkingPoints()[1].yValue, "");
  EXPECT_EQ(loaded.GetWorkingPoints()[1].condition, "x");
  ASSERT_NE(loaded.GetSelectedDrive(), nullptr);
  EXPECT_EQ(loaded.GetSelectedDrive()->GetMotor(), "QBR-1");
  // The index is not restored with the drive. After a load there is a selected drive without a
  // row, so code must not take -1 to mean that no drive is selected.
  EXPECT_EQ(loaded.GetCurrentIndex(), -1);
  ASSERT_EQ(loaded.GetResults().GetRowCount(), 1);
  EXPECT_EQ(loaded.GetResults().GetDrive(0)->GetMotor(), "QBR-2");
  EXPECT_NE(loaded.GetFilter(), nullptr);
}

TEST_F(CDirectSelectionHandlerTest, ResultsAreSavedOnlyWhenTheSettingKeepsThem) {
  // The save test above leaves this setting alone and finds its results stored; the text "false"
  // switches that part of the record off.
  SetStoreText(kSaveResults, "false");
  CServoRotativeSelectionHandler handler;
  Fill(handler);
  ASSERT_TRUE(handler.Save(kNode));
  EXPECT_FALSE(CQNSStore::Exists(Key("HEADER_SIZE")));
  EXPECT_FALSE(CQNSStore::Exists(Key("RESULTS")));
  CServoRotativeSelectionHandler loaded;
  // The loading handler is filled beforehand, so the 0 rows below show that Load removes results
  // it already held when the record has none.
  Fill(loaded);
  ASSERT_TRUE(loaded.Load(kNode));
  EXPECT_EQ(loaded.GetResults().GetRowCount(), 0);
  // The selected drive does not depend on the setting, and Load still answers true without
  // results.
  EXPECT_NE(loaded.GetSelectedDrive(), nullptr);
}

TEST_F(CDirectSelectionHandlerTest, AnOlderRecordLoadsOnlyItsPoints) {
  {
    CServoRotativeSelectionHandler handler;
    Fill(handler);
    ASSERT_TRUE(handler.Save(kNode));
  }
  // One below the current version is enough to make the record an older one; everything else in it
  // is left as saved.
  ASSERT_TRUE(CQNSStore::SetDouble(Key("__VERSION__"), 4));
  CServoRotativeSelectionHandler loaded;
  Fill(loaded);
  // The drive and the results of Fill stay in place while the points are emptied. Two points
  // afterwards can therefore come from nowhere but the record, and a missing drive means that Load
  // removed it.
  loaded.GetWorkingPoints().clear();
  // False does not mean that nothing happened: the points are taken over, and the former results
  // and drive are gone. A caller that gets false still has a changed handler.
  EXPECT_FALSE(loaded.Load(kNode));
  EXPECT_EQ(loaded.GetWorkingPoints().size(), 2u);
  EXPECT_EQ(loaded.GetResults().GetRowCount(), 0);
  EXPECT_EQ(loaded.GetSelectedDrive(), nullptr);

  // A record without any version is answered like an older one.
  ASSERT_TRUE(CQNSStore::Remove(Key("__VERSION__")));
  EXPECT_FALSE(loaded.Load(kNode));
  // With a count of 0 the points from the previous load must vanish; Load replaces the list and
  // does not add to it.
  SetStoreText(Key("WORKING_POINT_COUNT"), "0");
  EXPECT_FALSE(loaded.Load(kNode));
  EXPECT_TRUE(loaded.GetWorkingPoints().empty());

  // A damaged count reads no more than the limit.
  SetStoreText(Key("WORKING_POINT_COUNT"), "2000000000");
  // The capture has to exist before Load runs, as the message is written during the call.
  CLogCapture log;
  EXPECT_FALSE(loaded.Load(kNode));
  ASSERT_EQ(loaded.GetWorkingPoints().size(),
            static_cast<size_t>(ADirectSelectionHandler::kMaximumWorkingPoints));
  // The two points really stored are still read. From index 2 on the record has no values, so the
  // points up to the limit stay empty.
  EXPECT_EQ(loaded.GetWorkingPoints()[1].condition, "x");
  EXPECT_EQ(loaded.GetWorkingPoints()[2].xValue, "");
  EXPECT_NE(log.Text().find("holds 2000000000 working points, 1000 are read"), std::string::npos)
      << log.Text();
}

TEST_F(CDirectSelectionHandlerTest, AFailedFilterSaveKeepsTheSelectedDriveOut) {
  CTestRotativeHandler handler(true);
  Fill(handler);
  // A failed save does not take back what it has already written: the count and the selection flag
  // remain in the store while the node of the drive is absent. After a false answer the flag alone
  // is no proof that drive data exists.
  EXPECT_FALSE(handler.Save(kNode));
  EXPECT_EQ(ClientStoreText(Key("IS_SELECTION")), "true");
  EXPECT_FALSE(CQNSStore::Exists(Key("SELECTED_DRIVE")));
  EXPECT_EQ(ClientStoreText(Key("WORKING_POINT_COUNT")), "2");
}

TEST_F(CDirectSelectionHandlerTest, ACopyClonesTheDriveAndFilterButNotTheSelection) {
  CTestRotativeHandler handler;
  Fill(handler);
  // Gives the report a line, since the copy is expected to start with an empty report.
  handler.GetSearchReport().AddLine("searched");
  handler.SetStagedControllerList("RG1:RG2");
  // Row 0 of the results is QBR-2. Selecting it replaces the QBR-1 that Fill had set, and
  // therefore the copy below is expected to hold QBR-2.
  SetSelectedRow("0");
  handler.SelectDriveAtIndex(kSession);
  ASSERT_EQ(handler.GetCurrentIndex(), 0);
  // Makes the assistant of the original before the copy is taken, so that the copy could wrongly
  // inherit it.
  ASSERT_NE(handler.GetDetailsAssistant(), nullptr);
  CAxisDesignController axis;
  handler.SetAxisController(&axis);
  // A null axis controller is ignored and the one set before stays.
  handler.SetAxisController(nullptr);
  EXPECT_EQ(handler.GetAxisController(), &axis);

  std::unique_ptr<ADirectSelectionHandler> copy(handler.Clone());
  ASSERT_NE(copy->GetSelectedDrive(), nullptr);
  // The same motor at a different address: the drive is cloned, so deleting or changing one
  // selection cannot reach the other.
  EXPECT_NE(copy->GetSelectedDrive(), handler.GetSelectedDrive());
  EXPECT_EQ(copy->GetSelectedDrive()->GetMotor(), "QBR-2");
  // The copy has the drive but not the row it came from; the original still stands at index 0.
  EXPECT_EQ(copy->GetCurrentIndex(), -1);
  ASSERT_NE(copy->GetFilter(), nullptr);
  EXPECT_NE(copy->GetFilter(), handler.GetFilter());
  EXPECT_EQ(copy->GetResults().GetRowCount(), 1);
  EXPECT_NE(copy->GetResults().GetDrive(0), handler.GetResults().GetDrive(0));
  EXPECT_EQ(copy->GetSearchReport().GetLines().GetSize(), 0);
  EXPECT_EQ(copy->GetWorkingPoints().size(), 2u);
  EXPECT_EQ(copy->GetStagedControllerList(), "RG1:RG2");
  // The axis controller is shared, unlike the drive, the filter and the results. It must live as
  // long as a handler uses it.
  EXPECT_EQ(copy->GetAxisController(), &axis);
  // The cast holds because the overridden Clone creates the test class and not its base.
  auto* testCopy = static_cast<CTestRotativeHandler*>(copy.get());
  // The counter was copied too, so it is read before the first use and compared with itself plus
  // one.
  const int created = testCopy->m_assistantsCreated;
  ASSERT_NE(copy->GetDetailsAssistant(), nullptr);
  EXPECT_EQ(testCopy->m_assistantsCreated, created + 1);  // the copy had none
}

TEST_F(CDirectSelectionHandlerTest, ThePageRowSelectsADrive) {
  CServoRotativeSelectionHandler handler;
  Fill(handler);
  // A second row makes 0 and 1 the valid indexes, for QBR-2 and QBR-3.
  handler.GetResults().Append(MakeDrive("QBR-3").release());
  struct SCase {
    const char* row;
    int index;
  };
  // An empty text, -1 and the first number past the end all give -1. Text that is no number reads
  // as 0 and therefore picks the first row, unlike the empty text.
  const SCase cases[] = {{"", -1}, {"-1", -1}, {"0", 0}, {"1", 1}, {"2", -1}, {"abc", 0}};
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.row);
    SetSelectedRow(row.row);
    EXPECT_EQ(handler.GetSelectedIndex(kSession), row.index);
  }
  (void)CQNSStore::Remove(CLunexString(kSession));
  EXPECT_EQ(handler.GetSelectedIndex(kSession), -1);

  SetSelectedRow("1");
  handler.SelectDriveAtIndex(kSession);
  EXPECT_EQ(handler.GetCurrentIndex(), 1);
  const CDrive* selected = handler.GetSelectedDrive();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetMotor(), "QBR-3");
  // Selecting the current row again must not replace the drive by a new clone, since pointers
  // handed out before, such as the one held here, would no longer be valid.
  handler.SelectDriveAtIndex(kSession);  // the same row keeps the drive
  EXPECT_EQ(handler.GetSelectedDrive(), selected);
  // Row 7 does not exist. The earlier selection is kept and not cleared, so a bad row from the
  // page does no harm to it.
  SetSelectedRow("7");
  handler.SelectDriveAtIndex(kSession);
  EXPECT_EQ(handler.GetSelectedDrive(), selected);
  handler.DeleteSelectedDrive();
  EXPECT_EQ(handler.GetSelectedDrive(), nullptr);
  // Null is accepted even when no drive is selected and leaves the handler without one.
  handler.SetSelectedDrive(nullptr);
  EXPECT_EQ(handler.GetSelectedDrive(), nullptr);
}

TEST_F(CDirectSelectionHandlerTest, TheShortDescriptionIsWellFormedXml) {
  CTestRotativeHandler handler;
  // A motor name with a quote and a less-than sign would end the attribute or open a new element
  // if it were written as it is.
  const std::unique_ptr<CDrive> drive = MakeDrive("a\"<b");
  handler.SetSelectedDrive(drive.get());
  ASSERT_NE(handler.GetDetailsAssistant(), nullptr);  // made without axis: refreshed on the next use
  std::ostringstream out;
  // The second argument is put in front of the element as its indentation.
  EXPECT_TRUE(handler.WriteShortDescription(out, "\t"));
  const std::string text = out.str();
  // The series comes from the filter's drive family and the cooling from the assistant; the other
  // attributes come from the drive. The blank before the closing bracket is part of the format.
  const std::string expected =
      "\t<ShortDescription MotorSeries=\"" + std::string(handler.GetFilter()->GetDriveFamily()) +
      "\" Motor=\"a&quot;&lt;b\" Controller=\"RG1\" Cooling=\"Natural\" AdditionalComponents=\"ZK\" "
      "></ShortDescription>\n";
  // Just the beginning is compared, because the long description follows in the same stream.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_NE(text.find("<LongDescription", expected.size()), std::string::npos);
  // Searches the whole output, so the long description may not contain the raw name either.
  EXPECT_EQ(text.find("a\"<b"), std::string::npos);

  handler.DeleteSelectedDrive();
  std::ostringstream withoutDrive;
  // Without a drive the short element is still written, with empty values for the drive, but the
  // answer is false and no long description follows. The cooling text remains because the test
  // assistant gives it without looking at a drive.
  EXPECT_FALSE(handler.WriteShortDescription(withoutDrive, ""));
  EXPECT_EQ(withoutDrive.str(), "<ShortDescription MotorSeries=\"" +
                                    std::string(handler.GetFilter()->GetDriveFamily()) +
                                    "\" Motor=\"\" Controller=\"\" Cooling=\"Natural\" "
                                    "AdditionalComponents=\"\" ></ShortDescription>\n");

  // The families give no details assistant yet: nothing is written.
  CServoRotativeSelectionHandler plain;
  // This handler has a drive but no assistant, and that alone keeps the stream empty; the case
  // before had an assistant and no drive.
  plain.SetSelectedDrive(drive.get());
  std::ostringstream none;
  EXPECT_FALSE(plain.WriteShortDescription(none, ""));
  EXPECT_EQ(none.str(), "");
}

TEST_F(CDirectSelectionHandlerTest, FamilyTable) {
  struct SCase {
    std::unique_ptr<ADirectSelectionHandler> handler;
    const char* names[11];  // list, X, Y, X unit, Y unit, 3 criteria, 3 curves (0, 1, 2)
    const char* presetButton;
    const char* preselectionError;
  };
  // The row order matters: after the loop, index 0 is used as the rotative family and index 1 as
  // the linear one.
  SCase cases[] = {
      {std::make_unique<CServoRotativeSelectionHandler>(),
       {"ROTATIVE", "n", "M", "64", "37", "R_SMALLER_MMAX", "R_SMALLER_MKB", "R_SMALLER_MCONT", "Mmax", "MKB",
        "Md"},
       "IDC_ROTATIVE_VOREINSTELLUNG_BUTTON",
       "ERROR_PRESELECTION_M_MAX"},
      {std::make_unique<CServoLinearSelectionHandler>(),
       {"LINEAR", "v", "F", "21", "33", "L_SMALLER_FMAX", "L_SMALLER_FKB", "L_SMALLER_FCONT", "FMax", "FKB",
        "Fd"},
       "IDC_LINEAR_VOREINSTELLUNG_BUTTON",
       "ERROR_PRESELECTION_F_MAX"},
      {std::make_unique<CS1SelectionHandler>(),
       {"S1", "n", "M", "64", "37", "S1_SMALLER_MKZ10", "S1_SMALLER_MKZ60", "S1_SMALLER_MCONT", "Mkz10s",
        "Mkz60s", "Md"},
       "IDC_S1_VOREINSTELLUNG_BUTTON",
       "ERROR_PRESELECTION_M_MAX"},
      {std::make_unique<CMainSpindleSelectionHandler>(),
       {"MAIN_SPINDLE", "n", "M", "64", "37", "M_SMALLER_MMAX", "M_SMALLER_MKB", "M_SMALLER_MCONT", "Mmax",
        "Mkb", "Md"},
       "IDC_MAIN_SPINDLE_VOREINSTELLUNG_BUTTON",
       "ERROR_PRESELECTION_M_MAX"},
  };
  for (SCase& row : cases) {
    ADirectSelectionHandler& handler = *row.handler;
    SCOPED_TRACE(row.names[0]);
    // The order must match the names in the table above, as the two arrays are compared by index;
    // the index is printed with a mismatch.
    const CLunexString answers[11] = {handler.GetListName(),
                                      handler.GetXName(),
                                      handler.GetYName(),
                                      handler.GetXUnitId(),
                                      handler.GetYUnitId(),
                                      handler.GetMaxCriterion(),
                                      handler.GetShortTimeCriterion(),
                                      handler.GetContinuousCriterion(),
                                      handler.GetMaxCurveName(),
                                      handler.GetShortTimeCurveName(),
                                      handler.GetContinuousCurveName()};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(answers[i], row.names[i]) << i;
    EXPECT_TRUE(handler.IsPresetButton(row.presetButton));
    EXPECT_FALSE(handler.IsPresetButton("IDC_SEARCH_BUTTON"));
    EXPECT_EQ(handler.GetPreselectionErrorText(1), row.preselectionError);
    // The numbers 0 and 4 have no text and give an empty answer, while 1 here and 3 after the loop
    // do have one.
    EXPECT_EQ(handler.GetPreselectionErrorText(0), "");
    EXPECT_EQ(handler.GetPreselectionErrorText(4), "");
    ABaseDirectFilter* filter = handler.GetFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetListName(), row.names[0]);
    // The filter is made once and then kept, so repeated calls return the same object and a held
    // pointer stays usable.
    EXPECT_EQ(handler.GetFilter(), filter);
    // Null is right as long as no creation functions are installed for the list. This is why the
    // next test has to take its functions away again.
    EXPECT_EQ(handler.CreateDetailsAssistant(), nullptr);
    EXPECT_EQ(handler.CreateDCBusCalculator(nullptr, filter), nullptr);
    const std::unique_ptr<ADirectSelectionHandler> copy(handler.Clone());
    EXPECT_EQ(copy->GetListName(), row.names[0]);
  }
  EXPECT_EQ(cases[1].handler->GetPreselectionErrorText(3), "ERROR_PRESELECTION_F_MAX_F_NENN");
  EXPECT_EQ(cases[0].handler->GetPreselectionErrorText(3), "ERROR_PRESELECTION_M_MAX_M_NENN");
  EXPECT_EQ(cases[1].handler->GetXUnitLabel(), "MS_UNIT");
  EXPECT_EQ(cases[0].handler->GetYUnitLabel(), "NM_UNIT");
}

// The family library installs its creation functions per list; the handler of that list creates
// through them and every other list stays without.
TEST_F(CDirectSelectionHandlerTest, InstalledCreationFunctionsServeTheirListOnly) {
  // Static, so that the lambda below can write to them without a capture.
  static CDrive* seenDrive = nullptr;
  static ABaseFilter* seenFilter = nullptr;
  CDirectSelectionFactories factories;
  factories.createDetailsAssistant = [] {
    // The cast makes the base pointer the return type of the lambda.
    return static_cast<CDetailsAssistent*>(new CTestDetailsAssistent());
  };
  // The return type is spelled out because a lambda that returns just nullptr would otherwise not
  // yield a calculator pointer.
  factories.createDCBusCalculator = [](CDrive* drive, ABaseFilter* filter) -> ABaseDCBusCalculator* {
    seenDrive = drive;
    seenFilter = filter;
    return nullptr;
  };
  ASSERT_TRUE(InstallDirectSelectionFactories("ROTATIVE", factories));
  // A name that belongs to no list is refused with false, so a misspelled list is noticed on
  // installation.
  EXPECT_FALSE(InstallDirectSelectionFactories("ROTARY", factories)) << "no such list";

  CServoRotativeSelectionHandler rotative;
  // The created assistant belongs to the caller, here and for the copy below.
  const std::unique_ptr<CDetailsAssistent> assistant(rotative.CreateDetailsAssistant());
  EXPECT_NE(nullptr, dynamic_cast<CTestDetailsAssistent*>(assistant.get()));
  CDrive drive;
  // The null comes from the installed function itself. Without one the answer would be null as
  // well, so the two recorded pointers are what proves the call.
  EXPECT_EQ(nullptr, rotative.CreateDCBusCalculator(&drive, rotative.GetFilter()));
  EXPECT_EQ(&drive, seenDrive) << "the drive and filter reach the installed function";
  EXPECT_EQ(rotative.GetFilter(), seenFilter);
  const std::unique_ptr<ADirectSelectionHandler> copy(rotative.Clone());
  const std::unique_ptr<CDetailsAssistent> copied(copy->CreateDetailsAssistant());
  EXPECT_NE(nullptr, copied) << "a copy creates through the same functions";

  CServoLinearSelectionHandler linear;
  // The functions were installed for ROTATIVE, so the linear handler still answers null.
  EXPECT_EQ(nullptr, linear.CreateDetailsAssistant());
  // Empty functions undo the installation, which would otherwise outlive this test and break the
  // family table's expectation of null.
  ASSERT_TRUE(InstallDirectSelectionFactories("ROTATIVE", {}));
  // This handler was made while the functions were installed and now gets null. It looks them up
  // on each call and does not keep them, so an installation also reaches handlers that already
  // exist.
  EXPECT_EQ(nullptr, rotative.CreateDetailsAssistant());
}

TEST_F(CDirectSelectionHandlerTest, TheDetailsAssistantDescribesItsDrive) {
  // Before Init the assistant has no drive and answers with empty texts, so it may be asked at any
  // time.
  CDetailsAssistent assistant;
  EXPECT_EQ(assistant.GetCoolingText(), "");
  EXPECT_EQ(assistant.GetSeries(), "");
  EXPECT_EQ(assistant.GetMotorType(), "");
  EXPECT_FALSE(assistant.HasDrive());

  std::unique_ptr<CDrive> drive = MakeDrive("QBR-1");
  // The name for the user interface differs from the catalogue motor QBR-1, which shows that the
  // motor type takes the former.
  drive->SetUIMotor("QBR-1-B");
  // The cooling number becomes the ending of the text name: 2 gives COOLING_2.
  drive->GetSettings().cooling = 2;
  CDirectServoRotativeFilter filter;
  ASSERT_TRUE(filter.SetDefaults());
  CAxisDesignController axis;
  assistant.Init(drive.get(), &axis, &filter, nullptr);
  EXPECT_EQ(assistant.GetCoolingText(), "COOLING_2");
  EXPECT_EQ(assistant.GetSeries(), filter.GetDriveFamily());
  EXPECT_EQ(assistant.GetMotorType(), "QBR-1-B");
  EXPECT_EQ(assistant.GetControllerType(), "RG1");
  EXPECT_EQ(assistant.GetAdditionalComponent(), "ZK");

  const std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  // Reinit takes the new drive, but a null axis controller leaves the one from Init in place.
  assistant.Reinit(simulated.get(), nullptr, nullptr);
  EXPECT_EQ(assistant.GetAxisController(), &axis);
  // A simulated drive answers "without" for cooling and series, where a missing drive gave empty
  // texts.
  EXPECT_EQ(assistant.GetCoolingText(), "without");
  EXPECT_EQ(assistant.GetSeries(), "without");
}

}  // namespace
