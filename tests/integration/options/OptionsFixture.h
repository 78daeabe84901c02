// A real options dialog on the test display, with a stand-in main window that the boss
// key is registered on and a second window that plays "another program" holding keys.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/kit/Handles.h"
#include "ui/dialogs/uOptions.h"

namespace stvx::test {

// Hot-key values in the control's format.
constexpr uint16_t Key(BYTE vk, BYTE hotKeyFlags) {
    return static_cast<uint16_t>(MAKEWORD(vk, hotKeyFlags));
}
constexpr uint16_t kCtrlAltF9 = Key(VK_F9, HOTKEYF_CONTROL | HOTKEYF_ALT);
constexpr uint16_t kShiftCtrlF11 = Key(VK_F11, HOTKEYF_SHIFT | HOTKEYF_CONTROL);
constexpr uint16_t kAltExtUp = Key(VK_UP, HOTKEYF_ALT | HOTKEYF_EXT);

struct ShownMessage {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

class OptionsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Whether some window holds this combination (tried with the other window).
    bool Taken(uint16_t value);
    // The other window takes the combination, as another program would.
    void HoldElsewhere(uint16_t value);
    // Options as the settings file left them, then InitBossKey as at start.
    void StartWith(bool useBossKey, uint16_t hotKey);
    // Posts a click of `button` to the dialog, to be handled once its loop runs.
    void PostClick(kit::Button* button);

    kit::UniqueWindow mainWindow_;
    kit::UniqueWindow otherWindow_;
    std::unique_ptr<TfrmOptions> dialog_;
    std::vector<ShownMessage> shown_;
    bool trayVisible_ = false;
    bool serviceMode_ = false;
};

} // namespace stvx::test
