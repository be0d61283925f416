// CatalogueLimits.h - the bounds the catalogue library puts on depths, lengths and counts.
//
// Catalogue tables, stored values and submitted pages decide how deep objects nest, how long
// chains of owners, proxies, aliases and parent classes run and how long lists grow. Each bound
// ends such a walk with a log line (or a refusal) instead of a stack overflow or an endless loop,
// and each lies far beyond what a real catalogue reaches.
#pragma once

#include <cstddef>

// Steps up an owner chain before it counts as a loop: containers refuse cycles, but objects of
// other classes set their owner freely.
inline constexpr int kMaxOwnerChainLength = 4096;

// Proxies along one chain: CObjProxy refuses cycles, a foreign proxy may not; containers inherit
// through one proxy per class level, so real chains stay far below this.
inline constexpr int kMaxProxyChainLength = 1024;

// References whose value is again a reference: real catalogues chain a few, a reference that
// reaches itself would nest without end.
inline constexpr int kMaxDereferenceNesting = 32;

// Elements of a range's array: sizes arrive from data (a "SIZE" request, a record count), and a
// million values is far beyond any list a page offers, while a hostile size cannot ask for
// gigabytes.
inline constexpr int kMaxRangeElements = 1000000;

// Objects nested in one XML form (range, extra information, object values): data can link objects
// into a cycle; real object trees are a few levels deep.
inline constexpr int kMaxXmlObjectDepth = 64;

// Values an interval with step lists: more entries are no use in a combo box, and a tiny step over
// a wide interval cannot build an endless text.
inline constexpr int kMaxIntervallStepValues = 10000;

// The precision read from a format text: beyond a double's range of decimals it rounds nothing,
// so reading stops growing it here.
inline constexpr int kMaxFormatPrecision = 9999;

// Levels of the class hierarchy, walked down (a loaded sub-tree) or up (the parent classes): a
// deeper chain is a broken table or a loop in it, not a catalogue.
inline constexpr int kMaxClassHierarchyDepth = 256;

// Containers nested in the value store's copy of an object: catalogue data nests a few levels, and
// the bound keeps the recursion far from the end of the stack.
inline constexpr int kMaxStoreObjectDepth = 64;

// Aliases resolved in one walk of a store path: real chains have one or two links, and a cycle
// fails at once.
inline constexpr int kMaxAliasSteps = 32;

// Characters of a refused submitted name kept in its log line: enough to recognise it, not a copy
// of a request body.
inline constexpr size_t kMaxLoggedSubmitNameLength = 200;

// The key-name table keeps the parsed keys of this many store paths (a page's run reads and
// writes a few hundred distinct ones), each at most this long; a power of two. A new path takes
// the place of one used less lately.
inline constexpr size_t kMaxParsedStorePaths = 4096;
inline constexpr size_t kMaxParsedStorePathLength = 256;

// Each thread keeps the ids of this many names it interned last (the script engine enters a few
// hundred fixed names for every run); more start its list afresh.
inline constexpr size_t kMaxThreadKnownNames = 8192;

// Characters of a language column's name in a string table: a longer name is another column.
inline constexpr int kMaxLanguageNameLength = 5;

// Digits of a position in a sequence path: a longer number might not fit an int, and no
// sequence holds that many entries.
inline constexpr int kMaxSeqPositionDigits = 9;
