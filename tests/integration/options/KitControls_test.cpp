// The up-down and hot-key controls as the options dialog uses them.
#include "tests/integration/options/OptionsFixture.h"

#include "core/SettingsOptions.h"

namespace stvx::test {
namespace {

// Sends a press and release straight to the window. lParam 1 is a repeat count of one, and
// 0xC0000001 adds the previous-state and transition bits that a key-up carries.
void Press(HWND target, UINT vk) {
    SendMessageW(target, WM_KEYDOWN, vk, 1);
    SendMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

// Each up-down with the option whose range it offers: the settings file's.
struct UpDownRow {
    // A member pointer, so one table can reach each up-down of whichever dialog the fixture built.
    kit::UpDown* TfrmOptions::*upDown;
    const wchar_t* optionKey;
};

// Each up-down must offer the same range as the settings file gives the option with that key.
constexpr UpDownRow kUpDowns[] = {
    {&TfrmOptions::udCheckInterval, L"CheckInterval"},
    {&TfrmOptions::udProcessCheckTimes, L"ProcessCheckTimes"},
    {&TfrmOptions::udNetworkCheckTimes, L"NetworkCheckTimes"},
    {&TfrmOptions::udMaxStartCount, L"MaxStartCount"},
};

TEST_F(OptionsTest, UpDownArrowsWrapAroundTheRangeAndTheEditShowsThePosition) {
    for (const UpDownRow& r : kUpDowns) {
        kit::UpDown* ud = dialog_.get()->*r.upDown;
        SCOPED_TRACE(ud->Name());
        const TNumberOption& option = NumberOption(r.optionKey);
        ASSERT_TRUE(option.HasRange());
        EXPECT_EQ(ud->Min(), option.Min);
        EXPECT_EQ(ud->Max(), option.Max);
        const HWND edit = ud->Associate()->Handle();

        ud->SetPosition(option.Max);
        EXPECT_EQ(ud->Associate()->Text(), std::to_wstring(option.Max));
        // From Max, the up arrow wraps to Min instead of stopping, and from Min the down arrow
        // wraps back to Max. The edit text follows each step.
        Press(edit, VK_UP);
        EXPECT_EQ(ud->Position(), option.Min);
        EXPECT_EQ(ud->Associate()->Text(), std::to_wstring(option.Min));
        Press(edit, VK_DOWN);
        EXPECT_EQ(ud->Position(), option.Max);
        EXPECT_EQ(ud->Associate()->Text(), std::to_wstring(option.Max));
    }
}

TEST_F(OptionsTest, UpDownTakesAValidTypedNumberAndKeepsItsPositionOtherwise) {
    kit::UpDown* ud = dialog_->udNetworkCheckTimes; // 2..60
    ud->SetPosition(10);
    const struct {
        const wchar_t* typed;
        int position;
    } cases[] = {{L"17", 17}, {L"abc", 17}, {L"", 17}, {L"61", 17},
                 {L"1", 17},  {L"60", 60},  {L"2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ud->Associate()->SetText(c.typed);
        EXPECT_EQ(ud->Position(), c.position);
    }
}

TEST_F(OptionsTest, UpDownLimitsAPositionSetOutsideItsRange) {
    kit::UpDown* ud = dialog_->udCheckInterval; // 2..30
    // SetPosition clamps: 100 becomes the maximum 30, and -5 becomes the minimum 2.
    ud->SetPosition(100);
    EXPECT_EQ(ud->Position(), 30);
    ud->SetPosition(-5);
    EXPECT_EQ(ud->Position(), 2);
}

TEST_F(OptionsTest, HotKeyValueRoundTripsEveryModifierFlag) {
    // The values include 0 and a key with every modifier bit, so each flag has to survive SetValue
    // and Value.
    for (const uint16_t value :
         {uint16_t{0}, kCtrlAltF9, kShiftCtrlF11, kAltExtUp,
          Key('Q', HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT)}) {
        dialog_->hkBossKey->SetValue(value);
        EXPECT_EQ(dialog_->hkBossKey->Value(), value);
    }
}

TEST_F(OptionsTest, HotKeyTurnsAKeyAloneOrWithShiftAloneIntoAltPlusTheKey) {
    const struct {
        const char* what;
        std::vector<UINT> modifiersDown;
        uint16_t expected;
    } cases[] = {
        {"key alone", {}, Key('B', HOTKEYF_ALT)},
        {"shift and key", {VK_SHIFT}, Key('B', HOTKEYF_ALT)},
        {"ctrl and key", {VK_CONTROL}, Key('B', HOTKEYF_CONTROL)},
        {"ctrl, shift and key", {VK_CONTROL, VK_SHIFT}, Key('B', HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
    };
    const HWND hk = dialog_->hkBossKey->Handle();
    // The control has to be enabled to take keys, and it starts disabled while the boss-key box is
    // unticked.
    dialog_->hkBossKey->SetEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each row, so the value comes only from the keys sent in that row.
        dialog_->hkBossKey->SetValue(0);
        for (UINT m : c.modifiersDown)
            SendMessageW(hk, WM_KEYDOWN, m, 1);
        SendMessageW(hk, WM_KEYDOWN, 'B', 1);
        EXPECT_EQ(dialog_->hkBossKey->Value(), c.expected);
        SendMessageW(hk, WM_KEYUP, 'B', 0xC0000001);
        // Releasing every modifier leaves none held down for the next row.
        for (UINT m : c.modifiersDown)
            SendMessageW(hk, WM_KEYUP, m, 0xC0000001);
    }
}

} // namespace
} // namespace stvx::test
