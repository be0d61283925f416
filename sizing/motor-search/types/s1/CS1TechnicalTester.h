// CS1TechnicalTester.h - the tester base of the S1 family: the per-motor cache key and the
// utilisation against the S1 curves "Mkz10s", "Mkz60s" and "Md".
//
// By itself it judges nothing and rejects every candidate without a reason; an S1 application
// (the winder) derives its tester from it and supplies the test.
#pragma once

#include "selection-client/search/ABaseTechnicalTester.h"

// The key under which an S1 drive's per-motor cache is filed: the motor's inertia "J" as its full
// text (else "JM" when the row has no "J"), "|" and the motor. The inertia alone would let
// different motors of equal inertia share the first one's cache, and a row without either
// inertia would get an empty key. ACachedTechnicalSearchData::kSimulatedDriveId for null.
CLunexString GetS1DriveId(const CDrive* drive);

class CS1TechnicalTester : public ABaseTechnicalTester {
public:
  using ABaseTechnicalTester::ABaseTechnicalTester;

  // GetS1DriveId.
  CLunexString GetDriveId(const CDrive* drive) const override;
  // False without a reason: the S1 base judges no candidate.
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  [[nodiscard]] bool TestCurvesOnly(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                    ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // Continuous: the continuous points against "Md". Maximum: the maximum points against "Mkz10s"
  // when there are any, else the short-time points against "Mkz60s" when there are any, else the
  // continuous value. True.
  [[nodiscard]] bool GetUtilization(double& continuousPercent, double& maximumPercent,
                                    const SpeedPointLists& points, const CWorkingPointsData& table) override;
};
