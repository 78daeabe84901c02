/*
 * Drives the mouse and keyboard from outside through SendInput. MouseClick moves the cursor and
 * sends a button down and up, and ClickWindow and RightClick both go through it. PressKey goes
 * through PressKeys, which sends its whole sequence in one SendInput call. TypeInto clicks the
 * box, sends a select-all chord, types the text as Unicode key events, then polls the box's text
 * until it matches.
 */
#include "tests/e2e/support/Input.h"

#include <vector>

#include "tests/e2e/support/ProgramFolder.h"
#include "tests/e2e/support/ProgramWindows.h"

namespace stvx::test {

void MouseClick(POINT at, DWORD down, DWORD up) {
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = down;
    input[1].mi.dwFlags = up;
    // The down and up go out in one SendInput call, so no other input can land between them.
    SendInput(2, input, sizeof(INPUT));
}

void ClickWindow(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // The window rectangle is in screen coordinates, as SetCursorPos needs; e.g. 100,200 to
    // 300,260 gives the point 200,230, which reaches the window only if nothing covers it there.
    MouseClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, MOUSEEVENTF_LEFTDOWN,
               MOUSEEVENTF_LEFTUP);
}

void RightClick(POINT at) {
    MouseClick(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

void PressKey(WORD virtualKey) {
    PressKeys({{virtualKey, true}, {virtualKey, false}});
}

void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (auto [key, down] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool TypeInto(HWND edit, const std::wstring& text) {
    ClickWindow(edit);
    // Ctrl stays down from the first event to the last, so Home becomes Ctrl+Home and Shift+End
    // becomes Ctrl+Shift+End.
    PressKeys({{VK_CONTROL, true},
               {VK_HOME, true},
               {VK_HOME, false},
               {VK_SHIFT, true},
               {VK_END, true},
               {VK_END, false},
               {VK_SHIFT, false},
               {VK_CONTROL, false}});
    std::vector<INPUT> keys;
    for (wchar_t c : text)
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0, so the
            // result does not depend on the keyboard layout; "ab" becomes four inputs, a down and
            // an up for each character.
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(input);
        }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    // This succeeds only on an exact match of the whole text, polled for up to 10 s.
    return WaitFor([&] { return ControlText(edit) == text; }, 10000);
}

} // namespace stvx::test
