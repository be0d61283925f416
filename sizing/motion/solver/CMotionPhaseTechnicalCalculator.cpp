// CMotionPhaseTechnicalCalculator.cpp - the per-law formulas, the solver and the one-third split.
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"

#include <cmath>

#include "foundation/text/NumberText.h"
#include "motion/laws/MotionLaws.h"

namespace {

// The formulas of one law. They may answer non-finite values; callers outside this file get
// them through Finite, the solver checks its results itself.
class CPhaseLawFormulas {
public:
  // The factors are loaded for shaped laws alone, so m_shaped has to be tested before they are
  // used. With CV 2 and CA 4 the shaped formulas reduce to the closed ones, which gives an easy
  // check after a change.
  explicit CPhaseLawFormulas(const CLunexString& law) : m_shaped(!IsClosedFormLaw(law)) {
    if (m_shaped) m_factors = GetMotionLawFactors(GetMotionLawFactorCache(), law);
  }

  // A shaped law needs its CV and CA; without them nothing can be computed.
  bool IsUsable() const { return !m_shaped || (m_factors.CV != 0 && m_factors.CA != 0); }

  double TimeFromDistanceAcceleration(bool braking, double vS, double s, double a) const {
    const double magnitude = std::fabs(a);
    if (!m_shaped) {
      // Keeps the divisions by a below away from zero; an acceleration this small answers time 0.
      if (magnitude < (braking ? 1e-8 : 1e-5)) return 0;
      // The smaller root is the first moment the distance is reached: vS 10, s 24, a 2 gives (10 -
      // sqrt(100 - 96)) / 2 = 4.
      if (braking) return std::fabs((vS - std::sqrt(std::fabs(vS * vS - 2 * magnitude * s))) / a);
      return std::fabs((std::sqrt(std::fabs(2 * magnitude * s + vS * vS)) - vS) / a);
    }
    const double CV = m_factors.CV;
    const double CA = m_factors.CA;
    double D = 0, A2 = 0, B = 0;
    if (braking) {
      // Braking covers s = vS * t - 2 * a * (CV - 1) * t * t / CA. Multiplied by CA and solved for
      // t, this gives the discriminant D, the divisor A2 and the term B. The acceleration must
      // come in as a positive magnitude here.
      D = CA * CA * vS * vS + 8 * s * a * CA * (1 - CV);
      A2 = 4 * a * (1 - CV);
      B = -CA * vS;
    } else {
      // The same steps for speeding up, where s = vS * t + 2 * a * t * t / CA.
      D = 8 * s * a / CA + vS * vS;
      A2 = 4 * a / CA;
      B = -vS;
    }
    if (std::isnan(D)) return 0;
    // A negative D means the distance formula peaks before it reaches s. With D at 0 both roots
    // fall together on the time of that peak, instead of the square root giving NaN.
    if (D < 0) D = 0;
    const double r1 = (B + std::sqrt(D)) / A2;
    const double r2 = (B - std::sqrt(D)) / A2;
    if (r1 > 0 && r2 < 0) return r1;
    if (r1 < 0 && r2 > 0) return r2;
    // Both roots are positive when braking passes s, reverses and passes it again. With CV 2, CA
    // 4, vS 10, s 24 and a 2 they are 4 and 6, and the earlier one is the phase's time.
    if (r1 > 0 && r2 > 0) return std::fmin(r1, r2);
    return 0;
  }

  // CV is the ratio of the speed change to the mean speed's distance from the lower speed. When
  // braking that lower speed is v, otherwise vS: from 2 to 10 with CV 2 the mean is 8 / 2 + 2 = 6.
  // It reads the factors without a test, so callers handle closed-form laws first.
  double MeanSpeed(bool braking, double vS, double v) const {
    if (braking) return (vS - v) / m_factors.CV + v;
    return (v - vS) / m_factors.CV + vS;
  }

