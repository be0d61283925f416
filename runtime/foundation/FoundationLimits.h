// FoundationLimits.h - the bounds of the foundation library: depths, sizes and counts in one place.
//
// Each limit either guards against outside data (a document, a request, a database value, a
// template or a pattern from a catalogue) or fixes a capacity (a buffer, a file that rotates).
// A limit that is hit ends in a failure result or a cut with a log line, never in a crash or an
// allocation without end. The values are far above what the program's own data needs.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- logs and traces ----

// A log file above this size (2 MiB) is rotated when the next line begins; exactly this size is not.
inline constexpr long long kLogRotationSize = 2097152;
// The longest text one log Printf writes; a longer one is dropped (the line keeps its prefix).
inline constexpr int kMaxLogLineLength = 65535;
// The text a log whose file is deferred (QNLogTrace::DeferFile) keeps in memory: when a line
// begins above it, the log opens its file. A start's few lines stay in memory, a talkative run
// soon writes to its file, and no rotation (kLogRotationSize) falls within the wait.
inline constexpr long long kMaxDeferredLogBytes = 65536;
// Failed opens of the log file in a row that are tolerated; the next line gives up.
inline constexpr unsigned kMaxLogFailedOpens = 5;
// The size (10 MiB) above which the trace file moves aside; a file of exactly this size stays.
inline constexpr long long kTracerRotationSize = 0xA00000;

// ---- XML ----

// Element nesting one parse accepts: far deeper than any GUI description, template or store file
// (the store nests containers 64 deep), and the handlers' stacks stay small.
inline constexpr int kMaxXmlElementDepth = 1000;
// The default bound of the sources that inflate into memory (gzip and container files): a few
// kilobytes of gzip can inflate to gigabytes; no file the program writes comes near 256 MiB.
inline constexpr size_t kMaxInflatedXmlSize = size_t{256} << 20;
// The largest piece of one call into the XML library, which takes an int length.
inline constexpr size_t kMaxXmlParseChunk = size_t{1} << 30;

// ---- texts and patterns ----

// Backtracking steps of one regex match: ordinary patterns need thousands, "(a+)+b" would run
// for minutes.
inline constexpr uint32_t kRegexMatchLimit = 1000000;
// Nesting of backtracking in one match; lets a group such as "(a|b)*" run over some 20,000
// characters.
inline constexpr uint32_t kRegexDepthLimit = 100000;
// The memory in KiB (32 MiB) a match may keep for backtracking; the library's default allows
// gigabytes.
inline constexpr uint32_t kRegexHeapLimitKiB = 32768;
// Values inserted into inserted values: templates nest a handful, a value holding its own
// placeholder would nest without end.
inline constexpr int kMaxTextReplaceNesting = 32;
// Replacements of one replace call: a page of megabytes holds some ten thousand placeholders.
inline constexpr int kMaxTextReplacementsPerCall = 1000000;
// The largest decimals a number text honours: no double has a digit left at 10^-340, and a wild
// request cannot build millions of padding zeros.
inline constexpr int kMaxFormatDecimals = 340;
// The largest width or precision a checked format directive may ask for (a display field is a
// line); one conversion stays below about 830 bytes.
inline constexpr int kMaxFormatField = 512;

// ---- JSON ----

// Objects and arrays nested deeper than this are refused by every JSON reader: real data nests a
// few levels, a hostile "[[[[..." stays far from the end of the readers' stack, and store trees
// read from JSON stay within the depth the store writes out again.
inline constexpr int kMaxJsonNestingDepth = 64;

// ---- web ----

// The largest form body read: page posts are kilobytes; one request cannot fill memory with
// copies of its parts.
inline constexpr size_t kMaxFormBodySize = 32u * 1024u * 1024u;
// The most fields of one body: a page has a few hundred controls; bounds the map, the store
// writes and array counters.
inline constexpr size_t kMaxFormFields = 10000;
// The highest TCP port number.
inline constexpr int kMaxTcpPort = 65535;

// ---- data files and databases ----

// The INI files whose text the INI reader keeps between reads (CIniFile.cpp): a program reads a
// handful; names that come from scripts cannot make the table grow without end.
inline constexpr size_t kMaxCachedIniFiles = 32;
// The largest INI file whose text is kept: settings files are a few kilobytes; a larger file is
// read at every call, as it would be without the table.
inline constexpr size_t kMaxCachedIniFileBytes = size_t{1} << 20;

// The largest archive a crypted file may decode to: tables are megabytes, deflate expands up to
// about 1000 times.
inline constexpr size_t kMaxCryptedArchiveSize = size_t{128} << 20;
// Room in a crypted file for the framing and deflate's stored blocks beyond the archive.
inline constexpr size_t kMaxCryptedFramingBytes = size_t{1} << 20;
// The default largest plain length a container may declare and still be decoded (a setting).
inline constexpr size_t kDefaultContainerDecodeLimit = size_t{256} << 20;
// The prepared queries an SQLite connection keeps for their next run (CSQLiteEngine.cpp): a page
// runs a few dozen different texts again and again; texts with values written into them must not
// make the list grow without end, so the one used longest ago goes first.
inline constexpr size_t kMaxKeptSQLiteStatements = 256;
// One text or binary value of an ODBC column; memo and picture columns hold a few megabytes.
inline constexpr size_t kODBCMaxFieldBytes = 64U * 1024U * 1024U;
