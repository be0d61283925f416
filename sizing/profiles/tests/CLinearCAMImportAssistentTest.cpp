// CLinearCAMImportAssistentTest.cpp - the CAM import on an even table of 1024 lines: its checks,
// its two profiles, its stored members and its page.
#include "profiles/assistants/CLinearCAMImportAssistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "motion/cam/ACAMProfileBuilder.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/MotionClassTable.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

// 1024 positions rising evenly to 100 % of the distance, starting at 2 m/s.
CAMTableData MakeEvenCAMTable() {
  CAMTableData table;
  // The first entry is 100/1024, about 0.098 %, and the last exactly 100 %. The table therefore
  // holds the position at the end of each line, and the zero at the start is not an entry.
  for (int i = 0; i < kCAMTableLines; ++i) table.slavePositions.push_back(100.0 * (i + 1) / kCAMTableLines);
  table.hasStartSpeed = true;
  table.startSpeed = 2;
  return table;
}

// 2.048 m in 1.024 s: every line 2 mm in 1 ms at the table's 2 m/s.
void SetEvenMove(CLinearCAMImportAssistent& assistent, double time = 1.024, double distance = 2.048) {
  // GetCAMData gives a reference, so this replaces the assistent's own table. Time and distance
  // are set apart from it, which lets a test zero one of them and keep a full table.
  assistent.GetCAMData() = MakeEvenCAMTable();
  assistent.SetName("cam");
  assistent.GetData().SetDouble("ID_TIME", time, "16");
  assistent.GetData().SetDouble("ID_DISTANCE", distance, "3");
}

constexpr const char* kCAMPageError = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE";

}  // namespace

using CLinearCAMImportAssistentTest = CProfilesTest;

TEST_F(CLinearCAMImportAssistentTest, AMoveWithoutDistanceOrTimeCreatesNothing) {
  const struct {
    double time, distance;
    const char* message;
  } cases[] = {{1.024, 0, "MSG_NO_DISTANCE"}, {0, 2.048, "MSG_NO_TIME"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh assistent for each case, so the phase count of 0 below cannot depend on the case
    // before.
    CLinearCAMImportAssistent assistent;
    SetEvenMove(assistent, c.time, c.distance);
    std::vector<std::unique_ptr<AMotionPhase>> phases;
    // 7 is neither zero nor the table's 2 m/s, so a refused call that still wrote the start speed
    // would show.
    double startSpeed = 7;
    EXPECT_FALSE(assistent.CreatePhases(phases, 0, startSpeed, true));
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(startSpeed, 7);
    EXPECT_EQ(assistent.GetDetailedProfile().GetPhaseCount(), 0);
    // The two messages differ, so one left over from the first case would fail the second.
    EXPECT_EQ(Text(kCAMPageError), c.message);
  }
}

TEST_F(CLinearCAMImportAssistentTest, CreatePhasesKeepsTheDetailedProfile) {
  CLinearCAMImportAssistent assistent;
  SetEvenMove(assistent);
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  // Differs from the table's 2 m/s, so the 2 expected below can only have been written by
  // CreatePhases.
  double startSpeed = 0.5;
  ASSERT_TRUE(assistent.CreatePhases(phases, 0, startSpeed, true));
  // The preset's 16 points give 64 coarse phases; the start speed is the table's.
  EXPECT_EQ(phases.size(), 64u);
  EXPECT_EQ(startSpeed, 2);
  for (const auto& phase : phases) {
    ASSERT_NE(dynamic_cast<const CLinearMotionPhase*>(phase.get()), nullptr);
    EXPECT_EQ(phase->GetMotionLaw(), kLawCAMImport);
  }
  // The second round shows that CreateFullPhases leaves the detailed profile intact: phases moved
  // out of it by the first call would be missing here.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    std::vector<std::unique_ptr<AMotionPhase>> full;
    assistent.CreateFullPhases(full);
    ASSERT_EQ(full.size(), 1024u);
    // The list owns its phases through unique_ptr, so they must be copies; a phase shared with the
    // profile would be deleted twice.
    EXPECT_NE(full.front().get(), assistent.GetDetailedProfile().GetPhase(0));
    // The last line covers 1/1024 of the distance: 2.048 m / 1024 = 0.002 m.
    EXPECT_NEAR(full.back()->GetData().GetDouble("ID_DISTANCE", "3"), 0.002, 1e-12);
  }

  // An empty table builds nothing: the list and the detailed profile stay as they were.
  assistent.GetCAMData().Clear();
  std::vector<std::unique_ptr<AMotionPhase>> none;
  // Time and distance are still set, so only the empty table can cause this refusal.
  EXPECT_FALSE(assistent.CreatePhases(none, 0, startSpeed, false));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(assistent.GetDetailedProfile().GetPhaseCount(), 1024);
}

