// CPQCalc.cpp - checked double arithmetic with floating-point status and write-back.
//
// A checked step computes inside a held floating-point environment (every exception non-stop,
// flags cleared), reads the flags the computation raised and then restores the caller's
// environment, its flags and trap settings included. The operands pass through volatile objects:
// the compiler can then neither fold a step at compile time nor move it past the flag read.
#include "foundation/text/CPQCalc.h"

#include <locale.h>

#include <algorithm>
#include <cassert>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

enum class EPQCalcStep { Add, Subtract, Multiply, Divide, AtLeast, Power, Absolute, Sine, Cosine, RoundUp };

struct SPQCalcFlagMapping {
  int fenvFlag;
  uint32_t status;
};

// The C library's flags in the status coding of CPQCalc. A flag the platform lacks is simply
// never reported.
constexpr SPQCalcFlagMapping kPQCalcFlagMappings[] = {
#ifdef FE_INEXACT
    {FE_INEXACT, CPQCalc::kStatusInexact},
#endif
#ifdef FE_UNDERFLOW
    {FE_UNDERFLOW, CPQCalc::kStatusUnderflow},
#endif
#ifdef FE_OVERFLOW
    {FE_OVERFLOW, CPQCalc::kStatusOverflow},
#endif
#ifdef FE_DIVBYZERO
    {FE_DIVBYZERO, CPQCalc::kStatusDivideByZero},
#endif
#ifdef FE_INVALID
    {FE_INVALID, CPQCalc::kStatusInvalidOperation},
#endif
#ifdef FE_DENORMAL
    {FE_DENORMAL, CPQCalc::kStatusDenormal},
#endif
};

uint32_t PQCalcStatusFromFlags(int raised) {
  uint32_t status = 0;
  for (const SPQCalcFlagMapping& mapping : kPQCalcFlagMappings) {
    if ((raised & mapping.fenvFlag) != 0) status |= mapping.status;
  }
  return status;
}

// Runs compute with all exceptions masked and the flags cleared, stores its result in result and
// returns the flags it raised; the caller's floating-point environment is as before afterwards.
template <class TCompute>
uint32_t PQCalcRunHeld(TCompute compute, double& result) {
  fenv_t callerEnvironment;
  feholdexcept(&callerEnvironment);
  // The volatile store keeps the computation ahead of the flag read.
  volatile double computed = compute();
  const int raised = fetestexcept(FE_ALL_EXCEPT);
  fesetenv(&callerEnvironment);
  result = computed;
  return PQCalcStatusFromFlags(raised);
}

double PQCalcCompute(EPQCalcStep step, double value, double operand) {
  switch (step) {
    case EPQCalcStep::Add:
      return value + operand;
    case EPQCalcStep::Subtract:
      return value - operand;
    case EPQCalcStep::Multiply:
      return value * operand;
    case EPQCalcStep::Divide:
      return value / operand;
    case EPQCalcStep::AtLeast:
      // A quiet comparison: an unordered pair keeps the value without raising anything.
      return std::isless(value, operand) ? operand : value;
    case EPQCalcStep::Power:
      return std::pow(value, operand);
    case EPQCalcStep::Absolute:
      return std::fabs(value);
    case EPQCalcStep::Sine:
      return std::sin(value);
    case EPQCalcStep::Cosine:
      return std::cos(value);
    case EPQCalcStep::RoundUp:
      return std::ceil(value);
  }
  assert(false && "unknown checked step");
  return value;
}

void PQCalcInvalidate(CPQCalc& number, uint32_t status) {
  number.m_value = 0.0;
  number.m_valid = false;
  number.m_status = status;
}

// The checked step on a double operand; nothing happens to an invalid value.
void PQCalcApplyStep(CPQCalc& number, EPQCalcStep step, double operand) {
  if (!number.m_valid) return;
  volatile double value = number.m_value;
  volatile double right = operand;
  double result = 0.0;
  const uint32_t status =
      PQCalcRunHeld([&]() -> double { return PQCalcCompute(step, value, right); }, result);
  if ((status & CPQCalc::kInvalidatingStatus) != 0) {
    PQCalcInvalidate(number, status);
  } else {
    number.m_value = result;
  }
}

