// RotaryKnifeDataTest.cpp - the rotary knife's formulas, page texts, display options, phase
// tables, profile charts and profile pictures.
#include "motion/special/ABaseRotaryKnifeData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/chart/CPointHost.h"
#include "motion/chart/CProfileChart.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/PictureTestSupport.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Makes the abstract base usable: the dialog methods pass straight on to the base's display option
// methods, so the tests exercise the base's code. The node name KNIFE puts the page's keys under
// SN0.KNIFE, and ValidateProfiles accepts everything, so no test here depends on validation.
class CTestRotaryKnifeData : public ABaseRotaryKnifeData {
public:
  void ReadFromDialog(const CLunexString& root) override { ReadDisplayOptions(root); }
  void WriteToDialog(const CLunexString& root) override { WriteDisplayOptions(root); }
  void SetDefaults() override { ResetDisplayOptions(); }
  void OnDialogCommand(const CLunexString&, const CLunexString&) override {}
  void GetValueRows(std::vector<CLunexStringList>&) override {}
  CLunexString GetDialogNode() override { return "KNIFE"; }
  bool ValidateProfiles(const CLunexString&) override { return true; }
};

// Returns a marker for a missing key, so that a test can tell it from a key that holds an empty
// text.
CLunexString StoreText(const CLunexString& key) {
  CLunexString text;
  return CQNSStore::GetString(key, text) ? text : CLunexString("(absent)");
}

// A rotary phase first, then up 0.2 m accelerating to 2 m/s and back down to standstill.
CMotionProfile MakeKnifeProfile() {
  CMotionProfile profile;
  // The rotary phase takes index 0, which moves the linear phases to 1 and 2. The table tests use
  // this to tell phase indices from row counts.
  profile.InsertPhase(std::make_unique<CStandInRotativeMotionPhase>(), -1);
  // The numbers agree with each other: from rest to 2 m/s in 0.2 s is 10 m/s², and the mean speed
  // of 1 m/s covers 0.2 m. The brake mirrors them downward, so the profile ends where it began.
  auto up = MakeLinearTestPhase("ACCELERATE", true, 0.2, 0.2, 2);
  const CQNTechvalue a("81", 10);
  up->SetAcceleration(&a);
  // Ownership passes to the profile; the acceleration has to be set before this, as the local
  // pointer is given away.
  profile.InsertPhase(std::move(up), -1);
  profile.InsertPhase(MakeLinearTestPhase("BRAKE", false, 0.2, 0.2, 0), -1);
  return profile;
}

}  // namespace

TEST(RotaryKnifeFormulaTest, GeometryOfTheKnifeDrum) {
  CTestRotaryKnifeData data;
  const CQNTechvalue diameter("3", 0.1);
  // The knife count of 2 matters below: the cutting length and the free arc read it from the data
  // and do not take it as an argument.
  data.SetMechanicsValues("SN0", &diameter, nullptr, 2);
  const CQNTechvalue u = ABaseRotaryKnifeData::GetCutterCircumference(data);
  EXPECT_EQ(u.GetValue("3"), 0.3141592653589794);
  const CQNTechvalue angle("71", 36);
  // 36 of 360 degrees is a tenth of the circumference π·0.1.
  const CQNTechvalue arc = ABaseRotaryKnifeData::GetArcLength(u, angle);
  EXPECT_EQ(arc.GetValue("3"), 0.03141592653589794);
  // Two knives with an arc of 0.031416 each give 0.062832.
  EXPECT_EQ(ABaseRotaryKnifeData::GetCuttingLength(data, u, angle).GetValue("3"), 0.06283185307179588);
  // Each knife has half the circumference, 0.157080, and its own arc of 0.031416 is taken off,
  // which leaves 0.125664.
  EXPECT_EQ(ABaseRotaryKnifeData::GetFreeArcPerKnife(data, arc, u).GetValue("3"), 0.12566370614359176);
  EXPECT_DOUBLE_EQ(ABaseRotaryKnifeData::CalculateMinFormatTime(CQNTechvalue("3", 0.6), CQNTechvalue("20", 2))
                       .GetValue("16"),
                   0.3);
  // A speed of 0 gives a time of 0 and no division by zero.
  EXPECT_EQ(
      ABaseRotaryKnifeData::CalculateTravelTime(CQNTechvalue("3", 0.6), CQNTechvalue("20", 0)).GetValue("16"),
      0);

  // A null diameter keeps the stored 0.1, while the knife count of 0 is taken over. With no knives
  // the free arc comes out as 0 although its formula divides by the count.
  data.SetMechanicsValues("SN0", nullptr, nullptr, 0);
  EXPECT_EQ(data.GetData().GetDouble("ID_MECHANICS_CROSS_CUTTER_DIAMETER", "3"), 0.1);
  EXPECT_EQ(ABaseRotaryKnifeData::GetFreeArcPerKnife(data, arc, u).GetValue("3"), 0);
  EXPECT_EQ(ABaseRotaryKnifeData::GetCuttingLength(data, u, angle).GetValue("3"), 0);
  (void)CQNSStore::Remove("SN0.KNIFE");
}

