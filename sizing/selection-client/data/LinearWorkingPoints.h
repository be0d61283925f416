// LinearWorkingPoints.h - working points of linear motors from their characteristic curves.
//
// The selection library gives no working points for linear synchronous motors; they are read
// off the motor's curves instead: per requested speed the maximum, short-time and continuous
// force by linear interpolation between the two curve points around it. The table has the same
// shape as the library's working points of other motors: "Drehzahl" (text), "Fd", "FKB", "FMax".
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

class CCharacteristicCurveTable;
class CWorkingPointsData;

// Appends the numbers of the text split at every run of separator characters (no empty items);
// an item's first "," counts as the decimal point.
void ParseSpeedList(const CLunexString& text, const char* separators, std::vector<double>& speeds);

// Replaces the table's rows by one row per speed of the ";"-separated list, in ascending order.
// A speed at or below the first curve point takes that point's forces, one above the last point
// gets forces 0. True when the table holds at least one row; an empty list gives false.
[[nodiscard]] bool InterpolateWorkingPoints(CWorkingPointsData& points, const CLunexString& speedList,
                                            const CCharacteristicCurveTable& curves);
