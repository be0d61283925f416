// POTProfileCatalogueTest.cpp - the three quick-profile pages in the built sizing catalogue: what
// they post, every text they, their data and their checks show in both languages, the unit of
// their accelerations in millimetres, and the fields of the way an acceleration is given.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"
#include "shell/tests/CatalogueDatabaseSupport.h"
#include "shell/tests/CataloguePageSupport.h"

namespace {

constexpr const char* kDialogs[] = {"IDD_RELATIVE_ONTIME_LINEAR", "IDD_RELATIVE_ONTIME_ROTATIVE",
                                    "IDD_RELATIVE_ONTIME_ROTARY_DRIVE"};

}  // namespace

// The three pages share the dialog variables below IDD_RELATIVE_ONTIME and post nothing else; the
// linear motor's page alone has a working force and an effective travel, the others a working
// torque.
TEST(POTProfileCatalogueTest, ThePagesPostTheirSharedSessionNamesOnly) {
  const auto templates = CatalogueTemplates({"IDD_RELATIVE_ONTIME_"});
  ASSERT_EQ(templates.size(), 3u);
  const std::regex posted(R"re((?:id|name)="(\*[^"]*)")re");
  for (const char* dialog : kDialogs) {
    SCOPED_TRACE(dialog);
    ASSERT_EQ(templates.count(dialog), 1u);
    const std::string& text = templates.at(dialog);
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), posted), end; it != end; ++it) {
      const std::string name = (*it)[1];
      EXPECT_EQ(name.rfind("*.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.", 0), 0u) << name;
      names.insert(name.substr(std::string("*.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.").size()));
    }
    std::set<std::string> expected = {"ED_ACCELERATION",
                                      "ED_BRAKE",
                                      "ED_SPEED_GEAR",
                                      "ED_WORK",
                                      "ED_WAIT_WITH_POWER",
                                      "ED_WAIT_WITHOUT_POWER",
                                      "AT",
                                      "BT",
                                      "ACCELERATION",
                                      "ACCELERATE_TIME",
                                      "BRAKE",
                                      "BRAKE_TIME",
                                      "SPEED",
                                      "WORK_SPEED"};
    if (std::string(dialog) == "IDD_RELATIVE_ONTIME_LINEAR") {
      expected.insert({"WORK_FORCE", "EFFECTIVE_TRAVEL"});
    } else {
      expected.insert("WORK_MOMENT");
    }
    EXPECT_EQ(names, expected);
    EXPECT_NE(text.find("dialog id=\"" + std::string(dialog) + "\""), std::string::npos);
  }
}

TEST(POTProfileCatalogueTest, EveryTextOfThePagesTheirDataAndChecksIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_RELATIVE_ONTIME_"}));
  EXPECT_EQ(keys.count("IDC_BESCHLEUNIGUNG_ONTIME_LABEL"), 1u);
  for (const char* key : {"FastProfileRowHeader1",
                          "FastProfileRowHeader2",
                          "FastProfileRowHeader3",
                          "FastProfileRowHeader4",
                          "FastProfileRowHeader5",
                          "FastProfileRowHeader6",
                          "MSG_ResetProfileData",
                          "MSG_AccelerationPhaseRange",
                          "MSG_BrakePhaseRange",
                          "MSG_SpeedGearPhaseRange",
                          "MSG_WorkPhaseRange",
                          "MSG_WaitWithPowerPhaseRange",
                          "MSG_WaitWithoutPowerPhaseRange",
                          "MSG_ProfileSumWorkingTime",
                          "MSG_STEP_NOT_AVAILABLE",
                          "MPTitle PhaseType 2",
                          "MPTitle Working Time",
                          "MPTitle Acceleration",
                          "MPTitle AngularAcceleration",
                          "MPTitle Speed",
                          "MPTitle Velocity",
                          "MPTitle Total Mass",
                          "MPTitle WorkingForce",
                          "MPTitle WorkingMoment",
                          "APP_POWER_ON_TIME"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
}

// The linear accelerations also come in mm/s², a thousandth of the m/s² they are kept in.
TEST(POTProfileCatalogueTest, LinearAccelerationsHaveMillimetresPerSecondSquared) {
  EXPECT_EQ(QueryCatalogue("SELECT QNCR_UNITID, QNCR_CONVERTFACTOR FROM QNTR_DIMENSIONS WHERE QNCR_ID = '25' "
                           "ORDER BY QNCR_UNITID"),
            std::vector<CatalogueRow>({{"321", "0.0254"}, {"81", "1.0"}, {"83", "0.001"}}));
  EXPECT_EQ(QueryCatalogue("SELECT de, en FROM QNTR_UNIT_TRANSLATIONS WHERE QNCR_CODE = '83'"),
            std::vector<CatalogueRow>({{"mm/s²", "mm/s²"}}));
}

// The page as the program serves it: each of acceleration and braking shows the field of the way
// it is given, the swatches and the picture the page wrote, and the page's own message.
TEST(POTProfileCatalogueTest, ThePageShowsTheFieldOfTheWayEachAccelerationIsGiven) {
  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_RELATIVE_ONTIME_ROTATIVE");
  ASSERT_FALSE(HasFailure()) << scope.LogText();
  const std::string vars = "SN1.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.";
  ASSERT_TRUE(CQNSStore::SetString(vars + "WORK_IMAGE", "/tmp/work-swatch.png"));
  ASSERT_TRUE(CQNSStore::SetString(vars + "PROFILE_IMAGE", "/tmp/profile.png"));
  ASSERT_TRUE(CQNSStore::SetString(vars + "ERROR_MESSAGE", "shares-message"));
  const struct {
    const char* at;
    const char* bt;
    bool accelerationShown;
    bool brakeShown;
  } cases[] = {{"BESCHLEUNIGUNG", "VERZOEGERUNG", true, true},
               {"ZEIT", "VERZOEGERUNG", false, true},
               {"BESCHLEUNIGUNG", "VZEIT", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " " + c.bt);
    ASSERT_TRUE(CQNSStore::SetString(vars + "AT", c.at));
    ASSERT_TRUE(CQNSStore::SetString(vars + "BT", c.bt));
    renderer.BuildDialogVariables("SN1");
    const std::string html = renderer.Render("SN1");
    const auto shows = [&html](const char* field) {
      return html.find(std::string("name=\"*.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.") + field + "\"") !=
             std::string::npos;
    };
    EXPECT_EQ(shows("ACCELERATION"), c.accelerationShown) << html << scope.LogText();
    EXPECT_EQ(shows("ACCELERATE_TIME"), !c.accelerationShown) << html;
    EXPECT_EQ(shows("BRAKE"), c.brakeShown) << html;
    EXPECT_EQ(shows("BRAKE_TIME"), !c.brakeShown) << html;
    EXPECT_TRUE(shows("ED_WAIT_WITHOUT_POWER")) << html;
    EXPECT_NE(html.find("src=\"/tmp/work-swatch.png\""), std::string::npos) << html;
    EXPECT_NE(html.find("src=\"/tmp/profile.png\""), std::string::npos) << html;
    EXPECT_NE(html.find("shares-message"), std::string::npos) << html;
  }
}
