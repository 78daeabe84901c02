// The fake server's windows as another process sees them, and its default port. Run alone:
// the fatal-error dialog is found desktop-wide by its caption, and port 27015 is shared.
#include <gtest/gtest.h>

#include "tests/integration/fakeserver/AnswerReader.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/fixtures/fakeserver/FakeText.h"

using namespace fakesrv;

namespace stvx::test {
namespace {

// FindWindowW matches this caption exactly across the whole desktop, so any other top-level window
// with the same caption could be found instead of the server's dialog.
constexpr wchar_t kFatalCaption[] = L"Fatal error - Dedicated server";
constexpr wchar_t kConsoleClass[] = L"ConsoleWindowClass";
constexpr DWORD kCloseWaitMs = 3000;

// The buffer has room for the title plus its terminator, and is then cut to the count
// GetWindowTextW reports. For "abc" the buffer holds 4 characters and is cut to 3, so no trailing
// null is left in the string.
std::wstring TextOf(HWND hwnd) {
    std::wstring text(GetWindowTextLengthW(hwnd) + 1, L'\0');
    text.resize(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())));
    return text;
}

// The dialog text as a monitor reads it: the first "Static" child, or the one after it
// when the first has no text.
std::optional<std::wstring> DialogText(HWND dialog) {
    HWND st = FindWindowExW(dialog, nullptr, L"Static", nullptr);
    // The second search starts after the first Static and so finds its next sibling; only one
    // empty child is skipped, and if that sibling is empty too, its empty text is returned.
    if (st && GetWindowTextLengthW(st) == 0) st = FindWindowExW(dialog, st, L"Static", nullptr);
    if (!st) return std::nullopt;
    return TextOf(st);
}

DWORD OwnerOf(HWND hwnd) {
    // The id starts at 0, and 0 is what is returned if the call leaves it unset.
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// Counts the top-level windows that belong to pid and whose class is exactly the console class.
// The search state reaches the callback as a pointer cast to LPARAM, and returning TRUE keeps the
// enumeration going over every window.
int CountConsoles(DWORD pid) {
    std::pair<DWORD, int> search{pid, 0};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto& s = *reinterpret_cast<std::pair<DWORD, int>*>(lp);
            wchar_t cls[64] = {};
            // A class name longer than 63 characters is cut short, so it can never equal the
            // console class.
            GetClassNameW(hwnd, cls, 64);
            if (OwnerOf(hwnd) == s.first && std::wstring(cls) == kConsoleClass) ++s.second;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// Checks every 20 ms, up to 150 times for 3000 ms; the sleeps themselves are not timed, so the
// real wait can run past three seconds.
bool WaitGone(HWND hwnd) {
    for (DWORD waited = 0; waited < kCloseWaitMs; waited += 20) {
        if (!IsWindow(hwnd)) return true;
        Sleep(20);
    }
    return false;
}

struct FatalCase {
    const char* label;
    const wchar_t* params;
    const char* command; // null: asked for on the parameter line
    const wchar_t* text;
};

// The command sends the character as two UTF-8 bytes, and the dialog must show it as the single
// wide character in the expected text, so this case checks how the command's text is decoded.
const FatalCase kFatalCases[] = {
    {"AtStart", L"-fakefatal \"Could not load map de_none\"", nullptr,
     L"Could not load map de_none"},
    {"OnCommand", L"", "fatal Host_Error: PF_precache_sound_I: '\xc3\x9c' not precached",
     L"Host_Error: PF_precache_sound_I: '\u00dc' not precached"},
};
// gtest prints the label when a case fails or is named, instead of the struct's raw bytes.
void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.label;
}

class FatalDialog : public testing::TestWithParam<FatalCase> {};

TEST_P(FatalDialog, FoundByCaptionWithItsTextInAStaticAndClosedByWmClose) {
    const FatalCase& c = GetParam();
    FakeServer fs;
    ASSERT_TRUE(fs.Start(c.params));
    if (c.command) {
        ASSERT_TRUE(fs.Command(c.command));
    }

    // On screen by the time the server answers: no waiting.
    const HWND dialog = FindWindowW(nullptr, kFatalCaption);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(OwnerOf(dialog), fs.Pid());
    // GA_ROOT gives back the window itself only for a top-level window; a child would give its
    // top-level parent.
    EXPECT_EQ(GetAncestor(dialog, GA_ROOT), dialog) << "top-level";
    EXPECT_EQ(DialogText(dialog), c.text);

    // PostMessageW returns without waiting for the server's thread, so WaitGone polls for the
    // window to close.
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitGone(dialog));
    // An answered info query shows the process is still serving after its dialog has gone.
    EXPECT_TRUE(fs.Info()) << "closing the dialog leaves the server running";
}

