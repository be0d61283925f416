// CRotaryKnifeCAMTableDataTest.cpp - the rotary knife's CAM tables posted through the page's file
// fields: a cutter of 0.2 m with a roller of 100 mm, tables of 1024 positions with their cutting
// angle, roller diameter and format length (mm), and 1 m/s of material.
#include "profiles/rotaryknife/CRotaryKnifeCAMTableData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/MotionLimits.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kCAMRoot = "SN0";
constexpr const char* kCAMPage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM.";

// A CAM document: a cycloid over the cycle with the given parameters (a diameter of 0 gives none).
std::string CamTable(double angle, double diameter, double formatLength) {
  std::string xml = "<?xml version=\"1.0\"?>\n<CamDocument><ApplicationCamData><ApplicationData>";
  char parameter[160];
  std::snprintf(parameter, sizeof parameter, "<CamCurveParameter Name=\"cutangle\" Value=\"%g\"/>", angle);
  xml += parameter;
  if (diameter > 0) {
    std::snprintf(parameter, sizeof parameter, "<CamCurveParameter Name=\"Diameter\" Value=\"%g\"/>",
                  diameter);
    xml += parameter;
  }
  std::snprintf(parameter, sizeof parameter, "<CamCurveParameter Name=\"FormatLength\" Value=\"%g\"/>",
                formatLength);
  xml += parameter;
  xml += "</ApplicationData></ApplicationCamData><SlavePositionArray>";
  for (int i = 1; i <= kCAMTableLines; ++i) {
    char value[64];
    std::snprintf(value, sizeof value, "<double>%.17g</double>\n", 100.0 * i / kCAMTableLines);
    xml += value;
  }
  return xml + "</SlavePositionArray></CamDocument>\n";
}

}  // namespace

class CRotaryKnifeCAMTableDataTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"),
        std::map<CLunexString, CLunexString>{{"2", "4"}, {"5", "20"}, {"22", "71"}});
    SetApplicationShell(m_shell.get());
    // A posted table is read from a temporary copy.
    ASSERT_TRUE(m_tmpFiles.SetTempDir(m_folder.Path()));
    SetApplicationTmpFiles(&m_tmpFiles);
    m_data = std::make_unique<CRotaryKnifeCAMTableData>();
    SetCylinder(0.1);
    for (const char* speed : {"ID_MIN_MAX_MATERIALSPEED", "ID_MAX_MAX_MATERIALSPEED"})
      m_data->GetData().SetDouble(speed, 1, "20");
  }
  void TearDown() override {
    m_data.reset();
    SetApplicationTmpFiles(nullptr);
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }
  void SetCylinder(double metres) {
    m_data->SetMechanics(kCAMRoot, CQNTechvalue("3", 0.2), CQNTechvalue("3", metres), 1);
  }
  // The table posted in the side's file field, then the side's import button.
  void Import(bool minimal, const std::string& table) {
    const CLunexString field = CLunexString(kCAMPage) + (minimal ? "MIN.CAM_FILE" : "MAX.CAM_FILE");
    SetStoreText(field, CLunexString(table));
    SetStoreText(field + "__encoding", "");
    SetStoreText(field + "__filename", "knife.xml");
    m_data->OnDialogCommand(kCAMRoot,
                            minimal ? "IDC_CAM_MIN_EINLESEN_BUTTON" : "IDC_CAM_MAX_EINLESEN_BUTTON");
  }
  static CLunexString Message(bool minimal) {
    return GetStoreText(CLunexString(kCAMPage) + (minimal ? "MIN_ERROR_MESSAGE" : "MAX_ERROR_MESSAGE"));
  }
  static void ClearMessages() {
    for (const char* key : {"MIN_ERROR_MESSAGE", "MAX_ERROR_MESSAGE"})
      SetStoreText(CLunexString(kCAMPage) + key, "");
  }

  CTmpFiles m_tmpFiles;
  std::unique_ptr<CApplicationShellStandIn> m_shell;
  std::unique_ptr<CRotaryKnifeCAMTableData> m_data;
};

