/*
 * Builds a live options dialog for each test, with two hidden top-level windows: boss-key
 * registrations go on mainWindow_, and otherWindow_ holds or probes combinations the way another
 * program would. SetUp resets program state, points the BossKeyHost callbacks at the fixture's
 * window and flags, then creates the dialog and swaps its message box for a recorder. TearDown
 * undoes the dialog and both hot-key ids so the next test starts with those combinations free.
 * Taken never holds a key once it returns; HoldElsewhere keeps it until TearDown.
 */
#include "tests/integration/options/OptionsFixture.h"

#include "ui/kit/Application.h"
#include "core/SettingsOptions.h"
#include "core/uTypes.h"
#include "tests/support/win/ProgramState.h"

namespace stvx::test {
namespace {

constexpr int kHeldId = 1;  // the other window's key
constexpr int kProbeId = 2; // a short-lived registration that tests whether a key is free

// A bare popup with no owner is top-level, which RegisterHotKey needs to tie a registration to a
// window.
kit::UniqueWindow TopLevelWindow() {
    return kit::UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                             nullptr, GetModuleHandleW(nullptr), nullptr));
}

} // namespace

void OptionsTest::SetUp() {
    kit::InitControls();
    ResetProgramState();
    kit::Application::Instance().SetShowMainForm(true);
    mainWindow_ = TopLevelWindow();
    otherWindow_ = TopLevelWindow();
    ASSERT_TRUE(mainWindow_ && otherWindow_);
    // The lambdas capture this, so they stay valid only while the fixture lives; ResetProgramState
    // in TearDown runs after their last use.
    BossKeyHost.MainWindow = [this] { return mainWindow_.get(); };
    BossKeyHost.SetTrayVisible = [this](bool visible) { trayVisible_ = visible; };
    BossKeyHost.ServiceMode = [this] { return serviceMode_; };
    dialog_ = std::make_unique<TfrmOptions>();
    dialog_->Create();
    // Every box is logged in shown_ and answered IDOK at once, so no test blocks on a modal
    // dialog.
    dialog_->ShowMessageBox = [this](HWND owner, const wchar_t* text, const wchar_t* caption,
                                     UINT type) {
        shown_.push_back({owner, text, caption, type});
        return IDOK;
    };
}

void OptionsTest::TearDown() {
    dialog_->Destroy();
    // The dialog may have registered the boss key on the main window; dropping it here keeps the
    // combination free for the next test.
    UnregisterHotKey(mainWindow_.get(), kBossHotKeyId);
    UnregisterHotKey(otherWindow_.get(), kHeldId);
    ResetProgramState();
}

bool OptionsTest::Taken(uint16_t value) {
    // The low byte is the virtual key and BossKeyModifiers turns the high byte into modifiers. A
    // failure also covers a combination this same window holds under kHeldId.
    if (!RegisterHotKey(otherWindow_.get(), kProbeId, BossKeyModifiers(value), LOBYTE(value)))
        return true;
    // The probe succeeded, so undo it at once; otherwise Taken would itself make the key taken.
    UnregisterHotKey(otherWindow_.get(), kProbeId);
    return false;
}

void OptionsTest::HoldElsewhere(uint16_t value) {
    ASSERT_TRUE(
        RegisterHotKey(otherWindow_.get(), kHeldId, BossKeyModifiers(value), LOBYTE(value)));
}

void OptionsTest::StartWith(bool useBossKey, uint16_t hotKey) {
    UseBossKey = useBossKey;
    BossHotKey = hotKey;
    // InitBossKey reads the UseBossKey and BossHotKey globals set just above.
    dialog_->InitBossKey();
}

void OptionsTest::PostClick(kit::Button* button) {
    const HWND h = button->Handle();
    // Posted rather than sent, so the click waits in the queue until the dialog's message loop
    // picks it up. WPARAM carries the control id and BN_CLICKED, as a real click would.
    PostMessageW(dialog_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                 reinterpret_cast<LPARAM>(h));
}

} // namespace stvx::test
