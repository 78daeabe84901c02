// The socket component's own error texts. They are 8-bit strings in code page 936
// (Simplified Chinese), kept here as their exact bytes; no language file replaces them.
#pragma once

#include <string_view>

namespace stvx {

// "Socket error while executing the API function 'WSAStartup'"
inline constexpr std::string_view sWSAStartupError =
    "\xD6\xB4\xD0\xD0"
    "API\xBA\xAF\xCA\xFD'WSAStartup'\xCA\xB1\xB7\xA2\xC9\xFA Socket \xB4\xED\xCE\xF3";
// "Socket error while executing the API function 'WSACleanup'"
inline constexpr std::string_view sWSACleanupError =
    "\xD6\xB4\xD0\xD0"
    "API\xBA\xAF\xCA\xFD'WSACleanup'\xCA\xB1\xB7\xA2\xC9\xFA Socket \xB4\xED\xCE\xF3";
// "Socket error while receiving data"
inline constexpr std::string_view sReceiveError =
    "\xBD\xD3\xCA\xD5\xCA\xFD\xBE\xDD\xCA\xB1\xB7\xA2\xC9\xFA Socket \xB4\xED\xCE\xF3";
// "Socket error while sending data"
inline constexpr std::string_view sSendError =
    "\xB7\xA2\xCB\xCD\xCA\xFD\xBE\xDD\xCA\xB1\xB7\xA2\xC9\xFA Socket \xB4\xED\xCE\xF3";
// "Error while creating the socket"
inline constexpr std::string_view sCreateSocketError =
    "\xBD\xA8\xC1\xA2 Socket \xCA\xB1\xB7\xA2\xC9\xFA\xB4\xED\xCE\xF3";
// "Error while setting up the UDP listener" (the bind)
inline constexpr std::string_view sBindError =
    "\xBD\xA8\xC1\xA2 UDP \xBC\xE0\xCC\xFD\xCA\xB1\xB7\xA2\xC9\xFA\xB4\xED\xCE\xF3";
// "LocalPort cannot be changed while the socket is active"
inline constexpr std::string_view sLocalPortActiveError =
    "\xB5\xB1 Socket \xD2\xD1\xBC\xA4\xBB\xEE\xCA\xB1\xB2\xBB\xC4\xDC\xB8\xC4\xB1\xE4 LocalPort";
// "LocalIP cannot be changed while the socket is active"
inline constexpr std::string_view sLocalIPActiveError =
    "\xB5\xB1 Socket \xD2\xD1\xBC\xA4\xBB\xEE\xCA\xB1\xB2\xBB\xC4\xDC\xB8\xC4\xB1\xE4 LocalIP";
// "ReUseAddress cannot be changed while the socket is active"
inline constexpr std::string_view sReUseAddressActiveError =
    "\xB5\xB1 Socket \xD2\xD1\xBC\xA4\xBB\xEE\xCA\xB1\xB2\xBB\xC4\xDC\xB8\xC4\xB1\xE4 ReUseAddress";

// The full-width full stop that ends a text passed to OnError.
inline constexpr std::string_view sErrorFullStop = "\xA1\xA3";
// "，error code：", between a text and its code in the message of ESocketError.
inline constexpr std::string_view sErrorCodeSuffix = "\xA3\xAC\xB4\xED\xCE\xF3\xC2\xEB\xA3\xBA";

} // namespace stvx
