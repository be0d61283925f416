// MotionProfileCatalogueTest.cpp - the motion-profile pages of a linear and a rotary axis in the
// built sizing catalogue: their templates, every text they and the profile editors show in both languages,
// the report texts that are patterns fit the values the report gives them, the units of the page's fields,
// and the law choices as the page shows them.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/FormatCheck.h"
#include "host/tests/HostTestSupport.h"
#include "shell/tests/CatalogueDatabaseSupport.h"
#include "shell/tests/CataloguePageSupport.h"

namespace {

using Kind = EFormatArgKind;

// Whether the text is a safe pattern of the values the shape names, one letter a value: "i" an
// int, "d" a double, "s" a text.
bool FitsShape(const std::string& text, const std::string& shape) {
  const char* format = text.c_str();
  if (shape.empty()) return IsSafeFormat(format, {});
  if (shape == "d") return IsSafeFormat(format, {Kind::Double});
  if (shape == "i") return IsSafeFormat(format, {Kind::Int});
  if (shape == "s") return IsSafeFormat(format, {Kind::String});
  if (shape == "ss") return IsSafeFormat(format, {Kind::String, Kind::String});
  if (shape == "dd") return IsSafeFormat(format, {Kind::Double, Kind::Double});
  if (shape == "idd") return IsSafeFormat(format, {Kind::Int, Kind::Double, Kind::Double});
  if (shape == "iss") return IsSafeFormat(format, {Kind::Int, Kind::String, Kind::String});
  if (shape == "sss") return IsSafeFormat(format, {Kind::String, Kind::String, Kind::String});
  if (shape == "ssss") return IsSafeFormat(format, {Kind::String, Kind::String, Kind::String, Kind::String});
  ADD_FAILURE() << "no shape " << shape;
  return false;
}

}  // namespace