INSTANTIATE_TEST_SUITE_P(Ways, FatalDialog, testing::ValuesIn(kFatalCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Both dialogs carry the same caption, so FindWindowW could return either one; each window is
// looked up by its owner's process id instead.
TEST(FatalDialog, EachServersDialogIsFoundByItsProcess) {
    FakeServer first, second;
    ASSERT_TRUE(first.Start(L"-fakefatal first"));
    ASSERT_TRUE(second.Start(L"-fakefatal second"));
    const HWND a = WaitForProcessWindow(first.Pid(), nullptr, kFatalCaption, 0);
    const HWND b = WaitForProcessWindow(second.Pid(), nullptr, kFatalCaption, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(DialogText(a), L"first");
    EXPECT_EQ(DialogText(b), L"second");
    // SendMessageW returns only after the owning thread has handled WM_CLOSE, so the second window
    // is checked after the first close is done.
    SendMessageW(a, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitGone(a));
    EXPECT_TRUE(IsWindow(b));
}

struct ConsoleCase {
    const char* label;
    const wchar_t* params;
    const char* command; // null: asked for on the parameter line
    WORD show;
    bool visible;
};

const ConsoleCase kConsoleCases[] = {
    {"AtStartHidden", L"-fakeconsole", nullptr, SW_HIDE, false},
    {"AtStartShown", L"-fakeconsole", nullptr, SW_SHOWNOACTIVATE, true},
    {"OnCommandHidden", L"", "console", SW_HIDE, false},
    {"OnCommandShown", L"", "console", SW_SHOWNOACTIVATE, true},
};
void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << c.label;
}

class ConsoleWindow : public testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleWindow, OwnedByTheServerShownAsStartedAndRetitledFromOutside) {
    const ConsoleCase& c = GetParam();
    FakeServer fs;
    StartOptions opt;
    opt.show = c.show;
    ASSERT_TRUE(fs.Start(c.params, opt));
    if (c.command) {
        // Before the command, no console may exist yet, so the console must come from the command
        // and not from starting.
        EXPECT_FALSE(WaitForProcessWindow(fs.Pid(), kConsoleClass, nullptr, 0));
        ASSERT_TRUE(fs.Command(c.command));
    }
    const HWND console = WaitForProcessWindow(fs.Pid(), kConsoleClass, nullptr, 0);
    ASSERT_TRUE(console);
    EXPECT_EQ(TextOf(console), fs.ExePath());
    // IsWindowVisible returns a BOOL, so it is turned into a bool before it is compared with the
    // expected flag.
    EXPECT_EQ(IsWindowVisible(console) != 0, c.visible);

    // A monitor renames and hides consoles of other processes; that needs a thread that
    // pumps the window's messages.
    ASSERT_TRUE(SetWindowTextW(console, L"Alpha server"));
    EXPECT_EQ(TextOf(console), L"Alpha server");
    ShowWindow(console, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(console));

    // For the start-up cases this is the first console request, and for the others it is the
    // second; in both the count must stay at one.
    ASSERT_TRUE(fs.Command("console"));
    EXPECT_EQ(CountConsoles(fs.Pid()), 1) << "asking again makes no second one";
}

INSTANTIATE_TEST_SUITE_P(Ways, ConsoleWindow, testing::ValuesIn(kConsoleCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Defaults, PortMapGameAndKind) {
    FakeServer fs;
    ASSERT_TRUE(fs.StartExact(L"-console", "127.0.0.1", 27015));
    const auto a = fs.Client().Request(27015, kSourceQuery);
    ASSERT_TRUE(a);
    // The reader starts 4 bytes into the answer; after the 'I' byte, one byte and one string are
    // read past before the map and the game folder are read.
    AnswerReader r(*a, 4);
    EXPECT_EQ(r.Byte(), 'I');
    r.Byte();
    r.Str();
    EXPECT_EQ(r.Str(), "de_dust2");
    EXPECT_EQ(r.Str(), "cstrike");
}

} // namespace
} // namespace stvx::test
