// CDetailsAssistentTest.cpp - the details page of a drive: its lines in the store, the page's
// events and flags, the DC-bus lines and rows and the utilisation.
//
// The test family adds one fixed line per part; the presentation stand-in "draws" by writing a
// file and counts its calls, so a redraw shows as new picture paths.
#include "selection-client/motor-selection/CDetailsAssistent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/tests/FilterTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"

namespace {

// The session path handed to each event. The details page lives below it in the store, so this
// text must stay the front part of kDetails; otherwise the events would write to one place and
// DetailsPage would read from another.
constexpr const char* kDetailsSession = "TMP.CLIENT_TEST.SN1";
constexpr const char* kDetails = "TMP.CLIENT_TEST.SN1.DLGDATA.DLGVARS.IDD_DETAILS.";

// Reads one page variable by appending its key to the page path, so DetailsPage("HIDE_CPM") reads
// the text under IDD_DETAILS.HIDE_CPM. Flags come back as the texts "true" and "false", not as
// bool.
CLunexString DetailsPage(const char* key) { return GetStoreText(CLunexString(kDetails) + key); }

// One line per part, so that the parts FillLines adds are visible by their IDs.
class CTestFamilyAssistent : public CDetailsAssistent {
public:
  int GetExportKind() const override { return 0; }
  void AddMainDataLines(DetailsLineList& lines) override {
    (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_MAIN", "Motor", "QBR-1", ""});
  }
  void AddMotorDataLines(DetailsLineList& lines) override {
    (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_MOTOR", "Speed", "3000", "[rpm]"});
  }
  // The ID changes with the flag, so an expected list that names DID_POINTS_CALC also proves that
  // FillLines asked for the calculated values.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override {
    (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue,
                                    withCalculatedValues ? "DID_POINTS_CALC" : "DID_POINTS", "", "", ""});
  }
};

// Each public switch below makes one condition fail. The tests flip them between events on the
// same object, so a switch keeps its value until the test sets it again.
class CTestPresentation : public IDetailsPresentation {
public:
  bool DrawDiagram(CDetailsAssistent&, const std::string& pngFile, bool power) override {
    // Counted before the failure check, so draws holds the attempts and not the pictures written.
    ++draws;
    // Only the power picture can be made to fail, and it leaves no file behind. The torque picture
    // is still drawn, which lets a test see that the two are handled independently.
    if (power ? failPower : false) return false;
    std::ofstream(pngFile) << "png";
    return true;
  }
  void DrawCurveLegend(EDetailsLegend, IChartCanvas&, const ChartRect&) override {}
  bool WriteCharacteristicLinesCsv(const CDrive&, const std::string& file) override {
    // The file is written even when csvWorks is false. A missing link therefore follows from the
    // returned result, not from a missing file.
    std::ofstream(file) << "n;M\r\n";
    return csvWorks;
  }
  bool ExportWorkbook(CDetailsAssistent&, const std::string& file) override {
    std::ofstream(file) << "<Workbook/>";
    return exporter;
  }
  // Answers from the same switch as ExportWorkbook, so exporter = false means both "no exporter
  // offered" and "the export fails". A test cannot tell the two apart through this class.
  bool HasWorkbookExporter(CDetailsAssistent&) override { return exporter; }
  bool IsDetailedPrintoutAllowed() const override { return detailedAllowed; }
  // Gives the name the user sees for the download, such as "QBR-1_RG1.csv" for the extension
  // "csv". It is separate from the name of the temporary file behind the link.
  CLunexString GetExportFileName(CDetailsAssistent&, const CLunexString& extension) override {
    return "QBR-1_RG1." + extension;
  }
  int draws = 0;
  bool failPower = false;
  bool csvWorks = true;
  bool exporter = true;
  bool detailedAllowed = true;
};

// Fills in the pure virtual methods with neutral answers. What the tests use of it is the motion
// profile flag of the base class, which decides whether the workbook export may be offered.
class CDetailsSearchData : public ACachedTechnicalSearchData {
public:
  CDetailsSearchData* Clone() const override { return new CDetailsSearchData(*this); }
  void TraceGlobalValues(CSearchReport&) const override {}
  bool TraceMotionProfile(const CBaseController*, CSearchReport&) override { return false; }
  bool HasWeightMoment() const override { return false; }
  ABaseTechnicalSearchDataCache* CreateCache() const override { return nullptr; }
};

// Holds the drive, axis, search data and assistant as members, and hooks the temporary files and
// the presentation into application-wide settings. A test calls MakeAxis, then Init, then sends
// events or asks for lines.
class CDetailsAssistentTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal failure inside the base SetUp only returns from that function. Without this check
    // the set-up would carry on with a half-prepared store.
    ASSERT_FALSE(HasFatalFailure());
    // MakeAxis asks for its controllers by class name, so the classes have to be registered before
    // the first axis is built.
    RegisterControllerClass(GetMechanicsControllerRegistry(), CRackAndPinionController::kRuntimeClass);
    RegisterControllerClass(GetMotionProfileControllerRegistry(), CRotaryKnifeProfileBase::kRuntimeClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CScriptedMotorSelection::kRuntimeClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CDirectSelectionController::kRuntimeClass);
    // The previous object is kept so that TearDown can put it back; m_tmpFiles dies with the
    // fixture and must not stay installed.
    m_previousTmpFiles = GetApplicationTmpFiles();
    SetApplicationTmpFiles(&m_tmpFiles);
    // Points the temporary output at the test's own folder. The export test relies on this when it
    // looks up the file behind a link there.
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.Path()));
    SetDetailsPresentation(&m_presentation);
    m_drive.SetString("Motor", "QBR-1");
    m_drive.SetString("Regelgeraet", "RG1");
    // The first factor has three decimals so that rounding shows: 61.234 becomes "61.23". The
    // second needs a padded zero: 98.5 becomes "98.50".
    m_drive.SetUtilizationFactors(61.234, 98.5);
  }
  void TearDown() override {
    // The setting holds the address of a fixture member, so it is cleared before the fixture goes
    // away. Tests that already cleared it themselves are not disturbed by this.
    SetDetailsPresentation(nullptr);
    SetApplicationTmpFiles(m_previousTmpFiles);
    (void)CQNSStore::Remove("CATALOG.HTMLTEMP");
    CFilterTest::TearDown();
  }
  // An axis of the full search (the scripted selection) or of the direct selection.
  void MakeAxis(bool direct) {
    // Destroys the axis of an earlier call, so a pointer given to Init before is stale. Call Init
    // again after each MakeAxis, before the assistant is used.
    m_axis = std::make_unique<CAxisDesignController>();
    ASSERT_TRUE(m_axis->CreateControllers("CRackAndPinionController", "CMPRotaryKnifeController",
                                          direct ? "CDirectSelectionController" : "CScriptedMotorSelection",
                                          false));
    // Confirms that the chosen controller class really yields the kind of selection asked for; the
    // expectations about flags and DC-bus lines depend on it.
    ASSERT_EQ(direct, m_axis->IsDirectSelection());
  }
  std::vector<std::string> LineIds() {
    DetailsLineList lines;
    // EXPECT rather than ASSERT, because the fatal form needs a function returning void. After a
    // failure the IDs collected so far are still returned and compared.
    EXPECT_TRUE(m_assistant.FillLines(lines, kDetailsAllParts));
    DetailsLineVector ordered;
    lines.ToVector(ordered);
    std::vector<std::string> ids;
    for (const auto& [id, line] : ordered) ids.emplace_back(id);
    return ids;
  }

  CTmpFiles m_tmpFiles;
  CTmpFiles* m_previousTmpFiles = nullptr;
  CTestPresentation m_presentation;
  CTestFamilyAssistent m_assistant;
  CDrive m_drive;
  CDetailsSearchData m_searchData;
  std::unique_ptr<CAxisDesignController> m_axis;
};

