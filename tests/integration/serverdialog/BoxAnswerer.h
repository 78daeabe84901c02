// Answers, from a thread of its own, the dialog boxes (window class "#32770": message
// boxes, the open-file dialog) that one window owns, as a user would. The window's own
// thread meanwhile runs the box's modal loop, which serves what this thread asks of it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace stvx::test {

// A message box as the user sees it.
struct SeenBox {
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    bool ownerVisibleAfter = false; // the owner still showed once the box was gone
};

// The box's caption, owner, text (its Static control with text) and icon.
SeenBox ReadMessageBox(HWND box);
// Presses a button of a box, as a click would.
void PressButton(HWND box, int id);

class BoxAnswerer {
  public:
    // `answer` runs for each box the owner shows, on the answering thread. Once that box
    // is gone `then` runs (also there), e.g. to end the owner's own modal loop. When no
    // box shows for a long while, `then` runs once all the same, so that a test that waits
    // in a modal loop for a box that never comes fails instead of hanging.
    BoxAnswerer(HWND owner, std::function<void(HWND box)> answer, std::function<void()> then = {});
    ~BoxAnswerer() { Stop(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Ends the thread; what `answer` recorded may be read afterwards.
    void Stop();

  private:
    void Run(HWND owner, const std::function<void(HWND)>& answer,
             const std::function<void()>& then);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The shown "#32770" window that `owner` owns, or nullptr.
HWND FindOwnedBox(HWND owner);

} // namespace stvx::test
