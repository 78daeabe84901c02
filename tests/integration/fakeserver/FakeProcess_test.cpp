// fakesrv.exe as a process: how it reads its parameter line, what "FAKE info" reports and
// how it ends.
#include <gtest/gtest.h>

#include "tests/integration/fakeserver/AnswerReader.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/fixtures/fakeserver/FakeText.h"

#include <tlhelp32.h>

#include <cstdio>
#include <vector>

using namespace fakesrv;

namespace stvx::test {
namespace {

// The map of a Source answer, empty when there is none.
std::string MapOf(const std::optional<std::string>& answer) {
    // Empty when there is no answer, when it is too short, or when it is not a Source answer;
    // position 6 is the first string, the name, so the second string read is the map.
    if (!answer || answer->size() < 6 || (*answer)[4] != 'I') return {};
    AnswerReader r(*answer, 6);
    r.Str();
    return r.Str();
}

// Run as hlds.exe from its own working folder, so the report must show that file and folder rather
// than the defaults.
TEST(Info, ReportsTheProcessAsStarted) {
    TempFolder work;
    FakeServer fs;
    StartOptions opt;
    opt.exeName = L"hlds.exe";
    opt.cwd = work.Path();
    // Quotes, a non-ASCII letter and trailing blanks must all come back as received.
    ASSERT_TRUE(fs.Start(L"+map de_inferno -fakename \"Zo\u00eb box\" -game cstrike  ", opt));
    const auto info = fs.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pid, fs.Pid());
    EXPECT_EQ(info->cmdline, ToUtf8(fs.CommandLine()));
    // The two trailing blanks must survive, so the line is reported exactly as it was received.
    EXPECT_TRUE(info->cmdline.ends_with("cstrike  "));
    EXPECT_EQ(info->cwd, ToUtf8(work.Path()));
    EXPECT_EQ(info->exe, ToUtf8(fs.ExePath()));
    // Without +ip the server reports the unbound address.
    EXPECT_EQ(info->ip, "0.0.0.0");
    EXPECT_EQ(info->port, fs.Port());
    EXPECT_EQ(info->proto, "source");
    EXPECT_FALSE(info->silent);
    EXPECT_EQ(info->priority, GetPriorityClass(fs.Process()));
}

TEST(Info, ReportsAnAffinitySetFromOutside) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L""));
    // The mask is changed by the test process, and the server must report the new value.
    ASSERT_TRUE(SetProcessAffinityMask(fs.Process(), 1));
    EXPECT_EQ(fs.Info()->affinity, 1u);
}

// The test builds each line around a free port; ip and map are what the server must report and
// answer with.
struct LineCase {
    const char* label;
    const wchar_t* beforePort; // the parameter line is beforePort + port + afterPort
    const wchar_t* afterPort;
    const char* ip; // what it reports as its +ip
    const char* map;
};

// Wine binds a specific local address as its whole interface (replies come from the
// interface's first address), so +ip shows in what the server reports.
const LineCase kLineCases[] = {
    {"PlusIpMinusPort", L"+ip 127.0.0.1 -port ", L" +map de_aztec", "127.0.0.1", "de_aztec"},
    {"PlusPort", L"-game cstrike +port ", L"", "0.0.0.0", "de_dust2"},
    {"KeysInAnyCase", L"+IP 127.0.0.1 -PORT ", L" +Map cs_office", "127.0.0.1", "cs_office"},
    {"UnknownWordsIgnored", L"-console -nomaster +maxplayers 32 -port ",
     L" -insecure +map de_train +sv_lan 1 -fakeunknown", "0.0.0.0", "de_train"},
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.label;
}

class ParameterLine : public testing::TestWithParam<LineCase> {};

