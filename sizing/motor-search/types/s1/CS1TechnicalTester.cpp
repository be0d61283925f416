// CS1TechnicalTester.cpp - the S1 family's cache key and utilisation.
#include "motor-search/types/s1/CS1TechnicalTester.h"

#include "catalogue/objects/CVariant.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

// Names the cache that drives of one motor share and reports how heavily the working points load
// the motor's curves. GetS1DriveId builds the key and GetDriveId passes it on, so both give the
// same text: an inertia text of 0.5 and a motor A make "0.5|A". The two tests return false and
// leave their arguments untouched, while GetUtilization works from the point lists and the table
// alone.
CLunexString GetS1DriveId(const CDrive* drive) {
  if (drive == nullptr) return ACachedTechnicalSearchData::kSimulatedDriveId;
  const char* const inertia = drive->HasAttribute("J") ? "J" : "JM";
  return drive->GetAttribute(inertia).ToString(-1) + "|" + drive->GetMotor();
}

CLunexString CS1TechnicalTester::GetDriveId(const CDrive* drive) const { return GetS1DriveId(drive); }

bool CS1TechnicalTester::Test(char& /*optionDigit*/, SpeedPointLists& /*points*/,
                              CWorkingPointsData& /*table*/, ABaseTechnicalSearchDataCache* /*cache*/,
                              CSearchReport& /*report*/) {
  return false;
}

bool CS1TechnicalTester::TestCurvesOnly(char& /*optionDigit*/, SpeedPointLists& /*points*/,
                                        CWorkingPointsData& /*table*/,
                                        ABaseTechnicalSearchDataCache* /*cache*/, CSearchReport& /*report*/) {
  return false;
}

bool CS1TechnicalTester::GetUtilization(double& continuousPercent, double& maximumPercent,
                                        const SpeedPointLists& points, const CWorkingPointsData& table) {
  continuousPercent = GetMaxUtilization(table, points.continuous, "Md");
  // The first list that has points decides, whatever its result: maximum points at 80 percent hide
  // short-time points at 110. The continuous value must be set first because the last branch
  // copies it.
  if (!points.maximum.empty()) {
    maximumPercent = GetMaxUtilization(table, points.maximum, "Mkz10s");
  } else if (!points.shortTime.empty()) {
    maximumPercent = GetMaxUtilization(table, points.shortTime, "Mkz60s");
  } else {
    maximumPercent = continuousPercent;
  }
  return true;
}
