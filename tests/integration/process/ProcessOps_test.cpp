// Starting, finding and ending servers by their executable, with real fake-server copies.
#include <gtest/gtest.h>

#include <cwctype>

#include "tests/fixtures/fakeserver/FakeText.h"
#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {
namespace {

// Per-character case changes, used to check that lookups by path ignore letter case.
std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}
std::wstring Upper(std::wstring s) {
    for (auto& c : s)
        c = static_cast<wchar_t>(std::towupper(c));
    return s;
}
bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareImagePath(a, b) == 0;
}

// x & (~x + 1) keeps only the lowest set bit, e.g. mask 0b1100 gives 0b0100.
DWORD LowestCpu() {
    return static_cast<DWORD>(OwnAffinity() & (~OwnAffinity() + 1));
}
// Clears the lowest set bit until a single bit is left, e.g. 0b1100 becomes 0b1000.
DWORD HighestCpu() {
    DWORD mask = static_cast<DWORD>(OwnAffinity());
    while (mask & (mask - 1))
        mask &= mask - 1;
    return mask;
}

// Refused passes mask 0 to the start call, and the process keeps the affinity it inherited.
enum class Mask { Lowest, Highest, Refused };

struct StartCase {
    const char* name;
    const wchar_t* exeName;
    const wchar_t* extra;
    bool hide;
    Mask mask;
    // Cast to TServerPriority at start; 7 is the real-time case below.
    uint8_t priority;
};

class StartServer : public testing::TestWithParam<StartCase> {};

TEST_P(StartServer, RunsFromItsFolderWithTheExactCommandLine) {
    const StartCase& c = GetParam();
    const ServerFolder f(c.exeName);
    ASSERT_FALSE(f.exe.empty());
    const DWORD mask = c.mask == Mask::Lowest    ? LowestCpu()
                       : c.mask == Mask::Highest ? HighestCpu()
                                                 : 0;
    ServerUnderTest s;
    // Wine reports every priority class as NORMAL, so only the start itself is checked there.
    ASSERT_EQ(s.Start(f.exe, c.extra, c.hide, mask, static_cast<TServerPriority>(c.priority)), 0u);
    ASSERT_TRUE(s.Info());
    const auto& info = *s.Info();

    // The expected line is the quoted executable, one blank, "-port N", then the extra text
    // exactly as given, blanks included.
    const std::wstring params = L"-port " + std::to_wstring(s.Port()) + c.extra;
    EXPECT_EQ(info.cmdline, fakesrv::ToUtf8(L"\"" + f.exe + L"\" " + params));
    std::wstring cwd = fakesrv::FromUtf8(info.cwd);
    // The reported folder may or may not end in a backslash, so add one before comparing.
    if (!cwd.ends_with(L'\\')) cwd += L'\\';
    EXPECT_TRUE(SameText(cwd, f.folder.Path() + L"\\")) << info.cwd;
    EXPECT_TRUE(SameText(fakesrv::FromUtf8(info.exe), f.exe)) << info.exe;
    // A refused mask leaves the affinity that the process inherited.
    EXPECT_EQ(info.affinity, c.mask == Mask::Refused ? OwnAffinity() : mask);

    // The server's own console window takes the show command it was started with.
    ASSERT_TRUE(s.Command("console"));
    const HWND console = fakesrv::WaitForProcessWindow(s.Pid(), kConsoleWindowClass, nullptr, 5000);
    ASSERT_NE(console, nullptr);
    // A hidden start must leave the console window invisible, and a shown start must leave it
    // visible.
    EXPECT_EQ(IsWindowVisible(console) != FALSE, !c.hide);
}

