// The owner of a Windows Sockets socket (ws2_32), apart from win/Handles.h so that only
// the code that uses sockets includes <winsock2.h>.
#pragma once

#include <winsock2.h>

#include "core/UniqueHandle.h"

namespace stvx {

// Closing a socket also ends any asynchronous notification of it.
struct SocketTraits {
    using Handle = SOCKET;
    static Handle invalid() { return INVALID_SOCKET; }
    static void close(Handle h) { closesocket(h); }
};

using UniqueSocket = UniqueHandle<SocketTraits>;

} // namespace stvx