  double TimeFromDistanceSpeeds(bool braking, double s, double vS, double v) const {
    if (!m_shaped) return 2 * s / (vS + v);
    return s / MeanSpeed(braking, vS, v);
  }

  double TimeFromSpeedsAcceleration(bool braking, double vS, double v, double a) const {
    if (!m_shaped) {
      const double magnitude = std::fabs(a);
      if (magnitude < 1e-10) return 0;
      return (braking ? vS - v : v - vS) / magnitude;
    }
    // Goes through the distance: vS 2, v 10, a 2 with CV 2 and CA 4 gives 24, and 24 over the mean
    // speed 6 gives time 4.
    return TimeFromDistanceSpeeds(braking, DistanceFromSpeedsAcceleration(braking, vS, v, a), vS, v);
  }

  double EndSpeedFromDistanceAcceleration(bool braking, double vS, double s, double a) const {
    if (!m_shaped) {
      const double magnitude = std::fabs(a);
      const double D = braking ? vS * vS - 2 * magnitude * s : 2 * magnitude * s + vS * vS;
      // When braking, D is not above 0 once the distance reaches or exceeds the stopping distance,
      // and the end speed is then 0: vS 10, a 2, s 30 gives 100 - 120.
      return D > 0 ? std::sqrt(D) : 0;
    }
    return EndSpeedFromTimeDistance(braking, vS, TimeFromDistanceAcceleration(braking, vS, s, a), s);
  }

  double EndSpeedFromTimeAcceleration(bool braking, double vS, double t, double a) const {
    const double magnitude = std::fabs(a);
    if (!m_shaped) return braking ? vS - magnitude * t : vS + magnitude * t;
    // Computed directly because DistanceFromTimeAcceleration needs this end speed when braking;
    // going through the distance here would make the two call each other without end.
    if (braking) return vS - 2 * t * magnitude * m_factors.CV / m_factors.CA;
    return EndSpeedFromTimeDistance(braking, vS, t, DistanceFromTimeAcceleration(braking, vS, t, a));
  }

  double EndSpeedFromTimeDistance(bool braking, double vS, double t, double s) const {
    if (!m_shaped) return t > 0 ? 2 * s / t - vS : 0;
    const double CV = m_factors.CV;
    // MeanSpeed solved for v, with s / t as the mean. A CV of 1 would divide by zero, which the
    // callers catch as a non-finite result.
    if (braking) return (CV * s - vS * t) / ((CV - 1) * t);
    return (s - vS * t) * CV / t + vS;
  }

  double AccelerationFromDistanceSpeeds(bool braking, double s, double vS, double v) const {
    if (!m_shaped) {
      if (!(s > 0)) return 0;
      return (braking ? vS * vS - v * v : v * v - vS * vS) / (2 * s);
    }
    return AccelerationFromTimeDistance(braking, vS, TimeFromDistanceSpeeds(braking, s, vS, v), s);
  }

  double AccelerationFromTimeSpeeds(bool braking, double t, double vS, double v) const {
    if (!m_shaped) {
      if (!(t > 0)) return 0;
      return (braking ? vS - v : v - vS) / t;
    }
    return AccelerationFromTimeDistance(braking, vS, t, DistanceFromTimeSpeeds(braking, t, vS, v));
  }

  double AccelerationFromTimeDistance(bool braking, double vS, double t, double s) const {
    if (!m_shaped) return braking ? 2 * vS / t - 2 * s / (t * t) : 2 * s / (t * t) - 2 * vS / t;
    // The shape is measured from the lower speed, so braking first needs its end speed. The result
    // is a positive magnitude for braking too: vS 10, t 4, s 24 with CV 2 and CA 4 gives w 2 and 4
    // * (24 - 8) / 32 = 2.
    const double w = braking ? EndSpeedFromTimeDistance(true, vS, t, s) : vS;
    return m_factors.CA * (s - w * t) / (2 * t * t);
  }

