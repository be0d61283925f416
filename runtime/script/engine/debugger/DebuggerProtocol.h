// DebuggerProtocol.h - the bytes the engine and the outside script debugger exchange.
//
// Channel 1 frames every message in both directions as a small HTTP-like request: a fixed
// header, a "Content-Length" line and the body. Bodies are lines ended by "\r\n" that start with
// a tag line; value texts travel escaped ("\\", CR and LF as two characters each). The reader
// of an answer is bounded: a header longer than kMaxDebuggerHeader or a length that is no
// number, negative or above kMaxDebuggerBody fails the answer (ScriptLimits.h).
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

namespace QNB {

// The debugger's fixed address; the port is 9011 unless a test chose another.
inline constexpr const char* kDebuggerAddress = "127.0.0.1";
inline constexpr int kDefaultDebuggerPort = 9011;
// The protocol version the engine speaks.
inline constexpr int kDebuggerProtocolVersion = 6;

// The message header, the length line with the body's byte count, then the body.
CLunexString FrameDebuggerMessage(const CLunexString& body);

// The result of looking at the bytes of an answer received so far.
enum class EDebuggerFrame {
  Incomplete,  // more bytes are needed
  Complete,    // bodyStart and bodyLength tell where the body is
  Invalid,     // no content length, a bad length, or a header beyond its bound
};
// Parses the header of buffer (lower-cased before "content-length:" is looked for). Complete
// only once the whole body is in the buffer.
EDebuggerFrame ParseDebuggerFrame(const CLunexString& buffer, size_t& bodyStart, size_t& bodyLength);

// "\\" -> "\\\\", CR -> "\\r", LF -> "\\n".
CLunexString EscapeDebuggerText(const CLunexString& text);
// The reverse; a backslash before any other character stays with that character.
CLunexString UnescapeDebuggerText(const CLunexString& text);

// The breakpoints as (row, script key) pairs.
using DebuggerBreakpoints = std::set<std::pair<int, int32_t>>;
// Maps a script name of a breakpoint list to its key.
using DebuggerScriptKeyOf = int32_t (*)(const CLunexString& scriptName, void* user);
// Reads a breakpoint list: pairs of lines, a script name, then row numbers each followed by a
// blank (a number at the line's end without a blank is ignored).
DebuggerBreakpoints ParseDebuggerBreakpoints(const CLunexString& list, DebuggerScriptKeyOf keyOf, void* user);

// The text after the first line of a body ("" when it has one line only).
CLunexString DebuggerBodyAfterFirstLine(const CLunexString& body);
// Splits a text into its lines (ended by "\r\n"; a last line without it counts too).
std::vector<CLunexString> SplitDebuggerLines(const CLunexString& text);

}  // namespace QNB
