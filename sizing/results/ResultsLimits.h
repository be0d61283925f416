// ResultsLimits.h - the bounds the results library puts on data from outside.
//
// The legends draw only what the program itself passes in: fixed label keys, colours from the
// presets and a rectangle of the page. The details table reads its columns from the catalogue's
// table descriptions (bounded below). The drive-details exports write the family's rows, the
// drive's curve points and the legend rows of the application database once each, in one pass
// and without recursion; nothing there is sized or repeated by a count read from outside.
#pragma once

#include <cstddef>

// The columns a details table's description may give: the descriptions are hand-written
// catalogue rows of four columns (ID, text, value, unit), far below this.
inline constexpr size_t kMaxDetailsTableColumns = 40;
