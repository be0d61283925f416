// SharedConstants.h - program-wide constants of the sizing application.
//
// Store keys, value ids, a marker and a separator that page controllers, the motion core, the
// motor search and the catalogue runtime read as fixed values; each reader names the one it
// needs, so the order of the id groups carries no meaning. Nothing here changes while the
// program runs.
#pragma once

#include <array>

// Store keys of an axis's name and of its unsaved-changes flag.
inline constexpr const char* kAxisNameKey = "AxisName";
inline constexpr const char* kAxisModifiedKey = "AxisModified";

// The ids under which calculator values are stored and looked up.
inline constexpr std::array<const char*, 64> kCalculatorValueIds = {
    "51", "52", "53", "3",   "8",  "7",  "9",  "33", "36", "10", "11", "12", "13", "14", "15", "20",
    "21", "23", "47", "118", "49", "94", "4",  "1",  "93", "2",  "25", "26", "27", "16", "17", "44",
    "42", "55", "56", "68",  "64", "65", "63", "66", "85", "87", "88", "37", "19", "70", "71", "73",
    "29", "28", "82", "74",  "77", "76", "75", "69", "81", "61", "83", "84", "89", "90", "99", "120"};
// "1" to "32" without "16".
inline constexpr std::array<const char*, 31> kCalculatorValueIdsSecondGroup = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "17",
    "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32"};
inline constexpr const char* kEmptyValueId = "";

// Marks stock items in the dialog-template expansion and the direct drive selection.
inline constexpr const char* kStockMarker = "STOCK";
// Joins and splits the lists of the mechanics controller.
inline constexpr const char* kListSeparator = "|";

// pi/2 as the arc sine of 1, pi and 2 pi as its doubles, for the three-dimensional vectors.
extern const double kHalfPi;
extern const double kPi;
extern const double kTwoPi;
