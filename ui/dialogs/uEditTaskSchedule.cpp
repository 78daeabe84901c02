// The task entry editor's layout, its day names and the showing and enabling of its
// controls.
#include "ui/dialogs/uEditTaskSchedule.h"

#include "core/uTypes.h"
#include "ui/dialogs/DialogLayout.h"

namespace stvx {

// Lays out the task entry editor and keeps its date and players controls in step with the chosen
// date type and operate type. CreateComponents builds the controls in tab order, and FormCreate
// fills the week-day list from the user's locale. The week-day list, the date picker and the
// day-of-month edit with its up-down share one slot, so cmbDateTypeChange shows the control the
// date type needs and hides the others. One click handler serves all three operate-type radios and
// enables the players condition unless the sender is rbStartMonitor. CheckOperateType sets a radio
// and runs that handler in one step.
TfrmEditTaskSchedule* frmEditTaskSchedule = nullptr;

namespace {

constexpr int kClientWidth = 463;
constexpr int kClientHeight = 225;

// Item index = TDateType.
constexpr const wchar_t* kDateTypes[] = {L"Daily", L"Weekly", L"Monthly", L"Only once"};

// Shown when the locale has no name for a day, so the list always holds seven items.
constexpr const wchar_t* kFallbackDayNames[] = {L"Monday", L"Tuesday",  L"Wednesday", L"Thursday",
                                                L"Friday", L"Saturday", L"Sunday"};

// Geometry, in client pixels for Tahoma 8.
constexpr int kMargin = 8;
constexpr int kLineTop = 40; // the execute-time line
constexpr int kEditHeight = 21;
constexpr int kDateTypeLeft = 94;
constexpr int kDateSlotLeft = 200; // the week-day list, the date and the day of the month
constexpr int kDateSlotWidth = 120;
constexpr int kTimeLeft = 326;
constexpr int kTimeWidth = 70;
constexpr int kGroupTop = 70;
constexpr int kRadioStep = 20;
constexpr int kPlayersTop = 166;
constexpr int kSpinEditWidth = 60;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Which date control each date type shows; Daily shows none and only disables them.
struct DateControls {
    bool dayOfTheWeek, date, dayOfMonth;
};
// Indexed by date type. The Daily row is never read, because cmbDateTypeChange returns before the
// lookup for any index below dtWeekly.
constexpr DateControls kShownByDateType[] = {
    {false, false, false}, // Daily: not used
    {true, false, false},  // Weekly
    {false, false, true},  // Monthly
    {false, true, false},  // Only once
};

// Visibility and the enabled state always change together for the slot controls.
void SetShownAndEnabled(kit::Control* control, bool on) {
    control->SetVisible(on);
    control->SetEnabled(on);
}

} // namespace

void TfrmEditTaskSchedule::CreateComponents() {
    SetCaption(L"Edit task schedule");
    SetClientSize(Handle(), kClientWidth, kClientHeight);
    CenterOnScreen();
    // Creation order is the tab order.
    cbEnableTaskSchedule =
        Add<kit::CheckBox>(L"cbEnableTaskSchedule", Handle(), kit::Bounds{kMargin + 4, 12, 250, 17},
                           L"&Enable this task");
    CreateExecuteTime();
    CreateOperateType();
    CreatePlayersAndButtons();
    SetCancelButton(btnCancel); // OK is deliberately not the default button
}

void TfrmEditTaskSchedule::CreateExecuteTime() {
    lblExecuteTime = Add<kit::Label>(
        L"lblExecuteTime", Handle(),
        kit::Bounds{kMargin, kLineTop + 4, kDateTypeLeft - kMargin - 6, 13}, L"E&xecute time:");
    AlignRight(lblExecuteTime);
    cmbDateType = Add<kit::ComboBox>(
        L"cmbDateType", Handle(),
        kit::Bounds{kDateTypeLeft, kLineTop, kDateSlotLeft - kDateTypeLeft - 6, 200});
    for (const wchar_t* type : kDateTypes)
        cmbDateType->Add(type);
    cmbDateType->SetItemIndex(dtOnlyOnce);
    cmbDateType->OnChange = [this](kit::Component* s) { cmbDateTypeChange(s); };

    // All three date controls take these bounds at x 200, so only one of them should be visible at
    // a time.
    const kit::Bounds slot{kDateSlotLeft, kLineTop, kDateSlotWidth, kEditHeight};
    cmbDayOfTheWeek =
        Add<kit::ComboBox>(L"cmbDayOfTheWeek", Handle(), kit::Bounds{slot.x, slot.y, slot.w, 200});
    // At creation the week-day list and the day-of-month pair are hidden and disabled. The date
    // picker is only disabled, so it stays the visible one.
    SetShownAndEnabled(cmbDayOfTheWeek, false);
    dtpDate = Add<kit::DateTimePicker>(L"dtpDate", Handle(), slot, kit::DateTimePicker::Mode::Date,
                                       L"yyyy-MM-dd");
    dtpDate->SetEnabled(false);
    edtDayOfMonth = Add<kit::Edit>(L"edtDayOfMonth", Handle(), slot);
    // Day of the month 1 to 31, starting at 1; with wrap, stepping up from 31 gives 1.
    udDayOfMonth = Add<kit::UpDown>(L"udDayOfMonth", Handle(), edtDayOfMonth, 1, 31, 1,
                                    /*wrap=*/true);
    SetShownAndEnabled(edtDayOfMonth, false);
    SetShownAndEnabled(udDayOfMonth, false);
    dtpTime = Add<kit::DateTimePicker>(L"dtpTime", Handle(),
                                       kit::Bounds{kTimeLeft, kLineTop, kTimeWidth, kEditHeight},
                                       kit::DateTimePicker::Mode::Time, L"HH:mm");
}

void TfrmEditTaskSchedule::CreateOperateType() {
    const int width = kClientWidth - 2 * kMargin;
    gbOperateType = Add<kit::GroupBox>(L"gbOperateType", Handle(),
                                       kit::Bounds{kMargin, kGroupTop, width, 88}, L"Operate type");
    // Member pointers let one loop create the three radios and store each in its own field.
    const struct {
        kit::RadioButton* TfrmEditTaskSchedule::*field;
        const wchar_t* name;
        const wchar_t* caption;
    } radios[] = {
        {&TfrmEditTaskSchedule::rbRestartServer, L"rbRestartServer",
         L"&Restart server (if not paused monitor)"},
        {&TfrmEditTaskSchedule::rbStartMonitor, L"rbStartMonitor",
         L"&Start server (if not running) and unpause monitor"},
        {&TfrmEditTaskSchedule::rbStopMonitor, L"rbStopMonitor", L"S&top server and pause monitor"},
    };
    for (int i = 0; i < 3; ++i) {
        kit::RadioButton* rb = Add<kit::RadioButton>(
            radios[i].name, Handle(),
            kit::Bounds{kMargin + 12, kGroupTop + 18 + i * kRadioStep, width - 24, 17},
            radios[i].caption, /*firstOfGroup=*/i == 0);
        // All three radios share this handler, which tells them apart by sender.
        rb->OnClick = [this](kit::Component* s) { rbRestartServerClick(s); };
        this->*radios[i].field = rb;
    }
    // Restart is the first choice. The players controls start enabled, which matches what the
    // handler sets for it.
    rbRestartServer->SetChecked(true);
}

void TfrmEditTaskSchedule::CreatePlayersAndButtons() {
    const int right = kClientWidth - kMargin;
    cbIgnoreTaskSchedule = Add<kit::CheckBox>(
        L"cbIgnoreTaskSchedule", Handle(), kit::Bounds{kMargin + 4, kPlayersTop + 2, 370, 17},
        L"&Ignore this task if players num more than or equal to:");
    edtPlayers = Add<kit::Edit>(
        L"edtPlayers", Handle(),
        kit::Bounds{right - kSpinEditWidth, kPlayersTop, kSpinEditWidth, kEditHeight});
    // Players 1 to 255, starting at 10.
    udPlayers = Add<kit::UpDown>(L"udPlayers", Handle(), edtPlayers, 1, 255, 10, /*wrap=*/true);

    const int y = kClientHeight - kMargin - kButtonHeight;
    btnOK = Add<kit::Button>(
        L"btnOK", Handle(),
        kit::Bounds{right - 2 * kButtonWidth - 6, y, kButtonWidth, kButtonHeight}, L"&OK");
    // OK closes through its modal result, with no check of the entry.
    btnOK->ModalResult = kit::mrOk;
    btnCancel = Add<kit::Button>(L"btnCancel", Handle(),
                                 kit::Bounds{right - kButtonWidth, y, kButtonWidth, kButtonHeight},
                                 L"&Cancel");
    btnCancel->ModalResult = kit::mrCancel;
}

void TfrmEditTaskSchedule::FormCreate() {
    FillDayNames(LOCALE_USER_DEFAULT);
}

void TfrmEditTaskSchedule::FillDayNames(LCID locale) {
    // Clearing first lets a later call with another locale replace the seven names instead of
    // adding to them.
    cmbDayOfTheWeek->Clear();
    for (int d = 0; d < 7; ++d) {
        // LOCALE_SDAYNAME1 is Monday. A locale that Windows does not know gives the user's
        // names; should even those fail, the day gets its English name.
        wchar_t name[80] = {};
        // GetLocaleInfoW returns 0 on failure; the 80-character buffer holds the name and its
        // terminator.
        if (GetLocaleInfoW(locale, LOCALE_SDAYNAME1 + d, name, 80) == 0 &&
            GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + d, name, 80) == 0)
            cmbDayOfTheWeek->Add(kFallbackDayNames[d]);
        else
            cmbDayOfTheWeek->Add(name);
    }
    // Item 0 is Monday in every case.
    cmbDayOfTheWeek->SetItemIndex(0);
}

