// ABaseTechnicalCalculator.h - the base of the motion calculators: linear or rotative quantities.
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
