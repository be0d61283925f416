// FetraLimits.h - the bounds of the updater: sizes and times in one place.
//
// Each limit either guards against what another program left on disk (the clean-up list) or
// fixes a size a file system imposes; a limit that is hit ends in a failure result, never in a
// crash or an unbounded allocation.
#pragma once

#include <cstddef>

// A clean-up list longer than this was not written by the updater (a few names per download and
// day); it is not read, so nothing is deleted or added on its account.
inline constexpr size_t kMaxCleanupListBytes = 1024 * 1024;

// The longest file name a folder entry may have (the system's NAME_MAX): temporary names are cut
// to fit it.
inline constexpr size_t kMaxTempFileNameBytes = 255;

// How long the start-up close of the instance that started a temporary copy ("--rt-replace") waits
// before ending that instance.
inline constexpr int kReplacedInstanceWaitMs = 5000;

// How long a download or a post may move no byte (nor finish connecting) before it ends with a
// failure: a server that stops answering must not hold an unattended update for good, and two
// minutes outlast any pause a working server or a slow line makes. The environment variable
// FETRA_STALL_SECONDS may set a shorter or longer limit (at least 1 s).
inline constexpr int kTransferStallSeconds = 120;

// The most redirects a transfer follows; a longer chain is a loop or a misconfigured server.
inline constexpr long kMaxTransferRedirects = 10;
// How long each wait for the elevated copy lasts before it is looked at again.
inline constexpr int kElevatedCopyWaitSliceMs = 500;

// The longest install journal read or written: a line of a few hundred bytes per target, so this
// holds an update of some hundred thousand files; a longer file was not written by the updater.
inline constexpr size_t kMaxInstallJournalBytes = 64 * 1024 * 1024;
