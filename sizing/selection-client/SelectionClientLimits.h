// SelectionClientLimits.h - the bounds the drive-selection client puts on counts read from data.
//
// Project files state how many headers and rows a saved table has, and loading reads that many
// keys. A bound ends such a load with a log line instead of a loop that exhausts memory; it lies
// far beyond any real table (a search keeps some fifty drives, a working-point table some hundred
// speeds).
#pragma once

// Headers, and rows, of one saved result or working-point table.
inline constexpr int kMaxStoredTableEntries = 100000;