// The cases cover an executable name with a blank, extra text with leading and trailing blanks,
// and all three mask kinds.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartServer,
    testing::Values(StartCase{"HiddenOnHighestCpu", L"fakesrv.exe", L" +map de_test -game valve",
                              true, Mask::Highest, 0},
                    StartCase{"ShownOnLowestCpu", L"hl ds.exe", L"", false, Mask::Lowest, 1},
                    StartCase{"RefusedMaskRealTime", L"srcds.exe", L"  +ip 127.0.0.1  ", true,
                              Mask::Refused, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartServerErrors, ReturnTheWindowsErrorCode) {
    const ServerFolder f;
    EXPECT_EQ(StartServerProcess(f.folder.Path() + L"\\missing.exe", L"", spNormal, true, 1),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A missing folder is only required to fail; its exact error code is not checked.
    EXPECT_NE(StartServerProcess(f.folder.Path() + L"\\no folder\\srv.exe", L"", spNormal, true, 1),
              0u);
}

TEST(ProcessByPath, FoundInAnyLetterCaseThenKilled) {
    const ServerFolder f;
    ServerUnderTest s;
    ASSERT_EQ(s.Start(f.exe), 0u);
    ASSERT_TRUE(s.Info());
    // All three finders must return the same process for each spelling of the path.
    for (const auto& path : {f.exe, Lower(f.exe), Upper(f.exe)}) {
        EXPECT_EQ(FindProcessIdByPath(path), s.Pid());
        EXPECT_EQ(FindProcessIdByPathNt(path), s.Pid());
        EXPECT_EQ(FindProcessIdByPathPsApi(path), s.Pid());
        EXPECT_TRUE(IsProcessRunning(path));
    }
    KillProcessByPath(Lower(f.exe));
    EXPECT_TRUE(s.Exited(kExitTimeoutMs));
    EXPECT_FALSE(IsProcessRunning(f.exe));
    EXPECT_EQ(FindProcessIdByPath(f.exe), 0u);
}

// Started through a hard link, the process is still found and killed by the file's first name.
TEST(ProcessByPath, SecondNameOfTheFileFindsAndKillsIt) {
    const ServerFolder f;
    const std::wstring link = f.folder.Path() + L"\\second name.exe";
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), f.exe.c_str(), nullptr));
    ServerUnderTest s;
    ASSERT_EQ(s.Start(link), 0u);
    ASSERT_TRUE(s.Info());
    EXPECT_EQ(FindProcessIdByPath(f.exe), s.Pid());
    EXPECT_TRUE(IsProcessRunning(f.exe));
    KillProcessByPath(f.exe);
    EXPECT_TRUE(s.Exited(kExitTimeoutMs));
}

TEST(ProcessByPath, OneKillEndsOneOfTwoCopies) {
    const ServerFolder f;
    ServerUnderTest a, b;
    ASSERT_EQ(a.Start(f.exe), 0u);
    ASSERT_EQ(b.Start(f.exe), 0u);
    ASSERT_TRUE(a.Info() && b.Info());

    KillProcessByPath(f.exe);
    const ULONGLONG deadline = GetTickCount64() + kExitTimeoutMs;
    // Waits until either copy has exited. The extra pause leaves time for a second exit to show,
    // so the check can tell one kill from two.
    while (!a.Exited(0) && !b.Exited(0) && GetTickCount64() < deadline)
        Sleep(20);
    Sleep(300);
    EXPECT_NE(a.Exited(0), b.Exited(0));

    // The second kill ends the copy that is left.
    KillProcessByPath(f.exe);
    EXPECT_TRUE(a.Exited(kExitTimeoutMs) && b.Exited(kExitTimeoutMs));
}

TEST(ProcessByPath, NothingHappensForNoProcess) {
    const ServerFolder f;
    ServerUnderTest s;
    ASSERT_EQ(s.Start(f.exe), 0u);
    ASSERT_TRUE(s.Info());
    const std::wstring missing = f.folder.Path() + L"\\missing.exe";
    // A missing path and an empty path must both find nothing, and every operation on them must
    // leave the running server alone.
    for (const auto& path : {missing, std::wstring()}) {
        EXPECT_EQ(FindProcessIdByPath(path), 0u);
        EXPECT_FALSE(IsProcessRunning(path));
        EXPECT_EQ(FindConsoleWindowByPath(path), nullptr);
        KillProcessByPath(path);
        SetProcessAffinityByPath(path, LowestCpu());
        SetProcessPriorityByPath(path, spHigh);
    }
    // Process id 0 matches no server, so the server must still be running and keep its affinity.
    KillProcessById(0);
    EXPECT_FALSE(s.Exited(300));
    const auto info = s.Ask();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->affinity, OwnAffinity());

    KillProcessById(s.Pid());
    EXPECT_TRUE(s.Exited(kExitTimeoutMs));
}

TEST(ProcessByPath, AffinityFollowsThePath) {
    const ServerFolder f;
    ServerUnderTest s;
    // Started with this process's own mask, so each later change shows up in the reported
    // affinity.
    ASSERT_EQ(s.Start(f.exe, L"", true, static_cast<DWORD>(OwnAffinity())), 0u);
    ASSERT_TRUE(s.Info());
    for (DWORD mask : {LowestCpu(), HighestCpu()}) {
        // An upper-case path must still reach the process.
        SetProcessAffinityByPath(Upper(f.exe), mask);
        const auto info = s.Ask();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->affinity, mask);
    }
    // Wine keeps every process at NORMAL; this only shows that the call finds its target
    // and leaves it running.
    SetProcessPriorityByPath(f.exe, static_cast<TServerPriority>(7));
    EXPECT_TRUE(s.Ask());
}

} // namespace
} // namespace stvx::test