TEST_F(CRotaryKnifeCAMTableDataTest, ATableBuildsItsSideAndSetsTheAngleTheOtherSideMustMatch) {
  // With the minimal side empty any angle is taken.
  Import(false, CamTable(40, 100, 2000));
  EXPECT_TRUE(Message(false).IsEmpty()) << Message(false);
  EXPECT_EQ(m_data->GetData().GetDouble("ID_MAX_CUTTING_ANGLE", "71"), 40);
  EXPECT_EQ(m_data->GetData().GetDouble("ID_MAX_FORMATLENGTH", "3"), 2);
  EXPECT_GT(m_data->GetMotionProfile(false).GetPhaseCount(), 0);
  EXPECT_EQ(m_data->GetFullProfile(false).GetPhaseCount(), kCAMTableLines);
  m_data->DeleteSide(false);

  Import(true, CamTable(36, 100, 1000));
  ASSERT_TRUE(Message(true).IsEmpty()) << Message(true);
  EXPECT_EQ(m_data->GetTable(true).slavePositions.size(), static_cast<size_t>(kCAMTableLines));
  // The maximal table must cut at the minimal one's angle.
  Import(false, CamTable(40, 100, 2000));
  EXPECT_EQ(Message(false), "ERROR_CAM_CUTTING_ANGLE");
  EXPECT_EQ(m_data->GetMotionProfile(false).GetPhaseCount(), 0);
  ClearMessages();
  Import(false, CamTable(36, 100, 2000));
  EXPECT_TRUE(Message(false).IsEmpty()) << Message(false);
  EXPECT_TRUE(m_data->ValidateProfiles(kCAMRoot));

  // The page shows the coarse profiles, the motor search the full ones.
  const int pagePhases = m_data->GetMotionProfile(true).GetPhaseCount();
  EXPECT_LT(pagePhases, kCAMTableLines);
  SetStoreText(JoinStoreKey(GetSessionPath(), "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH"), "true");
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), kCAMTableLines);
  SetStoreText(JoinStoreKey(GetSessionPath(), "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH"), "false");
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), pagePhases);

  // Stored and loaded, both sides are back with their tables and full profiles.
  ASSERT_TRUE(m_data->Save("PROJECT.KNIFE_CAM"));
  for (const char* key : {"CAM_DATA_MIN", "CAM_DATA_MAX", "FULL_PROFILE_MIN", "FULL_PROFILE_MAX"})
    EXPECT_TRUE(CQNSStore::Exists(CLunexString("PROJECT.KNIFE_CAM.") + key)) << key;
  CRotaryKnifeCAMTableData loaded;
  ASSERT_TRUE(loaded.Load("PROJECT.KNIFE_CAM"));
  for (const bool minimal : {true, false}) {
    EXPECT_EQ(loaded.GetTable(minimal).slavePositions.size(), static_cast<size_t>(kCAMTableLines));
    EXPECT_EQ(loaded.GetFullProfile(minimal).GetPhaseCount(), kCAMTableLines);
    EXPECT_EQ(loaded.GetMotionProfile(minimal).GetPhaseCount(), pagePhases);
  }
  EXPECT_EQ(loaded.GetData().GetDouble("ID_MAX_FORMATLENGTH", "3"), 2);
}

