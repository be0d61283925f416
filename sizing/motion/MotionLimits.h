// MotionLimits.h - the bounds the motion library puts on data from outside: CAM files, the
// CAM tables of project files and the pictures a chart canvas is given.
//
// A limit that is hit ends in a refusal with a log line or in values that are dropped, never in
// a crash or an allocation that follows a number from a file.
#pragma once

#include <cstddef>
#include <cstdint>

// The positions of a full CAM table: the CAM design tool always writes this many time steps.
inline constexpr int kCAMTableLines = 1024;
// The positions a table keeps: one more than a full table, so that the count check still tells
// "too many", while a file with millions of values cannot make the table grow.
inline constexpr int kMaxCAMTablePositions = kCAMTableLines + 1;
// The largest CAM file a page may post (its bytes after the upload's Base64 is undone). A full
// table is some 40 KB; a larger upload is refused with a message before anything is written.
inline constexpr size_t kMaxCAMFileBytes = 1024u * 1024u;
// The largest picture a chart canvas draws, as many pixels as the results' bitmaps may have; a
// larger one is not drawn.
inline constexpr int64_t kMaxChartImagePixels = int64_t{4096} * 4096;
