// Parameter-line parsing on the real system: lower-casing, the ANSI code page round trip
// and the local host lookup with and without Windows Sockets started.
#define _WINSOCK_DEPRECATED_NO_WARNINGS
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/ParamParse.h"
#include "platform/WinParamPlatform.h"

namespace stvx::test {
namespace {

class WinsockSession {
  public:
    WinsockSession() : ok_(WSAStartup(MAKEWORD(1, 1), &data_) == 0) {}
    ~WinsockSession() {
        if (ok_) WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    bool ok() const { return ok_; }

  private:
    WSADATA data_{};
    bool ok_;
};

bool IsDottedIPv4(const std::string& s) {
    return !s.empty() && s.size() <= 15 && inet_addr(s.c_str()) != INADDR_NONE &&
           std::count(s.begin(), s.end(), '.') == 3;
}

TEST(ParamsWin, LowerCasesBeyondAscii) {
    EXPECT_EQ(SystemParamPlatform().LowerCase(L"+IP \x00C4\x00D6 -PORT \x0416"),
              L"+ip \x00E4\x00F6 -port \x0436");
}

TEST(ParamsWin, AnsiCodePageRoundTrip) {
    const IParamPlatform& p = SystemParamPlatform();
    EXPECT_EQ(p.ToAnsi(L"10.0.0.1 \"x\""), "10.0.0.1 \"x\"");
    EXPECT_EQ(p.FromAnsi("10.0.0.1"), L"10.0.0.1");
    EXPECT_EQ(p.ToAnsi(L"a\x2603z"), "a?z"); // no ANSI code page has the snowman
    EXPECT_EQ(GetIPFromParams(L"+IP MyHost.\x2603", p), "myhost.?");
    if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
    EXPECT_EQ(p.ToAnsi(L"\x00E9\x20AC"), "\xE9\x80");
    EXPECT_EQ(p.FromAnsi("\xE9\x80"), L"\x00E9\x20AC");
}

TEST(ParamsWin, LocalAddressWithWinsockStarted) {
    WinsockSession winsock;
    ASSERT_TRUE(winsock.ok());
    const std::string ip = GetLocalIP(SystemParamPlatform());
    EXPECT_TRUE(IsDottedIPv4(ip)) << ip;
    EXPECT_EQ(GetIPFromParams(L"-port 27015", SystemParamPlatform()), ip);
    EXPECT_EQ(GetIPFromParams(L"+ip 0.0.0.0", SystemParamPlatform()), ip);
}

TEST(ParamsWin, LocalAddressWithoutWinsockDoesNotFail) {
    // Whether the lookup works before WSAStartup is the platform's business; the result
    // is an address either way (the loopback one when it fails).
    EXPECT_TRUE(IsDottedIPv4(GetLocalIP(SystemParamPlatform())));
}

} // namespace
} // namespace stvx::test
