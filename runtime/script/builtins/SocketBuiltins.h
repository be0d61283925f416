// SocketBuiltins.h - the socket and network built-ins: plain TCP to servers over IPv4, a local
// port probe, name and address look-ups and URL decoding.
#pragma once

namespace QNB {

// Registers socketrequest ... urldecode (once, in the order of the group's table); the number
// registered.
int LinkSocketBuiltins();

}  // namespace QNB
