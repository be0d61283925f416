// CWinderTechnicalTester.h - whether a drive with an S1 motor carries a winder at its maximal and
// at its minimal roll diameter.
//
// For each diameter the library gives the S1 curves at the motor speed; the continuous torque is
// judged against the continuous curve "Md", the accelerating and braking torques against the
// curve that fits the length of their phase (up to 10 s "Mkz10s", up to 60 s "Mkz60s", longer
// "Md"), then the standstill torque "Md0" at or below the standstill speed "n0" and the inertia
// ratio. The maximal diameter is judged first and the first failing check sets the drive's one
// reason; the holding brake comes last. The working points keep the signed torques.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "motor-search/types/s1/CS1TechnicalTester.h"

class ATorqueFilter;
class CWinderTechnicalSearchData;
class CWinderTechnicalSearchDataCache;

// Category 3 flags of the winder, maximal diameter first of each pair.
inline constexpr unsigned kWinderReasonMaxAboveMd = 0x4;
inline constexpr unsigned kWinderReasonMinAboveMd = 0x8;
inline constexpr unsigned kWinderReasonMaxAboveMkz10 = 0x10;
inline constexpr unsigned kWinderReasonMinAboveMkz10 = 0x20;
inline constexpr unsigned kWinderReasonMaxAboveMkz60 = 0x1000;
inline constexpr unsigned kWinderReasonMinAboveMkz60 = 0x80;
inline constexpr unsigned kWinderReasonMaxAboveMd0 = 0x400;
inline constexpr unsigned kWinderReasonMinAboveMd0 = 0x800;
// Category 2: search data, cache or filter of another kind; no speeds or working points.
inline constexpr unsigned kWinderReasonWrongData = 0x8;
inline constexpr unsigned kWinderReasonNoWorkingPoints = 0x10;
// Category 0: the holding brake asked for is not there.
inline constexpr unsigned kWinderReasonBrake = 0x100;

// "%.8g;%.8g" of both diameters' speeds ("64"), the smaller first, every "." made ",".
CLunexString BuildWinderSpeedList(CWinderTechnicalSearchData& searchData);
// The column's value at the speed ("64", written "%.8g") as a torque ("37"); 0 when the rows
// hold no such speed or column.
CQNTechvalue GetCurveValueAtSpeed(const CWorkingPointsData& table, const CQNTechvalue& speed,
                                  const char* column);

class CWinderTechnicalTester : public CS1TechnicalTester {
public:
  using CS1TechnicalTester::CS1TechnicalTester;

  // For a winder cache and a drive: the drive's brake values from the filter's holding-brake
  // option with no torque to hold (when there is a filter), then "JExt/JM", the maximal
  // diameter's inertia ratio in its display format without unit.
  void StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) override;
  // Search data, cache and filter of the winder and S1 kinds (else category 2 flag 0x8), the
  // library's curves at both speeds (none: category 2 flag 0x10), both diameters, maximal first,
  // then the holding brake (category 0 flag 0x100).
  [[nodiscard]] bool Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                          ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override;
  // One diameter's continuous, accelerating and braking torques against their curves, the
  // standstill limit and the inertia ratio; its points go into the lists.
  [[nodiscard]] bool CheckDiameter(SpeedPointLists& points, const CWorkingPointsData& table,
                                   CWinderTechnicalSearchData& searchData,
                                   CWinderTechnicalSearchDataCache& cache, const ATorqueFilter& filter,
                                   CSearchReport& report, bool minimal) const;
  // The speed is at most the drive's "n0" and the torque's magnitude above its "Md0".
  [[nodiscard]] bool ExceedsStandstillTorque(const CQNTechvalue& speed, const CQNTechvalue& torque) const;

protected:
  // The library's working points of the drive under test at the speeds.
  [[nodiscard]] virtual bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds);
};
