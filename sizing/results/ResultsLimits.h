// ResultsLimits.h - the bounds the results library puts on data from outside.
//
// The legends draw only what the program itself passes in: fixed label keys, colours from the
// presets and a rectangle of the page. The details table reads its columns from the catalogue's
// table descriptions (bounded below). The drive-details exports write the family's rows, the
// drive's curve points and the legend rows of the application database once each, in one pass
// and without recursion; nothing there is sized or repeated by a count read from outside.
#pragma once

#include <cstddef>
#include <cstdint>

// The columns a details table's description may give: the descriptions are hand-written
// catalogue rows of four columns (ID, text, value, unit), far below this.
inline constexpr size_t kMaxDetailsTableColumns = 40;

// The pixels of a bitmap the drawings read (the catalogue's part and element pictures, outside
// input): the picture loader's bound, 4096 x 4096, far above the few hundred pixels a part has.
inline constexpr int64_t kMaxBitmapPixels = int64_t{4096} * 4096;
// The bytes of a bitmap file read whole: 32 bits for each of the pixels above, plus headers and
// a colour table.
inline constexpr int64_t kMaxBitmapFileBytes = kMaxBitmapPixels * 4 + 4096;

// Report layout files are read from the program's folders (outside input for the reader). A
// layout names at most this many row kinds: the shipped ones name some twenty commands.
inline constexpr int kMaxReportLayoutRows = 256;
// The columns of a table row: a report row carries eight values.
inline constexpr int kMaxReportLayoutColumns = 8;
// The printable width of an A4 page between its margins, in mm: no column or column sum is wider.
inline constexpr double kReportContentWidthMm = 180.0;
// The printable height of an A4 page between header and footer, in mm: no spacer or drawing is
// taller.
inline constexpr double kReportContentHeightMm = 252.0;
// The font sizes a title row may ask for, in points: readable, and a line still fits the page.
inline constexpr double kMinReportFontPoints = 5.0;
inline constexpr double kMaxReportFontPoints = 36.0;
