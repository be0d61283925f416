// DebuggerToken.h - the secret by which the outside debugger proves it runs as the program's user.
//
// While the debugger is switched on, anyone on the machine can reach its two channels: the
// engine's outgoing connection goes to whatever listens on 127.0.0.1:9011, and any local program
// (a web page in the user's browser too) can post to the web server's debugger requests. So the
// engine makes a random token when the debugger is switched on and writes it to a file only the
// user can read; both channels then require it:
//  - channel 1: the first message the engine reads after it connected, before it sends anything,
//    must be a framed message whose body is "TOKEN\r\n", the token and "\r\n";
//  - channel 2: the request header "X-Orbisk-Debugger-Token" must hold the token.
// The file "orbisk-debugger-token" holds the token (64 lower-case hexadecimal digits) and a line
// end, with mode 0600, in $XDG_RUNTIME_DIR when that is a private folder of the user, else in the
// user's private temporary folder ("<TEMP>/mekasto-<uid>"). A new token replaces the file; a
// wrong token is logged without its value.
#pragma once

#include <string_view>

#include "foundation/text/CLunexString.h"

namespace QNB {

inline constexpr char kDebuggerTokenFileName[] = "orbisk-debugger-token";
inline constexpr char kDebuggerTokenHeader[] = "X-Orbisk-Debugger-Token";
// The tag line of channel 1's first message.
inline constexpr char kDebuggerTokenTag[] = "TOKEN\r\n";

// Makes a new token and writes its file (the debugger was switched on). False, with a line in
// the process log, when the random source or the file fails; no token is in force then, and
// every debugger is refused.
[[nodiscard]] bool MakeDebuggerToken();
// MakeDebuggerToken when no token is in force yet; true when one is.
[[nodiscard]] bool EnsureDebuggerToken();
// Whether the text is the token in force (compared in constant time). False without a token.
bool IsDebuggerToken(std::string_view offered);
// The body of channel 1's first message that holds the token: true when it is one.
bool IsDebuggerTokenMessage(const CLunexString& body);
// The file the token in force was written to; empty without one.
CLunexString GetDebuggerTokenPath();

}  // namespace QNB
