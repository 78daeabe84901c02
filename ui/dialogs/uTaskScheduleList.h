// The list of a server's four scheduled tasks: lists them, edits one at a time in the
// task entry editor and changes their order, all on a copy that the caller takes back
// after OK.
#pragma once

#include "core/TaskScheduleMerge.h"
#include "core/TaskScheduleText.h"
#include "core/uTypes.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Form.h"
#include "ui/kit/ListView.h"

namespace stvx {

class TfrmTaskScheduleList : public kit::Form {
  public:
    TfrmTaskScheduleList() : kit::Form(L"TfrmTaskScheduleList") {}

    // The working copy of the server's entries; row k shows entry k.
    TTaskScheduleItem TaskSchedules[kTaskCount] = {};
    // Which entry each row came from and which the user changed, since the last show;
    // what the caller needs to merge the copy with the live entries (TaskScheduleMerge.h).
    TTaskScheduleEdits TaskScheduleEdits;

    kit::Label* lblTaskScheduleHint = nullptr;
    kit::ListView* lvTaskScheduleList = nullptr;
    kit::Button *btnEditTaskSchedule = nullptr, *btnMoveUp = nullptr, *btnMoveDown = nullptr;
    kit::Button *btnOK = nullptr, *btnCancel = nullptr;

    void lvTaskScheduleListSelectItem(kit::Component* sender);
    void btnEditTaskScheduleClick(kit::Component* sender);
    void btnMoveUpClick(kit::Component* sender);
    void btnMoveDownClick(kit::Component* sender);

  protected:
    void CreateComponents() override;
    // TntFormShow: the four rows from TaskSchedules, row 0 selected.
    void FormShow() override;

  private:
    void CreateButtons();
    // Exchanges entries and rows i and j; the selection goes with row i to j.
    void MoveEntry(int i, int j);
};

// Corrects `entry` in place and writes its three texts into `row` of `list` (the row's
// caption stays). The weekly texts take their day names from the editor's week-day list.
void FillTaskScheduleItem(kit::ListView& list, int row, TTaskScheduleItem& entry);

extern TfrmTaskScheduleList* frmTaskScheduleList;

} // namespace stvx
