// LinearWorkingPoints.cpp - one pass over the sorted speeds and the curve points.
#include "selection-client/data/LinearWorkingPoints.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/text/CLunexStringList.h"
#include "foundation/text/NumberText.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// Positions of a curve point's values: speed, maximum, short-time and continuous force.
constexpr size_t kSpeed = 0;
// The forces array of a row follows this order: index 0 maximum, 1 short-time, 2 continuous.
// AppendPoint relies on it when it assigns the columns.
constexpr size_t kForces[3] = {1, 2, 3};
void AppendPoint(CWorkingPointsData& points, const CLunexString& speedText,
                 const std::array<double, 3>& forces) {
  auto* row = new CWorkingPointData();
  row->SetString("Drehzahl", speedText);
  row->SetDouble("Fd", forces[2]);
  row->SetDouble("FKB", forces[1]);
  row->SetDouble("FMax", forces[0]);
  points.Append(row);
}

}  // namespace

// Both searches give npos at the end of the text, so leading, doubled and trailing separators add
// no item: "10;;20;" split at ";" gives 10 and 20.
void ParseSpeedList(const CLunexString& text, const char* separators, std::vector<double>& speeds) {
  size_t start = text.find_first_not_of(separators);
  while (start != std::string::npos) {
    const size_t end = text.find_first_of(separators, start);
    const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    speeds.push_back(StrToDouble(item.c_str()));
    start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
  }
}

bool InterpolateWorkingPoints(CWorkingPointsData& points, const CLunexString& speedList,
                              const CCharacteristicCurveTable& curves) {
  points.Clear();
  std::vector<double> speeds;
  ParseSpeedList(speedList, ";", speeds);
  if (speeds.empty()) return false;
  // The pass below never steps back in the speeds, so they must ascend. A speed given twice stays
  // and gets two rows.
  std::sort(speeds.begin(), speeds.end());

  const std::vector<CharacteristicPoint>& curve = curves.GetPoints();
  CharacteristicPoint previous;
  size_t next = 0;
  for (size_t index = 0; index < curve.size() && next < speeds.size(); ++index) {
    const CharacteristicPoint& point = curve[index];
    const double pointSpeed = point.values[kSpeed];
    // One curve point serves each waiting speed at or below it, so several speeds between two
    // points are handled before the curve moves on.
    for (; next < speeds.size() && pointSpeed >= speeds[next]; ++next) {
      const double speed = speeds[next];
      std::array<double, 3> forces{};
      for (size_t force = 0; force < 3; ++force) {
        const double here = point.values[kForces[force]];
        // The first point has no predecessor to interpolate from. In the other branch the speed
        // lies above the previous point, which would otherwise have taken it, and below this one,
        // so span is greater than 0.
        if (index == 0 || pointSpeed == speed) {
          forces[force] = here;
        } else {
          const double before = previous.values[kForces[force]];
          const double previousSpeed = previous.values[kSpeed];
          const double span = pointSpeed - previousSpeed;
          // The straight line as axis intercept plus slope times speed. From 50 at speed 1000 to
          // 30 at 2000, speed 1500 gives 70 - 0.02 * 1500 = 40.
          forces[force] =
              (before * pointSpeed - previousSpeed * here) / span + (here - before) / span * speed;
        }
      }
      // The speed key writes speed 0 as the smallest speed text, the row a lookup of "0" finds.
      AppendPoint(points, CWorkingPointsData::FormatSpeedKey(speed), forces);
    }
    previous = point;
  }
  // Beyond the curve a speed keeps its own text, however small.
  for (; next < speeds.size(); ++next)
    AppendPoint(points, FormatGeneralNumber(speeds[next], 8), {0.0, 0.0, 0.0});

  if (points.GetRowCount() == 0) return false;
  CLunexStringList headers;
  for (const char* name : {"Drehzahl", "Fd", "FKB", "FMax"}) headers.Add(name);
  points.SetHeaders(headers);
  return true;
}
