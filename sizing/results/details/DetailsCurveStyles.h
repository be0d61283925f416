// DetailsCurveStyles.h - the curves and point sets of the details diagrams: their identifiers,
// colours, pen styles or marker kinds and widths, which the details page and the printed
// characteristic lines draw alike.
#pragma once

#include "results/details/DetailsCurveColors.h"

// The curve kinds a family answers: working points of a full search (0), the effective point
// (1), the direct selection's working points against the maximum, short-time and continuous
// characteristic (2 to 4), the reduced short-time (5) and reduced continuous curve (6).
enum EDetailsCurveKind : int {
  kCurveWorkingPoints = 0,
  kCurveEffectivePoint = 1,
  kCurveDirectMaximum = 2,
  kCurveDirectShortTime = 3,
  kCurveDirectContinuous = 4,
  kCurveReducedShortTime = 5,
  kCurveReducedContinuous = 6,
};

// Pen styles and marker kinds of the curve styles.
inline constexpr int kDetailsSolidPen = 0;
inline constexpr int kDetailsDottedPen = 2;
inline constexpr int kDetailsOpenCircle = 16;
inline constexpr int kDetailsFilledCircle = 17;

struct SDetailsCurveStyle {
  const char* id;
  ChartColor line;
  ChartColor fill;
  int kind;
  int width;
};

// The characteristic lines 1 to 4.
inline constexpr SDetailsCurveStyle kDetailsLineStyles[] = {
    {"1_CURVE_MAX", kDetailsMaximumColor, kDetailsMaximumColor, kDetailsSolidPen, 1},
    {"2_CURVE_KB", kDetailsShortTimeColor, kDetailsShortTimeColor, kDetailsSolidPen, 1},
    {"5_CURVE_CONT", kDetailsContinuousColor, kDetailsContinuousColor, kDetailsSolidPen, 1},
    {"4_CURVE_CONT_MOTOR", kDetailsMotorContinuousColor, kDetailsMotorContinuousColor, kDetailsSolidPen, 1},
};

struct SDetailsCurveOfKind {
  int kind;
  SDetailsCurveStyle style;
};

// The family's reduced curves, in the order they are handed to the chart.
inline constexpr SDetailsCurveOfKind kDetailsReducedCurves[] = {
    {kCurveReducedContinuous,
     {"6_CURVE_REDUCED_CONT", kDetailsContinuousColor, kDetailsContinuousColor, kDetailsDottedPen, 1}},
    {kCurveReducedShortTime,
     {"3_CURVE_REDUCED_KB", kDetailsShortTimeColor, kDetailsShortTimeColor, kDetailsDottedPen, 1}},
};

inline constexpr SDetailsCurveOfKind kDetailsDirectSelectionSets[] = {
    {kCurveDirectMaximum,
     {"SET_WORKING_POINTS_MAX", kDetailsMaximumColor, kDetailsPointFillColor, kDetailsOpenCircle, 6}},
    {kCurveDirectShortTime,
     {"SET_WORKING_POINTS_KB", kDetailsShortTimeColor, kDetailsPointFillColor, kDetailsOpenCircle, 6}},
    {kCurveDirectContinuous,
     {"SET_WORKING_POINTS_CONT", kDetailsContinuousColor, kDetailsContinuousColor, kDetailsFilledCircle, 6}},
};

inline constexpr SDetailsCurveOfKind kDetailsFullSearchSets[] = {
    {kCurveWorkingPoints,
     {"SET_WORKING_POINTS", kDetailsWorkingPointColor, kDetailsPointFillColor, kDetailsOpenCircle, 6}},
    {kCurveEffectivePoint,
     {"SET_EFFECTIVE", kDetailsEffectivePointColor, kDetailsEffectivePointColor, kDetailsFilledCircle, 10}},
};
