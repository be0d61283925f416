// CSpeedPointSet.h - three lists of (speed, value) points and the text of their distinct speeds.
//
// The drive search fills the lists separately and hands on the speeds of all three together
// as one ";"-separated text. The set only collects; it neither sorts nor merges the lists.
#pragma once

#include <vector>

#include "platform/framework/CString.h"

struct CSpeedPoint {
  double m_speed = 0;
  double m_value = 0;
};

class CSpeedPointSet {
public:
  // Empties all three lists.
  void Clear();
  // Appends the point to the first, second or third list.
  void AddPoint1(const CSpeedPoint& point);
  void AddPoint2(const CSpeedPoint& point);
  void AddPoint3(const CSpeedPoint& point);

  // The distinct speeds, ascending, of every point of the three lists whose speed or value is
  // above 0, separated by ";". A speed below 0.01 is written "0.0000000001"; any other with
  // eight significant digits, and above 1.0 with "," as its decimal point. A speed that is not
  // a number is left out. Empty when no point qualifies.
  CString GetSpeedList() const;

private:
  std::vector<CSpeedPoint> m_points1;
  std::vector<CSpeedPoint> m_points2;
  std::vector<CSpeedPoint> m_points3;
};
