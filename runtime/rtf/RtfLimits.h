// RtfLimits.h - the bounds of the RTF template engine: depths, sizes and lengths in one place.
//
// Templates, the catalogue's variable table, dialog variables and pictures come from outside the
// program. Each limit keeps such data from driving the engine into a stack overflow, a huge
// allocation or a document its readers refuse; a limit that is hit ends in a logged error or a
// value left as it is, never in a crash. The values lie far above what real templates need.
#pragma once

#include <cstddef>

// Expressions of the variable table may name other variables whose entries are expressions
// again, and the dialog variables they read are submitted data; this bounds that chain so a
// table or a form that refers to itself ends in a logged error, not in a stack overflow.
inline constexpr int kMaxRTFExpressionDepth = 64;

// The size the document buffer is reserved with (256 KiB), so that growing a document rarely
// moves it; a capacity, not a bound: larger documents still grow.
inline constexpr size_t kRTFDocumentReserve = 262144;

// Values shorter than this are looked up in the translation table; a longer value is a text of
// its own (a description, a note), never a key there, and is inserted as it is.
inline constexpr size_t kMaxTranslatedValueLength = 256;

// RTF picture goal sizes are 16-bit signed numbers; a larger picture is halved until it fits,
// with its scale doubled for each halving so that it shows at the same size.
inline constexpr double kRtfMaxGoalSize = 32767.0;
