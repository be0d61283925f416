// HostLimits.h - the bounds of the host library: session caps and time-outs, and the depths of
// generated pages. The HTTP server's own bounds are in host/server/ServerLimits.h.
//
// Every page the host writes follows catalogue data that may loop, and every request without a
// known session makes a session. A limit that is hit ends in a refusal, a cut with a log line or
// a time-out, never in a crash or a table that grows for ever. Settings that a catalogue may
// change keep their store keys where they are read; only their defaults and bounds are here.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- sessions and files ----

// The default of "CATALOG.SESSION.MAX_SESSIONS": every request without a known session id makes
// a session, so the table is bounded; the limit is far above the users one catalogue serves.
inline constexpr int kDefaultMaxSessions = 1000;
// The default of "CATALOG.SESSION.TIMEOUT_SEC": seconds (three hours) a session may stay idle
// before it times out, so the table of sessions nobody returns to empties.
inline constexpr int kDefaultSessionTimeout = 10800;
// The default of "CATALOG.SESSION.IDLE_TIMEOUT_SEC": seconds (five minutes) a session that holds no
// user's work may stay idle. Every request without a known id makes such a session, so a flood of
// them must leave the table soon; a visitor who comes back later just starts again.
inline constexpr int kDefaultIdleSessionTimeout = 300;
// The default of "CATALOG.CLEANUP.TIMEOUT_SEC": seconds a temporary file is kept before a clean-up
// removes it, long enough for the browser to fetch a page file.
inline constexpr int kDefaultTempFileTimeout = 120;

// ---- generated pages ----

// The bound of the "$" passes: templates nest generated placeholders a few levels deep at most;
// the bound ends a template whose values keep producing placeholders.
inline constexpr int kMaxDollarPasses = 11;
// The nesting levels a tree or menu writes: catalogue hierarchies, store trees and folders come
// from data and may loop (a class that is its own descendant, a folder linked into itself); real
// trees stay far below. A deeper branch is logged and not written further.
inline constexpr int kMaxTreeDepth = 256;
// Levels of a bill of materials: parts lists nest a few assemblies deep, a part that contains
// itself would nest without end.
inline constexpr int kMaxBomDepth = 64;
// The columns a table placeholder uses: descriptions are hand-written catalogue rows, real tables
// stay far below; the bound keeps a runaway description from growing every row.
inline constexpr size_t kMaxDialogTableColumns = 80;
// The page files whose parse the program keeps (a catalogue has a few hundred dialogs; a full
// table is emptied and fills again), and the largest file kept: page files are a few KiB.
inline constexpr size_t kMaxKeptPageParses = 512;
inline constexpr int64_t kMaxKeptPageFileBytes = int64_t{1} << 20;
