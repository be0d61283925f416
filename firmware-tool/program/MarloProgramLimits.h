// MarloProgramLimits.h - the bounds of the program marlo's page: what a browser's request can make
// it wait for, list or take.
#pragma once

#include <cstddef>

// How long a page request waits for the window's loop to answer it: a handler answers at its
// first wait, so only a loop that hangs takes this long, and the request then gets 503.
inline constexpr int kMaxPageAnswerWaitMs = 30000;

// A file dialog of the page lists at most this many files of its folder, and takes a typed name
// of at most this many bytes.
inline constexpr size_t kMaxListedFiles = 500;
inline constexpr size_t kMaxFileNameBytes = 1024;

// The largest body a post of the window's page may have: its fields are a few control names,
// check boxes and short texts.
inline constexpr int kMaxPageBodyBytes = 65536;

// The firmware name of a joined file ("Firmware ID") has the width of the header's designation.
inline constexpr size_t kMaxFirmwareIdBytes = 40;

// The password dialog's field takes at most this many characters.
inline constexpr size_t kMaxPasswordFieldBytes = 20;