using RotaryKnifeDataTest = CMechanicsUnitTablesTest;

TEST_F(RotaryKnifeDataTest, RequirementAndErrorTextsOfBothSides) {
  CTestRotaryKnifeData data;
  const struct {
    const char* text;
    const char* minimal;
    const char* maximal;
  } cases[] = {
      {"a|||b", "a", "b"}, {"whole", "whole", "whole"}, {"|||b|||c", "", "b|||c"}, {"a|||", "a", ""}};
  // The text is split at the first separator and the rest stays whole, further separators
  // included. Without a separator both sides get the full text.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    data.SetValuesText("SN0", row.text);
    EXPECT_EQ(StoreText("SN0.KNIFE.MIN_WERTE_TEXT"), row.minimal);
    EXPECT_EQ(StoreText("SN0.KNIFE.MAX_WERTE_TEXT"), row.maximal);
  }
  // The last argument picks the side, false being the maximal one. A message shows the error field
  // and hides the values in its place.
  data.SetErrorMessage("SN0", "too fast", false);
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_ERROR_MESSAGE"), "too fast");
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_HIDE_ERRORMESSAGE"), "false");
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_HIDE_VALUES"), "true");
  // An empty message turns this round for the minimal side, and the maximal side keeps its error
  // on display.
  data.SetErrorMessage("SN0", "", true);
  EXPECT_EQ(StoreText("SN0.KNIFE.MIN_HIDE_ERRORMESSAGE"), "true");
  EXPECT_EQ(StoreText("SN0.KNIFE.MIN_HIDE_VALUES"), "false");
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_HIDE_ERRORMESSAGE"), "false");
}

