// MathBuiltins.cpp - trigonometry in radians and degrees, rounding, logarithms, powers, minimum,
// maximum and pseudo-random numbers.
//
// Every argument is read through its number view and every result is a number. Errors of the C
// library (a negative square root, the logarithm of 0) are not caught: the result is what the
// library gives, a NaN or an infinity. rand keeps its generator state per thread, so a thread
// that never seeds it gets the fixed default sequence.
#include "script/builtins/MathBuiltins.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

constexpr double kMathPi = 3.141592653589793;
constexpr double kMathTwoPi = 6.283185307179586;
// The largest value rand gives: scripts scale by it and expect 15 bits.
constexpr int kMathRandMax = 32767;

// An angle in degrees outside [0, 360) is reduced by the remainder of 360 first; the sign follows
// the angle, so -30 stays -30 and 725 becomes 5.
double MathDegreesToRadians(double degrees) {
  if (degrees < 0 || degrees >= 360) degrees = std::fmod(degrees, 360.0);
  return degrees * kMathPi / 180.0;
}

double MathRadiansToDegrees(double radians) {
  if (radians < 0 || radians >= kMathTwoPi) radians = std::fmod(radians, kMathTwoPi);
  return radians * 180.0 / kMathPi;
}

// Halves away from zero; the sign is kept, so -0.4 gives -0.
double MathRound(double value) {
  const double magnitude = std::fabs(value);
  const double whole = std::floor(magnitude);
  return std::copysign(magnitude - whole >= 0.5 ? whole + 1 : whole, value);
}

// A linear congruential generator with 15-bit results, seeded 1 until SeedScriptRandom runs on
// the thread (the C library's default seed).
thread_local uint32_t t_mathRandState = 1;

int MathNextRand() {
  t_mathRandState = t_mathRandState * 214013U + 2531011U;
  return static_cast<int>((t_mathRandState >> 16) & 0x7FFF);
}

template <double (*kFunction)(double)>
void MathUnary(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(kFunction(ArgNumber(context, call, 1))));
}

double MathSin(double x) { return std::sin(x); }
double MathCos(double x) { return std::cos(x); }
double MathTan(double x) { return std::tan(x); }
double MathAsin(double x) { return std::asin(x); }
double MathAcos(double x) { return std::acos(x); }
double MathAtan(double x) { return std::atan(x); }
double MathSinDeg(double x) { return std::sin(MathDegreesToRadians(x)); }
double MathCosDeg(double x) { return std::cos(MathDegreesToRadians(x)); }
double MathTanDeg(double x) { return std::tan(MathDegreesToRadians(x)); }
double MathAsinDeg(double x) { return MathRadiansToDegrees(std::asin(x)); }
double MathAcosDeg(double x) { return MathRadiansToDegrees(std::acos(x)); }
double MathAtanDeg(double x) { return MathRadiansToDegrees(std::atan(x)); }
double MathSqrt(double x) { return std::sqrt(x); }
double MathFloor(double x) { return std::floor(x); }
double MathCeil(double x) { return std::ceil(x); }
double MathLn(double x) { return std::log(x); }
double MathLog10(double x) { return std::log10(x); }
double MathAbs(double x) { return std::fabs(x); }

void MathPow(QNBExecContext& context, TreeNode& call) {
  const double base = ArgNumber(context, call, 1);
  call.SetValue(OBVal(std::pow(base, ArgNumber(context, call, 2))));
}

// The n-th root as the power 1/n: n = 0 gives an infinite exponent.
void MathRoot(QNBExecContext& context, TreeNode& call) {
  const double base = ArgNumber(context, call, 1);
  call.SetValue(OBVal(std::pow(base, 1.0 / ArgNumber(context, call, 2))));
}

void MathInt(QNBExecContext& context, TreeNode& call) { call.SetValue(OBVal(ArgInt(context, call, 1))); }

void MathDouble(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(ArgNumber(context, call, 1)));
}

// Without arguments min gives the largest double and max its negative, so that either is the
// neutral start of a fold.
template <bool kSmallest>
void MathExtreme(QNBExecContext& context, TreeNode& call) {
  double extreme = kSmallest ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  const int count = ArgCount(call);
  for (int n = 1; n <= count; ++n) {
    const double value = ArgNumber(context, call, n);
    if (kSmallest ? value < extreme : value > extreme) extreme = value;
  }
  call.SetValue(OBVal(extreme));
}

void MathRand(QNBExecContext& /*context*/, TreeNode& call) { call.SetValue(OBVal(MathNextRand())); }

void MathRandom(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(MathNextRand() / static_cast<double>(kMathRandMax)));
}

constexpr SBuiltinRow kMathBuiltins[] = {
    {"sin", true, 1, true, MathUnary<MathSin>},
    {"asin", true, 1, true, MathUnary<MathAsin>},
    {"cos", true, 1, true, MathUnary<MathCos>},
    {"acos", true, 1, true, MathUnary<MathAcos>},
    {"tan", true, 1, true, MathUnary<MathTan>},
    {"atan", true, 1, true, MathUnary<MathAtan>},
    {"sindeg", true, 1, true, MathUnary<MathSinDeg>},
    {"asindeg", true, 1, true, MathUnary<MathAsinDeg>},
    {"cosdeg", true, 1, true, MathUnary<MathCosDeg>},
    {"acosdeg", true, 1, true, MathUnary<MathAcosDeg>},
    {"tandeg", true, 1, true, MathUnary<MathTanDeg>},
    {"atandeg", true, 1, true, MathUnary<MathAtanDeg>},
    {"deg", true, 1, true, MathUnary<MathRadiansToDegrees>},
    {"rad", true, 1, true, MathUnary<MathDegreesToRadians>},
    {"sqrt", true, 1, true, MathUnary<MathSqrt>},
    {"round", true, 1, true, MathUnary<MathRound>},
    {"floor", true, 1, true, MathUnary<MathFloor>},
    {"ceil", true, 1, true, MathUnary<MathCeil>},
    {"ln", true, 1, true, MathUnary<MathLn>},
    {"log", true, 1, true, MathUnary<MathLog10>},
    {"abs", true, 1, true, MathUnary<MathAbs>},
    {"pow", true, 2, true, MathPow},
    {"root", true, 2, true, MathRoot},
    {"Int", true, 1, true, MathInt},
    {"Double", true, 1, true, MathDouble},
    {"min", true, -1, true, MathExtreme<true>},
    {"max", true, -1, true, MathExtreme<false>},
    {"rand", true, 0, true, MathRand},
    {"random", true, 0, true, MathRandom},
};

const CBuiltinTable g_mathBuiltins(kMathBuiltins);

}  // namespace

void SeedScriptRandom(uint32_t seed) noexcept { t_mathRandState = seed; }

[[gnu::section(".text.startup")]] int LinkMathBuiltins() { return static_cast<int>(g_mathBuiltins.Size()); }

}  // namespace QNB
