// ABaseTechnicalCalculator.h - the bases of the motion calculators: linear or rotative quantities,
// and the point count of the calculators that draw whole profiles.
#pragma once

class ABaseTechnicalCalculator {
public:
  explicit ABaseTechnicalCalculator(bool linear) : m_linear(linear) {}
  virtual ~ABaseTechnicalCalculator() = default;

  bool IsLinear() const { return m_linear; }
  // "20" for linear, "63" for rotative speeds.
  const char* GetSpeedUnit() const { return m_linear ? "20" : "63"; }

protected:
  bool m_linear;
};

// A calculator that draws each shaped phase with a fixed number of intervals.
class APointsTechnicalCalculator : public ABaseTechnicalCalculator {
public:
  APointsTechnicalCalculator(bool linear, int pointCount)
      : ABaseTechnicalCalculator(linear), m_pointCount(pointCount) {}

  int GetPointCount() const { return m_pointCount; }

protected:
  int m_pointCount;
};
