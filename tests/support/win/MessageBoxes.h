// Message boxes and other dialog boxes (window class "#32770": the open-file dialog too)
// as a user meets them: read and answered from a thread of their own while the window
// that owns them runs the box's modal loop, which serves what that thread asks of it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace stvx::test {

// A message box as the user sees it.
struct SeenBox {
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    std::vector<int> buttons;       // of IDOK..IDNO, those the box offers, in id order
    bool ownerVisibleAfter = false; // the owner still showed once the box was gone
};

// The box's owner, caption, text, icon and buttons.
SeenBox ReadMessageBox(HWND box);
// Presses a button of a box, as a click would.
void PressButton(HWND box, int id);
// Reads a box, then presses its button `id`.
SeenBox AnswerBox(HWND box, int id);
// The shown "#32770" window that `owner` owns, or nullptr.
HWND FindOwnedBox(HWND owner);
// The shown "#32770" windows of thread `thread`, whoever owns them.
std::vector<HWND> ShownBoxes(DWORD thread);
// One of them, or nullptr.
inline HWND FindThreadBox(DWORD thread) {
    const std::vector<HWND> boxes = ShownBoxes(thread);
    return boxes.empty() ? nullptr : boxes.front();
}
// Answers each of them with its button `id`; the boxes as they were.
std::vector<SeenBox> AnswerEveryBox(DWORD thread, int id);

inline HICON InformationIcon() {
    return LoadIconW(nullptr, IDI_INFORMATION);
}
inline HICON WarningIcon() {
    return LoadIconW(nullptr, IDI_WARNING);
}

class BoxAnswerer {
  public:
    // `answer` runs for each box the owner shows, on the answering thread. Once that box
    // is gone `then` runs (also there), e.g. to end the owner's own modal loop. When no
    // box shows for a long while, `then` runs once all the same, so that a test that waits
    // in a modal loop for a box that never comes fails instead of hanging.
    BoxAnswerer(HWND owner, std::function<void(HWND box)> answer, std::function<void()> then = {});
    // The same for each box that `find` names (nullptr while none shows), e.g. every box of
    // a thread: a box given to the wrong owner is answered too, and the test can say so
    // instead of waiting for it.
    BoxAnswerer(std::function<HWND()> find, std::function<void(HWND box)> answer,
                std::function<void()> then = {});
    ~BoxAnswerer() { Stop(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Ends the thread; what `answer` recorded may be read afterwards.
    void Stop();

  private:
    void Run(const std::function<HWND()>& find, const std::function<void(HWND)>& answer,
             const std::function<void()>& then);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs `command` on this thread and answers every message box that `owner` shows
// meanwhile with `button`; the boxes, in the order they came.
std::vector<SeenBox> AnswerMessageBoxes(HWND owner, int button,
                                        const std::function<void()>& command);

} // namespace stvx::test