TEST_F(CLinearCAMImportAssistentTest, SaveAndLoadKeepTheTableAndTheDetailedProfile) {
  CLinearCAMImportAssistent assistent;
  SetEvenMove(assistent);
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  double startSpeed = 0;
  // Must come before Save: this call fills the detailed profile whose 1024 phases are expected
  // after loading.
  ASSERT_TRUE(assistent.CreatePhases(phases, 0, startSpeed, false));
  ASSERT_TRUE(assistent.Save("SN0.CAM"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.CAM.CAM_DATA"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.CAM.BIG_PROFILE"));

  CLinearCAMImportAssistent loaded;
  ASSERT_TRUE(loaded.Load("SN0.CAM"));
  // Compared without tolerance: each position is a whole number divided by 1024, which a double
  // holds exactly, so the store must return the same values.
  EXPECT_EQ(loaded.GetCAMData().slavePositions, assistent.GetCAMData().slavePositions);
  EXPECT_TRUE(loaded.GetCAMData().hasStartSpeed);
  EXPECT_EQ(loaded.GetCAMData().startSpeed, 2);
  ASSERT_EQ(loaded.GetDetailedProfile().GetPhaseCount(), 1024);
  EXPECT_EQ(loaded.GetDetailedProfile().GetPhase(0)->GetKind(), 1);
  EXPECT_EQ(loaded.GetDetailedProfile().GetPhase(0)->GetMotionLaw(), kLawCAMImport);
  EXPECT_EQ(loaded.GetName(), "cam");

  // Clone hands over ownership. CreatePhases is called on neither the loaded assistent nor the
  // copy, so the 1024 phases must come from the stored profile, carried along by Clone.
  std::unique_ptr<AMotionProfileAssistent> copy(loaded.Clone());
  std::vector<std::unique_ptr<AMotionPhase>> full;
  copy->CreateFullPhases(full);
  EXPECT_EQ(full.size(), 1024u);
}

TEST_F(CLinearCAMImportAssistentTest, ThePageSetsTheCAMLaw) {
  CLinearCAMImportAssistent written;
  SetEvenMove(written);
  written.SetDirectionUp(false);
  written.WriteToDialog("SN0");
  const CLunexString base = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
  EXPECT_EQ(Text(base + "DIRECTION_CAM_IMPORT"), "DOWN");
  EXPECT_EQ(Text(base + "NAME_CAM_IMPORT"), "cam");
  EXPECT_EQ(Text(base + "TIME_CAM_IMPORT_UNIT"), "16");

  CLinearCAMImportAssistent read;
  // Starts from another law, so the CAM law found afterwards is the work of ReadFromDialog and not
  // a default.
  read.SetMotionLaw(kLawLinear);
  // Reads the variables that the other assistent wrote under the same session; the store is the
  // only link between the two.
  read.ReadFromDialog("SN0");
  EXPECT_EQ(read.GetMotionLaw(), kLawCAMImport);
  EXPECT_FALSE(read.GetData().GetFlag("ID_DIRECTION_UP"));
  EXPECT_NEAR(read.GetData().GetDouble("ID_DISTANCE", "3"), 2.048, 1e-9);
  EXPECT_TRUE(read.GetData().GetFlag("ID_TIME_CHECKED"));
  EXPECT_FALSE(read.GetData().GetFlag("ID_SPEED_CHECKED"));
}

TEST_F(CLinearCAMImportAssistentTest, TheClassTableGivesTheCAMImportAndTheBuilderLinearPhases) {
  std::unique_ptr<AMotionProfileAssistent> assistent(CreateMotionProfileAssistentOfId("LINEAR_CAM_IMPORT"));
  EXPECT_NE(dynamic_cast<CLinearCAMImportAssistent*>(assistent.get()), nullptr);

  const CAMTableData table = MakeEvenCAMTable();
  CCAMLinearProfileBuilder builder(&table, "cam", nullptr, nullptr, true);
  CMotionProfile profile;
  CLunexString error;
  ASSERT_TRUE(
      builder.BuildProfile(&profile, error, CQNTechvalue("16", 1.024), CQNTechvalue("3", 2.048), false));
  // Without this an empty profile would skip the loop and pass unnoticed.
  ASSERT_GT(profile.GetPhaseCount(), 0);
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    ASSERT_NE(dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(i)), nullptr) << i;
  }
}
