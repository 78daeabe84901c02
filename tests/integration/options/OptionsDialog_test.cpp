// The options dialog's controls: names and texts as a language file reaches them, the
// initial state, the enabling rules, the transfer of the options, Enter and Escape.
#include "tests/integration/options/OptionsFixture.h"

#include "core/SettingsOptions.h"
#include "tests/support/win/FormLayout.h"

namespace stvx::test {
namespace {

TEST_F(OptionsTest, DialogHasItsCaptionClientSizeAndNamedComponents) {
    // Checks the caption and a client size of 305 by 304, then each component's name, kind and
    // text as listed.
    ExpectCaptionAndClientSize(*dialog_, L"Options", 305, 304);
    const ExpectedComponent components[] = {
        {L"gbCheckOptions", kit::Kind::GroupBox, L"Check options"},
        {L"lblCheckInterval", kit::Kind::Label, L"&Check Interval (secs):"},
        {L"edtCheckInterval", kit::Kind::Edit, nullptr},
        {L"udCheckInterval", kit::Kind::UpDown, nullptr},
        {L"lblProcessCheckTimes", kit::Kind::Label, L"&Process check times:"},
        {L"edtProcessCheckTimes", kit::Kind::Edit, nullptr},
        {L"udProcessCheckTimes", kit::Kind::UpDown, nullptr},
        {L"lblNetworkCheckTimes", kit::Kind::Label, L"&Network check times:"},
        {L"edtNetworkCheckTimes", kit::Kind::Edit, nullptr},
        {L"udNetworkCheckTimes", kit::Kind::UpDown, nullptr},
        {L"lblMaxStartCount", kit::Kind::Label, L"&Max start count at same time:"},
        {L"edtMaxStartCount", kit::Kind::Edit, nullptr},
        {L"udMaxStartCount", kit::Kind::UpDown, nullptr},
        {L"gbBossKey", kit::Kind::GroupBox, L"Boss key"},
        {L"cbUseBossKey", kit::Kind::CheckBox, L"Use boss &key"},
        {L"hkBossKey", kit::Kind::HotKey, nullptr},
        {L"gbBoost", kit::Kind::GroupBox, L"HL Server Boost"},
        {L"cbEnableBoost", kit::Kind::CheckBox, L"&Enable Boost"},
        {L"lblBoostLevel", kit::Kind::Label, L"&Boost level:"},
        {L"cmbBoostLevel", kit::Kind::ComboBox, nullptr},
        {L"btnOK", kit::Kind::Button, L"&OK"},
        {L"btnCancel", kit::Kind::Button, L"&Cancel"},
    };
    ExpectComponents(*dialog_, components);
}

// The group boxes frame sibling controls: on screen those controls must show, and the
// inside of each box must be painted like the form.
TEST_F(OptionsTest, GroupBoxesLeaveTheirControlsVisibleAndTheirInsidePainted) {
    // Ticking the box enables the hot-key control, whose inside is then expected in the window
    // colour.
    dialog_->SetChecked(dialog_->cbUseBossKey, true);
    dialog_->Show();
    // RDW_UPDATENOW paints the dialog and all of its children before the pixels are read back from
    // the screen.
    RedrawWindow(dialog_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC screen = GetDC(nullptr);
    // Reads the screen pixel 8 pixels in from the window's left or right edge and dy pixels above
    // its bottom, which lies inside the field for the edits and the hot-key control, and inside
    // the frame for a group box.
    const auto pixel = [&](HWND window, bool fromRight, int dy) {
        RECT r{};
        GetWindowRect(window, &r);
        return GetPixel(screen, fromRight ? r.right - 8 : r.left + 8, r.bottom - dy);
    };
    // The window colour inside an edit means the group box around it did not paint over its
    // sibling controls.
    for (kit::Edit* edit : {dialog_->edtCheckInterval, dialog_->edtMaxStartCount})
        EXPECT_EQ(pixel(edit->Handle(), true, 6), GetSysColor(COLOR_WINDOW)) << edit->Name();
    EXPECT_EQ(pixel(dialog_->hkBossKey->Handle(), true, 6), GetSysColor(COLOR_WINDOW));
    // The button-face colour inside each box means its interior was painted like the form.
    for (kit::GroupBox* box : {dialog_->gbCheckOptions, dialog_->gbBossKey, dialog_->gbBoost})
        EXPECT_EQ(pixel(box->Handle(), false, 6), GetSysColor(COLOR_BTNFACE)) << box->Name();
    ReleaseDC(nullptr, screen);
    dialog_->Hide();
}

TEST_F(OptionsTest, DialogStartsWithTheBuiltInValues) {
    const struct {
        kit::Edit* edit;
        const wchar_t* text;
    } edits[] = {{dialog_->edtCheckInterval, L"4"},
                 {dialog_->edtProcessCheckTimes, L"2"},
                 {dialog_->edtNetworkCheckTimes, L"10"},
                 {dialog_->edtMaxStartCount, L"3"}};
    for (const auto& e : edits)
        EXPECT_EQ(e.edit->Text(), e.text) << e.edit->Name();

    EXPECT_FALSE(dialog_->cbUseBossKey->Checked());
    EXPECT_FALSE(dialog_->hkBossKey->Enabled());
    EXPECT_TRUE(dialog_->cbEnableBoost->Checked());
    EXPECT_TRUE(dialog_->cmbBoostLevel->Enabled());
    ASSERT_EQ(dialog_->cmbBoostLevel->Count(), 3);
    EXPECT_EQ(dialog_->cmbBoostLevel->Item(0), L"1000 FPS");
    EXPECT_EQ(dialog_->cmbBoostLevel->Item(1), L"512 FPS");
    EXPECT_EQ(dialog_->cmbBoostLevel->Item(2), L"256 FPS");
    // Index 1, the middle of the three levels, is the built-in boost level.
    EXPECT_EQ(dialog_->cmbBoostLevel->ItemIndex(), 1);
}

TEST_F(OptionsTest, EnabledStatesFollowEveryChangeOfTheTicks) {
    const struct {
        kit::CheckBox* TfrmOptions::*box;
        kit::Control* (*target)(TfrmOptions&);
    } rules[] = {
        {&TfrmOptions::cbUseBossKey, [](TfrmOptions& f) -> kit::Control* { return f.hkBossKey; }},
        {&TfrmOptions::cbEnableBoost,
         [](TfrmOptions& f) -> kit::Control* { return f.cmbBoostLevel; }},
    };
    for (const auto& rule : rules) {
        kit::CheckBox* box = dialog_.get()->*rule.box;
        kit::Control* target = rule.target(*dialog_);
        SCOPED_TRACE(box->Name());
        // The ticks go true, false, true, so the rule is checked for a change in each direction.
        for (bool tick : {true, false, true}) {
            dialog_->SetChecked(box, tick);
            EXPECT_EQ(target->Enabled(), tick) << "set by the program";
        }
        // The user's click toggles the tick and runs the same rule.
        for (int i = 0; i < 2; ++i) {
            // BM_CLICK goes through the real button, so this runs the click handler rather than
            // only SetChecked.
            SendMessageW(box->Handle(), BM_CLICK, 0, 0);
            EXPECT_EQ(target->Enabled(), box->Checked()) << "clicked";
        }
    }
}

TEST_F(OptionsTest, OptionsGoIntoTheControlsAndComeBackAsTheResult) {
    CheckInterval = 30;
    ProcessCheckTimes = 1;
    NetworkCheckTimes = 60;
    MaxStartCount = 50;
    UseBossKey = true;
    BossHotKey = kAltExtUp;
    EnableBoost = false;
    BoostLevel = 4;
    // SetFromOptions fills the controls and sets the enabled states from the ticks. BoostLevel 4
    // is expected back as item index 2.
    dialog_->SetFromOptions();

    EXPECT_EQ(dialog_->edtCheckInterval->Text(), L"30");
    EXPECT_TRUE(dialog_->hkBossKey->Enabled());
    EXPECT_FALSE(dialog_->cmbBoostLevel->Enabled());
    const TOptionsDialogResult r = dialog_->Result();
    EXPECT_EQ(r.CheckInterval, 30);
    EXPECT_EQ(r.ProcessCheckTimes, 1);
    EXPECT_EQ(r.NetworkCheckTimes, 60);
    EXPECT_EQ(r.MaxStartCount, 50);
    EXPECT_TRUE(r.UseBossKey);
    EXPECT_EQ(r.BossHotKey, kAltExtUp);
    EXPECT_FALSE(r.EnableBoost);
    EXPECT_EQ(r.BoostItemIndex, 2);

    // What the user typed counts.
    dialog_->edtMaxStartCount->SetText(L"7");
    // An index of -1 means no item is selected, and Result passes it through unchanged.
    dialog_->cmbBoostLevel->SetItemIndex(-1);
    EXPECT_EQ(dialog_->Result().MaxStartCount, 7);
    EXPECT_EQ(dialog_->Result().BoostItemIndex, -1);
}

// What the application's loop does with a key for one of its dialogs.
bool DialogKey(TfrmOptions& dialog, HWND focus, UINT vk) {
    SetFocus(focus);
    MSG msg{focus, WM_KEYDOWN, vk, 1, 0, {}};
    // IsDialogMessageW turns Escape into the cancel command and Enter into the default button's
    // command, as a dialog loop does. It returns nonzero when it has handled the message.
    return IsDialogMessageW(dialog.Handle(), &msg) != FALSE;
}

TEST_F(OptionsTest, EnterConfirmsAndEscapeCancels) {
    int cancelled = 0;
    // Replacing Cancel's handler lets Escape be counted without ending the dialog. The result
    // stays mrNone, so Enter can then be tested on the same dialog.
    dialog_->btnCancel->OnClick = [&](kit::Component*) { ++cancelled; };
    dialog_->Show();

    ASSERT_TRUE(DialogKey(*dialog_, dialog_->edtCheckInterval->Handle(), VK_ESCAPE));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(dialog_->GetModalResult(), kit::mrNone);

    ASSERT_TRUE(DialogKey(*dialog_, dialog_->edtCheckInterval->Handle(), VK_RETURN));
    // Enter triggers OK, whose handler sets mrOk, and Cancel's counter must not move.
    EXPECT_EQ(dialog_->GetModalResult(), kit::mrOk) << "btnOKClick ends the dialog";
    EXPECT_EQ(cancelled, 1);
    dialog_->Hide();
}

} // namespace
} // namespace stvx::test
