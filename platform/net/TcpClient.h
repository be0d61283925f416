// TcpClient.h - the client side of TCP over IPv4 for scripts: connect to an address, wait with a
// fine time-out, see what has arrived, and look names and addresses up.
//
// Scripts talk to servers of their own choosing, so unlike Sockets.h this layer takes any IPv4
// address. It keeps no table of sockets: handles are the system's and belong to the caller, who
// closes them with CloseSocket (TcpServer.h); sends and receives go through SendToSocket and
// ReceiveFromSocket there. Sockets are close-on-exec and never raise SIGPIPE. Nothing throws.
#pragma once

#include <cstdint>
#include <string>

// Creates a blocking TCP socket and connects it to the dotted IPv4 address (no name is looked up)
// and the port. The open socket, or kInvalidSocket (TcpServer.h); createFailed tells whether the
// socket could not even be made (otherwise the connect failed and the socket is closed again).
[[nodiscard]] int ConnectTcpIPv4(const std::string& dottedAddress, int port, bool& createFailed);

// Waits at most the seconds and microseconds until the socket can be read (or hung up): 1 ready,
// 0 time-out, -1 a failed wait (an invalid handle included). Interrupted waits go on with the
// time that is left.
int WaitSocketReadableFor(int socket, int64_t seconds, int64_t microseconds);

// How many bytes can be read at once without waiting; -1 when the system cannot say.
long SocketBytesWaiting(int socket);

// The result of a host-name look-up.
enum class EHostLookup { Found, NotFound, Failed };

// The first IPv4 address of the host in dotted form. A text of digits and dots only is taken as
// an address (numeric look-up), anything else as a host name. NotFound when the name or address
// has no host; Failed (address empty) for every other error.
EHostLookup LookupHostIPv4(const std::string& hostName, std::string& dottedAddress);

// The host name of the dotted IPv4 address; an address without a registered name gives its
// numeric form. 0 on success, else the look-up's error code (the name then empty).
int LookupIPv4HostName(const std::string& dottedAddress, std::string& hostName);