TEST_P(ParameterLine, ServerAnswersWhereTheLineSays) {
    const LineCase& c = GetParam();
    const uint16_t port = FreeUdpPort();
    FakeServer fs;
    ASSERT_TRUE(
        fs.StartExact(c.beforePort + std::to_wstring(port) + c.afterPort, "127.0.0.1", port));
    const auto info = fs.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ip, c.ip);
    EXPECT_EQ(info->port, port);
    EXPECT_EQ(MapOf(fs.Client().Request(port, kSourceQuery)), c.map);
}

INSTANTIATE_TEST_SUITE_P(Lines, ParameterLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Three lines the server cannot use: a port another copy holds, an address with an octet above
// 255, and a host name where an address is expected. In each case the process must exit with code
// 2.
TEST(ParameterLine, UnusableAddressEndsTheServerAtOnce) {
    FakeServer holder;
    ASSERT_TRUE(holder.Start(L""));
    const uint16_t free = FreeUdpPort();
    const std::pair<std::wstring, uint16_t> lines[] = {
        {L"-port " + std::to_wstring(holder.Port()), holder.Port()},
        {L"+ip 300.1.2.3 -port " + std::to_wstring(free), free},
        {L"+ip localhost -port " + std::to_wstring(free), free},
    };
    for (const auto& [line, port] : lines) {
        SCOPED_TRACE(testing::Message() << ToUtf8(line));
        FakeServer fs;
        StartOptions opt;
        // Bounds the wait for a reply that is never meant to come.
        opt.readyTimeoutMs = 5000;
        EXPECT_FALSE(fs.StartExact(line, "127.0.0.1", port, opt));
        DWORD code = 0;
        ASSERT_TRUE(fs.WaitExit(5000, &code));
        EXPECT_EQ(code, 2u);
    }
}

// True while the pid is still listed, or while any process runs under that file name, compared
// without regard to case.
bool ProcessExists(DWORD pid, const wchar_t* exeName) {
    UniqueFileHandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32FirstW(snap.get(), &e); ok; ok = Process32NextW(snap.get(), &e))
        if (e.th32ProcessID == pid || (exeName && _wcsicmp(e.szExeFile, exeName) == 0)) return true;
    return false;
}

// The zeroed address binds every local address, so the bind succeeds only if nothing holds the
// port; the socket closes when UniqueSocket goes out of scope.
bool PortIsFree(uint16_t port) {
    WinsockSession winsock;
    UniqueSocket s(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    return bind(s.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// The start record: "<ms since 1970> <pid>" lines.
std::vector<std::pair<unsigned long long, DWORD>> ReadStartRecord(const std::wstring& exe) {
    std::vector<std::pair<unsigned long long, DWORD>> lines;
    FILE* f = _wfopen((exe + L".starts").c_str(), L"rb");
    if (!f) return lines;
    unsigned long long ms = 0;
    unsigned long pid = 0;
    while (std::fscanf(f, "%llu %lu\n", &ms, &pid) == 2)
        lines.emplace_back(ms, static_cast<DWORD>(pid));
    std::fclose(f);
    return lines;
}

// FILETIME counts 100-nanosecond steps since 1601; subtracting the 1601-to-1970 span and dividing
// by 10000 gives milliseconds since 1970.
unsigned long long NowUnixMs() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return ((static_cast<unsigned long long>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) -
            116444736000000000ull) /
           10000;
}

TEST(Info, TellsWhenTheLastQueryCameAnsweredOrNot) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L"-fakesilent"));
    // Control datagrams do not change the value, so it stays "0" until a real query arrives.
    EXPECT_EQ(fs.Info()->values["lastquery"], "0") << "control datagrams are no queries";
    const unsigned long long before = NowUnixMs();
    ASSERT_TRUE(fs.Client().Send(fs.Port(), kSourceQuery));
    // The silent server sends no reply, but it handles datagrams in order, so this info request is
    // read only after the query was recorded.
    const unsigned long long at = std::stoull(fs.Info()->values["lastquery"]);
    EXPECT_LE(before, at);
    EXPECT_LE(at, NowUnixMs());
}