TEST_F(CRotaryKnifeCAMTableDataTest, AnUpdateTheDutyRefusesEmptiesTheSide) {
  Import(true, CamTable(36, 100, 1000));
  ASSERT_TRUE(Message(true).IsEmpty()) << Message(true);
  m_data->GetData().SetDouble("ID_MIN_MAX_MATERIALSPEED", 0, "20");
  m_data->OnDialogCommand(kCAMRoot, "IDC_CAM_MIN_AKTUALISIEREN_BUTTON");
  EXPECT_EQ(Message(true), "ERROR_ROTARY_KNIFE_POSITIVE_MATERIAL_SPEED");
  EXPECT_TRUE(m_data->GetTable(true).slavePositions.empty());
  EXPECT_EQ(m_data->GetMotionProfile(true).GetPhaseCount(), 0);
  EXPECT_EQ(m_data->GetFullProfile(true).GetPhaseCount(), 0);
  EXPECT_EQ(m_data->GetData().GetDouble("ID_MIN_CUTTING_ANGLE", "71"), 0);
  EXPECT_EQ(m_data->GetData().GetDouble("ID_MIN_FORMATLENGTH", "3"), 0);
  m_data->WriteToDialog(kCAMRoot);
  EXPECT_EQ(GetStoreText(CLunexString(kCAMPage) + "CAM_MIN_UPDATE_DISABLED"), "true");
}

TEST_F(CRotaryKnifeCAMTableDataTest, BeforeUseBothTablesMustBeThereAndFitTheRoller) {
  // The maximal table for the 100 mm roller alone: the minimal side is missing.
  Import(false, CamTable(36, 100, 2000));
  ASSERT_TRUE(Message(false).IsEmpty()) << Message(false);
  EXPECT_FALSE(m_data->ValidateProfiles(kCAMRoot));
  EXPECT_EQ(Message(true), "ERROR_CAM_BOTH_PROFILES");
  EXPECT_TRUE(Message(false).IsEmpty());

  // A 120 mm roller and a minimal table for it: the maximal table no longer fits, which is told
  // in the minimal side's area when the page is written and before use.
  SetCylinder(0.12);
  ClearMessages();
  Import(true, CamTable(36, 120, 1000));
  m_data->WriteToDialog(kCAMRoot);
  EXPECT_EQ(GetStoreText(CLunexString(kCAMPage) + "CAM_MIN_UPDATE_DISABLED"), "false");
  EXPECT_EQ(Message(true), "ERROR_CAM_ROLLER_DIAMETER_CHANGED");
  EXPECT_TRUE(Message(false).IsEmpty());
  ClearMessages();
  EXPECT_FALSE(m_data->ValidateProfiles(kCAMRoot));
  EXPECT_EQ(Message(true), "ERROR_CAM_ROLLER_DIAMETER_CHANGED");
  // Back to the roller both tables were made for.
  SetCylinder(0.1);
  EXPECT_FALSE(m_data->ValidateProfiles(kCAMRoot));
  SetCylinder(0.12);
  m_data->DeleteSide(false);
  Import(false, CamTable(36, 120, 2000));
  EXPECT_TRUE(m_data->ValidateProfiles(kCAMRoot));
}

TEST_F(CRotaryKnifeCAMTableDataTest, ReportRowsAndTheSpeedUnitOfBothSides) {
  Import(true, CamTable(36, 100, 1000));
  std::vector<CLunexStringList> rows;
  m_data->GetValueRows(rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "Cutting Angle Min");
  EXPECT_EQ(rows[0][1].Left(2), "36");
  EXPECT_EQ(rows[0][2], "Cutting Angle Max");
  EXPECT_EQ(rows[1][0], "IDC_MIN_FORMATLAENGE_LABEL");
  EXPECT_EQ(rows[2][0], "IDC_MAX_MATERIALGESCHWINDIGKEIT_LABEL");
  EXPECT_TRUE(rows[2][2].IsEmpty());

  // m/min on the minimal side: the maximal side shows its speed in m/min too, the same speed.
  m_data->GetData().GetTechvalue("ID_MIN_MAX_MATERIALSPEED")->SetUnit("21");
  m_data->SyncMaterialSpeedUnit(true);
  const CQNTechvalue* maximal = m_data->GetData().GetTechvalue("ID_MAX_MAX_MATERIALSPEED");
  EXPECT_EQ(maximal->GetUnit(), "21");
  EXPECT_NEAR(maximal->GetValue("20"), 1, 1e-12);
}
