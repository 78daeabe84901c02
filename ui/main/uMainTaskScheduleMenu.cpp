// The command "Task schedule..." of the server list's popup menu: the task list dialog on
// the current row's entries.
#include <cstring>

#include "core/TaskScheduleMerge.h"
#include "ui/dialogs/uTaskScheduleList.h"
#include "ui/main/uMain.h"

namespace stvx {

// The dialog edits a copy; the task timer goes on running the live entries meanwhile, so
// OK merges the copy into the record instead of overwriting it (see TaskScheduleMerge.h).
// The record stays valid while the dialog runs: only this window's commands add, delete
// or move records, and this window is disabled until the dialog ends.
void TfrmStavrix::menuTaskScheduleClick(kit::Component*) {
    const int row = lvServerList->ItemIndex();
    if (row < 0 || row >= ServerList->Count() || !frmTaskScheduleList) return;
    TServerRecord& record = *ServerList->Get(row);
    std::memcpy(frmTaskScheduleList->TaskSchedules, record.TaskSchedule,
                sizeof record.TaskSchedule);
    if (frmTaskScheduleList->ShowModal() != kit::mrOk) return;
    MergeTaskSchedule(frmTaskScheduleList->TaskSchedules, frmTaskScheduleList->TaskScheduleEdits,
                      record.TaskSchedule);
    SaveServerList(ServerListFile);
}

} // namespace stvx
