// ScriptLimits.h - every depth, size, count and time limit of the Orbisk engine and its built-ins,
// each with its reason.
//
// Scripts, the texts they evaluate and the data they read come from outside. Every walk such
// input can drive deeper or longer stops at one of these bounds with a clear error or a cut the
// comment names, never with a crash. The nesting bound of the JSON readers is shared with the
// value store: kMaxJsonNestingDepth (foundation/FoundationLimits.h).
#pragma once

#include <cstddef>

namespace QNB {

// ---- Parsing -----------------------------------------------------------------------------------

// Parser recursion: a parenthesis costs three, a block or statement one or two; at the limit a
// parse took about 550 KB of stack with the sanitizers on, well inside any script thread's stack.
inline constexpr int kMaxParseDepth = 1000;
// Operator chains nested along one path ("a + b + ... + z"): generated sums of a few thousand
// terms pass, and the tree's recursive walks stay within a few megabytes of stack.
inline constexpr int kMaxChainDepth = 20000;
// "#include" nesting; each level is a distinct file, so real include trees stay far below it.
inline constexpr int kMaxIncludeDepth = 64;
// Text templates without end marker in one program: each rereads the rest of the text, so their
// cost grows with the square of the text.
inline constexpr int kMaxUnterminatedTemplates = 32;
// Syntax errors kept for GetErrors (all are counted): enough to report, bounded for a text of errors.
inline constexpr size_t kMaxErrorRecords = 32;
// A number literal is read from this many characters: many adjacent literals ("1.1.1...") must not
// each copy the rest of the text.
inline constexpr int kMaxNumberLiteralText = 4096;
// Identifiers longer than this are never keywords and carry no key.
inline constexpr int kMaxKeyedIdentifierLength = 19;

// ---- Running -----------------------------------------------------------------------------------

// Machine stack of a script thread: script calls nest a few dozen frames per level, so even with
// the sanitizers' larger frames several thousand levels fit.
inline constexpr size_t kScriptStackSize = 64u * 1024u * 1024u;
// Script calls allowed to nest; unbounded recursion ends with "EXCEPTION_STACK_OVERFLOW!", real
// scripts nest a few dozen levels.
inline constexpr int kMaxCallDepth = 5000;
// Milliseconds of the shortest timer delay (setTimer); shorter ones are raised to it, the
// resolution the scripts were promised, and no timer takes the one timer thread in a busy loop.
inline constexpr unsigned kTimerMinimumDelayMs = 100;
// The largest stack limit under which the main thread's stack is taken to reach down the whole
// limit: the kernel places the process's mappings at least 128 MiB below the stack. Under a
// larger limit mappings made since may lie within reach, which only the memory map shows.
inline constexpr size_t kMaxMainStackReachByLimit = 128u * 1024u * 1024u;
// Machine stack kept free below the deepest script call; deeper calls count as a stack overflow
// even below kMaxCallDepth (threads with a small stack).
inline constexpr size_t kStackReserve = 512u * 1024u;
// Member slots a pooled activation keeps for the next call (Symt::ReleaseMemberValues): covers
// the parameters of small functions, the ones called often, while a pool as deep as the
// deepest recursion holds only a few nodes per table.
inline constexpr int kMaxKeptActivationMembers = 8;
// Nesting of the prepared form of a function body: nodes deeper than this (long operator chains)
// are evaluated through the tree, so that preparing a body never recurses further than the
// parser did, and the form's own recursion stays small.
inline constexpr int kMaxPreparedDepth = 200;
// Class declarations nested in each other (classes naming each other as bases); real hierarchies
// are a few levels deep, deeper ends as a stack overflow.
inline constexpr int kMaxDeclarationDepth = 32;
// Prototype steps of instanceof: scripts can link prototypes into a cycle, a longer chain is one.
inline constexpr int kMaxPrototypeChain = 1000;
// Prototype steps of isPrototypeOf and of the error-class test, which cut such a cycle later.
inline constexpr int kMaxPrototypeOfChain = 10000;
// Tables one lookup follows along a prototype, _parent or scope chain, and visits in all; no
// legitimate chain comes near these, they only stop cycles (the lookup ends as not found).
inline constexpr int kMaxLookupChainDepth = 256;
inline constexpr int kMaxLookupChainVisits = 4096;

// ---- Values and data ---------------------------------------------------------------------------

// Digits toFixed, toExponential and toPrecision write: 1100 decimals show any double exactly,
// the bound only keeps a hostile toFixed(2000000000) from asking for gigabytes.
inline constexpr int kMaxNumberTextDigits = 100000;
// Characters of a text number reading and parseInt with a radix look at, as the scripts' platform
// does; longer texts are read only this far.
inline constexpr size_t kNumberReadWindow = 48;
inline constexpr size_t kRadixReadWindow = 68;
// Store levels of values written into the store and of store trees read back, counted alike on
// both sides so that whatever the writer accepts reads back whole; real data nests a few levels.
inline constexpr int kMaxStoreLevels = 200;
// Bytes of a formatted time (the date built-ins); a longer one is given as empty text: strftime
// cannot tell a result that does not fit from an empty one, and no date format needs more.
inline constexpr size_t kMaxTimeTextSize = 4096;
// Result blocks of tree nodes a thread keeps for reuse: bounds what a deep recursion leaves
// behind once it unwinds, while the few dozen a loop body needs stay cached.
inline constexpr size_t kTreeSpareResultLimit = 256;
// The address range reserved for the member nodes of all tables (MemberMap.cpp), 48 bytes a
// node: about 1.4 billion nodes, within the 32-bit node numbers. A range that cannot be had is
// asked for again at half the size, down to the least one (1.4 million nodes); under an
// address-space limit the request starts at a quarter of the limit. Nodes beyond the range
// fail as a heap allocation would (std::bad_alloc).
inline constexpr size_t kMemberNodeRangeBytes = size_t{64} << 30;
inline constexpr size_t kMemberNodeRangeLeastBytes = size_t{64} << 20;

// ---- Script classes ----------------------------------------------------------------------------

// Bytes of the path a FileName object holds: the system's path limit (PATH_MAX here). A path
// of this length or longer is not kept: the object's path becomes empty, with a log line.
inline constexpr size_t kMaxFileNamePathBytes = 4096;
// Bytes of the text Date's "format" writes, its end included: the class gives at most 255
// characters, and a format (a script's text) that expands further gives "".
inline constexpr size_t kMaxDateTextBytes = 256;

// ---- Debugger ----------------------------------------------------------------------------------

// Bytes of a debugger answer's header: one that has not ended by then fails the read, so that
// a peer cannot make the engine buffer without end before it knows the body's length.
inline constexpr size_t kMaxDebuggerHeader = 16384;
// Bytes of a debugger answer's body (16 MiB): far above any command (a breakpoint list, a
// value, a source to evaluate); a larger announced length fails the read.
inline constexpr long long kMaxDebuggerBody = 16LL * 1024 * 1024;
// Random bytes of the debugger's token (64 hexadecimal digits): 256 bits, nothing to guess.
inline constexpr size_t kDebuggerTokenBytes = 32;
// Seconds a debugger "EVAL" may run when "CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT" names no time of
// at least one second: an evaluation holds the script lock, so every page waits while it runs.
inline constexpr int kDefaultDebugEvalSeconds = 10;

// ---- Reports -----------------------------------------------------------------------------------

// The longest source line a report quotes whole, in bytes; longer (generated) lines are cut
// around the error column so that reports do not fill the log.
inline constexpr int kReportLineLimit = 400;
// Lines listed before and after the error line of a syntax report.
inline constexpr int kReportContextLines = 10;
// Bytes of an evaluated text quoted in its error messages: the short quote in what the script
// sees of a failed evaluation, the long one in the log line and the bracket report.
inline constexpr int kShortQuoteLength = 80;
inline constexpr int kLongQuoteLength = 4000;
// Errors of one script reported before further ones are only counted.
inline constexpr int kMaxSyntaxReports = 2;
inline constexpr int kMaxRuntimeReports = 5;

}  // namespace QNB
