#include "core/ServerInput.h"

#include <algorithm>
#include <type_traits>

#include "core/RecordText.h"
#include "core/ParamParse.h"

namespace stvx {

namespace {

template <typename Char> bool IsTrimmed(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) <= 32;
}

template <typename Char> std::basic_string<Char> Trim(std::basic_string_view<Char> s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsTrimmed<Char>);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsTrimmed<Char>);
    if (first == s.end()) return {};
    return std::basic_string<Char>(first, last.base());
}

// Only the letters a..z fold: the address text is 8-bit and never localised.
bool SameTextAscii(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

// Each line break (a CR LF pair, a lone CR or a lone LF) becomes one blank, so that the
// options of two lines stay two options; each TAB becomes a blank as well.
std::wstring BlanksForBreaksAndTabs(std::wstring_view text) {
    std::wstring line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        line.push_back(c == L'\r' || c == L'\n' || c == L'\t' ? L' ' : c);
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i; // the same break
    }
    return line;
}

uint32_t ProcessorMask(int count) {
    return count >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << count) - 1;
}

// The first other record that has this executable or this address and port decides.
std::optional<Msg> FindDuplicate(const std::wstring& fileName, const TServerInputResult& result,
                                 int editedIndex, const TServerList& list,
                                 const IServerInputPlatform& platform) {
    for (int i = 0; i < list.Count(); ++i) {
        if (i == editedIndex) continue;
        const TServerRecord& record = *list[i];
        if (platform.SamePath(fileName, TrimControls(ExecutableOf(record))))
            return Msg::MsgTextExeuteFileInList;
        const std::string ip = IPAddressText(record);
        if (SameTextAscii(Trim(std::string_view(ip)), result.IPAddress) &&
            int32_t{record.Port} == result.Port)
            return Msg::MsgTextIPPortInList;
    }
    return std::nullopt;
}

} // namespace

std::wstring TrimControls(std::wstring_view text) {
    return Trim(text);
}

std::wstring CleanParameters(std::wstring_view text) {
    std::wstring line = TrimControls(BlanksForBreaksAndTabs(text));
    if (line.size() > kMaxParametersChars) line.resize(kMaxParametersChars);
    return line;
}

int ProcessorBoxCount(uint32_t systemProcessors) {
    return static_cast<int>(std::min<uint32_t>(systemProcessors, kMaxProcessorBoxes));
}

std::optional<Msg> CheckServerInput(const TServerInput& input, const TServerList& list,
                                    const IServerInputPlatform& platform,
                                    TServerInputResult& result) {
    const std::wstring fileName = TrimControls(input.FileName);
    if (fileName.empty()) return Msg::MsgTextSelectExeuteFile;
    if (!platform.FileExists(fileName)) return Msg::MsgTextExeuteFileNotExits;
    const uint32_t ticked = input.TickedBoxes & ProcessorMask(input.ProcessorCount);
    if (ticked == 0) return Msg::MsgTextMustSelectCPU;
    result.AffinityMask = ticked;
    result.Parameters = CleanParameters(input.ParamsText);
    result.Port = GetPortFromParams(result.Parameters, platform.Params());
    // Only a port a socket can have: the record keeps 16 bits, so a larger number would be
    // stored as a port the server was never given, one the duplicate check never saw.
    if (result.Port < kMinServerPort || result.Port > kMaxServerPort)
        return Msg::MsgTextCannotGetPort;
    result.IPAddress = GetIPFromParams(result.Parameters, platform.Params());
    return FindDuplicate(fileName, result, input.EditedIndex, list, platform);
}

} // namespace stvx