TEST_F(RotaryKnifeDataTest, DisplayOptionsAndPhaseTables) {
  CTestRotaryKnifeData data;
  data.WriteToDialog("SN0");
  // A new object has −1 as its selected phase, whereas after SetDefaults it is 0, as checked at
  // the end of this test.
  EXPECT_EQ(StoreText("SN0.KNIFE.MIN_MOTION_PROFILE_SELECTED"), "-1");
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_WEG_CHECK"), "true");

  ASSERT_TRUE(CQNSStore::SetString("SN0.KNIFE.MAX_WEG_CHECK", "false"));
  ASSERT_TRUE(CQNSStore::SetString("SN0.KNIFE.MAX_MOTION_PROFILE_SELECTED", "2"));
  // The names differ between page and data: MAX_MOTION_PROFILE_SELECTED on the page is held as
  // ID_MAX_PHASE_SELECTED.
  data.ReadFromDialog("SN0");
  EXPECT_EQ(data.GetData().GetText("ID_MAX_WEG_CHECK"), "false");
  EXPECT_EQ(data.GetData().GetText("ID_MAX_PHASE_SELECTED"), "2");

  // A stale row of an earlier, longer profile goes with the table.
  ASSERT_TRUE(CQNSStore::SetString("SN0.KNIFE.MIN_MOTION_PROFILE[7].TIME", "9"));
  CMotionProfile profile = MakeKnifeProfile();
  // A start speed other than 0 gives the first linear row a signed start speed, since zero is
  // written without a sign. It also differs from the end speed of 2, so the two cells can be told
  // apart.
  profile.SetStartSpeed(0.5);
  data.SetMotionProfile(profile, true);
  data.WriteToDialog("SN0");
  EXPECT_EQ(StoreText("SN0.KNIFE.MIN_MOTION_PROFILE[7].TIME"), "(absent)");
  // Rows are numbered by phase index, so the rotary phase leaves a gap at 0 and does not move the
  // others up.
  EXPECT_FALSE(CQNSStore::Exists("SN0.KNIFE.MIN_MOTION_PROFILE[0]"));
  EXPECT_FALSE(CQNSStore::Exists("SN0.KNIFE.MAX_MOTION_PROFILE[1]"));
  const CLunexString up = "SN0.KNIFE.MIN_MOTION_PROFILE[1]";
  const CLunexString down = "SN0.KNIFE.MIN_MOTION_PROFILE[2]";
  EXPECT_EQ(StoreText(up + ".style"), "");
  // Comparing just the first character checks the direction's sign without tying the test to the
  // number format.
  EXPECT_EQ(StoreText(up + ".DISTANCE").substr(0, 1), "+");
  EXPECT_EQ(StoreText(up + ".START_SPEED").substr(0, 1), "+");
  EXPECT_NE(StoreText(up + ".ACCELERATION"), "(absent)");
  EXPECT_NE(StoreText(up + ".TIME"), "(absent)");
  EXPECT_EQ(StoreText(down + ".DISTANCE").substr(0, 1), "-");
  // The running start speed is the end speed of the phase before.
  EXPECT_EQ(StoreText(down + ".START_SPEED").substr(1), StoreText(up + ".END_SPEED").substr(1));
  EXPECT_EQ(StoreText(down + ".START_SPEED").substr(0, 1), "-");
  EXPECT_NE(StoreText(up + ".START_SPEED"), StoreText(up + ".END_SPEED"));

  std::vector<CLunexStringList> rows;
  ASSERT_TRUE(data.GetReportTable(rows, true));
  // Unlike the page table, the report closes the gap: the rotary phase is skipped and the two
  // linear phases become rows 0 and 1.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].GetSize(), 6);
  EXPECT_EQ(rows[0].GetAt(0), "ACCELERATE/direction forward");
  EXPECT_EQ(rows[1].GetAt(0), "BRAKE/direction back");
  // Columns 4 and 5 hold the start and end speed. The texts match as a whole, so the report's
  // speeds, unlike the page's, are not signed by direction.
  EXPECT_EQ(rows[1].GetAt(4), rows[0].GetAt(5));
  EXPECT_FALSE(CQNSStore::Exists("SN0.TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH"));

  // This calls just ResetDisplayOptions in the test class, so it is the base's reset that empties
  // the profiles.
  data.SetDefaults();
  EXPECT_EQ(data.GetMotionProfile(true).GetPhaseCount(), 0);
  data.WriteToDialog("SN0");
  EXPECT_EQ(StoreText("SN0.KNIFE.MIN_MOTION_PROFILE_SELECTED"), "0");
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_MOTION_PROFILE_SELECTED"), "0");
  EXPECT_EQ(StoreText("SN0.KNIFE.MAX_WEG_CHECK"), "true");
  // Writing an empty profile must also remove the rows of the previous one.
  EXPECT_FALSE(CQNSStore::Exists("SN0.KNIFE.MIN_MOTION_PROFILE[1]"));
}