// Follows one page through its events: the first display, a redraw, an unknown event and failed
// pictures. The steps build on each other, since the draw count and the stored paths carry over
// from one to the next.
TEST_F(CDetailsAssistentTest, InitWritesTheFlagsBothPicturesAndTheLines) {
  MakeAxis(false);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  bool handled = false;
  ASSERT_TRUE(m_assistant.OnDialogEvent(handled, kDetailsSession, "INIT", "IDD_DETAILS_ROTATIVE"));
  EXPECT_TRUE(handled);
  EXPECT_EQ("IDC_SPEED_TORQUE_DIAGRAM_HEADER", DetailsPage("DETAILS_DIAGRAMS_TAB"));
  EXPECT_EQ("true", DetailsPage("HIDE_CPM"));
  EXPECT_EQ("true", DetailsPage("HIDE_VORSCHUBTABELLE"));
  // One call for the torque picture and one for the power picture. The curve box below adds two
  // more, which gives 4.
  EXPECT_EQ(2, m_presentation.draws);
  const CLunexString torque = DetailsPage("SPEED_TORQUE_IMAGE");
  const CLunexString power = DetailsPage("SPEED_POWER_IMAGE");
  // Position 0 means the path starts with "/tmp/": the page receives a link, not the path in the
  // file system.
  EXPECT_EQ(0u, torque.find("/tmp/"));
  EXPECT_NE(std::string::npos, torque.find(".png"));
  EXPECT_NE(torque, power);
  EXPECT_EQ("DID_MAIN", DetailsPage("DETAILS[0].ID"));
  EXPECT_EQ("QBR-1", DetailsPage("DETAILS[0].VALUE"));

  // A curve box redraws both pictures under new names.
  bool refresh = false;
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "CURVE_MMAX_CHECKED"));
  EXPECT_TRUE(refresh);
  EXPECT_EQ(4, m_presentation.draws);
  EXPECT_NE(torque, DetailsPage("SPEED_TORQUE_IMAGE"));
  EXPECT_NE(power, DetailsPage("SPEED_POWER_IMAGE"));

  // An unknown event is consumed and changes nothing.
  const CLunexString now = DetailsPage("SPEED_TORQUE_IMAGE");
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "IDC_UNKNOWN_BUTTON"));
  EXPECT_EQ(4, m_presentation.draws);
  EXPECT_EQ(now, DetailsPage("SPEED_TORQUE_IMAGE"));
  EXPECT_EQ("DID_MAIN", DetailsPage("DETAILS[0].ID"));

  // A picture that was not drawn is the empty picture; without a presentation both are.
  m_presentation.failPower = true;
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "CURVE_PMAX_CHECKED"));
  EXPECT_EQ("/QNImages/leer.gif", DetailsPage("SPEED_POWER_IMAGE"));
  EXPECT_NE("/QNImages/leer.gif", DetailsPage("SPEED_TORQUE_IMAGE"));
  SetDetailsPresentation(nullptr);
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "CURVE_PMAX_CHECKED"));
  EXPECT_EQ("/QNImages/leer.gif", DetailsPage("SPEED_TORQUE_IMAGE"));
}

