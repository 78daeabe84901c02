#include "core/ParamParse.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "core/DelphiInt.h"

namespace stvx {

namespace {

constexpr std::array<std::wstring_view, 2> kIPKeys = {L"+ip ", L"-ip "};
// Tried in this order; the first key the line holds wins wherever it stands.
constexpr std::array<std::wstring_view, 4> kPortKeys = {L"-port ", L"+port ", L"+hostport ",
                                                        L"+tv_port "};

constexpr std::wstring_view kAnyAddress = L"0.0.0.0";

// Characters of code 32 or below count as blanks when trimming (control characters too).
template <typename Char> bool IsTrimmed(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) <= 32;
}

template <typename String> String Trim(const String& s) {
    auto first = std::find_if_not(s.begin(), s.end(), IsTrimmed<typename String::value_type>);
    auto last = std::find_if_not(s.rbegin(), s.rend(), IsTrimmed<typename String::value_type>);
    if (first == s.end()) return String();
    return String(first, last.base());
}

// The end of the first of the keys that the lowered line holds, or npos.
size_t FindFirstKey(const std::wstring& lowered, const auto& keys) {
    for (std::wstring_view key : keys) {
        const size_t at = lowered.find(key);
        if (at != std::wstring::npos) return at + key.size();
    }
    return std::wstring::npos;
}

// The text after the key, through the ANSI code page and trimmed, up to its first blank,
// without double quotes.
std::wstring TakeValue(const std::wstring& lowered, size_t valueStart,
                       const IParamPlatform& platform) {
    const std::string ansi = Trim(platform.ToAnsi(std::wstring_view(lowered).substr(valueStart)));
    std::wstring v = platform.FromAnsi(ansi);
    v.resize(std::min(v.size(), v.find(L' ')));
    std::erase(v, L'"');
    return v;
}

} // namespace

std::string GetLocalIP(const IParamPlatform& platform) {
    std::string ip = platform.LocalHostAddress();
    return ip.empty() ? std::string(kLoopbackIP) : ip;
}

std::string GetIPFromParams(std::wstring_view params, const IParamPlatform& platform) {
    const std::wstring lowered = platform.LowerCase(params);
    const size_t valueStart = FindFirstKey(lowered, kIPKeys);
    if (valueStart == std::wstring::npos) return GetLocalIP(platform);
    std::wstring v = Trim(TakeValue(lowered, valueStart, platform));
    if (v == kAnyAddress) return GetLocalIP(platform);
    v.resize(std::min(v.size(), kMaxIPTextChars));
    // A double-byte code page may need more than one byte per character; the record's
    // field holds 15.
    std::string ip = platform.ToAnsi(v);
    ip.resize(std::min(ip.size(), kMaxIPTextChars));
    return ip;
}

int32_t GetPortFromParams(std::wstring_view params, const IParamPlatform& platform) {
    const std::wstring lowered = platform.LowerCase(params);
    const size_t valueStart = FindFirstKey(lowered, kPortKeys);
    if (valueStart == std::wstring::npos) return kDefaultServerPort;
    return StrToIntDef(TakeValue(lowered, valueStart, platform), 0);
}

} // namespace stvx
