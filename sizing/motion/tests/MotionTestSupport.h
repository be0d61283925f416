// MotionTestSupport.h - the invented application database of the motion tests, the fixture that
// opens it as "MEKASTO_DB", and linear phases built from given values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/data/CDBServer.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "platform/tests/support/TempFolder.h"

// The row of LAW_LINEAR (peak speed twice the mean, peak power at the fast end of a ramp),
// invented factor rows of the shaped laws but LAW_BESTEHORN_SINE, and "LAW_TEST_LINE" whose CV 2
// and CA 4 make the shaped formulas the linear ones.
inline constexpr const char* kMotionTestLawFactors =
    "CREATE TABLE MOTION_LAW_FACTORS (LAW TEXT, CV REAL, CA REAL, CJ REAL, CX_VT REAL, CX_AT REAL, CX_PT "
    "REAL);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_LINEAR', 2, 4, 0, 0, 0, 0.5);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_POLYNOM_3', 2, 6, 12, 1.5, 0.5, 0.42);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_POLYNOM_4', 2, 6, 24, 1.5, 0.5, 0.5);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_POLYNOM_5', 2, 5.7735, 60, 1.875, 0.21, 0.5);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_POLYNOM_8', 2, 5.6, 48, 1.9, 0.2, 0.45);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_SIMPLE_SINE', 2, 4.9348, 15.5, 1.5708, 0.5, 0.5);"
    "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_TEST_LINE', 2, 4, 0, 1, 0, 0.5);";

// The factor table as the application database; the law cache is emptied before and after.
class CMotionDatabaseTest : public testing::Test {
protected:
  void SetUp() override {
    GetMotionLawFactorCache().Clear();
    m_file = m_folder.PathOf("application.db");
    WriteMechanicsTestDatabase(m_file, kMotionTestLawFactors);
    ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + m_file.c_str(), kMotionLawDatabase), nullptr);
    SetApplicationDBServer(&m_server);
  }
  void TearDown() override {
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
    GetMotionLawFactorCache().Clear();
  }

  CTempFolder m_folder{"motion"};
  std::string m_file;
  CDBServer m_server;
};

// A linear phase of LAW_LINEAR with the values as given; nothing is solved.
inline std::unique_ptr<CStandInLinearMotionPhase> MakeLinearTestPhase(const char* type, bool up, double time,
                                                                      double distance, double endSpeed) {
  auto phase = std::make_unique<CStandInLinearMotionPhase>();
  phase->SetPhaseType(type);
  phase->SetMotionLaw(kLawLinear);
  phase->SetDirectionUp(up);
  const CQNTechvalue t("16", time);
  const CQNTechvalue s("3", distance);
  const CQNTechvalue v("20", endSpeed);
  phase->SetTime(&t);
  phase->SetDistance(&s);
  phase->SetEndSpeed(&v);
  return phase;
}