  double DistanceFromTimeAcceleration(bool braking, double vS, double t, double a) const {
    if (!m_shaped) {
      const double magnitude = std::fabs(a);
      return braking ? vS * t - 0.5 * magnitude * t * t : 0.5 * magnitude * t * t + vS * t;
    }
    const double w = braking ? EndSpeedFromTimeAcceleration(true, vS, t, a) : vS;
    return w * t + 2 * a * t * t / m_factors.CA;
  }

  double DistanceFromTimeSpeeds(bool braking, double t, double vS, double v) const {
    if (!m_shaped) return 0.5 * t * (vS + v);
    return MeanSpeed(braking, vS, v) * t;
  }

  double DistanceFromSpeedsAcceleration(bool braking, double vS, double v, double a) const {
    if (!m_shaped) {
      const double magnitude = std::fabs(a);
      return (braking ? vS * vS - v * v : v * v - vS * vS) / (2 * magnitude);
    }
    const double CV = m_factors.CV;
    const double d = braking ? vS - v : v - vS;
    const double fast = braking ? v : vS;
    // Follows from t = CA * d / (2 * CV * a) put into s = fast * t + d * t / CV. With vS 2, v 10,
    // a 2, CV 2 and CA 4 this is 8 * 12 * 4 / 16 = 24.
    return d * (CV * fast + d) * m_factors.CA / (2 * CV * CV * a);
  }

private:
  bool m_shaped;
  MotionLawFactors m_factors;
};

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0; }

// Every formula reached from outside: 0 for an unusable law or a non-finite result.
template <typename Formula>
double GuardedFormula(const CLunexString& law, Formula formula) {
  const CPhaseLawFormulas formulas(law);
  // Stops before a zero CV or CA becomes a divisor. The caller cannot tell this 0 from a computed
  // 0.
  if (!formulas.IsUsable()) return 0;
  return FiniteOrZero(formula(formulas));
}

// Values below 1e-10 count as exactly 0; a non-finite value becomes 0 and clears finite.
void FinishSolvedValue(double& value, bool& finite) {
  // finite is cleared here but not set back, so one flag can collect the outcome of several calls.
  if (!std::isfinite(value)) {
    value = 0;
    finite = false;
  } else if (CompareWithTolerance(10, value, 0) == 0) {
    value = 0;
  }
}

}  // namespace

