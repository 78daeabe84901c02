// Editing one entry of the task list dialog: the entry into the editor's controls, the
// editor shown modally, and after OK the controls back into the entry.
#include <cstring>

#include "ui/dialogs/uEditTaskSchedule.h"
#include "ui/dialogs/uTaskScheduleList.h"

namespace stvx {
namespace {

SYSTEMTIME Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SYSTEMTIME day{};
    day.wYear = now.wYear;
    day.wMonth = now.wMonth;
    day.wDay = now.wDay;
    return day;
}

void LoadEditor(TfrmEditTaskSchedule& ed, TTaskScheduleItem& e) {
    ed.cbEnableTaskSchedule->SetChecked(e.Enabled != 0);
    const SYSTEMTIME today = Today();
    ed.dtpDate->SetDateTime(today);
    switch (e.DateType) {
    case dtWeekly:
        if (e.Day > 6) e.Day = 6;
        ed.cmbDateType->SetItemIndex(dtWeekly);
        ed.cmbDayOfTheWeek->SetItemIndex(e.Day);
        break;
    case dtMonthly:
        ed.cmbDateType->SetItemIndex(dtMonthly);
        ed.udDayOfMonth->SetPosition(e.Day);
        break;
    case dtOnlyOnce: {
        ed.cmbDateType->SetItemIndex(dtOnlyOnce);
        SYSTEMTIME date{};
        date.wYear = e.Year;
        date.wMonth = e.Month;
        date.wDay = e.Day;
        ed.dtpDate->SetDateTime(date);
        break;
    }
    default:
        ed.cmbDateType->SetItemIndex(dtDaily);
    }
    SYSTEMTIME time = today;
    time.wHour = e.Hour;
    time.wMinute = e.Minute;
    ed.dtpTime->SetDateTime(time);
    ed.cmbDateTypeChange(ed.cmbDateType);
    kit::RadioButton* const operate[] = {ed.rbRestartServer, ed.rbStartMonitor, ed.rbStopMonitor};
    ed.CheckOperateType(operate[e.OperateType < otStop ? e.OperateType : int{otStop}]);
    ed.cbIgnoreTaskSchedule->SetChecked(e.IgnoreByPlayers != 0);
    // A limit of 0 (never saved from the editor) is offered as the nearest bound, 1.
    ed.udPlayers->SetPosition(e.PlayersLimit);
}

// Fields that the chosen date type does not use, Fired and the reserved bytes keep
// their values.
void StoreEditor(const TfrmEditTaskSchedule& ed, TTaskScheduleItem& e) {
    e.Enabled = ed.cbEnableTaskSchedule->Checked() ? 1 : 0;
    switch (ed.cmbDateType->ItemIndex()) {
    case dtWeekly:
        e.DateType = dtWeekly;
        e.Day = static_cast<uint8_t>(ed.cmbDayOfTheWeek->ItemIndex());
        break;
    case dtMonthly:
        e.DateType = dtMonthly;
        e.Day = static_cast<uint8_t>(ed.udDayOfMonth->Position());
        break;
    case dtOnlyOnce:
        // The picker refuses a date outside its range (years before 1753, say) and shows
        // today's instead: an only-once entry keeps its own date unless the user changed
        // the picker.
        if (e.DateType != dtOnlyOnce || ed.dtpDate->ChangedByUser()) {
            const SYSTEMTIME date = ed.dtpDate->DateTime();
            e.Year = date.wYear;
            e.Month = static_cast<uint8_t>(date.wMonth);
            e.Day = static_cast<uint8_t>(date.wDay);
        }
        e.DateType = dtOnlyOnce;
        break;
    default:
        e.DateType = dtDaily;
    }
    const SYSTEMTIME time = ed.dtpTime->DateTime();
    e.Hour = static_cast<uint8_t>(time.wHour);
    e.Minute = static_cast<uint8_t>(time.wMinute);
    e.OperateType = ed.rbRestartServer->Checked()  ? otRestart
                    : ed.rbStartMonitor->Checked() ? otStart
                                                   : otStop;
    // Read also while the players condition is disabled.
    e.IgnoreByPlayers = ed.cbIgnoreTaskSchedule->Checked() ? 1 : 0;
    e.PlayersLimit = static_cast<uint8_t>(ed.udPlayers->Position());
}

} // namespace

void TfrmTaskScheduleList::btnEditTaskScheduleClick(kit::Component*) {
    const int i = lvTaskScheduleList->ItemIndex();
    if (i < 0 || i >= kTaskCount || !frmEditTaskSchedule) return;
    TTaskScheduleItem& e = TaskSchedules[i];
    LoadEditor(*frmEditTaskSchedule, e);
    if (frmEditTaskSchedule->ShowModal() != kit::mrOk) return;
    const TTaskScheduleItem before = e;
    StoreEditor(*frmEditTaskSchedule, e);
    if (std::memcmp(&before, &e, sizeof e) != 0) TaskScheduleEdits.Edited[i] = true;
    FillTaskScheduleItem(*lvTaskScheduleList, i, e);
}

} // namespace stvx
