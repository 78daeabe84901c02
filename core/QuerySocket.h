// The main form's query socket as the core uses it: the receive logic answers a server's
// challenge through it, and the socket self-test sends its datagram through it and
// closes, reopens and replaces it.
//
// Contract: implemented over the main form's TKQUDP by KQUDPQuerySocket
// (platform/SelfTestSocketWin.h), faked in unit tests. GUI thread only. Failures are
// silent: the form's error handler clears every socket error, so a socket that cannot
// open or send shows itself only through missed self-test echoes. Recreate may raise when
// no new socket can be made (Windows Sockets cannot start); the old socket then stays in
// place.
#pragma once

#include <string>
#include <string_view>

namespace stvx {

class IQuerySocket {
  public:
    virtual ~IQuerySocket() = default;
    // The bound port; kept across Close and Open.
    virtual int LocalPort() const = 0;
    // One datagram to a dotted numeric address; nothing is sent while the socket is closed.
    virtual void SendText(std::string_view data, const std::string& host, int port) = 0;
    virtual void Close() = 0;
    // Opens again, on LocalPort.
    virtual void Open() = 0;
    // Frees the socket and puts a new one with the same handlers in its place, opened on a
    // port that the system picks.
    virtual void Recreate() = 0;
};

// The self-test text of the main form's status bar (stsbSelfTest).
// Contract: GUI thread only; never raises.
class IStatusText {
  public:
    virtual ~IStatusText() = default;
    virtual void SetText(const std::wstring& text) = 0;
};

} // namespace stvx
