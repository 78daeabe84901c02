// Registering the boss key: the modifier mapping, confirming the dialog, Cancel, and the
// release when the dialog is destroyed.
#include "tests/integration/options/OptionsFixture.h"

#include "core/SettingsOptions.h"

namespace stvx::test {
namespace {

// BossKeyModifiers turns the hot-key control's modifier bits into RegisterHotKey flags. Shift,
// control and alt each map to their MOD_ flag, HOTKEYF_EXT maps to nothing, and bits outside these
// four are dropped, as the 0xF0 row shows.
TEST(BossKeyModifiers, MapsHotKeyControlFlagsToRegistrationFlags) {
    const struct {
        uint16_t value;
        UINT modifiers;
    } cases[] = {
        {Key('K', 0), 0},
        {Key('K', HOTKEYF_SHIFT), MOD_SHIFT},
        {Key('K', HOTKEYF_CONTROL), MOD_CONTROL},
        {Key('K', HOTKEYF_ALT), MOD_ALT},
        {Key('K', HOTKEYF_EXT), 0},
        {Key(VK_UP, HOTKEYF_EXT | HOTKEYF_CONTROL), MOD_CONTROL},
        {Key('K', HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT),
         MOD_SHIFT | MOD_CONTROL | MOD_ALT},
        {Key('K', 0xF0), 0}, // bits the control never sets
    };
    for (const auto& c : cases)
        EXPECT_EQ(BossKeyModifiers(c.value), c.modifiers) << std::hex << c.value;
}

// Precondition of the tests below: the desktop refuses a combination that another window
// holds, as Windows does.
TEST_F(OptionsTest, DesktopRefusesACombinationHeldElsewhere) {
    HoldElsewhere(kCtrlAltF9);
    // This checks the premise of the tests below: the refusals they expect come from the desktop
    // itself, not from the code under test.
    EXPECT_FALSE(RegisterHotKey(mainWindow_.get(), kBossHotKeyId, MOD_CONTROL | MOD_ALT, VK_F9));
}

// RegisterBossKey registers the key on the main window under kBossHotKeyId and reports the
// outcome. It leaves the BossKeyRegistered flag to its callers.
TEST_F(OptionsTest, RegisterBossKeyRegistersTheKeyWithItsModifiersOnly) {
    for (const uint16_t value : {kCtrlAltF9, kShiftCtrlF11, kAltExtUp}) {
        SCOPED_TRACE(value);
        ASSERT_FALSE(Taken(value));
        ASSERT_TRUE(RegisterBossKey(value));
        EXPECT_TRUE(Taken(value));
        EXPECT_FALSE(BossKeyRegistered) << "RegisterBossKey changes nothing else";
        // Unregistering here proves which window owns the key and also frees it for the next
        // value.
        EXPECT_TRUE(UnregisterHotKey(mainWindow_.get(), kBossHotKeyId))
            << "registered on the main window";
    }
}

TEST_F(OptionsTest, OkWithoutChangesLeavesTheRegistrationAlone) {
    StartWith(true, kCtrlAltF9);
    ASSERT_TRUE(BossKeyRegistered);
    dialog_->SetFromOptions();
    // Were the key released and registered again, it would now belong to this window.
    const kit::UniqueWindow before = std::move(mainWindow_);
    mainWindow_ = kit::UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1,
                                                    nullptr, nullptr, nullptr, nullptr));
    dialog_->btnOKClick(dialog_->btnOK);

    EXPECT_EQ(dialog_->GetModalResult(), kit::mrOk);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(BossKeyRegistered);
    EXPECT_TRUE(UnregisterHotKey(before.get(), kBossHotKeyId)) << "still the first registration";
    // The flag is cleared by hand because the key was released directly, not through the dialog.
    BossKeyRegistered = false;
}

TEST_F(OptionsTest, OkMakesTheRegistrationMatchTheControls) {
    const struct {
        const char* what;
        bool useAtStart;
        uint16_t keyAtStart;
        bool tick;
        uint16_t key;
        uint16_t registered; // the key held afterwards, 0: none
    } cases[] = {
        {"untick releases the key", true, kCtrlAltF9, false, kCtrlAltF9, 0},
        {"ticked without a key releases it", true, kCtrlAltF9, true, 0, 0},
        {"another key replaces it", true, kCtrlAltF9, true, kShiftCtrlF11, kShiftCtrlF11},
        {"an extended key", true, kCtrlAltF9, true, kAltExtUp, kAltExtUp},
        {"first key", false, 0, true, kCtrlAltF9, kCtrlAltF9},
        {"unticked and no key before", false, kCtrlAltF9, false, kShiftCtrlF11, 0},
    };
    // Each row starts from its own registration, then sets the tick and key as a user would before
    // pressing OK. For example, in "another key replaces it", Ctrl+Alt+F9 is held at start,
    // Shift+Ctrl+F11 is chosen, and afterwards only Shift+Ctrl+F11 may be held.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.useAtStart, c.keyAtStart);
        // Resetting the result stops an mrOk left from the previous row from hiding an OK that did
        // not end the dialog.
        dialog_->SetModalResult(kit::mrNone);
        dialog_->SetChecked(dialog_->cbUseBossKey, c.tick);
        dialog_->hkBossKey->SetValue(c.key);
        dialog_->btnOKClick(dialog_->btnOK);

        EXPECT_EQ(dialog_->GetModalResult(), kit::mrOk);
        EXPECT_TRUE(shown_.empty());
        EXPECT_EQ(BossKeyRegistered, c.registered != 0);
        // Each of the three keys must be held exactly when it is the expected one, so an old key
        // that was never released is caught as well.
        for (const uint16_t k : {kCtrlAltF9, kShiftCtrlF11, kAltExtUp})
            EXPECT_EQ(Taken(k), k == c.registered) << std::hex << k;
        // Cleanup for each row, so the next StartWith begins with nothing held by the main window.
        UnregisterHotKey(mainWindow_.get(), kBossHotKeyId);
        BossKeyRegistered = false;
    }
}

