// CDetailsDrawingHelper.cpp - the details diagrams' curves and their picture.
#include "results/details/CDetailsDrawingHelper.h"

#include <span>
#include <utility>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "motion/chart/CPointHost.h"
#include "results/details/CDetailsChart.h"
#include "results/details/DetailsCurveColors.h"
#include "results/details/DetailsCurveStyles.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"

namespace {

// Hands the points to the chart as a curve (a point curve or a point set) of the style; the chart
// keeps its own copy.
template <class Curve>
void HandDetailsCurveToChart(CDetailsChart& chart, const CDetailsAssistent::CurvePointList& points,
                             const SDetailsCurveStyle& style) {
  // Curve is CPointCurve for the lines and CPointSet for the markers. The points are repacked
  // because SetCurvePoints is given plain x/y pairs instead of the assistant's own point type.
  std::vector<std::pair<double, double>> pairs;
  pairs.reserve(points.size());
  for (const CDetailsAssistent::SCurvePoint& point : points) pairs.emplace_back(point.x, point.y);
  Curve curve;
  // The style's kind is a pen style when Curve is a point curve and a marker kind when it is a
  // point set, so a style must go with the matching template argument.
  CMKQNDrawingHelper::SetCurvePoints(pairs, curve, style.line, style.fill, style.kind, style.width);
  chart.SetCurve(style.id, &curve);
}

// The value of a characteristic column in the diagram's quantity.
double DetailsDiagramValue(double value, double speed, bool torqueColumn, bool power) {
  // A conversion runs only when the column's quantity differs from the diagram's. With power set,
  // a torque column goes through TorqueToPowerKW and a power column passes unchanged; without it,
  // a power column goes through PowerToTorque and a torque column passes unchanged.
  if (power && torqueColumn) return CDetailsAssistent::TorqueToPowerKW(value, speed);
  if (!power && !torqueColumn) return CDetailsAssistent::PowerToTorque(value, speed);
  return value;
}

}  // namespace

// Each kind maps to one getter of the assistant, whose result is returned as it is. The three
// direct kinds share a getter, which therefore receives the kind too.
bool CDetailsDrawingHelper::GetCurveKind(int kind, CDetailsAssistent& assistant, bool power,
                                         CurvePointList& points) {
  switch (kind) {
    case kCurveWorkingPoints:
      return assistant.GetWorkingPoints(points, power);
    case kCurveEffectivePoint:
      return assistant.GetEffectivePoint(points, power);
    case kCurveDirectMaximum:
    case kCurveDirectShortTime:
    case kCurveDirectContinuous:
      return assistant.GetDirectSelectionPoints(points, kind, power);
    case kCurveReducedShortTime:
      return assistant.GetReducedKBCurve(points, power);
    case kCurveReducedContinuous:
      return assistant.GetReducedContCurve(points, power);
    default:
      // The list is not touched here, so after false it may still hold the points of an earlier
      // call; callers must test the result before using it.
      return false;
  }
}

