// ShellLimits.h - the bounds the application shell puts on data from outside: project files,
// catalogue rows and texts, pictures and answers of web servers.
//
// A limit that is hit ends in a refusal with a log line, a cut text or values that are dropped,
// never in a crash, an endless loop or an allocation that follows a number from the data. Each
// lies far beyond what a real catalogue, project or server answer reaches.
#pragma once

#include <cstddef>
#include <cstdint>

// Axes read from a project's DRIVE_COUNT: the count comes from the file, and every axis is an
// object of its own, so a crafted count could ask for millions; real projects hold a few dozen.
inline constexpr int kMaxProjectAxes = 10000;

// The columns a project-list table's description may give: the descriptions are hand-written
// catalogue rows, far below this.
inline constexpr size_t kMaxProjectListColumns = 80;

// The most pixels a picture and its memory surface may have: the surface stands for a bitmap
// the system would refuse past its memory, and the sizes come from the data. 4096 x 4096 pixels
// (64 MiB at 32 bits) is far above any splash or progress picture.
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

// The pixels all decoded frames of one animation may have together: a frame of a few bytes can
// stand for a full screen, so a small crafted GIF would otherwise decode thousands of them. Twice
// the largest picture is far above a real animation (a hundred frames of 400 x 400).
inline constexpr int64_t kMaxAnimationPixels = 2 * kMaxPicturePixels;

// The characters of the notification icon's tooltip: its field holds 127 characters and its end.
inline constexpr size_t kMaxTrayTooltipLength = 127;

// One chunk of a downloaded body holds at most this many bytes: the answer is meant to be a small
// text, and a server cannot make the buffer follow its Content-Length.
inline constexpr long kHttpMaxChunkSize = 1048576;

// Redirects a download follows, as a browser does, over HTTP and HTTPS only: a server cannot
// send the request round in circles until the time-out.
inline constexpr long kHttpMaxRedirects = 10;

// The bytes of a file name typed into the file dialog page: the file systems take 255 bytes for
// one name, the ending included.
inline constexpr size_t kMaxDialogFileNameBytes = 240;

// The files the file dialog page lists from its folder: each is a choice on the page, and a
// folder of projects holds a few hundred at most.
inline constexpr size_t kMaxDialogFolderEntries = 2000;