// The key was refused at start, so the flag is false. OK with the same, unchanged key must still
// try to register it once the other holder has let it go.
TEST_F(OptionsTest, OkRetriesAKeyThatCouldNotBeRegisteredAtStart) {
    HoldElsewhere(kCtrlAltF9);
    StartWith(true, kCtrlAltF9);
    ASSERT_FALSE(BossKeyRegistered);
    UnregisterHotKey(otherWindow_.get(), 1); // the other program lets it go

    dialog_->btnOKClick(dialog_->btnOK);
    EXPECT_EQ(dialog_->GetModalResult(), kit::mrOk);
    EXPECT_TRUE(BossKeyRegistered);
    EXPECT_TRUE(Taken(kCtrlAltF9));
}

TEST_F(OptionsTest, KeyHeldByAnotherProgramIsReportedAndCancelKeepsTheOldKey) {
    StartWith(true, kCtrlAltF9);
    HoldElsewhere(kShiftCtrlF11);
    dialog_->SetFromOptions();
    dialog_->hkBossKey->SetValue(kShiftCtrlF11);
    // PostClick queues the clicks so they run inside ShowModal's loop. The refused OK shows the
    // recorded error box and leaves the dialog open, then Cancel ends it.
    PostClick(dialog_->btnOK);
    PostClick(dialog_->btnCancel);

    EXPECT_EQ(dialog_->ShowModal(), kit::mrCancel) << "OK did not end the dialog";
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].owner, dialog_->Handle());
    EXPECT_EQ(shown_[0].text, L"Register Boss Key Failed!!!");
    EXPECT_EQ(shown_[0].caption, L"Stavrix");
    EXPECT_EQ(shown_[0].type, static_cast<UINT>(MB_ICONERROR));
    // The options still name the old key, and that key is in force again.
    EXPECT_TRUE(UseBossKey);
    EXPECT_EQ(BossHotKey, kCtrlAltF9);
    // After the refused attempt, the old key is registered again, and the check below shows it is
    // on the main window.
    EXPECT_TRUE(BossKeyRegistered);
    EXPECT_TRUE(UnregisterHotKey(mainWindow_.get(), kBossHotKeyId)) << "on the main window";
    BossKeyRegistered = false;
}

// A refused OK leaves the result at mrNone and the old key in force. A second OK with a free key
// must still release the old key and take the new one.
TEST_F(OptionsTest, AfterARefusedKeyAnotherOkCanStillReplaceTheOldOne) {
    StartWith(true, kCtrlAltF9);
    HoldElsewhere(kShiftCtrlF11);
    dialog_->SetFromOptions();
    dialog_->hkBossKey->SetValue(kShiftCtrlF11);
    dialog_->btnOKClick(dialog_->btnOK);
    ASSERT_EQ(dialog_->GetModalResult(), kit::mrNone);

    dialog_->hkBossKey->SetValue(kAltExtUp);
    dialog_->btnOKClick(dialog_->btnOK);
    EXPECT_EQ(dialog_->GetModalResult(), kit::mrOk);
    EXPECT_TRUE(BossKeyRegistered);
    EXPECT_TRUE(Taken(kAltExtUp));
    EXPECT_FALSE(Taken(kCtrlAltF9));
}

// With no key in force before the refused attempt, nothing is restored: one error box is shown and
// the flag stays false.
TEST_F(OptionsTest, RefusedKeyWithNoneInForceBeforeLeavesNone) {
    HoldElsewhere(kCtrlAltF9);
    StartWith(true, kCtrlAltF9); // refused at start
    ASSERT_FALSE(BossKeyRegistered);
    dialog_->SetFromOptions();
    dialog_->btnOKClick(dialog_->btnOK);
    EXPECT_EQ(dialog_->GetModalResult(), kit::mrNone);
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(BossKeyRegistered);
}

// Cancel discards every control change, including the interval up-down, so CheckInterval stays 4
// rather than 20.
TEST_F(OptionsTest, CancelChangesNothing) {
    StartWith(true, kCtrlAltF9);
    dialog_->SetFromOptions();
    dialog_->SetChecked(dialog_->cbUseBossKey, false);
    dialog_->hkBossKey->SetValue(kShiftCtrlF11);
    dialog_->udCheckInterval->SetPosition(20);
    PostClick(dialog_->btnCancel);

    EXPECT_EQ(dialog_->ShowModal(), kit::mrCancel);
    EXPECT_TRUE(BossKeyRegistered);
    EXPECT_TRUE(Taken(kCtrlAltF9));
    EXPECT_FALSE(Taken(kShiftCtrlF11));
    EXPECT_TRUE(UseBossKey);
    EXPECT_EQ(BossHotKey, kCtrlAltF9);
    EXPECT_EQ(CheckInterval, 4u);
    EXPECT_TRUE(shown_.empty());
}

// Destroy releases the key and clears BossKeyRegistered, so no boss key stays registered on the
// main window after the dialog is gone.
TEST_F(OptionsTest, DestroyingTheDialogReleasesTheKey) {
    StartWith(true, kCtrlAltF9);
    ASSERT_TRUE(Taken(kCtrlAltF9));
    dialog_->Destroy();
    EXPECT_FALSE(Taken(kCtrlAltF9));
    EXPECT_FALSE(BossKeyRegistered);
}

} // namespace
} // namespace stvx::test