// The exports are offered as downloads: the CSV file only in the direct selection, the workbook
// outside it only when the configuration allows it, the search came from a motion profile and the
// family gives an exporter.
TEST_F(CDetailsAssistentTest, ExportFlagsFollowTheSelectionConfigurationProfileAndExporter) {
  // The first row meets each condition of the workbook; the next three take away one condition
  // each, so a wrong result points at that condition. The two direct rows show that the other
  // settings do not matter there.
  const struct {
    const char* name;
    bool direct;
    bool allowed;
    bool profile;
    bool exporter;
    const char* hideCsv;
    const char* hideWorkbook;
  } cases[] = {
      {"full search, all conditions", false, true, true, true, "true", "false"},
      {"full search, printout not allowed", false, false, true, true, "true", "true"},
      {"full search, no motion profile", false, true, false, true, "true", "true"},
      {"full search, no exporter", false, true, true, false, "true", "true"},
      {"direct selection", true, true, true, true, "false", "true"},
      {"direct selection, nothing else", true, false, false, false, "false", "true"},
  };
  // The rows share one page in the store, so INIT has to write both flags anew each time. The
  // second row, for example, must turn the "false" left by the first into "true" for the workbook.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    MakeAxis(row.direct);
    m_presentation.detailedAllowed = row.allowed;
    m_presentation.exporter = row.exporter;
    m_searchData.MotionProfileFlag() = row.profile;
    m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
    bool refresh = false;
    ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "INIT"));
    EXPECT_EQ(row.hideCsv, DetailsPage("HIDE_EXPORT_EXCEL"));
    EXPECT_EQ(row.hideWorkbook, DetailsPage("HIDE_DETAILAUSDRUCK"));
  }
  // Without search data there is no motion profile.
  MakeAxis(false);
  // Both other conditions are switched back on after the last row turned them off, so the missing
  // search data is the only reason left for hiding the workbook.
  m_presentation.detailedAllowed = m_presentation.exporter = true;
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, nullptr);
  bool refresh = false;
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "INIT"));
  EXPECT_EQ("true", DetailsPage("HIDE_DETAILAUSDRUCK"));
}

