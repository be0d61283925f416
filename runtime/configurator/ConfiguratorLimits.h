// ConfiguratorLimits.h - the bounds the configurator puts on work that catalogue data drives.
//
// The structure tables decide how deep configurations nest, conditions decide how often an
// automatic selection runs again, and texts from the store, the dictionary and files are expanded
// into the grids. Each bound ends such work with a log line, or with the result reached so far,
// instead of an endless loop or unbounded memory; each lies far beyond what a real catalogue needs.
#pragma once

#include <cstddef>

// Passes of AutoSelect over one data node: a selection can change a condition that undoes it, so
// conditions that keep flipping would select for ever; real configurations settle in two or three.
inline constexpr int kMaxAutoSelectPasses = 50;

// LIKE patterns kept compiled. Right operands may come from values below the session, so the
// cache starts again when full: a compile per pattern, and memory in hand however many distinct
// texts a session feeds in.
inline constexpr size_t kMaxCachedLikePatterns = 256;

// Item levels below the root item that the configuration tree makes and writes: the structure
// tables may nest objects without end (an object may contain its own kind).
inline constexpr int kMaxConfigTreeDepth = 3;

// Expansion of GUI meta variables: a replacement may hold its own token again. Real texts need
// two or three rounds and a handful of tokens.
inline constexpr int kMaxGuiMetaRounds = 16;
inline constexpr int kMaxGuiMetaReplacements = 4096;
inline constexpr size_t kMaxGuiMetaTextSize = 1024 * 1024;
