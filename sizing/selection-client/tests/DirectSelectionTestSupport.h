// DirectSelectionTestSupport.h - the direct selection's invented catalogue texts and a handler
// fixture over the filter tests' databases, with the page of session "TMP.CLIENT_TEST".
#pragma once

#include <initializer_list>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/search/IDirectSelectionServices.h"
#include "selection-client/tests/FilterTestSupport.h"

inline constexpr const char* kDirectSelectionTranslations = R"(
INSERT INTO QNTR_DICTIONARY VALUES ('Msg_TooManyDrives', 'Only the first %d drives are shown');
INSERT INTO QNTR_DICTIONARY VALUES ('Msg_TooManyCombinations', 'More combinations than can be listed; narrow the filter');
INSERT INTO QNTR_DICTIONARY VALUES ('motor test text', 'Testing %s with %s');
INSERT INTO QNTR_DICTIONARY VALUES ('motor staged search text', 'Searching %s');
INSERT INTO QNTR_DICTIONARY VALUES ('motor staged test text', 'Testing %s with %s');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_SPEED_TOO_BIG', 'Speed too big');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_NO_MOTORS', 'No preferred motor');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_NO_REGULATORS', 'No preferred controller');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_SelectDrive', 'Select a drive');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_CurrentDriveWithChangedWorkingPoints', 'The drive misses the points');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MMAX_WEB', 'below peak torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MKB_WEB', 'below short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MCONT_WEB', 'below continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MMAX', 'M < Mmax');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WORKING_POINT_LABEL', 'Point');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DIRECT_BEDINGUNG_LABEL', 'Condition');
INSERT INTO QNTR_DICTIONARY VALUES ('UPM_UNIT', '[1/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('NM_UNIT', '[Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT1', 'Point 1');
)";

// The shell's answers as the tests set them: default headers per list and the finished
// selections.
class CTestDirectSelectionServices : public IDirectSelectionServices {
public:
  bool ReadDefaultHeaders(CLunexStringList& headers, const CLunexString& listName) override {
    headers.Clear();
    if (listName != "ROTATIVE") return false;
    for (const char* header : {"Motor", "Regelgeraet", "Versorgung"}) headers.Add(header);
    return true;
  }
  bool UsePreselection() override { return false; }
  int32_t PreselectMotors(const CCorvaneParameters&, const ABaseFilter&, CLunexString&,
                          const CLunexStringList&, double, double, double) override {
    return 0;
  }
  void FinishSelection(const CLunexString& session) override { finished.push_back(std::string(session)); }
  std::vector<std::string> finished;
};

class CDirectSelectionTest : public CFilterTest {
protected:
  static constexpr const char* kSession = "TMP.CLIENT_TEST";
  static constexpr const char* kPage = "TMP.CLIENT_TEST.DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.ROTATIVE.";
  // The session of the page functions (error message, submit event) without a catalogue system.
  static constexpr const char* kServedSession = "SN0.";

  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, kDirectSelectionTranslations));
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    (void)CQNSStore::Remove("SN0");
    SetDirectSelectionServices(&m_services);
  }
  void TearDown() override {
    SetDirectSelectionServices(nullptr);
    for (const char* key :
         {"SN0", "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "PROJECT.SETTINGS.SAVESEARCHREPORT"})
      (void)CQNSStore::Remove(key);
    CFilterTest::TearDown();
  }
  // The filter of the rotary list on the worker tests' combination of the invented technical
  // database, with the library's default settings; a tolerance of 0 is the one the filter
  // accepts without the tolerance table.
  static void UseInventedCombination(ADirectSelectionHandler& handler, const char* controller = "DQS010") {
    ASSERT_NE(nullptr, handler.GetFilter());
    ReadInventedCombination(*handler.GetFilter(), "SMP080", controller);
  }
  // Six points: the given ones, then zero points of condition "0".
  static void SetPoints(ADirectSelectionHandler& handler, std::initializer_list<WorkingPoint> points) {
    std::vector<WorkingPoint>& held = handler.GetWorkingPoints();
    held.assign(points.begin(), points.end());
    held.resize(6);
  }
  static CLunexString Served(const char* key) { return ClientStoreText(CLunexString(kServedSession) + key); }
  static CLunexString PageValue(const char* key) { return ClientStoreText(CLunexString(kPage) + key); }
  static void SetPageValue(const char* key, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(CLunexString(kPage) + key, text));
  }

  CTestDirectSelectionServices m_services;
};