void TfrmEditTaskSchedule::cmbDateTypeChange(kit::Component*) {
    // ItemIndex is -1 with no choice; both that and Daily lie below dtWeekly and take the first
    // branch.
    const int index = cmbDateType->ItemIndex();
    if (index < dtWeekly || index > dtOnlyOnce) {
        // Daily and no choice: whichever date control shows stays, disabled.
        for (kit::Control* c :
             {static_cast<kit::Control*>(cmbDayOfTheWeek), static_cast<kit::Control*>(dtpDate),
              static_cast<kit::Control*>(edtDayOfMonth), static_cast<kit::Control*>(udDayOfMonth)})
            c->SetEnabled(false);
        return;
    }
    // Example: Monthly shows and enables the day-of-month edit and its up-down, and hides the
    // week-day list and the date picker.
    const DateControls& shown = kShownByDateType[index];
    SetShownAndEnabled(cmbDayOfTheWeek, shown.dayOfTheWeek);
    SetShownAndEnabled(dtpDate, shown.date);
    SetShownAndEnabled(edtDayOfMonth, shown.dayOfMonth);
    SetShownAndEnabled(udDayOfMonth, shown.dayOfMonth);
}

void TfrmEditTaskSchedule::rbRestartServerClick(kit::Component* sender) {
    // Restart and Stop both enable the players condition; only Start disables it.
    const bool enabled = sender != rbStartMonitor;
    cbIgnoreTaskSchedule->SetEnabled(enabled);
    edtPlayers->SetEnabled(enabled);
    udPlayers->SetEnabled(enabled);
}

void TfrmEditTaskSchedule::CheckOperateType(kit::RadioButton* button) {
    // The other two are unchecked explicitly, and the handler is then called directly so the
    // players controls follow the new choice.
    for (kit::RadioButton* rb : {rbRestartServer, rbStartMonitor, rbStopMonitor})
        rb->SetChecked(rb == button);
    if (button->OnClick) button->OnClick(button);
}

} // namespace stvx
