// PhasePointsCalculators.cpp - the shapes of the shaped laws, the CAM segments and the linear law.
#include "motion/curves/PhasePointsCalculators.h"

#include <cfloat>
#include <cmath>

#include "motion/laws/MotionLaws.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"

namespace {

// Computes distance, speed, acceleration and jerk for each motion law. A shaped law supplies only
// Shape, its normalised curve and three derivatives; AShapedLawPointsCalculator maps time onto
// that curve and scales the result with B and C, while the base class does the sampling. CAM
// segments and the linear law bypass this by overriding series methods, and the linear law takes
// its speed series from the CAM class. All of them read the phase loaded by the last Reset.
constexpr double kTwoPi = 6.283185307179587;
constexpr double kOneOverTwoPi = 0.15915494309189532;

// Σ coefficient[k]·u^k/B^k with the powers formed by repeated multiplication.
double PolynomialTerms(const double* coefficients, int count, double u, double B) {
  double sum = 0;
  double uPower = 1;
  double bPower = 1;
  for (int k = 0; k < count; ++k) {
    // For coefficients 0, 0, 3, −2 with u = 1 and B = 4 this sums 3/16 − 2/64 = 0.15625, the
    // polynomial at τ = ¼.
    if (coefficients[k] != 0) sum += coefficients[k] * uPower / bPower;
    uPower *= u;
    bPower *= B;
  }
  return sum;
}

// Coefficients of τ^0 .. τ^(count−1) for the shape and its derivatives, one row per order.
template <int Count>
double PolynomialShape(const double (&rows)[4][Count], double scale, int order, double u, double B) {
  return scale * PolynomialTerms(rows[order], Count, u, B);
}

}  // namespace

// Braking is shifted by T to run through the second half of the shape. With T = 2 and B = 4, u
// goes from 2 to 4, so τ goes from ½ to 1.
double AShapedLawPointsCalculator::NormalisedTime(double t, bool accelerate) const {
  const double u = t - m_startTime;
  return accelerate || UsesFirstHalfOnly() ? u : u + m_kinematics.time;
}

// Must pick the same speed as GetSpanAndScale, since C was computed from it; otherwise the curve
// would miss the phase's distance.
double AShapedLawPointsCalculator::SlowEndSpeed(bool accelerate) const {
  return accelerate || UsesFirstHalfOnly() ? m_startSpeed : m_kinematics.speed;
}

double AShapedLawPointsCalculator::SpeedAt(double t, double B, double C, bool accelerate) const {
  // This is the time derivative of v·u + C·p(u/B); each further derivative brings another factor
  // 1/B, hence B² and B³ in the methods below.
  return SlowEndSpeed(accelerate) + C * Shape(1, NormalisedTime(t, accelerate), B) / B;
}

double AShapedLawPointsCalculator::AccelerationAt(double t, double B, double C, bool accelerate) const {
  return C * Shape(2, NormalisedTime(t, accelerate), B) / (B * B);
}

double AShapedLawPointsCalculator::JerkAt(double t, double B, double C, bool accelerate) const {
  return C * Shape(3, NormalisedTime(t, accelerate), B) / (B * B * B);
}

// In the second-half case u starts at T, where the formula already yields the whole phase
// distance, so that distance is subtracted. With v = 1, T = 2, distance 6, B = 4 and C = 8, the
// start gives 2 + 4 − 6 = 0 and the end 4 + 8 − 6 = 6. This relies on p(½) = ½ and p(1) = 1.
double AShapedLawPointsCalculator::DistanceAt(double t, double B, double C, bool accelerate) const {
  const double u = NormalisedTime(t, accelerate);
  const double shape = C * Shape(0, u, B);
  const double travelled = accelerate || UsesFirstHalfOnly()
                               ? m_startSpeed * u + shape
                               : m_kinematics.speed * u + shape - m_kinematics.distance;
  return m_startDistance + DirectionSign() * travelled;
}

double CPolynom3PointsCalculator::Shape(int order, double u, double B) const {
  // Each row is the derivative of the one before, indexed by order. The second derivative is 6 at
  // τ = 0 and 0 at ½, so acceleration jumps at the slow end and fades out at the fast end.
  static constexpr double rows[4][4] = {{0, 0, 3, -2}, {0, 6, -6, 0}, {6, -12, 0, 0}, {-12, 0, 0, 0}};
  return PolynomialShape(rows, 1, order, u, B);
}

double CPolynom4PointsCalculator::Shape(int order, double u, double B) const {
  static constexpr double rows[4][5] = {
      {0, 0, 0, 1, -1}, {0, 0, 3, -4, 0}, {0, 6, -12, 0, 0}, {6, -24, 0, 0, 0}};
  // The factor 8 brings p(½) from 1/16 to ½. Since p(1) is 0 rather than 1, the second half cannot
  // serve for braking, which is why this law uses the first half only.
  return PolynomialShape(rows, 8, order, u, B);
}

double CPolynom5PointsCalculator::Shape(int order, double u, double B) const {
  // The second derivative is 0 at τ = 0, ½ and 1, so acceleration starts and ends each phase at
  // zero.
  static constexpr double rows[4][6] = {
      {0, 0, 0, 10, -15, 6}, {0, 0, 30, -60, 30, 0}, {0, 60, -180, 120, 0, 0}, {60, -360, 360, 0, 0, 0}};
  return PolynomialShape(rows, 1, order, u, B);
}

