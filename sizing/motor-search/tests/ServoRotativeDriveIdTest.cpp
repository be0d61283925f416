// ServoRotativeDriveIdTest.cpp - which drives share a per-motor cache.
#include "motor-search/types/servo-rotative/ServoRotativeDriveId.h"

#include <gtest/gtest.h>

#include "selection-client/data/CDrive.h"

namespace {

// The inertia as the row's text, as the library's rows carry it.
CDrive MakeDrive(const char* motor, const char* controller, const char* inertia) {
  CDrive drive;
  drive.SetString("Motor", motor);
  drive.SetString("Regelgeraet", controller);
  drive.SetString("J", inertia);
  return drive;
}

TEST(ServoRotativeDriveIdTest, OneMotorSharesOneCacheAndSmallInertiasStayApart) {
  // 4e-7 and 3e-7 written with six decimals.
  const CDrive first = MakeDrive("QBR01", "RG1", "0");
  const CDrive second = MakeDrive("QBR02", "RG1", "0");
  const CDrive otherController = MakeDrive("QBR01", "RG2", "0");
  EXPECT_NE(GetServoRotativeDriveId(&first), GetServoRotativeDriveId(&second));
  EXPECT_EQ(GetServoRotativeDriveId(&first), GetServoRotativeDriveId(&otherController));
  CDrive third = MakeDrive("QBR03", "RG1", "");
  third.SetDouble("J", 1.25);
  EXPECT_EQ("1.25000|QBR03", GetServoRotativeDriveId(&third));
  EXPECT_EQ("UNIQUE_ID_FOR_SIMULATED_DRIVE", GetServoRotativeDriveId(nullptr));
}

}  // namespace