// Two checked quantities fix the other two. The results go straight into the record through
// references, so it holds them even when the answer is false; an unusable law returns before
// anything is written.
bool CMotionPhaseTechnicalCalculator::SolveAccelerationPhase(PhaseKinematics& record, double vS,
                                                             bool braking) const {
  const CPhaseLawFormulas formulas(record.law);
  if (!formulas.IsUsable()) return false;
  double& t = record.time;
  double& s = record.distance;
  double& v = record.speed;
  double& a = record.acceleration;
  // The shaped formulas use a with its sign, so they need the magnitude; the sign for braking is
  // put back after solving.
  a = std::fabs(a);
  const bool timeGiven = record.timeChecked;
  const bool distanceGiven = record.distanceChecked;
  const bool speedGiven = record.speedChecked;
  const bool accelerationGiven = record.accelerationChecked;
  // The order of the pairs decides when more than two are checked: the first match wins and the
  // rest is recomputed. With distance, acceleration and time checked, the time is overwritten.
  if (distanceGiven && accelerationGiven) {
    if (CompareWithTolerance(5, a, 0) != 0) {
      t = formulas.TimeFromDistanceAcceleration(braking, vS, s, a);
      v = formulas.EndSpeedFromDistanceAcceleration(braking, vS, s, a);
    } else {
      // An acceleration that is 0 within the tolerance leaves the speed unchanged, so vS 2 and s 6
      // give t 3. From rest the time is set to 0 rather than divided by 0.
      v = vS;
      t = vS > 0 ? s / vS : 0;
    }
  } else if (distanceGiven && speedGiven) {
    t = formulas.TimeFromDistanceSpeeds(braking, s, vS, v);
    a = formulas.AccelerationFromDistanceSpeeds(braking, s, vS, v);
  } else if (timeGiven && accelerationGiven) {
    s = formulas.DistanceFromTimeAcceleration(braking, vS, t, a);
    v = formulas.EndSpeedFromTimeAcceleration(braking, vS, t, a);
  } else if (timeGiven && speedGiven) {
    s = formulas.DistanceFromTimeSpeeds(braking, t, vS, v);
    a = formulas.AccelerationFromTimeSpeeds(braking, t, vS, v);
  } else if (timeGiven && distanceGiven) {
    v = formulas.EndSpeedFromTimeDistance(braking, vS, t, s);
    a = formulas.AccelerationFromTimeDistance(braking, vS, t, s);
  } else if (speedGiven && accelerationGiven) {
    s = formulas.DistanceFromSpeedsAcceleration(braking, vS, v, a);
    t = formulas.TimeFromSpeedsAcceleration(braking, vS, v, a);
  } else if (v > 0) {
    if (distanceGiven) {
      t = formulas.TimeFromDistanceSpeeds(false, s, vS, v);
    } else if (timeGiven) {
      s = formulas.DistanceFromTimeSpeeds(false, t, vS, v);
    }
  }
  // The record carries braking as a negative acceleration, unlike the single formulas, which
  // return a magnitude.
  if (braking && a > 0) a = -a;
  bool finite = true;
  FinishSolvedValue(a, finite);
  FinishSolvedValue(s, finite);
  FinishSolvedValue(t, finite);
  FinishSolvedValue(v, finite);
  // A single negative value among nonzero ones makes the product negative and the phase is
  // refused. Closed-form braking with vS 10, t 6 and s 24 gives v = 48 / 6 - 10 = -2. Rounding
  // residue was set to 0 before, so it cannot fail this test.
  return finite && t * vS * v * s >= 0;
}

// Distance with speed takes precedence, and a time checked as well is then recomputed. With no
// complete pair the stored values are just cleaned and tested.
bool CMotionPhaseTechnicalCalculator::SolveConstantPhase(PhaseKinematics& record) const {
  double& t = record.time;
  double& s = record.distance;
  double& v = record.speed;
  record.acceleration = 0;
  if (record.distanceChecked && record.speedChecked) {
    // A speed of 0 gives a non-finite time, which FinishSolvedValue turns into 0 and a false
    // answer.
    t = s / v;
  } else if (record.timeChecked) {
    if (record.speedChecked) {
      s = v * t;
    } else if (record.distanceChecked) {
      v = s / t;
    }
  }
  bool finite = true;
  FinishSolvedValue(s, finite);
  FinishSolvedValue(t, finite);
  FinishSolvedValue(v, finite);
  return finite && v * t * s >= 0;
}

double CMotionPhaseTechnicalCalculator::TimeFromDistanceAcceleration(const CLunexString& law, bool braking,
                                                                     double vS, double s, double a) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.TimeFromDistanceAcceleration(braking, vS, s, a); });
}

// The distance comes before vS here but after it in TimeFromDistanceAcceleration. All are doubles,
// so a swapped call still compiles.
double CMotionPhaseTechnicalCalculator::TimeFromDistanceSpeeds(const CLunexString& law, bool braking,
                                                               double s, double vS, double v) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.TimeFromDistanceSpeeds(braking, s, vS, v); });
}

double CMotionPhaseTechnicalCalculator::TimeFromSpeedsAcceleration(const CLunexString& law, bool braking,
                                                                   double vS, double v, double a) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.TimeFromSpeedsAcceleration(braking, vS, v, a); });
}

double CMotionPhaseTechnicalCalculator::EndSpeedFromDistanceAcceleration(const CLunexString& law,
                                                                         bool braking, double vS, double s,
                                                                         double a) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.EndSpeedFromDistanceAcceleration(braking, vS, s, a); });
}