// Runs both exports on a direct-selection axis. The link and the display name are separate page
// variables: the first leads to the temporary file, the second is the name for the download.
TEST_F(CDetailsAssistentTest, AnExportBecomesADownloadLinkAndAFailedOneNone) {
  MakeAxis(true);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  bool refresh = false;
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "INIT"));
  EXPECT_EQ("", DetailsPage("EXPORT_FILE"));
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "IDC_EXPORT_EXCEL_BUTTON"));
  const CLunexString link = DetailsPage("EXPORT_FILE");
  EXPECT_EQ(0u, link.find("/tmp/"));
  // True when ".csv" is the very end of the link: "/tmp/a.csv" has 10 characters and ".csv" starts
  // at 6.
  EXPECT_EQ(link.size() - 4, link.rfind(".csv"));
  // Cutting the 5 characters of "/tmp/" leaves the bare file name, which must exist in the test's
  // folder.
  EXPECT_TRUE(std::filesystem::exists(m_folder.PathOf(link.substr(5).c_str())));
  EXPECT_EQ("QBR-1_RG1.csv", DetailsPage("EXPORT_FILE_NAME"));

  // "INIT" takes the old link away; a failed export offers none.
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "INIT"));
  m_presentation.csvWorks = false;
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "IDC_EXPORT_EXCEL_BUTTON"));
  EXPECT_EQ("", DetailsPage("EXPORT_FILE"));
  m_presentation.exporter = false;
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "IDC_DETAILAUSDRUCK_EXCEL_BUTTON"));
  EXPECT_EQ("", DetailsPage("EXPORT_FILE"));
  // The workbook event is carried out here although the axis is a direct selection, for which INIT
  // sets the hide flag. The flag governs what the page offers, not what the event does.
  m_presentation.exporter = true;
  ASSERT_TRUE(m_assistant.HandleEvent(refresh, kDetailsSession, "IDC_DETAILAUSDRUCK_EXCEL_BUTTON"));
  EXPECT_EQ("QBR-1_RG1.xls", DetailsPage("EXPORT_FILE_NAME"));
}

// Which parts appear: the drive's own parts only for a real drive, the DC-bus block after the
// motor data in the direct selection and after the working points otherwise.
TEST_F(CDetailsAssistentTest, FillLinesAddsThePartsInTheirPlaces) {
  m_drive.GetDCBusValues().pCont = CQNTechvalue("49", 1.25);
  // This mark adds the DID_TITLE_PREFERRED_TYPES line between the main and the motor data.
  m_drive.SetCalculatedWithPreferredTypes(true);
  DetailsLineList lines;
  // Before Init there is no drive to describe: the call reports failure and leaves the list empty.
  EXPECT_FALSE(m_assistant.FillLines(lines, kDetailsAllParts));
  EXPECT_TRUE(lines.IsEmpty());

  MakeAxis(false);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  // The digit in front of EMPTY_LINE numbers the spacers within one list, which keeps their IDs
  // distinct. The full search has just the opening spacer, as nothing follows the DC-bus block.
  EXPECT_EQ((std::vector<std::string>{"DID_MAIN", "DID_TITLE_PREFERRED_TYPES", "DID_MOTOR", "DID_POINTS_CALC",
                                      "0EMPTY_LINE", "DID_TITLE_ZWK", "DID_ZWK_PCONT"}),
            LineIds());

  MakeAxis(true);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  // Here the working points follow the DC-bus block, so a second spacer, 1EMPTY_LINE, closes it.
  EXPECT_EQ((std::vector<std::string>{"DID_MAIN", "DID_TITLE_PREFERRED_TYPES", "DID_MOTOR", "0EMPTY_LINE",
                                      "DID_TITLE_ZWK", "DID_ZWK_PCONT", "1EMPTY_LINE", "DID_POINTS_CALC"}),
            LineIds());

  // The simulated drive: no main, motor or preferred-types lines; its series and cooling say
  // "without"; the working points and the full search's DC-bus block stay.
  const std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  MakeAxis(false);
  m_assistant.Init(simulated.get(), m_axis.get(), nullptr, &m_searchData);
  // This drive was given no DC-bus values, yet the title stays, because the full search writes it
  // regardless of values.
  EXPECT_EQ((std::vector<std::string>{"DID_POINTS_CALC", "0EMPTY_LINE", "DID_TITLE_ZWK"}), LineIds());
  EXPECT_EQ("without", m_assistant.GetSeries());
  EXPECT_EQ("without", m_assistant.GetCoolingText());
  DetailsLineList utilisation;
  m_assistant.AddUtilizationLines(utilisation, false);
  EXPECT_TRUE(utilisation.IsEmpty());
}