// A binary operation: an unbound copy of the left operand, valid only while both operands are,
// with the step applied.
CPQCalc PQCalcCombine(const CPQCalc& left, bool rightValid, EPQCalcStep step, double right) {
  CPQCalc result(left);
  result.m_valid = left.m_valid && rightValid;
  PQCalcApplyStep(result, step, right);
  return result;
}

// Number texts are read with the "C" rules whatever the thread's or the process's locale is. The
// object is made once and kept for the whole run.
locale_t PQCalcCLocale() {
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  assert(cLocale != static_cast<locale_t>(nullptr) && "the C locale always exists");
  return cLocale;
}

}  // namespace

CPQCalc::CPQCalc(double value) : m_value(value), m_valid(true), m_status(0), m_target(nullptr) {}

CPQCalc::CPQCalc(IPQCalcTarget* target, const CLunexString& unit, double value)
    : m_value(value), m_valid(true), m_status(0), m_target(target), m_unit(unit) {}

CPQCalc::CPQCalc(const CLunexString& text) : m_value(1.0), m_valid(false), m_status(0), m_target(nullptr) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    PQCalcInvalidate(*this, 0);
    return;
  }
  const size_t last = text.find_last_not_of(' ');
  std::string number = text.substr(first, last - first + 1);
  std::replace(number.begin(), number.end(), ',', '.');

  m_valid = true;
  const char* begin = number.c_str();
  char* end = nullptr;
  double result = 0.0;
  const uint32_t status =
      PQCalcRunHeld([&]() -> double { return strtod_l(begin, &end, PQCalcCLocale()); }, result);
  if (std::isinf(result)) {
    // Out of range: reported as overflow alone, whatever else the conversion raised on the way.
    PQCalcInvalidate(*this, kStatusOverflow);
  } else if ((status & kInvalidatingStatus) != 0) {
    PQCalcInvalidate(*this, status);
  } else if (end != begin + number.size()) {
    // Also a text without any number at all, and one with an embedded NUL byte.
    PQCalcInvalidate(*this, kStatusInvalidOperation);
  } else if (std::isnan(result)) {
    // "nan" converts without raising a flag, but a NaN is no trustworthy number.
    PQCalcInvalidate(*this, kStatusInvalidOperation);
  } else {
    m_value = result;
  }
}

CPQCalc::CPQCalc(const CPQCalc& other)
    : m_value(other.m_value), m_valid(other.m_valid), m_status(other.m_status), m_target(nullptr) {}

CPQCalc& CPQCalc::operator=(const CPQCalc& other) {
  if (this == &other) return *this;
  m_value = other.m_value;
  m_valid = other.m_valid;
  m_status = other.m_status;
  WriteBack();
  return *this;
}

void CPQCalc::Reset() {
  m_value = 1.0;
  m_valid = false;
  m_status = 0;
  m_target = nullptr;
  m_unit.clear();
}

CPQCalc CPQCalc::Abs() const& { return PQCalcCombine(*this, true, EPQCalcStep::Absolute, 0.0); }

CPQCalc CPQCalc::Abs() && { return std::as_const(*this).Abs(); }

CPQCalc CPQCalc::Ceil() const { return PQCalcCombine(*this, true, EPQCalcStep::RoundUp, 0.0); }

CPQCalc CPQCalc::Sin() const { return PQCalcCombine(*this, true, EPQCalcStep::Sine, 0.0); }

CPQCalc CPQCalc::Cos() const { return PQCalcCombine(*this, true, EPQCalcStep::Cosine, 0.0); }

CPQCalc& CPQCalc::operator+=(const CPQCalc& other) {
  m_valid = m_valid && other.m_valid;
  PQCalcApplyStep(*this, EPQCalcStep::Add, other.m_value);
  WriteBack();
  return *this;
}

