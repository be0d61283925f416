// CPQCalc.h - a double that knows whether it is still valid.
//
// The sizing code does its physics in CPQCalc values. Every arithmetic step runs with the
// floating-point exceptions masked and then reads the status flags; an overflow, underflow,
// division by zero or invalid operation leaves the value invalid with value 0 and the flags in
// m_status. An invalid value stays invalid through every later step (the step is skipped, so the
// number and status of the step that failed survive), and every comparison with an invalid operand
// is false. Each step leaves the calling thread's floating-point environment as it found it.
//
// A value may be bound to a write-back target (the technical value) and a unit: assignments and
// in-place changes of a bound value are written back into the target in that unit, valid or not.
// Copies and the results of arithmetic are never bound.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

// What a bound CPQCalc writes its number into; the technical value implements it. The target
// must outlive every CPQCalc bound to it.
class IPQCalcTarget {
public:
  // Stores value, given in unit, as the target's number.
  virtual void SetValue(const CLunexString& unit, double value) = 0;

protected:
  ~IPQCalcTarget() = default;
};

class CPQCalc {
public:
  // Status flags, as m_status holds them.
  static constexpr uint32_t kStatusInexact = 0x1;
  static constexpr uint32_t kStatusUnderflow = 0x2;
  static constexpr uint32_t kStatusOverflow = 0x4;
  static constexpr uint32_t kStatusDivideByZero = 0x8;
  static constexpr uint32_t kStatusInvalidOperation = 0x10;
  // Never reported on platforms without a denormal-operand flag (glibc on x86 among them).
  static constexpr uint32_t kStatusDenormal = 0x80000;
  // The flags that make a result untrustworthy; an inexact result alone stays valid.
  static constexpr uint32_t kInvalidatingStatus = 0x8001E;

  // A valid, unbound value.
  CPQCalc(double value);  // NOLINT: implicit on purpose, doubles mix freely into the arithmetic
  // A valid value bound to target (may be null: unbound) and unit; value is the target's number
  // expressed in unit.
  CPQCalc(IPQCalcTarget* target, const CLunexString& unit, double value);
  // Parses a number text: blanks trimmed at both ends, every ',' read as '.', then the C library's
  // conversion with '.' as the decimal point. An empty text gives invalid with status 0; a result
  // out of range (infinity) status 4; characters after the number, or a number that is not a
  // number (NaN), status 16; a floating-point fault of the conversion its flags. Invalid values
  // hold 0.
  explicit CPQCalc(const CLunexString& text);
  // Copies number, validity and status; the copy is unbound.
  CPQCalc(const CPQCalc& other);
  // Copies number, validity and status, keeps this object's binding, then writes back. Assigning
  // an object to itself changes nothing and writes nothing.
  CPQCalc& operator=(const CPQCalc& other);
  virtual ~CPQCalc() = default;

  // Unbound, value 1.0, invalid, unit empty, status 0.
  void Reset();

  // Copies (unbound) holding the absolute value, the value rounded up, the sine and the cosine
  // (radians) of this value; invalid copies of an invalid value. A temporary such as
  // (a - b).Abs() gets the copy too; only a non-const named value takes the in-place Abs below.
  CPQCalc Abs() const&;
  CPQCalc Abs() &&;
  CPQCalc Ceil() const;
  CPQCalc Sin() const;
  CPQCalc Cos() const;

  // In-place changes: the validity becomes the conjunction of both operands' validities, the
  // checked step runs only when that is still valid, then a bound value writes back. An invalid
  // argument therefore leaves the number unchanged and the value invalid.
  CPQCalc& operator+=(const CPQCalc& other);
  CPQCalc& operator-=(const CPQCalc& other);
  // This value becomes other's number only when it is smaller (equal or unordered keep it).
  void Max(const CPQCalc& other);
  // Absolute value in place, then write-back. It returns nothing, so that x.Abs() used as a
  // value does not compile instead of silently changing x: std::as_const(x).Abs() is the copy.
  void Abs() &;
  // When bound: the target receives the number in the bound unit. Nothing when unbound.
  void WriteBack();

  // Read directly by callers. m_status is 0 unless a step invalidated the value; m_target is
  // not owned (null: unbound).
  double m_value;
  bool m_valid;
  uint32_t m_status;
  IPQCalcTarget* m_target;
  CLunexString m_unit;
};

// All comparisons are false when either operand is invalid, so an invalid value is neither
// smaller, larger nor equal to anything, itself included.
bool operator<(const CPQCalc& a, const CPQCalc& b);
bool operator<=(const CPQCalc& a, const CPQCalc& b);
bool operator>(const CPQCalc& a, const CPQCalc& b);
bool operator>=(const CPQCalc& a, const CPQCalc& b);
bool operator<(const CPQCalc& a, double b);
bool operator<=(const CPQCalc& a, double b);
bool operator>(const CPQCalc& a, double b);
bool operator>=(const CPQCalc& a, double b);
// Exact equality of the numbers.
bool operator==(const CPQCalc& a, const CPQCalc& b);

// Arithmetic gives a new, unbound value: a copy of the left operand (number, validity, status)
// that is valid only while both operands are, with the checked step applied. An invalid operand
// therefore yields an invalid result carrying the left operand's number and status. A double counts
// as valid; double + x and double * x are computed as x + double and x * double.
CPQCalc operator+(const CPQCalc& a, double b);
CPQCalc operator+(double a, const CPQCalc& b);
CPQCalc operator+(const CPQCalc& a, const CPQCalc& b);
CPQCalc operator-(double a, const CPQCalc& b);
CPQCalc operator-(const CPQCalc& a, const CPQCalc& b);
CPQCalc operator*(const CPQCalc& a, double b);
CPQCalc operator*(double a, const CPQCalc& b);
CPQCalc operator*(const CPQCalc& a, const CPQCalc& b);
CPQCalc operator/(const CPQCalc& a, double b);
CPQCalc operator/(double a, const CPQCalc& b);
CPQCalc operator/(const CPQCalc& a, const CPQCalc& b);
// base raised to exponent.
CPQCalc Pow(const CPQCalc& base, const CPQCalc& exponent);
