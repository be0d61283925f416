// POTTestSupport.h - the smallest rotative on-time data for the tests: fixed speeds, no table,
// and the working points the test gives.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "motion/pot/APOTData.h"

class CTestPOTData : public APOTServoRotativeData {
public:
  CTestPOTData() : APOTServoRotativeData(CQNTechvalue("28", 12)) {}
  CBaseData* Clone() const override { return new CTestPOTData(*this); }
  void GetTableRows(std::vector<CLunexStringList>&) const override {}
  void GetTableTitles(CLunexStringList&) const override {}
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override { points = m_points; }
  double GetAccelerationValue() const override { return 0; }
  double GetDecelerationValue() const override { return 0; }
  double GetSpeedGearSpeed() const override { return 0; }
  double GetWorkSpeed() const override { return 0; }

  std::vector<std::pair<double, double>> m_points;
};
