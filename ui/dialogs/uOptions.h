// The options dialog: the check options, the boss key and boost. The dialog also owns the
// boss key, a desktop-wide hot key registered on the main window that hides and shows the
// whole program (the main window handles its WM_HOTKEY).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "ui/kit/Controls.h"
#include "ui/kit/Form.h"
#include "ui/kit/HotKey.h"
#include "ui/kit/MessageBox.h"
#include "core/Settings.h"
#include "net/WindowMessages.h"
#include "ui/kit/UpDown.h"

namespace stvx {

// What the boss key needs of the main window; the main form fills it in when it is
// created, before InitBossKey runs.
// Contract: GUI thread only. MainWindow returns the main form's window, which outlives
// the options dialog (the dialog is destroyed first). Unset members count as: no window,
// no tray icon to change, desktop mode.
struct TBossKeyHost {
    std::function<HWND()> MainWindow;         // the window the boss key belongs to
    std::function<void(bool)> SetTrayVisible; // shows or hides the tray icon
    std::function<bool()> ServiceMode;        // FServiceMode of the main form
};
extern TBossKeyHost BossKeyHost;

// The boss key is registered right now.
extern bool BossKeyRegistered;

// The MOD_* flags of a value in the hot-key control's format (HOTKEYF_* in the high
// byte). HOTKEYF_EXT has no MOD_* counterpart: an extended key is registered by its
// virtual key and its Shift, Ctrl and Alt alone.
UINT BossKeyModifiers(uint16_t value);

// Registers `value` (hot-key control format) as the boss key on the main window; true
// when the system accepted it. Changes nothing else, BossKeyRegistered included.
bool RegisterBossKey(uint16_t value);

class TfrmOptions : public kit::Form {
  public:
    TfrmOptions() : kit::Form(L"TfrmOptions") {}

    kit::GroupBox* gbCheckOptions = nullptr;
    kit::Label *lblCheckInterval = nullptr, *lblProcessCheckTimes = nullptr,
               *lblNetworkCheckTimes = nullptr, *lblMaxStartCount = nullptr;
    kit::Edit *edtCheckInterval = nullptr, *edtProcessCheckTimes = nullptr,
              *edtNetworkCheckTimes = nullptr, *edtMaxStartCount = nullptr;
    kit::UpDown *udCheckInterval = nullptr, *udProcessCheckTimes = nullptr,
                *udNetworkCheckTimes = nullptr, *udMaxStartCount = nullptr;
    kit::GroupBox* gbBossKey = nullptr;
    kit::CheckBox* cbUseBossKey = nullptr;
    kit::HotKey* hkBossKey = nullptr;
    kit::GroupBox* gbBoost = nullptr;
    kit::CheckBox* cbEnableBoost = nullptr;
    kit::Label* lblBoostLevel = nullptr;
    kit::ComboBox* cmbBoostLevel = nullptr;
    kit::Button *btnOK = nullptr, *btnCancel = nullptr;

    // Enabling: the hot-key control follows cbUseBossKey, the level list cbEnableBoost.
    void cbUseBossKeyClick(kit::Component* sender);
    void cbEnableBoostClick(kit::Component* sender);
    // Ends the dialog with OK once the boss key registration matches the controls;
    // when the key cannot be registered it says so and the dialog stays open, with the
    // key that was registered before (the options' key) registered again.
    void btnOKClick(kit::Component* sender);

    // Ticks or unticks a check box and runs its click handler, as a click by the user
    // would, so that the enabled states follow every change of a tick.
    void SetChecked(kit::CheckBox* box, bool checked);

    // Once at start, after the settings and the server list are loaded: registers the
    // boss key when one is enabled and set, then decides whether the program starts
    // hidden (boss key registered and no server shows its console) or with its tray icon
    // and, in desktop mode, its main window.
    void InitBossKey();

    // For the Options... command: the options into the controls, and the controls' values
    // as the command takes them after OK.
    void SetFromOptions();
    TOptionsDialogResult Result() const;

    // Shows an input error; kit::ShowMessageBox unless a test replaces it.
    std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)>
        ShowMessageBox = [](HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
            return kit::ShowMessageBox(owner, text, caption, type);
        };

  protected:
    void CreateComponents() override;
    void FormDestroy() override;

  private:
    void CreateCheckOptions();
    void CreateBossKey();
    void CreateBoost();
    void CreateButtons();
};

extern TfrmOptions* frmOptions;

} // namespace stvx
