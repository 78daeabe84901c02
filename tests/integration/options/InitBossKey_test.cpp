// The start's boss key step: registration and the choice of what is shown.
#include "tests/integration/options/OptionsFixture.h"

#include "ui/kit/Application.h"
#include "core/uTypes.h"

namespace stvx::test {
namespace {

// One start scenario: the options and desktop state before StartWith, then the registration, tray
// visibility, main-form display and dialog controls expected after it.
struct StartCase {
    const char* what;
    bool useBossKey;
    uint16_t hotKey;
    std::vector<bool> hideServer; // one entry per server in the list
    bool heldElsewhere;
    bool serviceMode;
    bool registered;
    bool trayVisible;
    bool showMainForm;
};

// When the key is registered, the tray and main form show only if some server is not hidden. When
// it is not registered, both show. In service mode the main form never shows.
const StartCase kStartCases[] = {
    {"empty list", true, kCtrlAltF9, {}, false, false, true, false, false},
    {"every server hidden", true, kCtrlAltF9, {true, true}, false, false, true, false, false},
    {"one server shown", true, kCtrlAltF9, {true, false}, false, false, true, true, true},
    {"one server shown, service", true, kCtrlAltF9, {false}, false, true, true, true, false},
    {"boss key off", false, kCtrlAltF9, {}, false, false, false, true, true},
    {"no key set", true, 0, {true}, false, false, false, true, true},
    {"key held elsewhere", true, kCtrlAltF9, {}, true, false, false, true, true},
    {"key held elsewhere, service", true, kCtrlAltF9, {}, true, true, false, true, false},
};

TEST_F(OptionsTest, InitBossKeyRegistersAndChoosesWhatIsShown) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.what);
        ServerList = std::make_unique<TServerList>();
        for (bool hide : c.hideServer) {
            auto record = NewServerRecord();
            record->HideServer = hide;
            ServerList->Add(std::move(record));
        }
        if (c.heldElsewhere) HoldElsewhere(c.hotKey);
        serviceMode_ = c.serviceMode;
        // The tray flag and ShowMainForm start as the opposite of the expected values, so each
        // expectation passes only if StartWith wrote it.
        trayVisible_ = !c.trayVisible;
        kit::Application::Instance().SetShowMainForm(!c.showMainForm);

        StartWith(c.useBossKey, c.hotKey);

        EXPECT_EQ(BossKeyRegistered, c.registered);
        EXPECT_EQ(trayVisible_, c.trayVisible);
        EXPECT_EQ(kit::Application::Instance().ShowMainForm(), c.showMainForm);
        EXPECT_EQ(dialog_->cbUseBossKey->Checked(), c.useBossKey);
        EXPECT_EQ(dialog_->hkBossKey->Enabled(), c.useBossKey);
        EXPECT_EQ(dialog_->hkBossKey->Value(), c.hotKey);
        EXPECT_TRUE(shown_.empty()) << "a refused key at start is not reported";

        // Releases the main window's key and the one held on otherWindow_ under id 1, so the rows
        // cannot affect each other.
        UnregisterHotKey(mainWindow_.get(), kBossHotKeyId);
        UnregisterHotKey(otherWindow_.get(), 1);
        BossKeyRegistered = false;
    }
}

} // namespace
} // namespace stvx::test
