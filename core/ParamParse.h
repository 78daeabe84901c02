// A server's IP address and port, read from the parameter line it is started with, so
// that the monitor queries the address the server was told to use. Keys are searched in
// the lower-cased line, each with its trailing blank ("+ip ", "-port "...), anywhere in
// the line. Nothing here fails: unusable input ends in a fallback (the local address,
// 27015 or 0). Stateless; GUI thread (the platform's host lookup may block a moment).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ParamPlatform.h"

namespace stvx {

inline constexpr int32_t kDefaultServerPort = 27015;
inline constexpr size_t kMaxIPTextChars = 15;
inline constexpr char kLoopbackIP[] = "127.0.0.1";

// The value of "+ip " (else "-ip "), lower-cased, at most 15 8-bit characters, not checked
// to be an address; GetLocalIP when neither key is there or the value is "0.0.0.0".
std::string GetIPFromParams(std::wstring_view params, const IParamPlatform& platform);

// The value of the first of "-port ", "+port ", "+hostport ", "+tv_port " that the line
// holds, as a 32-bit integer with StrToIntDef's rules; 27015 when none is there, 0 when
// the value is no number. No range check here: the server dialog refuses a port outside
// 1..65535, the list loader keeps the low 16 bits of whatever a stored line holds.
int32_t GetPortFromParams(std::wstring_view params, const IParamPlatform& platform);

// The local host's first address, or "127.0.0.1" when there is none.
std::string GetLocalIP(const IParamPlatform& platform);

} // namespace stvx