// A closed-form law does not stop at rest: braking with vS 10, t 6 and a 2 gives -2, while
// EndSpeedFromDistanceAcceleration answers 0 past the stopping distance.
double CMotionPhaseTechnicalCalculator::EndSpeedFromTimeAcceleration(const CLunexString& law, bool braking,
                                                                     double vS, double t, double a) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.EndSpeedFromTimeAcceleration(braking, vS, t, a); });
}

double CMotionPhaseTechnicalCalculator::EndSpeedFromTimeDistance(const CLunexString& law, bool braking,
                                                                 double vS, double t, double s) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.EndSpeedFromTimeDistance(braking, vS, t, s); });
}

double CMotionPhaseTechnicalCalculator::AccelerationFromDistanceSpeeds(const CLunexString& law, bool braking,
                                                                       double s, double vS, double v) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.AccelerationFromDistanceSpeeds(braking, s, vS, v); });
}

double CMotionPhaseTechnicalCalculator::AccelerationFromTimeSpeeds(const CLunexString& law, bool braking,
                                                                   double t, double vS, double v) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.AccelerationFromTimeSpeeds(braking, t, vS, v); });
}

// A time of 0 divides by zero inside the formula, and the guard turns that into 0.
double CMotionPhaseTechnicalCalculator::AccelerationFromTimeDistance(const CLunexString& law, bool braking,
                                                                     double vS, double t, double s) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.AccelerationFromTimeDistance(braking, vS, t, s); });
}

double CMotionPhaseTechnicalCalculator::DistanceFromTimeAcceleration(const CLunexString& law, bool braking,
                                                                     double vS, double t, double a) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.DistanceFromTimeAcceleration(braking, vS, t, a); });
}

double CMotionPhaseTechnicalCalculator::DistanceFromTimeSpeeds(const CLunexString& law, bool braking,
                                                               double t, double vS, double v) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.DistanceFromTimeSpeeds(braking, t, vS, v); });
}

// An acceleration of 0 has no finite distance between different speeds, so the guard answers 0.
double CMotionPhaseTechnicalCalculator::DistanceFromSpeedsAcceleration(const CLunexString& law, bool braking,
                                                                       double vS, double v, double a) const {
  return GuardedFormula(
      law, [&](const CPhaseLawFormulas& f) { return f.DistanceFromSpeedsAcceleration(braking, vS, v, a); });
}

// Splits the phase into ramp, constant part and ramp of equal time. From rest with s 12 and T 6
// under the linear law, tThird is 2, sRamp 3, vConst 3, a 1.5 and sConst 6.
void COneThirdTrapezeTechnicalCalculator::SplitPhase(const PhaseKinematics& record, double vS, double& tThird,
                                                     double& sRamp, double& sConst, double& vConst,
                                                     double& a) const {
  const double T = record.time;
  const double s = record.distance;
  tThird = T / 3;
  if (record.law == kLawLinear) {
    sRamp = s / 4;
    vConst = vS + 1.5 * s / T;
    a = (vConst - vS) * 3 / T;
  } else {
    const MotionLawFactors factors = GetMotionLawFactors(GetMotionLawFactorCache(), record.law);
    const double CV = factors.CV;
    // Comes from s = 2 * sRamp + vConst * tThird, with vConst written through sRamp as on the next
    // line. CV 2 from rest gives s / 4, as in the linear branch.
    sRamp = ((CV - 1) * vS * tThird + s) / (CV + 2);
    vConst = vS + CV * (sRamp - vS * tThird) / tThird;
    a = factors.CA * (sRamp - vS * tThird) / (2 * tThird * tThird);
  }
  // Taken as the remainder, so the three parts add up to s. It uses sRamp before the clean-up
  // below, so a non-finite ramp makes this part 0 too.
  sConst = s - 2 * sRamp;
  tThird = FiniteOrZero(tThird);
  sRamp = FiniteOrZero(sRamp);
  sConst = FiniteOrZero(sConst);
  vConst = FiniteOrZero(vConst);
  a = FiniteOrZero(a);
}
