/*
 * Answers dialog-class windows owned by one window from a polling thread. FindOwnedBox picks the
 * first visible "#32770" window owned by the owner. ReadMessageBox records its Static controls,
 * and PressButton posts a click. Run loops: it finds a box, passes it to `answer`, waits until the
 * box is destroyed and then calls `then`. If no box shows for kGiveUp, it calls `then` anyway and
 * restarts the wait. Stop sets the atomic flag and joins the thread.
 */
#include "tests/integration/serverdialog/BoxAnswerer.h"

#include <chrono>

namespace stvx::test {

namespace {

// Polling interval of the answering thread: it looks for a state, it never waits for one.
constexpr auto kPoll = std::chrono::milliseconds(5);
// Far beyond any box's appearance, even under full load.
constexpr auto kGiveUp = std::chrono::seconds(30);

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}

} // namespace

HWND FindOwnedBox(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            // Top-level windows only; a box must have this exact owner, be visible and have the
            // dialog class.
            if (GetWindow(hwnd, GW_OWNER) != s->owner || !IsWindowVisible(hwnd) ||
                ClassOf(hwnd) != L"#32770")
                return TRUE;
            s->found = hwnd;
            // FALSE ends the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SeenBox ReadMessageBox(HWND box) {
    SeenBox seen;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.caption = TextOf(box);
    EnumChildWindows(
        box,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<SeenBox*>(lp);
            if (ClassOf(child) != L"Static") return TRUE;
            // An icon-style Static gives the icon; among the others, the last one with non-empty
            // text wins.
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                s->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            else if (const std::wstring text = TextOf(child); !text.empty())
                s->text = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    return seen;
}

void PressButton(HWND box, int id) {
    // Posted rather than sent, so this thread never blocks on the box's modal loop; the button's
    // handle goes along as a real click would send it.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

BoxAnswerer::BoxAnswerer(HWND owner, std::function<void(HWND box)> answer,
                         std::function<void()> then)
    : thread_([this, owner, answer = std::move(answer), then = std::move(then)] {
          Run(owner, answer, then);
      }) {}

void BoxAnswerer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void BoxAnswerer::Run(HWND owner, const std::function<void(HWND)>& answer,
                      const std::function<void()>& then) {
    auto lastSeen = std::chrono::steady_clock::now();
    while (!stop_) {
        const HWND box = FindOwnedBox(owner);
        if (!box) {
            // Measured from the last box or the last give-up, so `then` runs once per quiet
            // kGiveUp interval.
            if (std::chrono::steady_clock::now() - lastSeen > kGiveUp) {
                if (then) then();
                lastSeen = std::chrono::steady_clock::now();
            }
            std::this_thread::sleep_for(kPoll);
            continue;
        }
        answer(box);
        // Waits until the box is destroyed so the same box is not answered twice; stop_ lets Stop
        // end this wait.
        while (IsWindow(box) && !stop_)
            std::this_thread::sleep_for(kPoll);
        if (then) then();
        lastSeen = std::chrono::steady_clock::now();
    }
}

} // namespace stvx::test
