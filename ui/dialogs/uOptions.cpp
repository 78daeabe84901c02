// The options dialog's layout, the enabling of its controls, and the transfer of the
// options into its controls and back.
#include "ui/dialogs/uOptions.h"

#include <iterator>

#include "core/SettingsOptions.h"
#include "ui/dialogs/DialogLayout.h"

namespace stvx {

// Builds the options dialog and moves option values between it and its caller. The check-option
// rows come from the kCheckRows table, and each up-down takes its range and first position from
// NumberOption. The boss-key and boost groups are stacked below by reading the previous group's
// bounds. SetFromOptions loads the current option values into the controls and runs each check
// box's click handler, so the hot key and boost list are enabled to match. Result reads the
// controls back into a TOptionsDialogResult.
TfrmOptions* frmOptions = nullptr;

namespace {

constexpr int kClientWidth = 305;
constexpr int kClientHeight = 304;

// One row of the check options: a label, an edit box and the up-down attached to it, whose
// range and first position are those of the option stored under optionKey.
struct CheckRow {
    const wchar_t* labelName;
    const wchar_t* caption;
    const wchar_t* editName;
    const wchar_t* upDownName;
    const wchar_t* optionKey;
    kit::Label* TfrmOptions::*label;
    kit::Edit* TfrmOptions::*edit;
    kit::UpDown* TfrmOptions::*upDown;
};

// Row order is the screen and tab order. Each entry names its controls and the member fields
// CreateCheckOptions stores them in.
constexpr CheckRow kCheckRows[] = {
    {L"lblCheckInterval", L"&Check Interval (secs):", L"edtCheckInterval", L"udCheckInterval",
     L"CheckInterval", &TfrmOptions::lblCheckInterval, &TfrmOptions::edtCheckInterval,
     &TfrmOptions::udCheckInterval},
    {L"lblProcessCheckTimes", L"&Process check times:", L"edtProcessCheckTimes",
     L"udProcessCheckTimes", L"ProcessCheckTimes", &TfrmOptions::lblProcessCheckTimes,
     &TfrmOptions::edtProcessCheckTimes, &TfrmOptions::udProcessCheckTimes},
    {L"lblNetworkCheckTimes", L"&Network check times:", L"edtNetworkCheckTimes",
     L"udNetworkCheckTimes", L"NetworkCheckTimes", &TfrmOptions::lblNetworkCheckTimes,
     &TfrmOptions::edtNetworkCheckTimes, &TfrmOptions::udNetworkCheckTimes},
    {L"lblMaxStartCount", L"&Max start count at same time:", L"edtMaxStartCount",
     L"udMaxStartCount", L"MaxStartCount", &TfrmOptions::lblMaxStartCount,
     &TfrmOptions::edtMaxStartCount, &TfrmOptions::udMaxStartCount},
};

// Boost levels in item order; item i stands for 2^i milliseconds.
constexpr const wchar_t* kBoostLevels[] = {L"1000 FPS", L"512 FPS", L"256 FPS"};

// Geometry, in client pixels for Tahoma 8.
constexpr int kMargin = 8;
// 305 - 16 = 289 pixels. kInnerRight is 8 + 289 - 12 = 285, the right edge of the up-downs, the
// hot key and the boost list.
constexpr int kGroupWidth = kClientWidth - 2 * kMargin;
constexpr int kInnerLeft = 20;
constexpr int kInnerRight = kMargin + kGroupWidth - 12;
constexpr int kRowTop = 20; // first row, below its group box's top
constexpr int kRowStep = 25;
constexpr int kEditHeight = 21;
constexpr int kSpinEditWidth = 64; // the edit box and its up-down together
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

} // namespace

void TfrmOptions::CreateComponents() {
    SetCaption(L"Options");
    SetClientSize(Handle(), kClientWidth, kClientHeight);
    CenterOnScreen();
    // Creation order is the tab order: check options, boss key, boost, OK, Cancel.
    CreateCheckOptions();
    CreateBossKey();
    CreateBoost();
    CreateButtons();
    SetDefaultButton(btnOK);
    SetCancelButton(btnCancel);
}

void TfrmOptions::CreateCheckOptions() {
    // 20 + 75 + 21 + 11 = 127: the last row's offset, its edit height and a bottom margin, so the
    // group spans y 8 to 135.
    const int height = kRowTop + 3 * kRowStep + kEditHeight + 11;
    gbCheckOptions =
        Add<kit::GroupBox>(L"gbCheckOptions", Handle(),
                           kit::Bounds{kMargin, kMargin, kGroupWidth, height}, L"Check options");
    const int editLeft = kInnerRight - kSpinEditWidth;
    for (int i = 0; i < static_cast<int>(std::size(kCheckRows)); ++i) {
        const CheckRow& row = kCheckRows[i];
        // Rows sit at y 28, 53, 78 and 103, with the edits at x 285 - 64 = 221.
        const int y = kMargin + kRowTop + i * kRowStep;
        this->*row.label = Add<kit::Label>(
            row.labelName, Handle(), kit::Bounds{kInnerLeft, y + 4, editLeft - kInnerLeft - 4, 13},
            row.caption);
        kit::Edit* edit = Add<kit::Edit>(row.editName, Handle(),
                                         kit::Bounds{editLeft, y, kSpinEditWidth, kEditHeight});
        this->*row.edit = edit;
        // The up-down's minimum, maximum and starting position come from the option's definition,
        // so the dialog and the stored setting share one range.
        const TNumberOption& option = NumberOption(row.optionKey);
        this->*row.upDown = Add<kit::UpDown>(row.upDownName, Handle(), edit, option.Min, option.Max,
                                             option.Default, /*wrap=*/true);
    }
}

void TfrmOptions::CreateBossKey() {
    const kit::Bounds checks = gbCheckOptions->GetBounds();
    // Stacked under the check group at 135 + 8 = 143. The boost group then starts at 143 + 52 + 8
    // = 203 and ends at 257.
    const int top = checks.y + checks.h + kMargin;
    gbBossKey = Add<kit::GroupBox>(L"gbBossKey", Handle(),
                                   kit::Bounds{kMargin, top, kGroupWidth, 52}, L"Boss key");
    cbUseBossKey = Add<kit::CheckBox>(L"cbUseBossKey", Handle(),
                                      kit::Bounds{kInnerLeft, top + 22, 118, 17}, L"Use boss &key");
    cbUseBossKey->OnClick = [this](kit::Component* s) { cbUseBossKeyClick(s); };
    hkBossKey = Add<kit::HotKey>(L"hkBossKey", Handle(),
                                 kit::Bounds{145, top + 20, kInnerRight - 145, kEditHeight});
    // Disabled to match cbUseBossKey, which starts unticked; cbUseBossKeyClick keeps the two in
    // step afterwards.
    hkBossKey->SetEnabled(false);
}

void TfrmOptions::CreateBoost() {
    const kit::Bounds boss = gbBossKey->GetBounds();
    const int top = boss.y + boss.h + kMargin;
    gbBoost = Add<kit::GroupBox>(L"gbBoost", Handle(), kit::Bounds{kMargin, top, kGroupWidth, 54},
                                 L"HL Server Boost");
    cbEnableBoost = Add<kit::CheckBox>(
        L"cbEnableBoost", Handle(), kit::Bounds{kInnerLeft, top + 23, 100, 17}, L"&Enable Boost");
    // Boost starts ticked with its list enabled and item 1, 512 FPS, selected.
    cbEnableBoost->SetChecked(true);
    cbEnableBoost->OnClick = [this](kit::Component* s) { cbEnableBoostClick(s); };
    constexpr int comboWidth = 85;
    const int comboLeft = kInnerRight - comboWidth;
    lblBoostLevel =
        Add<kit::Label>(L"lblBoostLevel", Handle(),
                        kit::Bounds{125, top + 25, comboLeft - 125 - 6, 13}, L"&Boost level:");
    AlignRight(lblBoostLevel);
    cmbBoostLevel = Add<kit::ComboBox>(L"cmbBoostLevel", Handle(),
                                       kit::Bounds{comboLeft, top + 21, comboWidth, 120});
    for (const wchar_t* level : kBoostLevels)
        cmbBoostLevel->Add(level);
    cmbBoostLevel->SetItemIndex(1);
}

void TfrmOptions::CreateButtons() {
    // 304 - 8 - 25 = 271, below the boost group's bottom at 257.
    const int y = kClientHeight - kMargin - kButtonHeight;
    const int right = kMargin + kGroupWidth;
    btnOK =
        Add<kit::Button>(L"btnOK", Handle(),
                         kit::Bounds{right - 2 * kButtonWidth - 6, y, kButtonWidth, kButtonHeight},
                         L"&OK", /*isDefault=*/true);
    // No modal result of its own: only btnOKClick may end the dialog with OK.
    btnOK->OnClick = [this](kit::Component* s) { btnOKClick(s); };
    btnCancel = Add<kit::Button>(L"btnCancel", Handle(),
                                 kit::Bounds{right - kButtonWidth, y, kButtonWidth, kButtonHeight},
                                 L"&Cancel");
    btnCancel->ModalResult = kit::mrCancel;
}

void TfrmOptions::cbUseBossKeyClick(kit::Component*) {
    hkBossKey->SetEnabled(cbUseBossKey->Checked());
}

void TfrmOptions::cbEnableBoostClick(kit::Component*) {
    cmbBoostLevel->SetEnabled(cbEnableBoost->Checked());
}

void TfrmOptions::SetChecked(kit::CheckBox* box, bool checked) {
    box->SetChecked(checked);
    // The handler is called directly so the hot key or boost list is enabled to match the new
    // state.
    if (box->OnClick) box->OnClick(box);
}

void TfrmOptions::SetFromOptions() {
    udCheckInterval->SetPosition(static_cast<int>(CheckInterval));
    udProcessCheckTimes->SetPosition(ProcessCheckTimes);
    udNetworkCheckTimes->SetPosition(NetworkCheckTimes);
    udMaxStartCount->SetPosition(MaxStartCount);
    // The boss-key box is set before the hot key value, and the value is written even when the hot
    // key ends up disabled.
    SetChecked(cbUseBossKey, UseBossKey);
    hkBossKey->SetValue(BossHotKey);
    SetChecked(cbEnableBoost, EnableBoost);
    // BoostLevelItemIndex turns the stored level into the list's item index.
    cmbBoostLevel->SetItemIndex(BoostLevelItemIndex(BoostLevel));
}

// Reads the controls as they stand. BoostItemIndex is the list's item index, not the level it
// stands for.
TOptionsDialogResult TfrmOptions::Result() const {
    return TOptionsDialogResult{
        .CheckInterval = udCheckInterval->Position(),
        .ProcessCheckTimes = udProcessCheckTimes->Position(),
        .NetworkCheckTimes = udNetworkCheckTimes->Position(),
        .MaxStartCount = udMaxStartCount->Position(),
        .UseBossKey = cbUseBossKey->Checked(),
        .BossHotKey = hkBossKey->Value(),
        .EnableBoost = cbEnableBoost->Checked(),
        .BoostItemIndex = cmbBoostLevel->ItemIndex(),
    };
}

} // namespace stvx