TEST(MotionProfileCatalogueTest, EveryTextOfThePageAndItsEditorIsThereInBothLanguages) {
  const auto templates = CatalogueTemplates({"IDD_MOTION_PROFILE"});
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE"), 1u);
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_IMAGE"), 1u);
  std::set<std::string> keys = TemplateTextKeys(templates);
  // The headings of the phase table, the directions the page offers, the kinds of phase and the
  // motion laws of its choices, the picture's axes, the editors' messages and the report's texts.
  for (const char* key : {"COL_MP_TYPE",
                          "COL_MP_NAME",
                          "COL_MP_DISTANCE",
                          "COL_MP_TIME",
                          "COL_MP_ACCELERATION",
                          "COL_MP_START_SPEED",
                          "COL_MP_END_SPEED",
                          "COL_MP_MASS",
                          "COL_MP_FORCE",
                          "TEXT_MP_UP",
                          "TEXT_MP_DOWN",
                          "ACCELERATE",
                          "CONSTANT",
                          "BRAKE",
                          "STARTER",
                          "WAIT",
                          "OTHER_MOTION",
                          "LAW_LINEAR",
                          "LAW_POLYNOM_3",
                          "LAW_POLYNOM_4",
                          "LAW_POLYNOM_5",
                          "LAW_POLYNOM_8",
                          "LAW_SIMPLE_SINE",
                          "LAW_BESTEHORN_SINE",
                          "IDC_ZEIT_TRAPEZ_LABEL",
                          "IDC_WEG_LABEL",
                          "IDC_GESCHWINDIGKEIT_LABEL",
                          "IDC_BESCHLEUNIGUNG_LABEL",
                          "IDC_JERK_LABEL",
                          "IDC_RUCK_LABEL",
                          "MSG_ResetFullProfile",
                          "MSG_DeletePhase",
                          "MSG_DeleteAssistent",
                          "MSG_NO_DIRECTION_CHANGE",
                          "MSG_NegativeEndSpeed",
                          "MSG_NegativeTime",
                          "MSG_NegativeDistance",
                          "MSG_AssistentPhaseValuesChecked",
                          "MSG_AssistentTrapezeValuesChecked",
                          "MSG_AssistentTriangleValuesChecked",
                          "MSG_NO_FORCE_ON_OTHER",
                          "MSG_FEED_FORCE_NEGATIVE",
                          "MSG_NO_TIME",
                          "MSG_NO_DISTANCE",
                          "MSG_NO_END_SPEED",
                          "MSG_NO_ACCELERATION",
                          "MSG_NO_VELOCITY",
                          "MSG_JerkTooSmall",
                          "JD_NO_JERK",
                          "JD_TITLE",
                          "JD_PHASE_CYCLE",
                          "JD_VIRTUAL_PHASES",
                          "Motion Profile Total",
                          "Title Motion Profile",
                          "Motion Profile",
                          "Total Time",
                          "Effective Travel",
                          "Limitation of Jerk",
                          "not active",
                          "direction up",
                          "direction down",
                          "direction forward",
                          "direction back",
                          "MPTitle Phase Type",
                          "MPTitle Distance",
                          "MPTitle Time",
                          "MPTitle Acceleration",
                          "MPTitle Start Speed",
                          "MPTitle End Speed",
                          "MPTitle Total Mass",
                          "MPTitle Processing Force"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
}

TEST(MotionProfileCatalogueTest, EveryTextOfTheRotativePageAndItsEditorIsThereInBothLanguages) {
  const auto templates = CatalogueTemplates({"IDD_MOTION_PROFILE_ROTATIVE"});
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_ROTATIVE"), 1u);
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_ROTATIVE_IMAGE"), 1u);
  std::set<std::string> keys = TemplateTextKeys(templates);
  // The headings of its phase table, the picture's axes and legend, the rotative editor's and
  // assistants' messages and the report's rotative titles.
  for (const char* key : {"COL_MP_ANGLE",
                          "COL_MP_ANGULAR_ACCELERATION",
                          "COL_MP_ROTATIVE_START_SPEED",
                          "COL_MP_ROTATIVE_END_SPEED",
                          "COL_MP_INERTIA",
                          "COL_MP_TORQUE",
                          "IDC_WINKEL_LABEL",
                          "IDC_DREHZAHL_LABEL",
                          "IDC_DREHBESCHLEUNIGUNG_LABEL",
                          "IDC_WINKEL_CHECK_LABEL",
                          "IDC_DREHZAHL_CHECK_LABEL",
                          "IDC_DREHBESCHLEUNIGUNG_CHECK_LABEL",
                          "MSG_NegativeEndSpeedRotative",
                          "MSG_NegativeAngle",
                          "MSG_NO_TORQUE_ON_OTHER",
                          "MSG_FEED_TORQUE_NEGATIVE",
                          "MSG_NO_ANGLE",
                          "MSG_NO_ROTATIVE_END_SPEED",
                          "MSG_NO_AngularAcceleration",
                          "MSG_NO_ANGULAR_ACCELERATION",
                          "MSG_NO_ROTATIVE_VELOCITY",
                          "MSG_NO_VELOCITY",
                          "ERROR_CAM_BAD_FORMAT",
                          "ERROR_INVALID_PARAMETER",
                          "MPTitle Angle",
                          "MPTitle AngularAcceleration",
                          "MPTitle Start Velocity",
                          "MPTitle End Velocity",
                          "MPTitle Total Inertia",
                          "MPTitle Processing Torque"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
}

// Each page posts its fields under store paths below the session ("*.") and its own dialog
// variables alone (the flying cut-off's also those of the linear profile, which holds its phase
// table): none names an absolute path or a script assignment, which the submit refuses unless the
// catalogue lists it.
TEST(MotionProfileCatalogueTest, ThePagePostsOnlySessionPaths) {
  const std::regex posted(R"re((?:id|name)="(\*[^"]*)")re");
  int fields = 0;
  for (const auto& [dialog, text] : CatalogueTemplates({"IDD_MOTION_PROFILE"})) {
    // An enlarged picture belongs to its page.
    std::string page = dialog;
    if (page.size() > 6 && page.compare(page.size() - 6, 6, "_IMAGE") == 0) page.resize(page.size() - 6);
    const bool sharesLinear =
        page == "IDD_MOTION_PROFILE_FLYING_CUTOFF" || page == "IDD_MOTION_PROFILE_ROLL_FEED";
    for (std::sregex_iterator it(text.begin(), text.end(), posted), end; it != end; ++it) {
      const std::string name = (*it)[1];
      EXPECT_TRUE((sharesLinear && name.rfind("*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.", 0) == 0) ||
                  name.rfind("*.DLGDATA.DLGVARS." + page + ".", 0) == 0)
          << dialog << ": " << name;
      ++fields;
    }
  }
  EXPECT_GT(fields, 0);
}

// A text filled with values is a pattern of exactly the conversions of those values in both
// languages: the editors would otherwise write it plainly.
TEST(MotionProfileCatalogueTest, ThePatternTextsFitTheirValues) {
  const auto texts = CatalogueDictionary();
  // The report's texts, with the values the report gives each.
  const std::map<std::string, std::string> patterns = {
      {"JD_EFFECTIVE_TRAVEL", "d"},
      {"JD_EFFECTIVE_TRAVEL_JERK", "d"},
      {"JD_CURRENT_JERK", "d"},
      {"JD_MINIMAL_JERK", "d"},
      {"JD_MOTION_PHASES", "i"},
      {"JD_PHASE_NAME", "iss"},
      {"JD_TIME_ACCELERATION", "dd"},
      {"JD_DISTANCE_DIRECTION_UP", "d"},
      {"JD_DISTANCE_DIRECTION_DOWN", "d"},
      {"JD_SPEEDS", "dd"},
      {"JD_FORCE_MASS", "dd"},
      {"JD_VIRTUAL_TIME_DISTANCE_PART1", "idd"},
      {"JD_VIRTUAL_TIME_DISTANCE_PART2", "idd"},
      {"JD_VIRTUAL_TIME_DISTANCE_PART3", "idd"},
      {"JD_VIRTUAL_SPEED_ACCELERATION", "dd"},
      {"JD_TITLE", ""},
      {"JD_NO_JERK", ""},
      {"JD_PHASE_CYCLE", ""},
      {"JD_VIRTUAL_PHASES", ""},
      // The messages take each value as a text with its unit.
      {"MSG_NegativeEndSpeedAcceleration", "s"},
      {"MSG_NegativeEndSpeedDistance", "s"},
      {"MSG_AssistentRangeAcceleration", "sss"},
      {"MSG_AssistentRangeVelocity", "ssss"},
      {"MSG_AssistentRangeTime", "sss"},
      {"MSG_AssistentRangeDistance", "ssss"},
      {"MSG_NegativeEndSpeedAngularAcceleration", "s"},
      {"MSG_NegativeEndSpeedAngle", "s"},
      {"MSG_AssistentRangeAngularAcceleration", "sss"},
      {"MSG_AssistentRangeRotativeVelocity", "ssss"},
      {"MSG_AssistentRangeTimeRotative", "sss"},
      {"MSG_AssistentRangeAngle", "ssss"}};
  for (const auto& [key, shape] : patterns) {
    SCOPED_TRACE(key);
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end()) << "not in the dictionary";
    EXPECT_TRUE(FitsShape(found->second.first, shape)) << found->second.first;
    EXPECT_TRUE(FitsShape(found->second.second, shape)) << found->second.second;
  }
}

// The page's fields start in a unit of their quantity, which offers its units: the time and
// acceleration of the editors' dimensions and the jerk, each with a metric and an imperial unit.
TEST(MotionProfileCatalogueTest, TheFieldsOfThePageHaveTheirUnits) {
  std::map<std::string, std::set<std::string>> unitsOf;
  for (const CatalogueRow& row : QueryCatalogue("SELECT QNCR_ID, QNCR_UNITID FROM QNTR_DIMENSIONS"))
    unitsOf[row[0]].insert(row[1]);
  std::set<std::string> translated;
  for (const CatalogueRow& row : QueryCatalogue("SELECT QNCR_CODE FROM QNTR_UNIT_TRANSLATIONS"))
    translated.insert(row[0]);
  std::map<std::string, std::pair<std::string, std::string>> defaults;
  for (const CatalogueRow& row : QueryCatalogue("SELECT DIMENSION, METRICS, BRITISH FROM DEFAULT_UNITS"))
    defaults[row[0]] = {row[1], row[2]};
  // The rotative page's angle, speed, angular acceleration, torque and inertia.
  for (const char* dimension : {"4", "25", "18", "2", "5", "7", "8", "22", "19", "28", "9", "21"}) {
    SCOPED_TRACE(dimension);
    ASSERT_EQ(defaults.count(dimension), 1u) << "no default units";
    EXPECT_EQ(unitsOf[dimension].count(defaults[dimension].first), 1u) << "the metric unit is not of it";
    EXPECT_EQ(unitsOf[dimension].count(defaults[dimension].second), 1u) << "the imperial unit is not of it";
    for (const std::string& unit : unitsOf[dimension])
      EXPECT_EQ(translated.count(unit), 1u) << unit << " has no text";
  }
  // The picture's scale steps.
  EXPECT_FALSE(QueryCatalogue("SELECT STEP FROM DIAGRAM_VALUES WHERE STEP >= 0.001 ORDER BY STEP").empty());
}

// The page as the program serves it: the catalogue's component patterns (init.ob) and its
// transform script applied to the template. While the jerk limit forces the linear law, the four
// law choices are disabled, so the browser greys them and no other law can be chosen; without
// the limit they are open.
TEST(MotionProfileCatalogueTest, TheLawChoicesAreDisabledWhileTheJerkLimitIsOn) {
  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_MOTION_PROFILE");
  ASSERT_FALSE(HasFailure()) << scope.LogText();

  const std::string page = "SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
  ASSERT_TRUE(
      CQNSStore::SetString("SN1.TEMP.MP_MOTION_LAW_ITEMS", "LAW_LINEAR=Linear|LAW_POLYNOM_5=Polynomial"));
  const std::regex lawChoice(
      R"re(<select name="\*\.DLGDATA\.DLGVARS\.IDD_MOTION_PROFILE\.MOTION_LAW[A-Z_]*"([^>]*)>(.*?)</select>)re");
  for (const char* disabled : {"true", "false"}) {
    SCOPED_TRACE(disabled);
    ASSERT_TRUE(CQNSStore::SetString(page + "MOTION_LAWS_DISABLED", disabled));
    for (const char* law :
         {"MOTION_LAW", "MOTION_LAW_TRAPEZE", "MOTION_LAW_ONETHIRD_TRAPEZE", "MOTION_LAW_TRIANGLE"})
      ASSERT_TRUE(CQNSStore::SetString(page + law, "LAW_LINEAR"));
    const std::string html = renderer.Render("SN1");
    int choices = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), lawChoice), end; it != end; ++it, ++choices) {
      const std::string attributes = (*it)[1];
      EXPECT_EQ(attributes.find(" disabled") != std::string::npos, std::string(disabled) == "true")
          << (*it)[0];
      EXPECT_NE((*it)[2].str().find("<option value=\"LAW_LINEAR\" selected>Linear</option>"),
                std::string::npos)
          << (*it)[0];
    }
    EXPECT_EQ(choices, 4) << html << scope.LogText();
    // Nothing else of the page is disabled by it: the four choices are all.
    size_t disabledControls = 0;
    for (size_t at = html.find(" disabled"); at != std::string::npos; at = html.find(" disabled", at + 1))
      ++disabledControls;
    EXPECT_EQ(disabledControls, std::string(disabled) == "true" ? 4u : 0u);
  }
}

// The winder's page: the texts its page, its messages and its report rows show, in both
// languages; its fields start in units of their quantities, which have texts, and so have the
// report's seconds and metres per minute.
TEST(MotionProfileCatalogueTest, TheWinderPageHasItsTextsAndUnits) {
  const auto templates = CatalogueTemplates({"IDD_MOTION_PROFILE_WINDER"});
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_WINDER"), 1u);
  std::set<std::string> keys = TemplateTextKeys(templates);
  EXPECT_EQ(keys.count("LABEL_WINDER_VELOCITY"), 1u);
  for (const char* key :
       {"COL_WINDER_QUANTITY", "COL_WINDER_VALUE", "MSG_ResetProfileData", "MSG_NO_ACCELERATION_TIME",
        "MSG_NO_BRAKE_TIME", "MSG_NO_VELOCITY", "MSG_STEP_NOT_AVAILABLE", "Motion Profile Winder",
        "Acceleration Time", "Brake Time", "Path Velocity"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);

  std::set<std::string> translated;
  for (const CatalogueRow& row : QueryCatalogue("SELECT QNCR_CODE FROM QNTR_UNIT_TRANSLATIONS"))
    translated.insert(row[0]);
  std::map<std::string, std::string> metricDefault;
  for (const CatalogueRow& row : QueryCatalogue("SELECT DIMENSION, METRICS FROM DEFAULT_UNITS"))
    metricDefault[row[0]] = row[1];
  // Time and speed start in seconds and metres per second.
  EXPECT_EQ(metricDefault["4"], "16");
  EXPECT_EQ(metricDefault["5"], "20");
  for (const char* unit : {"16", "20", "21"}) EXPECT_EQ(translated.count(unit), 1u) << unit;
}

// The page as the program serves it: until the winder's motor selection names its requirements
// the page says so in place of ten empty lines; once it has, the ten lines show them.
TEST(MotionProfileCatalogueTest, TheWinderPageShowsTheRequirementsOnceThereAreAny) {
  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_MOTION_PROFILE_WINDER");
  ASSERT_FALSE(HasFailure()) << scope.LogText();
  const std::string page = "SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER.";
  for (const char* speed : {"", "12.5 [rpm]"}) {
    SCOPED_TRACE(speed);
    for (const char* key : {"MIN_SPEED", "MAX_SPEED", "MIN_CONTINUOUS_TORQUE", "MAX_CONTINUOUS_TORQUE",
                            "MIN_ACCELERATION_TORQUE", "MAX_ACCELERATION_TORQUE", "MIN_BRAKE_TORQUE",
                            "MAX_BRAKE_TORQUE", "MIN_INERTIA", "MAX_INERTIA"}) {
      ASSERT_TRUE(CQNSStore::SetString(page + key, speed));
    }
    renderer.BuildDialogVariables("SN1");
    const std::string html = renderer.Render("SN1");
    const bool named = *speed != '\0';
    EXPECT_EQ(html.find("id=\"winder-no-requirements\"") != std::string::npos, !named)
        << html << scope.LogText();
    EXPECT_EQ(html.find("id=\"MIN_SPEED\"") != std::string::npos, named) << html;
    if (named) {
      size_t lines = 0;
      for (size_t at = html.find("12.5 [rpm]"); at != std::string::npos; at = html.find("12.5 [rpm]", at + 1))
        ++lines;
      EXPECT_EQ(lines, 10u) << html;
    }
  }
}

// The CAM tab's file field as the program serves it: the form is sent as multipart, so the
// browser posts the chosen file's bytes under the field's session path, where the CAM import
// takes them; the other fields of the page still post under their own names.
TEST(MotionProfileCatalogueTest, TheCAMTabPostsItsFileWithTheForm) {
  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_MOTION_PROFILE");
  ASSERT_FALSE(HasFailure()) << scope.LogText();
  ASSERT_TRUE(CQNSStore::SetString("SN1.TEMP.MP_TAB_CAM_IMPORT", "current"));
  const std::string html = renderer.Render("SN1");
  const std::regex form(R"re(<form class="dialog"[^>]* enctype="multipart/form-data"[^>]*>)re");
  EXPECT_TRUE(std::regex_search(html, form)) << html;
  const std::regex file(
      R"re(<input type="file" name="\*\.DLGDATA\.DLGVARS\.IDD_MOTION_PROFILE\.CAM_FILE" accept="\.xml,text/xml,application/xml" id="\*\.DLGDATA\.DLGVARS\.IDD_MOTION_PROFILE\.CAM_FILE"\s*>)re");
  EXPECT_TRUE(std::regex_search(html, file)) << html;
  for (const char* button :
       {"IDC_EINFUEGEN_CAM_IMPORT_BUTTON", "IDC_TAB_CAM_IMPORT", "TIME_CAM_IMPORT", "DISTANCE_CAM_IMPORT"})
    EXPECT_NE(html.find(button), std::string::npos) << button;
  EXPECT_NE(html.find("class=\"group tabpage current\" id=\"TAB_CAM_IMPORT\""), std::string::npos);
}

// The flying cut-off's page: its templates and every text it and its controller show in both
// languages, its messages that carry values as patterns of two texts, and the clock rate of its
// results with its unit.
TEST(MotionProfileCatalogueTest, TheFlyingCutOffPageHasItsTextsAndUnits) {
  const auto templates = CatalogueTemplates({"IDD_MOTION_PROFILE_FLYING_CUTOFF"});
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_FLYING_CUTOFF"), 1u);
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_FLYING_CUTOFF_IMAGE"), 1u);
  std::set<std::string> keys = TemplateTextKeys(templates);
  for (const char* key :
       {"VALUE_TRIANGLE_BACK", "VALUE_TRAPEZE_BACK", "VALUE_ACCELERATION_BACK", "VALUE_VELOCITY_BACK",
        "ERROR_FLYING_CUTOFF_POSITIVE_DISTANCE", "ERROR_FLYING_CUTOFF_POSITIVE_SYNCHRONISATION_TIME",
        "ERROR_FLYING_CUTOFF_POSITIVE_PROCESSING_TIME", "ERROR_FLYING_CUTOFF_POSITIVE_PAUSE_TIME",
        "ERROR_FLYING_CUTOFF_POSITIVE_MASTER_VELOCITY",
        "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_FORWARD",
        "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_BACK",
        "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK", "ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1",
        "ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2", "ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);

  // The cycle time twice; the return stroke's velocity and the least acceleration.
  const auto texts = CatalogueDictionary();
  for (const char* key : {"ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1", "ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2",
                          "ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION"}) {
    SCOPED_TRACE(key);
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end());
    EXPECT_TRUE(FitsShape(found->second.first, "ss")) << found->second.first;
    EXPECT_TRUE(FitsShape(found->second.second, "ss")) << found->second.second;
  }

  // Cuts per minute: dimension "31" in "99", its base unit, with a text.
  EXPECT_EQ(QueryCatalogue("SELECT QNCR_UNITID FROM QNTR_DIMENSIONS WHERE QNCR_ID = '31' AND QNCR_BASE = 1"),
            std::vector<CatalogueRow>({{"99"}}));
  EXPECT_EQ(QueryCatalogue("SELECT METRICS, BRITISH FROM DEFAULT_UNITS WHERE DIMENSION = '31'"),
            std::vector<CatalogueRow>({{"99", "99"}}));
  EXPECT_EQ(QueryCatalogue("SELECT EN FROM QNTR_UNIT_TRANSLATIONS WHERE QNCR_CODE = '99'"),
            std::vector<CatalogueRow>({{"1/min"}}));
}

TEST(MotionProfileCatalogueTest, TheRollFeedPageHasItsTextsAndUnits) {
  const auto templates = CatalogueTemplates({"IDD_MOTION_PROFILE_ROLL_FEED"});
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_ROLL_FEED"), 1u);
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_ROLL_FEED_IMAGE"), 1u);
  std::set<std::string> keys = TemplateTextKeys(templates);
  // The texts the roll feed's blocks translate for the page and the report.
  for (const char* key : {"VALUE_FEED_ANGLE",
                          "VALUE_FEED_TIME",
                          "VALUE_TRIANGLE",
                          "VALUE_TRAPEZ",
                          "IDC_RASTER_LABEL",
                          "ERROR_ROLL_FEED_POSITIVE_MAX_FEED_LENGTH",
                          "ERROR_ROLL_FEED_POSITIVE_MIN_FEED_LENGTH",
                          "ERROR_ROLL_FEED_MAX_FEED_LENGTH_BIGGER_MIN_FEED_LENGTH",
                          "ERROR_ROLL_FEED_POSITIVE_TRANSIENT_TIME",
                          "ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE",
                          "ERROR_ROLL_FEED_POSITIVE_PRESSING_TIME",
                          "ERROR_ROLL_FEED_PRESSING_TIME_BIGGER_TRANSIENT_TIME",
                          "ERROR_ROLL_FEED_POSITIVE_VELOCITY",
                          "ERROR_ROLL_FEED_POSITIVE_ACCELERATION",
                          "ERROR_ROLL_FEED_POSITIVE_STROKE_RATE",
                          "ERROR_ROLL_FEED_CYCLE_TIME_SMALLER_PRESSING_TIME",
                          "ERROR_ROLL_FEED_TABLE_ROWCOUNT_OUT_OF_BOUNDS",
                          "COL_RF_LENGTH",
                          "COL_RF_TIME",
                          "COL_RF_RATE",
                          "COL_RF_SPEED",
                          "COL_RF_ACCELERATION",
                          "COL_RF_PROFILE",
                          "LABEL_VORSCHUB",
                          "LABEL_HUBZAHL"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
  // The feed angle in degrees of the 360 of a cycle, the stroke rate per minute.
  EXPECT_EQ(QueryCatalogue("SELECT METRICS FROM DEFAULT_UNITS WHERE DIMENSION = '22'"),
            std::vector<CatalogueRow>({{"71"}}));
  EXPECT_EQ(QueryCatalogue("SELECT METRICS FROM DEFAULT_UNITS WHERE DIMENSION = '31'"),
            std::vector<CatalogueRow>({{"99"}}));
  // Both tables have their columns.
  EXPECT_EQ(QueryCatalogue("SELECT COUNT(*) FROM TABLE_COLUMNS WHERE table_id = 'FEED_TABLE'"),
            std::vector<CatalogueRow>({{"6"}}));
}

// The flying cut-off's page as the program serves it after its controller wrote the flags: the
// tab the controller names is shown, and each return-stroke shape shows the back fields it needs
// (the optimisation's trapeze both, its triangle the one it is limited by; the preset's trapeze
// the one it is given, its triangle none).
TEST(MotionProfileCatalogueTest, TheFlyingCutOffPageShowsTheBackFieldsOfItsReturnStrokes) {
  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_MOTION_PROFILE_FLYING_CUTOFF");
  ASSERT_FALSE(HasFailure()) << scope.LogText();
  const std::string page = "SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_FLYING_CUTOFF.";
  const std::string field = "name=\"*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_FLYING_CUTOFF.";
  const struct {
    const char* name;
    // HIDE_OPTIMIERUNG_ITEMS, HIDE_OPTIMISATION_ACCELERATION_BACK, HIDE_OPTIMISATION_VELOCITY_BACK,
    // HIDE_ACCELERATION_BACK, HIDE_VELOCITY_BACK, DISABLE_MOVEMENT_ITEMS
    const char* flags[6];
    bool optimisationAcceleration, optimisationVelocity, presetAcceleration, presetVelocity;
  } cases[] = {
      // The preset's triangle asks for no back value.
      {"triangles by velocity",
       {"true", "true", "false", "true", "false", "true"},
       false,
       true,
       false,
       false},
      {"trapezes", {"false", "true", "true", "false", "true", "false"}, true, true, true, false},
      {"triangle by acceleration, trapeze by velocity",
       {"true", "false", "true", "true", "false", "false"},
       true,
       false,
       false,
       true},
  };
  const char* flagNames[6] = {"HIDE_OPTIMIERUNG_ITEMS",
                              "HIDE_OPTIMISATION_ACCELERATION_BACK",
                              "HIDE_OPTIMISATION_VELOCITY_BACK",
                              "HIDE_ACCELERATION_BACK",
                              "HIDE_VELOCITY_BACK",
                              "DISABLE_MOVEMENT_ITEMS"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(CQNSStore::SetString(page + flagNames[i], c.flags[i]));
    ASSERT_TRUE(CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PROFILE_TAB",
                                     "OPTIMIERUNG_MINDESTABSTAND"));
    renderer.BuildDialogVariables("SN1");
    const std::string html = renderer.Render("SN1");
    EXPECT_EQ(html.find(field + "OPTIMIERUNG_BESCHLEUNIGUNG\"") != std::string::npos,
              c.optimisationAcceleration);
    EXPECT_EQ(html.find(field + "OPTIMIERUNG_GESCHWINDIGKEIT\"") != std::string::npos,
              c.optimisationVelocity);
    EXPECT_EQ(html.find(field + "VORGABE_ZULAESSIGE_BESCHLEUNIGUNG_ZURUECK\"") != std::string::npos,
              c.presetAcceleration);
    EXPECT_EQ(html.find(field + "VORGABE_ZULAESSIGE_GESCHWINDIGKEIT_ZURUECK\"") != std::string::npos,
              c.presetVelocity);
    // The tab the controller names is the one posted back.
    EXPECT_NE(html.find("value=\"OPTIMIERUNG_MINDESTABSTAND\""), std::string::npos) << scope.LogText();
  }
}

// The rotative page's CAM tab posts its file with the form as the linear one does, under its own
// page's file field.
TEST(MotionProfileCatalogueTest, TheRotativeCAMTabPostsItsFileWithTheForm) {
  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_MOTION_PROFILE_ROTATIVE");
  ASSERT_FALSE(HasFailure()) << scope.LogText();
  ASSERT_TRUE(CQNSStore::SetString("SN1.TEMP.MP_TAB_CAM_IMPORT", "current"));
  const std::string html = renderer.Render("SN1");
  const std::regex form(R"re(<form class="dialog"[^>]* enctype="multipart/form-data"[^>]*>)re");
  EXPECT_TRUE(std::regex_search(html, form)) << html;
  const std::regex file(
      R"re(<input type="file" name="\*\.DLGDATA\.DLGVARS\.IDD_MOTION_PROFILE_ROTATIVE\.CAM_FILE" accept="\.xml,text/xml,application/xml")re");
  EXPECT_TRUE(std::regex_search(html, file)) << html;
  for (const char* field :
       {"IDC_EINFUEGEN_CAM_IMPORT_BUTTON", "IDD_MOTION_PROFILE_ROTATIVE.TIME_CAM_IMPORT",
        "IDD_MOTION_PROFILE_ROTATIVE.ANGLE_CAM_IMPORT", "IDD_MOTION_PROFILE_ROTATIVE.TORQUE_CAM_IMPORT"})
    EXPECT_NE(html.find(field), std::string::npos) << field;
  EXPECT_EQ(html.find("IDD_MOTION_PROFILE.CAM_FILE"), std::string::npos);
}

// The rotary knife's page: every text it, its two input modes and the CAM loader show in both
// languages, the default units of its quantities (angle, length, speed), and the CAM tab's two
// file fields posted with the form, one per format.
TEST(MotionProfileCatalogueTest, TheRotaryKnifePageHasItsTextsUnitsAndFileFields) {
  const auto templates = CatalogueTemplates({"IDD_MOTION_PROFILE_ROTARY_KNIFE"});
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_ROTARY_KNIFE"), 1u);
  ASSERT_EQ(templates.count("IDD_MOTION_PROFILE_ROTARY_KNIFE_IMAGE"), 1u);
  std::set<std::string> keys = TemplateTextKeys(templates);
  for (const char* key : {"ERROR_ROTARY_KNIFE_POSITIV_CUTTING_ANGLE",
                          "ERROR_ROTARY_KNIFE_CUTTING_ANGLE_TOO_BIG",
                          "ERROR_ROTARY_KNIFE_POSITIVE_MATERIAL_SPEED",
                          "ERROR_ROTARY_KNIFE_POSITIVE_MIN_FORMATLENGTH",
                          "ERROR_ROTARY_KNIFE_POSITIVE_MAX_FORMATLENGTH",
                          "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMIN",
                          "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMAX",
                          "ERROR_ROTARY_KNIFE_SGESAMT_BIGGER_SMESSER",
                          "ERROR_CAM_BOTH_PROFILES",
                          "ERROR_CAM_ROLLER_DIAMETER_CHANGED",
                          "ERROR_CAM_ROLLER_DIAMETER",
                          "ERROR_CAM_CUTTING_ANGLE",
                          "ERROR_CAM_BAD_FORMAT",
                          "ERROR_CAM_FILE_NOT_EXISTS",
                          "ERROR_CAM_FILE_TOO_LARGE",
                          "ERROR_CAM_NOT_ENOUGH_LINES",
                          "ERROR_CAM_TOO_MANY_LINES",
                          "ERROR_CAM_READ",
                          "Cutting Angle Min",
                          "Cutting Angle Max",
                          "MSG_ResetFullProfile",
                          "MSG_STEP_NOT_AVAILABLE",
                          "COL_MP_TYPE",
                          "COL_MP_DISTANCE",
                          "COL_MP_TIME",
                          "COL_MP_ACCELERATION",
                          "COL_MP_START_SPEED",
                          "COL_MP_END_SPEED",
                          "ACCELERATE",
                          "CONSTANT",
                          "BRAKE",
                          "WAIT",
                          "LAW_LINEAR",
                          "LAW_POLYNOM_5",
                          "LAW_BESTEHORN_SINE"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);

  for (const char* dimension : {"2", "5", "22"}) {
    SCOPED_TRACE(dimension);
    EXPECT_EQ(QueryCatalogue(std::string("SELECT COUNT(*) FROM DEFAULT_UNITS WHERE DIMENSION = '") +
                             dimension + "'"),
              std::vector<CatalogueRow>({{"1"}}));
  }

  CHostTestScope scope;
  const CCataloguePageRenderer renderer("IDD_MOTION_PROFILE_ROTARY_KNIFE");
  ASSERT_FALSE(HasFailure()) << scope.LogText();
  ASSERT_TRUE(CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.MOTION_PROFILE_TAB",
                                   "CAMBUILDER"));
  ASSERT_TRUE(
      CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM_DISABLED", "false"));
  renderer.BuildDialogVariables("SN1");
  const std::string html = renderer.Render("SN1");
  EXPECT_TRUE(
      std::regex_search(html, std::regex(R"re(<form class="dialog"[^>]* enctype="multipart/form-data")re")));
  for (const char* side : {"MIN", "MAX"}) {
    const std::string field =
        std::string(
            R"re(<input type="file" name="\*\.DLGDATA\.DLGVARS\.IDD_MOTION_PROFILE_ROTARY_KNIFE\.CAM\.)re") +
        side + R"re(\.CAM_FILE")re";
    EXPECT_TRUE(std::regex_search(html, std::regex(field))) << side;
    EXPECT_NE(html.find(std::string("IDC_CAM_") + side + "_EINLESEN_BUTTON"), std::string::npos) << side;
  }
  EXPECT_NE(html.find("value=\"CAMBUILDER\""), std::string::npos);
  // With more than one knife the CAM tab is not offered.
  ASSERT_TRUE(
      CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM_DISABLED", "true"));
  renderer.BuildDialogVariables("SN1");
  const std::string single = renderer.Render("SN1");
  EXPECT_EQ(single.find("CAM.MIN.CAM_FILE"), std::string::npos);
  EXPECT_NE(single.find("value=\"BEWEGUNGSPHASE\""), std::string::npos);
}
