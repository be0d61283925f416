// APhasePointsCalculator.cpp - the base series, the constant phases and the calculator cache.
#include "motion/curves/APhasePointsCalculator.h"

#include <map>
#include <memory>

#include "motion/curves/PhasePointsCalculators.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"

// Turns a motion phase into curve points by sampling its law at evenly spaced times. The request
// built here goes to GetPhasePointsCalculator, which picks the calculator by law name and loads
// the request into it; the series methods then read only that stored state. Shaped series first
// derive B and C, then hand a value function to AppendSeries, while constant phases need just two
// end points. Calculators are shared per law, so a phase's points must be read before the next
// request for the same law.
PhasePointsInput MakePhasePointsInput(const AMotionPhase& phase, double startDistance, double startSpeed,
                                      double startTime, int pointCount, bool linear) {
  PhasePointsInput input;
  phase.GetKinematics(input.kinematics);
  input.startDistance = startDistance;
  input.startSpeed = startSpeed;
  input.startTime = startTime;
  input.pointCount = pointCount;
  input.linear = linear;
  return input;
}

APhasePointsCalculator::APhasePointsCalculator(const PhasePointsInput& input)
    : ABaseTechnicalCalculator(input.linear) {
  Reset(input);
}

// Overwrites every input field, because a cached calculator still holds the previous phase's
// values when it is reused.
void APhasePointsCalculator::Reset(const PhasePointsInput& input) {
  m_linear = input.linear;
  m_startDistance = input.startDistance;
  m_startTime = input.startTime;
  m_startSpeed = input.startSpeed;
  m_pointCount = input.pointCount;
  m_kinematics = input.kinematics;
}

// C scales the shape so that its first half, where p(½) = ½, covers the distance beyond steady
// travel at v. With T = 2, v = 1 and distance 6, B = 4 and C = 2·(6 − 2) = 8; the shape then adds
// 8·½ = 4 to the steady 2. SlowEndSpeed in the shaped laws must choose the same v.
void APhasePointsCalculator::GetSpanAndScale(bool accelerate, double& B, double& C) const {
  const double T = m_kinematics.time;
  const double v = accelerate || UsesFirstHalfOnly() ? m_startSpeed : m_kinematics.speed;
  B = 2 * T;
  C = 2 * (m_kinematics.distance - v * T);
}

template <typename Value>
void APhasePointsCalculator::AppendSeries(CurvePoints& points, Value value) const {
  // Also keeps the division below from a zero count.
  if (m_pointCount <= 0) return;
  const double step = m_kinematics.time / static_cast<double>(m_pointCount);
  for (int i = 0; i <= m_pointCount; ++i) {
    // Multiplying by i instead of summing steps keeps rounding errors from piling up. With start
    // 1, T = 2 and 4 intervals, the five times are 1, 1.5, 2, 2.5 and 3.
    const double t = m_startTime + i * step;
    points.emplace_back(t, value(t));
  }
}

// Distance is a straight line at constant speed, so two points describe it whatever the point
// count, even 0.
void APhasePointsCalculator::GetConstantDistancePoints(CurvePoints& points) const {
  const double T = m_kinematics.time;
  points.emplace_back(m_startTime, m_startDistance);
  points.emplace_back(m_startTime + T, m_startDistance + DirectionSign() * m_kinematics.speed * T);
}

void APhasePointsCalculator::GetDistancePoints(CurvePoints& points, bool accelerate) const {
  double B = 0, C = 0;
  GetSpanAndScale(accelerate, B, C);
  // DistanceAt already adds the start distance and applies the direction, so no sign is applied
  // here, unlike in the speed and acceleration series.
  AppendSeries(points, [&](double t) { return DistanceAt(t, B, C, accelerate); });
}

void APhasePointsCalculator::GetConstantSpeedPoints(CurvePoints& points) const {
  const double speed = DirectionSign() * m_kinematics.speed;
  points.emplace_back(m_startTime, speed);
  points.emplace_back(m_startTime + m_kinematics.time, speed);
}

void APhasePointsCalculator::GetSpeedPoints(CurvePoints& points, bool accelerate) const {
  double B = 0, C = 0;
  GetSpanAndScale(accelerate, B, C);
  AppendSeries(points, [&](double t) { return DirectionSign() * SpeedAt(t, B, C, accelerate); });
}

