// ProfilesTestSupport.h - the fixture of the profile tests: the invented unit tables and the
// motion-law factors of the motion tests in one application database server, and the profile
// classes registered into the motion class table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/laws/MotionLaws.h"
#include "motion/tests/MotionTestSupport.h"
#include "profiles/ProfileClasses.h"

class CProfilesTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    GetMotionLawFactorCache().Clear();
    const std::string file = m_folder.PathOf("application.db");
    WriteMechanicsTestDatabase(file, kMotionTestLawFactors);
    ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + file.c_str(), kMotionLawDatabase), nullptr);
    RegisterProfileClasses();
  }
  void TearDown() override {
    GetMotionLawFactorCache().Clear();
    CMechanicsUnitTablesTest::TearDown();
  }
};
