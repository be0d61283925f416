// ABaseTechnicalTester.h - the base of the motor families' technical testers: a candidate drive
// judged against the axis, and the two checks of working points against a characteristic curve.
//
// A working point is a speed in 1/min (a velocity for linear motors) and a torque in Nm (a
// force). The working-point table is the selection library's table of curve values per speed
// for one drive; a point finds its row by its speed key (CWorkingPointsData::FormatSpeedKey),
// and a point without a row passes unjudged. A point of speed and value both at or below 0 is
// skipped. The tester holds its search controller, filter, search data and drive under test
// without owning any of them.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class ABaseFilter;
class ABaseTechnicalSearchData;
class ABaseTechnicalSearchDataCache;
class CDrive;
class CMotorSelectionController;
class CSearchReport;
class CWorkingPointsData;

// Speed (or velocity) and torque (or force).
using SpeedValuePoint = std::pair<double, double>;
using SpeedValuePoints = std::vector<SpeedValuePoint>;

// The working points of one drive test, each list judged against its own curve: the maximum
// points, the short-time points and the continuous points. The search owns them and hands them
// to the test, which empties and fills them, and then to the utilisation.
struct SpeedPointLists {
  SpeedValuePoints maximum;
  SpeedValuePoints shortTime;
  SpeedValuePoints continuous;

  void Clear();
  // The distinct speeds of all three lists the library is asked for, as CSpeedPointSet writes
  // them; empty when no point has a speed or value above 0.
  CLunexString GetSpeedList() const;
};

class ABaseTechnicalTester {
public:
  ABaseTechnicalTester(CMotorSelectionController* controller, ABaseFilter* filter,
                       ABaseTechnicalSearchData* searchData);
  ABaseTechnicalTester(const ABaseTechnicalTester&) = delete;
  ABaseTechnicalTester& operator=(const ABaseTechnicalTester&) = delete;
  virtual ~ABaseTechnicalTester() = default;

  // The drive's cache key in the search data; the simulated drive's key for null.
  virtual CLunexString GetDriveId(const CDrive* drive) const = 0;
  // After a passed test: results of the test onto the drive. Nothing here.
  virtual void StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache);
  // The full test against a detailed motion profile. The option digit is the character the
  // search puts into the drive's displayed type code; the points and the table are the ones the
  // utilisation is computed from afterwards.
  [[nodiscard]] virtual bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                  ABaseTechnicalSearchDataCache* cache, CSearchReport& report) = 0;
  // The test without a detailed motion profile.
  [[nodiscard]] virtual bool TestCurvesOnly(char& optionDigit, SpeedPointLists& points,
                                            CWorkingPointsData& table, ABaseTechnicalSearchDataCache* cache,
                                            CSearchReport& report) = 0;
  [[nodiscard]] virtual bool GetUtilization(double& continuousPercent, double& maximumPercent,
                                            const SpeedPointLists& points,
                                            const CWorkingPointsData& table) = 0;

  // False, nothing remembered, without search data. Otherwise the drive becomes the drive under
  // test and Test (motion-profile flag set) or TestCurvesOnly answers.
  [[nodiscard]] bool TestDrive(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                               CDrive* drive, ABaseTechnicalSearchDataCache* cache, CSearchReport& report);
  // Both outputs 0, then GetUtilization.
  [[nodiscard]] bool GetUtilizationFactors(double& continuousPercent, double& maximumPercent,
                                           const SpeedPointLists& points, const CWorkingPointsData& table);

  // The largest value x 100 / curve value over the judged points, in percent; 0 when no point
  // could be judged. A point whose curve value is 0 has no utilisation: it is left out, with a
  // log line.
  static double GetMaxUtilization(const CWorkingPointsData& table, const SpeedValuePoints& points,
                                  const CLunexString& curveName);
  // False at the first judged point whose value x factor exceeds its curve value (a point on
  // the curve passes); the reason flag then goes to category 3 of the report's candidate under
  // test. True when no point fails.
  [[nodiscard]] static bool CheckPointsBelowCurve(CSearchReport& report, const CWorkingPointsData& table,
                                                  const SpeedValuePoints& points,
                                                  const CLunexString& curveName, unsigned reasonFlag,
                                                  double factor);

  CDrive* GetDrive() const { return m_drive; }

protected:
  CMotorSelectionController* m_controller;
  ABaseFilter* m_filter;
  ABaseTechnicalSearchData* m_searchData;
  CDrive* m_drive = nullptr;
};
