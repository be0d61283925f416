// ResultsLimits.h - the bounds the results library puts on data from outside.
//
// The legends draw only what the program itself passes in: fixed label keys, colours from the
// presets and a rectangle of the page. The details table reads its columns from the catalogue's
// table descriptions.
#pragma once

#include <cstddef>

// The columns a details table's description may give: the descriptions are hand-written
// catalogue rows of four columns (ID, text, value, unit), far below this.
inline constexpr size_t kMaxDetailsTableColumns = 40;
