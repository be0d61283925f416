// SelectionClientLimits.h - the bounds the drive-selection client puts on counts read from data
// and on texts from the selection library.
//
// Project files state how many headers and rows a saved table has, and loading reads that many
// keys. A bound ends such a load with a log line instead of a loop that exhausts memory; it lies
// far beyond any real table (a search keeps some fifty drives, a working-point table some hundred
// speeds).
#pragma once

#include <cstddef>

// Headers, and rows, of one saved result or working-point table.
inline constexpr int kMaxStoredTableEntries = 100000;

// The characters of an exception message from the selection library that reach the log: the
// text comes from outside the program, and one log line stays readable.
inline constexpr size_t kExceptionMessageLength = 255;