void APhasePointsCalculator::GetConstantAccelerationPoints(CurvePoints& points) const {
  points.emplace_back(m_startTime, 0.0);
  points.emplace_back(m_startTime + m_kinematics.time, 0.0);
}

void APhasePointsCalculator::GetAccelerationPoints(CurvePoints& points, bool accelerate) const {
  double B = 0, C = 0;
  GetSpanAndScale(accelerate, B, C);
  AppendSeries(points, [&](double t) { return DirectionSign() * AccelerationAt(t, B, C, accelerate); });
}

void APhasePointsCalculator::GetConstantJerkPoints(CurvePoints& points) const {
  GetConstantAccelerationPoints(points);
}

void APhasePointsCalculator::GetJerkPoints(CurvePoints& points, bool accelerate) const {
  double B = 0, C = 0;
  GetSpanAndScale(accelerate, B, C);
  AppendSeries(points, [&](double t) { return JerkAt(t, B, C, accelerate); });
}

// Here t is on the same clock as the phase's start time, not the time elapsed since the phase
// began.
double APhasePointsCalculator::GetSpeedAtTime(double t, bool accelerate) const {
  double B = 0, C = 0;
  GetSpanAndScale(accelerate, B, C);
  return SpeedAt(t, B, C, accelerate);
}

double APhasePointsCalculator::GetAccelerationAtTime(double t, bool accelerate) const {
  double B = 0, C = 0;
  GetSpanAndScale(accelerate, B, C);
  return AccelerationAt(t, B, C, accelerate);
}

namespace {

using PointsCalculatorFactory = APhasePointsCalculator* (*)(const PhasePointsInput&);

// Gives each constructor the same plain function signature, so the table below can hold it as a
// pointer.
template <typename Calculator>
APhasePointsCalculator* CreatePointsCalculator(const PhasePointsInput& input) {
  return new Calculator(input);
}

// The calculator class of each law, in the order the laws are compared.
struct PointsCalculatorEntry {
  const char* law;
  PointsCalculatorFactory create;
};
// A new law needs an entry here; without one GetPhasePointsCalculator returns null for it.
constexpr PointsCalculatorEntry kPointsCalculators[] = {
    {kLawLinear, &CreatePointsCalculator<CLinearLawPointsCalculator>},
    {kLawPolynom3, &CreatePointsCalculator<CPolynom3PointsCalculator>},
    {kLawPolynom4, &CreatePointsCalculator<CPolynom4PointsCalculator>},
    {kLawPolynom5, &CreatePointsCalculator<CPolynom5PointsCalculator>},
    {kLawPolynom8, &CreatePointsCalculator<CPolynom8PointsCalculator>},
    {kLawSimpleSine, &CreatePointsCalculator<CSimpleSinePointsCalculator>},
    {kLawBestehornSine, &CreatePointsCalculator<CBestehornSinePointsCalculator>},
    {kLawCAMImport, &CreatePointsCalculator<CCAMImportPointsCalculator>},
};

std::map<CLunexString, std::unique_ptr<APhasePointsCalculator>>& GetPointsCalculatorCache() {
  static std::map<CLunexString, std::unique_ptr<APhasePointsCalculator>> cache;
  return cache;
}

}  // namespace

// Returns one shared object per law, so a pointer kept from an earlier call for that law shows the
// new input after this one. The caller must not delete it.
APhasePointsCalculator* GetPhasePointsCalculator(const PhasePointsInput& input) {
  auto& cache = GetPointsCalculatorCache();
  const CLunexString& law = input.kinematics.law;
  const auto found = cache.find(law);
  if (found != cache.end()) {
    found->second->Reset(input);
    return found->second.get();
  }
  for (const PointsCalculatorEntry& entry : kPointsCalculators) {
    if (law != entry.law) continue;
    APhasePointsCalculator* calculator = entry.create(input);
    // The cache takes ownership here; the raw pointer stays valid because the map holds the object
    // through a unique_ptr.
    cache[law].reset(calculator);
    return calculator;
  }
  // Nothing is cached for an unknown law, so each further request searches the table again.
  return nullptr;
}
