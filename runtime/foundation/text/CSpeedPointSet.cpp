// CSpeedPointSet.cpp - the speed lists of the drive search.
#include "foundation/text/CSpeedPointSet.h"

#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include "foundation/text/TextHelpers.h"

namespace {

// Speeds below this (zero and negative ones included) all go out as one tiny positive speed.
constexpr double kSpeedListTinyLimit = 0.01;
constexpr const char* kSpeedListTinyItem = "0.0000000001;";

void CollectListSpeeds(std::set<double>& speeds, const std::vector<CSpeedPoint>& points) {
  for (const CSpeedPoint& point : points) {
    // A NaN would break the ordering of the set.
    if (std::isnan(point.m_speed)) continue;
    if (point.m_speed > 0 || point.m_value > 0) speeds.insert(point.m_speed);
  }
}

// "%.8g;" of the speed under the "C" rules, whatever locale the thread is in.
CString FormatListSpeed(double speed) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), speed, std::chars_format::general, 8);
  CString item(buffer.data(), static_cast<int>(result.ptr - buffer.data()));
  item += ';';
  return item;
}

}  // namespace

void CSpeedPointSet::Clear() {
  m_points1.clear();
  m_points2.clear();
  m_points3.clear();
}

void CSpeedPointSet::AddPoint1(const CSpeedPoint& point) { m_points1.push_back(point); }

void CSpeedPointSet::AddPoint2(const CSpeedPoint& point) { m_points2.push_back(point); }

void CSpeedPointSet::AddPoint3(const CSpeedPoint& point) { m_points3.push_back(point); }

CString CSpeedPointSet::GetSpeedList() const {
  std::set<double> speeds;
  CollectListSpeeds(speeds, m_points1);
  CollectListSpeeds(speeds, m_points2);
  CollectListSpeeds(speeds, m_points3);

  CString list;
  for (double speed : speeds) {
    if (speed < kSpeedListTinyLimit) {
      list += kSpeedListTinyItem;
      continue;
    }
    CString item = FormatListSpeed(speed);
    if (speed > 1.0) item.Replace('.', ',');
    list += item;
  }
  TrimTrailingSemicolons(list);
  return list;
}