TEST(StartRecord, EachStartOfTheCopyAddsItsTimeAndProcessId) {
    FakeServer fs;
    const unsigned long long before = NowUnixMs();
    ASSERT_TRUE(fs.Start(L"-fakestartlog"));
    auto lines = ReadStartRecord(fs.ExePath());
    // The record is written before the first answer, so it is complete by the time Start returns.
    ASSERT_EQ(lines.size(), 1u) << "written before the first answer";
    EXPECT_EQ(lines[0].second, fs.Pid());
    EXPECT_LE(before, lines[0].first);
    ASSERT_TRUE(fs.Command("exit"));
    ASSERT_TRUE(fs.WaitExit(10000));

    // The same copy started again, as a watchdog restarts it.
    std::wstring line =
        L"\"" + fs.ExePath() + L"\" -fakestartlog -port " + std::to_wstring(fs.Port());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(fs.ExePath().c_str(), line.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, fs.Folder().c_str(), &si, &pi));
    const UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    // Polls up to 200 times at 50 ms, about 10 seconds, for the second line.
    for (int i = 0; i < 200 && ReadStartRecord(fs.ExePath()).size() < 2; ++i)
        Sleep(50);
    lines = ReadStartRecord(fs.ExePath());
    // The helper does not own this process, so the test ends it itself.
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].second, pi.dwProcessId);
    EXPECT_LE(lines[0].first, lines[1].first);
    EXPECT_LE(lines[1].first, NowUnixMs());
}

TEST(StartRecord, NoneWithoutTheSwitchOrWithoutThePort) {
    FakeServer holder;
    ASSERT_TRUE(holder.Start(L""));
    EXPECT_TRUE(ReadStartRecord(holder.ExePath()).empty());

    FakeServer fs;
    StartOptions opt;
    opt.readyTimeoutMs = 5000;
    // With the switch but a port that is already taken, no line may be written, so the record
    // comes only after the port is bound.
    EXPECT_FALSE(fs.StartExact(L"-fakestartlog -port " + std::to_wstring(holder.Port()),
                               "127.0.0.1", holder.Port(), opt));
    ASSERT_TRUE(fs.WaitExit(5000));
    EXPECT_TRUE(ReadStartRecord(fs.ExePath()).empty());
}

struct EndCase {
    const char* label;
    const wchar_t* params;
    const char* command; // null: the server ends by itself
    DWORD exitCode;
};

// A crash ends with an exception status instead of the exit code 0 given by the command or the
// timer.
const EndCase kEndCases[] = {
    {"ExitCommand", L"-fakeconsole", "exit", 0},
    {"CrashCommand", L"-fakeconsole", "crash", 0xC0000005},
    {"ExitTimer", L"-fakeexit 3000", nullptr, 0},
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.label;
}

class Ending : public testing::TestWithParam<EndCase> {};

TEST_P(Ending, ProcessEndsWithItsCodeAndLeavesNothingBehind) {
    const EndCase& c = GetParam();
    FakeServer fs;
    ASSERT_TRUE(fs.Start(c.params));
    if (c.command) {
        EXPECT_TRUE(fs.Command(c.command));
    }
    DWORD code = 0;
    ASSERT_TRUE(fs.WaitExit(10000, &code));
    EXPECT_EQ(code, c.exitCode);
    // Besides the exit code, the process must be gone, with no window left and its port free
    // again.
    EXPECT_FALSE(ProcessExists(fs.Pid(), L"winedbg.exe")) << "no debugger, no error dialog";
    // A timeout of zero checks at once for a window of the process.
    EXPECT_FALSE(WaitForProcessWindow(fs.Pid(), nullptr, nullptr, 0));
    EXPECT_TRUE(PortIsFree(fs.Port()));
}

INSTANTIATE_TEST_SUITE_P(Ways, Ending, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace stvx::test
