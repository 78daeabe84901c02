// libFuzzer target: any parameter line, as the server dialog's memo or a list file gives
// it. Reading the address and port never fails and keeps to its fallbacks and limits, the
// keys match in any case, the dialog's cleaning leaves a line a server can be started
// with and never runs the words of two lines together, the dialog lets only a port of
// 1..65535 through, and its checks find a server that the same line already entered.
// max_len: 1200, a memo a little beyond the 511 characters a line keeps.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ParamParse.h"
#include "core/ServerEdit.h"
#include "core/ServerInput.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/core/FakeCommandShell.h"
#include "tests/support/core/FakeParamPlatform.h"

namespace {

using namespace stvx;
using fuzz::Check;

bool HasKey(const std::wstring& lowered, std::initializer_list<std::wstring_view> keys) {
    for (std::wstring_view key : keys)
        if (lowered.find(key) != std::wstring::npos) return true;
    return false;
}

std::wstring AsciiUpper(std::wstring s) {
    for (wchar_t& c : s)
        if (c >= L'a' && c <= L'z') c -= 0x20;
    return s;
}

void CheckParse(const std::wstring& line, const IParamPlatform& platform) {
    const std::string ip = GetIPFromParams(line, platform);
    const int32_t port = GetPortFromParams(line, platform);
    Check(ip.size() <= kMaxIPTextChars);
    const std::wstring lowered = platform.LowerCase(line);
    if (!HasKey(lowered, {L"+ip ", L"-ip "})) Check(ip == GetLocalIP(platform));
    if (!HasKey(lowered, {L"-port ", L"+port ", L"+hostport ", L"+tv_port "}))
        Check(port == kDefaultServerPort);
    const std::wstring upper = AsciiUpper(line);
    Check(GetIPFromParams(upper, platform) == ip);
    Check(GetPortFromParams(upper, platform) == port);
}

bool IsTrimmed(wchar_t c) {
    return c <= 32;
}

// The words of a line, as blanks, TABs and line breaks part them.
std::vector<std::wstring> Words(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : line + L' ') {
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    return words;
}

void CheckCleaning(const std::wstring& text) {
    const std::wstring line = CleanParameters(text);
    Check(line.size() <= kMaxParametersChars);
    Check(line.find_first_of(L"\r\n\t") == std::wstring::npos);
    Check(line.empty() || !IsTrimmed(line.front()));
    // Cleaning again only trims a blank that the cut to 511 characters left at the end.
    Check(CleanParameters(line) == TrimControls(line));
    if (line.size() < kMaxParametersChars) {
        Check(line.empty() || !IsTrimmed(line.back()));
        // Not cut: the same words as typed, whichever lines they stood on.
        Check(Words(line) == Words(TrimControls(text)));
    }
}

struct FakeInputPlatform : IServerInputPlatform {
    explicit FakeInputPlatform(const IParamPlatform& params) : params(params) {}
    const IParamPlatform& params;
    bool FileExists(const std::wstring&) const override { return true; }
    bool SamePath(const std::wstring& a, const std::wstring& b) const override {
        return AsciiUpper(a) == AsciiUpper(b);
    }
    const IParamPlatform& Params() const override { return params; }
};

TServerDialogResult DialogResult(const TServerInputResult& checked, const std::wstring& exe) {
    TServerDialogResult r;
    r.Name = L"fuzz";
    r.IPAddress = checked.IPAddress;
    r.Port = checked.Port;
    r.ExecutableFile = exe;
    r.Parameters = checked.Parameters;
    r.AffinityMask = checked.AffinityMask;
    return r;
}

// An address the record keeps whole and compares as the dialog does: no blank or
// control byte, which the stored text loses at a zero or the comparison trims away.
bool StoresWhole(const std::string& ip) {
    for (char c : ip)
        if (static_cast<unsigned char>(c) <= 32) return false;
    return true;
}

// The dialog's OK for a new server with this memo text, then for a second one with the
// same text: the second clashes with the first by executable or by address and port.
void CheckDialog(const std::wstring& memo, const IParamPlatform& params) {
    const FakeInputPlatform platform(params);
    TServerList list;
    TServerInput input{L"  C:\\srv\\hlds.exe ", memo, 0xFFFFFFFFu, 4, -1};
    TServerInputResult checked;
    const std::optional<Msg> first = CheckServerInput(input, list, platform, checked);
    Check(checked.AffinityMask == 0xF);
    Check(checked.Parameters == CleanParameters(memo));
    Check(checked.Port == GetPortFromParams(checked.Parameters, params));
    const bool portUsable = checked.Port >= kMinServerPort && checked.Port <= kMaxServerPort;
    if (first) {
        Check(first == Msg::MsgTextCannotGetPort && !portUsable);
        return;
    }
    Check(portUsable);
    Check(checked.IPAddress == GetIPFromParams(checked.Parameters, params));

    test::FakeCommandShell shell;
    AddNewServer(list, DialogResult(checked, TrimText(input.FileName)), shell);
    TServerInputResult again;
    Check(CheckServerInput({L"c:\\SRV\\HLDS.EXE", memo, 1, 4, -1}, list, platform, again) ==
          Msg::MsgTextExeuteFileInList);
    const std::optional<Msg> other =
        CheckServerInput({L"C:\\other\\hlds.exe", memo, 1, 4, -1}, list, platform, again);
    if (StoresWhole(checked.IPAddress)) Check(other == Msg::MsgTextIPPortInList);
    // Editing the server itself clashes with nothing.
    Check(!CheckServerInput({input.FileName, memo, 1, 4, 0}, list, platform, again));
}

} // namespace

// The first byte chooses the code page and whether the host lookup finds an address;
// the rest is the line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const test::FakeParamPlatform platform((data[0] & 1) != 0, (data[0] & 2) == 0);
    const std::wstring line =
        fuzz::Widen(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    CheckParse(line, platform);
    CheckCleaning(line);
    CheckParse(CleanParameters(line), platform);
    CheckDialog(line, platform);
    return 0;
}
