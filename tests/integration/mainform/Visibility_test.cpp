// The main window's three visibility states (on screen, in the tray, hidden by the boss
// key) and the messages and commands that move between them.
#include <gtest/gtest.h>

#include "net/WindowMessages.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/TestIds.h"

namespace stvx::test {
namespace {

enum class State { OnScreen, InTray, Hidden };

// Pumps first so queued messages settle, then maps window and tray-icon visibility onto a state. A
// window shown without its tray icon matches none of the three states, so it is recorded as a
// failure and OnScreen is returned so the test can go on.
State Current() {
    auto& f = Form();
    Pump();
    const bool window = IsWindowVisible(f.Handle()) != FALSE;
    const bool tray = f.ctiTray->Visible();
    if (window && tray) return State::OnScreen;
    if (!window && tray) return State::InTray;
    if (!window && !tray) return State::Hidden;
    ADD_FAILURE() << "window shown without the tray icon";
    return State::OnScreen;
}

void Enter(State s) {
    auto& f = Form();
    // Every state is entered from on screen: the tray-click handler shows the window, then a
    // minimise or the boss key moves it on.
    f.ctiTrayClick(nullptr); // on screen
    if (s == State::InTray) SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (s == State::Hidden) SendMessageW(f.Handle(), WM_HOTKEY, kBossKeyId, 0);
    ASSERT_EQ(Current(), s);
}

struct Transition {
    const char* name;
    State from;
    // A plain function pointer, so each event below is a free function.
    void (*event)();
    State to;
};

// GoogleTest uses this to print a parameter, so failures name the transition.
void PrintTo(const Transition& t, std::ostream* os) {
    *os << t.name;
}

void MinimiseBox() {
    SendMessageW(Form().Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}
void CloseBox() {
    SendMessageW(Form().Handle(), WM_CLOSE, 0, 0);
}
void BossKey() {
    SendMessageW(Form().Handle(), WM_HOTKEY, kBossKeyId, 0);
}
void TrayClick() {
    // Unlike Enter, this passes the tray icon itself as the sender.
    Form().ctiTrayClick(Form().ctiTray);
}
void ShowWindowItem() {
    Form().menuShowWindow->Click();
}
void SecondInstance() {
    SendMessageW(Form().Handle(), stvx::kSecondInstanceMessage, 0, 0);
}

class Visibility : public ::testing::TestWithParam<Transition> {};

TEST_P(Visibility, MovesToTheExpectedState) {
    const Transition& t = GetParam();
    Enter(t.from);
    t.event();
    EXPECT_EQ(Current(), t.to);
    // None of these events may end the program; with the close box, for example, the window only
    // goes to the tray.
    EXPECT_FALSE(kit::Application::Instance().Terminated());
}

// Each instance is named after its transition, e.g. a suffix of MinimiseToTray.
INSTANTIATE_TEST_SUITE_P(
    States, Visibility,
    ::testing::Values(
        Transition{"MinimiseToTray", State::OnScreen, MinimiseBox, State::InTray},
        Transition{"CloseBoxToTray", State::OnScreen, CloseBox, State::InTray},
        Transition{"BossKeyHidesAll", State::OnScreen, BossKey, State::Hidden},
        Transition{"TrayClickShows", State::InTray, TrayClick, State::OnScreen},
        Transition{"ShowWindowItemShows", State::InTray, ShowWindowItem, State::OnScreen},
        Transition{"SecondStartShowsFromTray", State::InTray, SecondInstance, State::OnScreen},
        Transition{"BossKeyFromTrayHidesTrayToo", State::InTray, BossKey, State::Hidden},
        Transition{"BossKeyBringsBack", State::Hidden, BossKey, State::OnScreen},
        Transition{"SecondStartBringsBack", State::Hidden, SecondInstance, State::OnScreen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ending, LogOffAnswersYesAndLetsTheWindowClose) {
    auto& f = Form();
    Enter(State::OnScreen);
    // A return of 1 lets the session end. The form then sets FExiting, so the close box really
    // closes.
    EXPECT_EQ(SendMessageW(f.Handle(), WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_TRUE(f.FExiting);
    CloseBox();
    EXPECT_TRUE(kit::Application::Instance().Terminated());
}

TEST(Ending, ACancelledShutDownLeavesTheCloseBoxOnlyHiding) {
    auto& f = Form();
    Enter(State::OnScreen);
    EXPECT_EQ(SendMessageW(f.Handle(), WM_QUERYENDSESSION, 0, 0), 1);
    // WM_ENDSESSION with FALSE means the session goes on; FExiting is cleared again and the close
    // box returns to hiding.
    SendMessageW(f.Handle(), WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(f.FExiting);
    CloseBox();
    EXPECT_FALSE(kit::Application::Instance().Terminated());
}

TEST(Ending, ExitFromTheTrayMenuEndsTheProgram) {
    Enter(State::InTray);
    Form().menuExit2->Click();
    EXPECT_TRUE(kit::Application::Instance().Terminated());
}

} // namespace
} // namespace stvx::test
