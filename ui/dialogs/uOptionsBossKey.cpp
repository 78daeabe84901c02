// The boss key: its registration on the main window when the options are confirmed and at
// start, the start's choice between hiding everything and showing the program, and its
// release when the dialog is destroyed.
#include <windows.h>

#include <commctrl.h>

#include "ui/kit/Application.h"
#include "core/MessageTable.h"
#include "core/SettingsOptions.h"
#include "ui/dialogs/uOptions.h"
#include "core/uTypes.h"

namespace stvx {

TBossKeyHost BossKeyHost;
bool BossKeyRegistered = false;

namespace {

struct ModifierMap {
    BYTE hotKeyFlag; // HOTKEYF_* of the hot-key control
    UINT modifier;   // MOD_* of RegisterHotKey
};

// HOTKEYF_EXT is absent on purpose: RegisterHotKey has no flag for extended keys.
constexpr ModifierMap kModifiers[] = {
    {HOTKEYF_CONTROL, MOD_CONTROL},
    {HOTKEYF_ALT, MOD_ALT},
    {HOTKEYF_SHIFT, MOD_SHIFT},
};

HWND BossKeyWindow() {
    return BossKeyHost.MainWindow ? BossKeyHost.MainWindow() : nullptr;
}

void UnregisterBossKey() {
    UnregisterHotKey(BossKeyWindow(), kBossHotKeyId);
    BossKeyRegistered = false;
}

bool AnyServerShown() {
    if (!ServerList) return false;
    for (int i = 0; i < ServerList->Count(); ++i)
        if (!ServerList->Get(i)->HideServer) return true;
    return false;
}

} // namespace

UINT BossKeyModifiers(uint16_t value) {
    const BYTE flags = HIBYTE(value);
    UINT modifiers = 0;
    for (const ModifierMap& m : kModifiers)
        if (flags & m.hotKeyFlag) modifiers |= m.modifier;
    return modifiers;
}

bool RegisterBossKey(uint16_t value) {
    return RegisterHotKey(BossKeyWindow(), kBossHotKeyId, BossKeyModifiers(value), LOBYTE(value)) !=
           FALSE;
}

void TfrmOptions::btnOKClick(kit::Component*) {
    const uint16_t key = hkBossKey->Value();
    const bool use = cbUseBossKey->Checked();
    // Unchanged and in force: keep the registration as it is.
    if (key == BossHotKey && use == UseBossKey && BossKeyRegistered) {
        SetModalResult(kit::mrOk);
        return;
    }
    // The old key goes first: the new one may be the same combination.
    const bool wasRegistered = BossKeyRegistered;
    if (BossKeyRegistered) UnregisterBossKey();
    if (key == 0 || !use) {
        SetModalResult(kit::mrOk);
        return;
    }
    if (RegisterBossKey(key)) {
        BossKeyRegistered = true;
        SetModalResult(kit::mrOk);
        return;
    }
    // The options still name the old key, and Cancel keeps the options: so the old key
    // is taken back at once, whatever ends the dialog.
    if (wasRegistered) BossKeyRegistered = RegisterBossKey(BossHotKey);
    ShowMessageBox(Handle(), MsgText(Msg::MsgTextRegisterBossKeyFailed).c_str(), ProductTitle,
                   MB_ICONERROR);
}

void TfrmOptions::InitBossKey() {
    SetChecked(cbUseBossKey, UseBossKey);
    hkBossKey->SetValue(BossHotKey);
    // A key that another program holds is not reported: the program then starts visible.
    if (UseBossKey && BossHotKey > 0) BossKeyRegistered = RegisterBossKey(BossHotKey);

    const bool hidden = BossKeyRegistered && !AnyServerShown();
    if (BossKeyHost.SetTrayVisible) BossKeyHost.SetTrayVisible(!hidden);
    const bool serviceMode = BossKeyHost.ServiceMode && BossKeyHost.ServiceMode();
    kit::Application::Instance().SetShowMainForm(!hidden && !serviceMode);
}

void TfrmOptions::FormDestroy() {
    if (BossKeyRegistered) UnregisterBossKey();
}

} // namespace stvx