CPQCalc& CPQCalc::operator-=(const CPQCalc& other) {
  m_valid = m_valid && other.m_valid;
  PQCalcApplyStep(*this, EPQCalcStep::Subtract, other.m_value);
  WriteBack();
  return *this;
}

void CPQCalc::Max(const CPQCalc& other) {
  m_valid = m_valid && other.m_valid;
  PQCalcApplyStep(*this, EPQCalcStep::AtLeast, other.m_value);
  WriteBack();
}

void CPQCalc::Abs() & {
  PQCalcApplyStep(*this, EPQCalcStep::Absolute, 0.0);
  WriteBack();
}

void CPQCalc::WriteBack() {
  if (m_target != nullptr) m_target->SetValue(m_unit, m_value);
}

bool operator<(const CPQCalc& a, const CPQCalc& b) {
  return a.m_valid && b.m_valid && std::isless(a.m_value, b.m_value);
}

bool operator<=(const CPQCalc& a, const CPQCalc& b) {
  return a.m_valid && b.m_valid && std::islessequal(a.m_value, b.m_value);
}

bool operator>(const CPQCalc& a, const CPQCalc& b) {
  return a.m_valid && b.m_valid && std::isgreater(a.m_value, b.m_value);
}

bool operator>=(const CPQCalc& a, const CPQCalc& b) {
  return a.m_valid && b.m_valid && std::isgreaterequal(a.m_value, b.m_value);
}

bool operator<(const CPQCalc& a, double b) { return a.m_valid && std::isless(a.m_value, b); }

bool operator<=(const CPQCalc& a, double b) { return a.m_valid && std::islessequal(a.m_value, b); }

bool operator>(const CPQCalc& a, double b) { return a.m_valid && std::isgreater(a.m_value, b); }

bool operator>=(const CPQCalc& a, double b) { return a.m_valid && std::isgreaterequal(a.m_value, b); }

bool operator==(const CPQCalc& a, const CPQCalc& b) {
  return a.m_valid && b.m_valid && a.m_value == b.m_value;
}

CPQCalc operator+(const CPQCalc& a, double b) { return PQCalcCombine(a, true, EPQCalcStep::Add, b); }

CPQCalc operator+(double a, const CPQCalc& b) { return PQCalcCombine(b, true, EPQCalcStep::Add, a); }

CPQCalc operator+(const CPQCalc& a, const CPQCalc& b) {
  return PQCalcCombine(a, b.m_valid, EPQCalcStep::Add, b.m_value);
}

CPQCalc operator-(double a, const CPQCalc& b) {
  return PQCalcCombine(CPQCalc(a), b.m_valid, EPQCalcStep::Subtract, b.m_value);
}

CPQCalc operator-(const CPQCalc& a, const CPQCalc& b) {
  return PQCalcCombine(a, b.m_valid, EPQCalcStep::Subtract, b.m_value);
}

CPQCalc operator*(const CPQCalc& a, double b) { return PQCalcCombine(a, true, EPQCalcStep::Multiply, b); }

CPQCalc operator*(double a, const CPQCalc& b) { return PQCalcCombine(b, true, EPQCalcStep::Multiply, a); }

CPQCalc operator*(const CPQCalc& a, const CPQCalc& b) {
  return PQCalcCombine(a, b.m_valid, EPQCalcStep::Multiply, b.m_value);
}

CPQCalc operator/(const CPQCalc& a, double b) { return PQCalcCombine(a, true, EPQCalcStep::Divide, b); }

CPQCalc operator/(double a, const CPQCalc& b) {
  return PQCalcCombine(CPQCalc(a), b.m_valid, EPQCalcStep::Divide, b.m_value);
}

CPQCalc operator/(const CPQCalc& a, const CPQCalc& b) {
  return PQCalcCombine(a, b.m_valid, EPQCalcStep::Divide, b.m_value);
}

CPQCalc Pow(const CPQCalc& base, const CPQCalc& exponent) {
  return PQCalcCombine(base, exponent.m_valid, EPQCalcStep::Power, exponent.m_value);
}