double CPolynom8PointsCalculator::Shape(int order, double u, double B) const {
  static constexpr double rows[4][9] = {{0, 0, 0, 7, -35, 112, -224, 256, -128},
                                        {0, 0, 21, -140, 560, -1344, 1792, -1024, 0},
                                        {0, 42, -420, 2240, -6720, 10752, -7168, 0, 0},
                                        {42, -840, 6720, -26880, 53760, -43008, 0, 0, 0}};
  // The unscaled polynomial gives 3/16 at τ = ½, and 8/3 raises that to ½. As p(1) is not 1,
  // braking uses the first half here too.
  return PolynomialShape(rows, 8.0 / 3.0, order, u, B);
}

double CBestehornSinePointsCalculator::Shape(int order, double u, double B) const {
  // p(½) = ½ and p(1) = 1 because the sine vanishes at both, so both halves can be used;
  // acceleration is zero there as well.
  const double tau = u / B;
  switch (order) {
    case 0:
      return tau - std::sin(kTwoPi * tau) * kOneOverTwoPi;
    case 1:
      return 1 - std::cos(kTwoPi * tau);
    case 2:
      return kTwoPi * std::sin(kTwoPi * tau);
    default:
      return kTwoPi * kTwoPi * std::cos(kTwoPi * tau);
  }
}

double CSimpleSinePointsCalculator::Shape(int order, double u, double B) const {
  const double tau = u / B;
  switch (order) {
    case 0:
      return (1 - std::cos(kMotionPi * tau)) / 2;
    case 1:
      return kMotionPi / 2 * std::sin(kMotionPi * tau);
    case 2:
      // At τ = 0 this is π²/2 and at ½ it is 0, so acceleration steps at the slow end only.
      return kMotionPiSquared / 2 * std::cos(kMotionPi * tau);
    default:
      return -kMotionPiSquared * kMotionPi / 2 * std::sin(kMotionPi * tau);
  }
}

// Ignores the point count and adds no start point, since the previous segment's end already
// supplies it.
void CCAMImportPointsCalculator::GetDistancePoints(CurvePoints& points, bool) const {
  points.emplace_back(m_startTime + m_kinematics.time,
                      m_startDistance + DirectionSign() * m_kinematics.distance);
}

void CCAMImportPointsCalculator::GetSpeedPoints(CurvePoints& points, bool) const {
  points.emplace_back(m_startTime + m_kinematics.time, DirectionSign() * m_kinematics.speed);
}

void CCAMImportPointsCalculator::GetAccelerationPoints(CurvePoints& points, bool) const {
  points.emplace_back(m_startTime + m_kinematics.time / 2, DirectionSign() * m_kinematics.acceleration);
}

void CCAMImportPointsCalculator::GetJerkPoints(CurvePoints& points, bool) const {
  points.emplace_back(m_startTime + m_kinematics.time / 2, m_kinematics.jerk);
}

double CCAMImportPointsCalculator::SpeedAt(double t, double, double, bool) const {
  const double vS = m_startSpeed;
  const double vE = m_kinematics.speed;
  const double T = m_kinematics.time;
  // Guards the division by T; a segment of zero length reports its start speed.
  if (vE == vS || T == 0) return vS;
  // The first term is the line's value at absolute time 0. With vS = 1, vE = 3, T = 2 and start
  // time 4 it is −3 and the slope is 1, giving 1 at t = 4 and 3 at t = 6.
  return (vS * (T + m_startTime) - vE * m_startTime) / T + (vE - vS) / T * t;
}

void CLinearLawPointsCalculator::GetDistancePoints(CurvePoints& points, bool accelerate) const {
  if (m_pointCount <= 0) return;
  const CMotionPhaseTechnicalCalculator solver(m_linear);
  const double step = m_kinematics.time / static_cast<double>(m_pointCount);
  for (int i = 0; i <= m_pointCount; ++i) {
    const double u = i * step;
    const double travelled = solver.DistanceFromTimeAcceleration(kLawLinear, !accelerate, m_startSpeed, u,
                                                                 m_kinematics.acceleration);
    points.emplace_back(m_startTime + u, m_startDistance + DirectionSign() * travelled);
  }
  // Repeats the end time with the phase's own distance, so the curve finishes on that value even
  // if the closed form rounds differently; 4 intervals therefore give 6 points.
  points.emplace_back(m_startTime + m_kinematics.time,
                      m_startDistance + DirectionSign() * m_kinematics.distance);
}

void CLinearLawPointsCalculator::GetAccelerationPoints(CurvePoints& points, bool) const {
  const double acceleration = DirectionSign() * m_kinematics.acceleration;
  points.emplace_back(m_startTime, acceleration);
  points.emplace_back(m_startTime + m_kinematics.time, acceleration);
}

// The jerk of a step in acceleration: impulses, drawn as the largest double, at both ends.
void CLinearLawPointsCalculator::GetJerkPoints(CurvePoints& points, bool accelerate) const {
  // Accelerating, the acceleration jumps up at the start and drops back at the end, so the
  // impulses are positive then negative; braking reverses them.
  const double impulse = accelerate ? DBL_MAX : -DBL_MAX;
  const double T = m_kinematics.time;
  points.emplace_back(m_startTime, impulse);
  // The tiny offsets put the zero stretch just inside the impulses; the times ascend only if the
  // phase lasts longer than 2e-11.
  points.emplace_back(m_startTime + 1e-11, 0.0);
  points.emplace_back(m_startTime + T - 1e-11, 0.0);
  points.emplace_back(m_startTime + T, -impulse);
}