TEST_F(RotaryKnifeDataTest, ProfilesAndValuesGoThroughTheStore) {
  CTestRotaryKnifeData saved;
  const CQNTechvalue diameter("3", 0.25);
  saved.SetMechanicsValues("SN0", &diameter, nullptr, 3);
  // One side alone is filled, so the counts 3 and 0 after loading show that the sides are not
  // mixed up. The 3 includes the rotary phase, which is stored too.
  saved.SetMotionProfile(MakeKnifeProfile(), false);
  ASSERT_TRUE(saved.Save("SN0.KNIFE_DATA"));
  CTestRotaryKnifeData loaded;
  ASSERT_TRUE(loaded.Load("SN0.KNIFE_DATA"));
  EXPECT_EQ(loaded.GetMotionProfile(false).GetPhaseCount(), 3);
  EXPECT_EQ(loaded.GetMotionProfile(true).GetPhaseCount(), 0);
  EXPECT_DOUBLE_EQ(loaded.GetData().GetDouble("ID_MECHANICS_CROSS_CUTTER_DIAMETER", "3"), 0.25);
  EXPECT_EQ(loaded.GetData().GetDouble("ID_MECHANICS_NUMBER_KNIFES", ""), 3);
  CTestRotaryKnifeData nothing;
  EXPECT_FALSE(nothing.Load("SN0.NO_KNIFE"));

  // A profile the store cannot take (its node is a leaf) fails the save, though the values land.
  ASSERT_TRUE(CQNSStore::SetInt("SN0.KNIFE_REFUSED.MAX_MOTION_PROFILE", 1));
  // Save is not all or nothing: after a false result the node can already hold the new values.
  EXPECT_FALSE(saved.Save("SN0.KNIFE_REFUSED"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.KNIFE_REFUSED.DATA"));
}

TEST_F(RotaryKnifeDataTest, ProfilePicturesTakeTheFlagsWithoutCase) {
  CTestRotaryKnifeData data;
  data.SetMotionProfile(MakeKnifeProfile(), true);
  // Without a temporary-file registry no picture can be made.
  data.UpdateProfileImages("SN0", false);
  EXPECT_EQ(StoreText("SN0.KNIFE.MIN_MOTION_PROFILE_IMAGE"), "/QNImages/leer.gif");

  CTempFolder folder("knifepictures");
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.SetTempDir(folder.Path()));
  // The registry is a local object and is registered by pointer, so the pointer is reset to null
  // at the end of the test.
  SetApplicationTmpFiles(&tmpFiles);
  // Only the distance curve, its flag in capitals.
  for (const char* name : {"ID_MIN_GESCHWINDIGKEIT_CHECK", "ID_MIN_BESCHLEUNIGUNG_CHECK"}) {
    data.GetData().AddPlainValue(name, CVariant("false"));
  }
  data.GetData().AddPlainValue("ID_MIN_WEG_CHECK", CVariant("TRUE"));
  data.UpdateProfileImages("SN0", false);
  const CLunexString url = StoreText("SN0.KNIFE.MIN_MOTION_PROFILE_IMAGE");
  ASSERT_EQ(url.substr(0, 5), "/tmp/");
  // The address is /tmp/ plus the file name; cutting off those five characters and adding the rest
  // to the temporary folder gives the file on disk.
  const std::string path = (std::filesystem::path(folder.Path()) / url.substr(5).c_str()).string();
  const PictureFacts facts = ReadPictureFacts(path);
  EXPECT_EQ(facts.width, 375u);
  EXPECT_EQ(facts.height, 140u);
  // The blue can be seen only if the flag written in capitals was understood, as the distance is
  // the one curve switched on.
  EXPECT_TRUE(facts.distanceColourSeen);
  // The empty maximal profile still gets its own picture.
  EXPECT_NE(StoreText("SN0.KNIFE.MAX_MOTION_PROFILE_IMAGE"), url);

  // Magnified: only the side the flag names, in the big picture.
  ASSERT_TRUE(CQNSStore::Remove("SN0.KNIFE"));
  data.SetMagnifiedProfileIsMinimal(true);
  data.UpdateProfileImages("SN0", true);
  const CLunexString big =
      StoreText("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.MOTION_PROFILE_BIG_IMAGE");
  ASSERT_EQ(big.substr(0, 5), "/tmp/");
  EXPECT_FALSE(CQNSStore::Exists("SN0.KNIFE.MIN_MOTION_PROFILE_IMAGE"));
  EXPECT_EQ(ReadPictureFacts((std::filesystem::path(folder.Path()) / big.substr(5).c_str()).string()).width,
            795u);
  SetApplicationTmpFiles(nullptr);
}

TEST_F(RotaryKnifeDataTest, TheProfileChartShowsTheSideAskedFor) {
  CTestRotaryKnifeData data;
  CMotionProfile minimal;
  // Both profiles last 1 s, with 1 m at 1 m/s against 3 m at 3 m/s, so the last point of a curve
  // tells which side was drawn.
  minimal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 1, 1), -1);
  CMotionProfile maximal;
  maximal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 3, 3), -1);
  data.SetMotionProfile(minimal, true);
  data.SetMotionProfile(maximal, false);
  for (const bool side : {true, false}) {
    SCOPED_TRACE(side ? "minimal" : "maximal");
    CMPChart chart;
    CreateOffscreenChart({0, 0, 375, 140}, chart);
    data.DrawProfileChart(chart, side);
    const auto& curves = chart.GetCurves();
    ASSERT_EQ(curves.size(), 3u);
    // The map holds the curves by a base type; the cast gives null for another kind of curve,
    // which is why the pointers are asserted before use.
    const auto* distance = dynamic_cast<const CPointHost*>(curves.at("DISTANCE"));
    const auto* speed = dynamic_cast<const CPointHost*>(curves.at("VELOCITY"));
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(curves.count("ACCELERATION"));
    EXPECT_DOUBLE_EQ(distance->GetPoints().back().second, side ? 1 : 3);
    EXPECT_DOUBLE_EQ(speed->GetPoints().back().second, side ? 1 : 3);
    EXPECT_EQ(chart.Axis(1).title, "[s]");
  }
}