TEST_F(CDetailsAssistentTest, DCBusLinesShowPresentValuesInKilowatt) {
  // Builds a fresh list on each call, so spacer numbers start at 0 again. Changes made to the
  // drive after Init show up, as the assistant reads the drive it was given instead of a snapshot.
  const auto lines = [this] {
    DetailsLineList list;
    m_assistant.AddDCBusLines(list);
    DetailsLineVector ordered;
    list.ToVector(ordered);
    return ordered;
  };
  MakeAxis(true);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  // Only PMax and the energy, and PCont at exactly -1: the direct selection shows nothing.
  CDCBusValues& values = m_drive.GetDCBusValues();
  values.pMax = CQNTechvalue("49", 4);
  values.wZwkMax = CQNTechvalue("118", 300);
  values.pCont = CQNTechvalue("49", -1);
  EXPECT_TRUE(lines().empty());

  // One value that the direct selection does show is enough to bring in the whole block: opening
  // spacer, title, this value and closing spacer, 4 lines. PMax and the energy remain left out.
  values.pZwkRMax = CQNTechvalue("49", 0.26);
  DetailsLineVector direct = lines();
  ASSERT_EQ(4u, direct.size());
  EXPECT_EQ("0EMPTY_LINE", direct[0].first);
  EXPECT_EQ("DID_TITLE_ZWK", direct[1].first);
  EXPECT_EQ(kDetailsLineStyleTitle, direct[1].second.style);
  EXPECT_EQ("DID_ZWK_RMAX", direct[2].first);
  EXPECT_EQ("0.3", direct[2].second.value);  // "%.1lf" of unit "49"
  EXPECT_EQ("[kW]", direct[2].second.unit);
  EXPECT_EQ("1EMPTY_LINE", direct[3].first);

  // The full search: title always, PMax and the energy in its own unit, no closing spacer.
  MakeAxis(false);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  DetailsLineVector full = lines();
  // Opening spacer, title, PMax, RMax and energy make 5; PCont is still -1 and so counts as
  // absent.
  ASSERT_EQ(5u, full.size());
  EXPECT_EQ("DID_ZWK_PMAX", full[2].first);
  EXPECT_EQ("4.0", full[2].second.value);
  EXPECT_EQ("DID_ZWK_RMAX", full[3].first);
  EXPECT_EQ("DID_ZWK_RENERGY", full[4].first);
  EXPECT_EQ("300", full[4].second.value);
  EXPECT_EQ("[Ws]", full[4].second.unit);
  // With no values left, the spacer and the title remain, hence 2 lines. The direct selection
  // would show nothing in this state.
  m_drive.GetDCBusValues().Reset();
  full = lines();
  ASSERT_EQ(2u, full.size());
  EXPECT_EQ("DID_TITLE_ZWK", full[1].first);

  // The rows: each present pair, a row only when it has cells.
  values.pCont = CQNTechvalue("49", 1.5);
  // The two values are chosen to fall into different rows. Their absent partners add no cells, so
  // each row holds one key and one text, in which number and unit stand together.
  values.wZwkMax = CQNTechvalue("118", 20);
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteDCBusValues(rows));
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ((std::vector<CLunexString>{"ZWK_PCONT", "1.5 W"}), rows[0]);
  EXPECT_EQ((std::vector<CLunexString>{"ZWK_RENERGY", "20 Ws"}), rows[1]);
  // With nothing present the method adds no row and returns false, which tells the caller that
  // there is no block to write.
  m_drive.GetDCBusValues().Reset();
  rows.clear();
  EXPECT_FALSE(m_assistant.WriteDCBusValues(rows));
}

// The same two factors appear under force keys (AF_FCONT, AF_FMAX) when the flag is true and under
// torque keys (DID_AF_MCONT, DID_AF_MMAX) when it is false. The rows put both pairs into one row
// of four cells, while the lines use one entry per factor.
TEST_F(CDetailsAssistentTest, UtilisationRowsAndLinesUseTheKeysOfTheirKind) {
  MakeAxis(false);
  m_assistant.Init(&m_drive, m_axis.get(), nullptr, &m_searchData);
  DetailsRows rows;
  m_assistant.AppendUtilizationRows(rows, true);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ((std::vector<CLunexString>{"AF_FCONT", "61.23 [%]", "AF_FMAX", "98.50 [%]"}), rows[0]);
  DetailsLineList lines;
  m_assistant.AddUtilizationLines(lines, false);
  DetailsLineVector ordered;
  lines.ToVector(ordered);
  ASSERT_EQ(2u, ordered.size());
  EXPECT_EQ("DID_AF_MCONT", ordered[0].first);
  EXPECT_EQ("61.23", ordered[0].second.value);
  EXPECT_EQ("[%]", ordered[0].second.unit);
  EXPECT_EQ("DID_AF_MMAX", ordered[1].first);
}

}  // namespace
