/*
 * Checks that GetIPFromParams and GetPortFromParams pull a server address and port out of a launch
 * parameter line. FakeParamPlatform supplies the host's own address and the text conversions. A
 * table pairs each line with the address text and port it should give. Further tests cover a host
 * with no address, which falls back to loopback, and a double-byte code page, where the address
 * must still fit in fifteen bytes.
 */
#include "core/ParamParse.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/core/FakeParamPlatform.h"

namespace stvx::test {
namespace {

constexpr const char* kLocal = FakeParamPlatform::kHostAddress;

struct ParamCase {
    const wchar_t* line;
    const char* ip;
    int32_t port;
};

// Read from the cases: the port defaults to 27015, and -port outranks +port, which outranks
// +hostport, which outranks +tv_port, whatever their order in the line. A $-prefixed hex value is
// read, so $FFFF gives 65535. An unreadable, empty or overflowing value gives 0. The address is
// cut to 15 characters, as in 11111.22222.333.
const ParamCase kCases[] = {
    // the server dialog's default line
    {L"-game cstrike +servercfgfile server.cfg +maxplayers 32 +map de_dust2 -port 27015 "
     L"-insecure +sv_lan 0 -noipx -console",
     kLocal, 27015},
    {L"", kLocal, 27015},
    {L"+IP 10.0.0.1 -PORT 27016", "10.0.0.1", 27016},
    {L"+ip MyHost.Example", "myhost.example", 27015}, // the value is lower-cased too
    {L"-ip 10.1.1.1", "10.1.1.1", 27015},
    {L"-ip 2.2.2.2 +ip 1.1.1.1", "1.1.1.1", 27015}, // "+ip " is looked for first
    {L"+port 1 -port 2", kLocal, 2},
    {L"-port 2 +port 1", kLocal, 2},
    {L"+hostport 5 -port 6", kLocal, 6},
    {L"+hostport 4 +port 3", kLocal, 3},
    {L"+tv_port 27020 +hostport 4", kLocal, 4},
    {L"+tv_port 27020", kLocal, 27020},
    {L"+ip \"1.2.3.4\" -port \"27016\"", "1.2.3.4", 27016},
    {L"+ip  -port 27016", "-port", 27016}, // empty value: the next word
    {L"-game cstrike +ip ", "", 27015},
    {L"-game cstrike +ip", kLocal, 27015},
    {L"+ip1.2.3.4 -port27016", kLocal, 27015}, // a key includes its blank
    {L"+ip 11111.22222.33333.44", "11111.22222.333", 27015},
    {L"+ip 10.0.0.1 -port abc", "10.0.0.1", 0},
    {L"-port 70000", kLocal, 70000}, // no range check here: each caller decides
    {L"-port -5", kLocal, -5},
    {L"-port 99999999999", kLocal, 0},
    {L"-port 0x6987", kLocal, 27015},
    {L"-port $FFFF", kLocal, 65535},
    {L"-port ", kLocal, 0},
    {L"-port", kLocal, 27015},
    {L"-port 27016\t-game cs", kLocal, 0}, // only a blank ends the value
    {L"+ip 0.0.0.0 -port 27016", kLocal, 27016},
    {L"+ip \"0.0.0.0\"", kLocal, 27015},
    {L"+ip 0.0.0.0x", "0.0.0.0x", 27015},
    {L"-sv+ip 10.0.0.9 xx-port 99", "10.0.0.9", 99}, // keys match inside longer words
    {L"+ip 10.0.0.1 extra words", "10.0.0.1", 27015},
    {L"+ip \t\x01"
     L"10.0.0.2\t",
     "10.0.0.2", 27015},
    {L"+ip \"\t10.0.0.3\"", "10.0.0.3", 27015}, // trimmed again once the quotes are gone
    {L"+ip 10.0.0.\x0436", "10.0.0.?", 27015},  // through the ANSI code page
    {L"+ip \xC4"
     L"BC",
     "\xE4"
     "bc",
     27015},
};

TEST(ParamParse, IPAndPortFromParameterLines) {
    const FakeParamPlatform platform;
    for (const ParamCase& c : kCases) {
        // PrintToString gives the wide line in escaped form, so a failure message shows which case
        // failed.
        const std::string line = testing::PrintToString(std::wstring(c.line));
        EXPECT_EQ(GetIPFromParams(c.line, platform), c.ip) << "line: " << line;
        EXPECT_EQ(GetPortFromParams(c.line, platform), c.port) << "line: " << line;
    }
}

TEST(ParamParse, LoopbackWhenTheHostHasNoAddress) {
    FakeParamPlatform platform;
    platform.localAddress.clear();
    EXPECT_EQ(GetLocalIP(platform), "127.0.0.1");
    EXPECT_EQ(GetIPFromParams(L"-port 27015", platform), "127.0.0.1");
    EXPECT_EQ(GetIPFromParams(L"+ip 0.0.0.0", platform), "127.0.0.1");
    platform.localAddress = "10.9.8.7";
    EXPECT_EQ(GetLocalIP(platform), "10.9.8.7");
}

// In a double-byte code page 15 characters may take more bytes than the record holds.
TEST(ParamParse, IPTextNeverExceedsFifteenBytes) {
    class DoubleByte : public FakeParamPlatform {
        // Turns the one wide character into a two-byte sequence and every other character into its
        // low byte; FromAnsi joins the pair back into one character.
        std::string ToAnsi(std::wstring_view text) const override {
            std::string s;
            for (wchar_t c : text)
                s += c == 0x4E2D ? std::string("\x96\x86") : std::string(1, char(c));
            return s;
        }
        std::wstring FromAnsi(std::string_view text) const override {
            std::wstring s;
            for (size_t i = 0; i < text.size(); ++i) {
                const bool lead = text[i] == '\x96' && i + 1 < text.size();
                s += lead ? wchar_t{0x4E2D} : wchar_t(text[i]);
                i += lead ? 1 : 0;
            }
            return s;
        }
    } platform;
    // Nine two-byte characters make 18 bytes. The expected result is the first 15: seven whole
    // pairs and a lone lead byte, so the cut goes by bytes even when it splits a character.
    std::string expected;
    for (int i = 0; i < 7; ++i)
        expected += "\x96\x86";
    expected += '\x96';
    EXPECT_EQ(GetIPFromParams(L"+ip " + std::wstring(9, wchar_t{0x4E2D}), platform), expected);
}

} // namespace
} // namespace stvx::test
