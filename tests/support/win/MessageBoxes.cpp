/*
 * Finds the dialog-class windows that an owner or a thread shows, reads a box's caption, text,
 * icon and buttons, and presses buttons by posted WM_COMMAND. BoxAnswerer polls a finder on its
 * own thread, answers each box, waits for it to be destroyed, then runs `then`. AnswerMessageBoxes
 * wraps one around a command.
 */
#include "tests/support/win/MessageBoxes.h"

#include <chrono>

#include "tests/support/win/WindowText.h"

namespace stvx::test {

namespace {

// Polling interval of the answering thread: it looks for a state, it never waits for one.
constexpr auto kPoll = std::chrono::milliseconds(5);
// Far beyond any box's appearance, even under full load.
constexpr auto kGiveUp = std::chrono::seconds(30);
// The dialog item that holds a message box's text, on Windows and Wine alike.
constexpr int kMessageTextId = 0xFFFF;

// Ends the enumeration at the first Static child with the icon style and writes its icon through
// lp; with none, seen.icon stays nullptr.
BOOL CALLBACK FindIcon(HWND child, LPARAM lp) {
    if (lstrcmpiW(ClassOf(child).c_str(), L"Static") != 0 ||
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        return TRUE;
    *reinterpret_cast<HICON*>(lp) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    return FALSE;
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
            // Returning FALSE stops EnumWindows at the first visible dialog-class window that
            // `owner` owns; when none matches, found stays nullptr.
            if (GetWindow(hwnd, GW_OWNER) != s->owner || !IsWindowVisible(hwnd) ||
                ClassOf(hwnd) != L"#32770")
                return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> ShownBoxes(DWORD thread) {
    std::vector<HWND> boxes;
    EnumThreadWindows(
        thread,
        [](HWND hwnd, LPARAM lp) -> BOOL {
            if (IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

SeenBox ReadMessageBox(HWND box) {
    SeenBox seen;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.caption = ControlText(box);
    if (const HWND text = GetDlgItem(box, kMessageTextId)) seen.text = ControlText(text);
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&seen.icon));
    // A message box holds only the buttons it offers.
    for (int id = IDOK; id <= IDNO; ++id)
        if (GetDlgItem(box, id)) seen.buttons.push_back(id);
    return seen;
}

void PressButton(HWND box, int id) {
    // Posted, not sent, so the answering thread returns at once while the owner's modal loop
    // handles the click; lParam carries the button's handle.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

SeenBox AnswerBox(HWND box, int id) {
    SeenBox seen = ReadMessageBox(box);
    PressButton(box, id);
    return seen;
}

std::vector<SeenBox> AnswerEveryBox(DWORD thread, int id) {
    std::vector<SeenBox> answered;
    for (HWND box : ShownBoxes(thread))
        answered.push_back(AnswerBox(box, id));
    return answered;
}

BoxAnswerer::BoxAnswerer(HWND owner, std::function<void(HWND box)> answer,
                         std::function<void()> then)
    : BoxAnswerer([owner] { return FindOwnedBox(owner); }, std::move(answer), std::move(then)) {}

// The thread starts in the initializer and runs Run at once; stop_ is declared before thread_, so
// it is already false when Run first reads it.
BoxAnswerer::BoxAnswerer(std::function<HWND()> find, std::function<void(HWND box)> answer,
                         std::function<void()> then)
    : thread_([this, find = std::move(find), answer = std::move(answer), then = std::move(then)] {
          Run(find, answer, then);
      }) {}

void BoxAnswerer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void BoxAnswerer::Run(const std::function<HWND()>& find, const std::function<void(HWND)>& answer,
                      const std::function<void()>& then) {
    auto lastSeen = std::chrono::steady_clock::now();
    while (!stop_) {
        const HWND box = find();
        if (!box) {
            // After more than kGiveUp (30 s) with no box, `then` runs and the timer restarts, so
            // it runs again only after another 30 s.
            if (std::chrono::steady_clock::now() - lastSeen > kGiveUp) {
                if (then) then();
                lastSeen = std::chrono::steady_clock::now();
            }
            std::this_thread::sleep_for(kPoll);
            continue;
        }
        answer(box);
        // Waiting until the box is destroyed keeps find from returning the same box again before
        // the posted click is handled, which would answer it twice.
        while (IsWindow(box) && !stop_)
            std::this_thread::sleep_for(kPoll);
        if (then) then();
        lastSeen = std::chrono::steady_clock::now();
    }
}

std::vector<SeenBox> AnswerMessageBoxes(HWND owner, int button,
                                        const std::function<void()>& command) {
    std::vector<SeenBox> seen;
    BoxAnswerer answerer(owner,
                         [&seen, button](HWND box) { seen.push_back(AnswerBox(box, button)); });
    // The answerer is already polling, so boxes that command opens are answered while it blocks in
    // their modal loops.
    command();
    // Stop joins the thread before seen is returned, so no answer callback still writes to it.
    answerer.Stop();
    return seen;
}

} // namespace stvx::test