bool CDetailsDrawingHelper::GetCharacteristicCurves(CurvePointList& maximum, CurvePointList& shortTime,
                                                    CurvePointList& continuous,
                                                    CurvePointList& motorContinuous, bool power) {
  // The position in this array is the table column less one: column 3, the continuous line, goes
  // to lists[2]. The array shown below and kDetailsLineStyles use the same order, so a change to
  // one must be made in all three.
  CurvePointList* lists[] = {&maximum, &shortTime, &continuous, &motorContinuous};
  // Clearing comes before the first early return, so a false result never leaves old points in the
  // caller's lists.
  for (CurvePointList* list : lists) list->clear();
  CDrive* drive = m_assistant == nullptr ? nullptr : m_assistant->GetDrive();
  if (drive == nullptr || drive->IsSimulated()) return false;
  if (drive->GetCharacteristicCurves().GetPoints().empty()) {
    // The lines of a found drive are asked for once and kept with it.
    CCharacteristicCurveTable asked;
    const CLunexString motor = drive->GetMotor(), controller = drive->GetRegulator(),
                       supply = drive->GetSupply();
    if (CCorvaneWorker::CalculateCharacteristicLines(&asked, &drive->GetSettings(), &motor, &controller,
                                                     &supply, drive->GetListType())) {
      // Later calls find the points in the drive and skip the calculation. The failure branch
      // stores nothing, so the next picture asks again.
      drive->SetCharacteristicCurvesIfEmpty(asked);
    } else {
      QNLogTrace::GetInstance().GetStream()
          << "CDetailsDrawingHelper::GetCharacteristicCurves() has no characteristic lines for " << motor
          << " with " << controller << "\n";
    }
  }
  // The table is read from the drive again because the block above may just have filled it; after
  // a failed calculation it is still empty and the next test ends the call.
  const CCharacteristicCurveTable& table = drive->GetCharacteristicCurves();
  if (table.GetPoints().empty()) return false;
  const bool shown[] = {m_assistant->ShowMaxCurve(power), m_assistant->ShowKBCurve(power),
                        m_assistant->ShowContCurve(power), m_assistant->ShowMotorContCurve(power)};
  bool any = false;
  for (int column = 1; column <= 4; ++column) {
    // A column is left out when the table lacks it or the assistant hides it for this diagram; its
    // list then stays empty while the others are filled.
    if (!table.HasColumn(column) || !shown[column - 1]) continue;
    const bool torqueColumn = table.IsTorqueOrForceColumn(column);
    for (const CharacteristicPoint& point : table.GetPoints()) {
      // Value 0 of a point is the speed, shared by its columns 1 to 4; it is both the x coordinate
      // and an input of the conversion between torque and power.
      const double speed = point.values[0];
      CDetailsAssistent::PushBackCurvePoint(
          speed, DetailsDiagramValue(point.values[static_cast<size_t>(column)], speed, torqueColumn, power),
          *lists[column - 1]);
      any = true;
    }
  }
  return any;
}

// The order matters: the chart gets its size and setup first, then the curves, and AutoScale runs
// after FillChart so that the axes are fitted to curves that are already there.
bool CDetailsDrawingHelper::Draw(const std::string& fileName, bool power) {
  if (m_assistant == nullptr) return false;
  CDetailsChart chart;
  chart.SetClientRect({0, 0, kDetailsDiagramWidth, kDetailsDiagramHeight});
  chart.Setup();
  chart.RemoveAllCurves();
  chart.Settings().ownsCurves = true;
  FillChart(chart, power);
  chart.AutoScale();
  return chart.RenderToBitmap(CLunexString(fileName));
}

void CDetailsDrawingHelper::FillChart(CDetailsChart& chart, bool power) {
  if (m_assistant == nullptr) return;
  CLunexString xLabel, yLabel;
  m_assistant->GetAxisLabels(xLabel, yLabel, power);
  // An empty label keeps the title that the chart's setup left, and the bottom margin is changed
  // only together with an x title.
  if (!xLabel.IsEmpty()) {
    chart.Axis(1).title = xLabel;
    chart.Settings().bottomMargin = 4;
  }
  if (!yLabel.IsEmpty()) chart.Axis(2).title = yLabel;

  CurvePointList lines[4];
  if (GetCharacteristicCurves(lines[0], lines[1], lines[2], lines[3], power)) {
    for (int column = 0; column < 4; ++column) {
      // A true result promises points in at least one list, not in each. If the assistant shows
      // just the maximum line, lines[0] is filled, the other three are empty and one curve is
      // handed over.
      if (!lines[column].empty())
        HandDetailsCurveToChart<CPointCurve>(chart, lines[column], kDetailsLineStyles[column]);
    }
  }
  // One list serves all the calls below, and it is read only after GetCurveKind has returned true.
  CurvePointList points;
  for (const SDetailsCurveOfKind& reduced : kDetailsReducedCurves) {
    if (GetCurveKind(reduced.kind, *m_assistant, power, points))
      HandDetailsCurveToChart<CPointCurve>(chart, points, reduced.style);
  }
  const bool direct = m_assistant->IsDirectSelection();
  // The two arrays differ in length, three sets for a direct selection and two for a full search,
  // so a span lets one loop serve both. A diagram never mixes the two groups.
  const std::span<const SDetailsCurveOfKind> sets =
      direct ? std::span<const SDetailsCurveOfKind>(kDetailsDirectSelectionSets)
             : std::span<const SDetailsCurveOfKind>(kDetailsFullSearchSets);
  for (const SDetailsCurveOfKind& set : sets) {
    if (GetCurveKind(set.kind, *m_assistant, power, points))
      HandDetailsCurveToChart<CPointSet>(chart, points, set.style);
  }
}
