// The editor of one scheduled task. It holds no entry of its own: the task list dialog
// sets its controls from an entry, shows it modally and reads the controls back after OK.
#pragma once

#include <windows.h>

#include "ui/kit/Controls.h"
#include "ui/kit/DateTimePicker.h"
#include "ui/kit/Form.h"
#include "ui/kit/UpDown.h"

namespace stvx {

class TfrmEditTaskSchedule : public kit::Form {
  public:
    TfrmEditTaskSchedule() : kit::Form(L"TfrmEditTaskSchedule") {}

    kit::CheckBox* cbEnableTaskSchedule = nullptr;
    kit::Label* lblExecuteTime = nullptr;
    kit::ComboBox* cmbDateType = nullptr;
    kit::ComboBox* cmbDayOfTheWeek = nullptr;
    kit::DateTimePicker* dtpDate = nullptr;
    kit::Edit* edtDayOfMonth = nullptr;
    kit::UpDown* udDayOfMonth = nullptr;
    kit::DateTimePicker* dtpTime = nullptr;
    kit::GroupBox* gbOperateType = nullptr;
    kit::RadioButton *rbRestartServer = nullptr, *rbStartMonitor = nullptr,
                     *rbStopMonitor = nullptr;
    kit::CheckBox* cbIgnoreTaskSchedule = nullptr;
    kit::Edit* edtPlayers = nullptr;
    kit::UpDown* udPlayers = nullptr;
    kit::Button *btnOK = nullptr, *btnCancel = nullptr;

    // Shows and enables the date control of the chosen date type.
    void cmbDateTypeChange(kit::Component* sender);
    // The players condition is disabled exactly while "Start server" is checked.
    void rbRestartServerClick(kit::Component* sender);

    // The seven day names of `locale` (else of the user's locale), Monday first, into
    // cmbDayOfTheWeek, Monday selected.
    void FillDayNames(LCID locale);
    // Checks `button` alone of the three and runs its click handler, as a click would.
    void CheckOperateType(kit::RadioButton* button);

  protected:
    void CreateComponents() override;
    void FormCreate() override;

  private:
    void CreateExecuteTime();
    void CreateOperateType();
    void CreatePlayersAndButtons();
};

extern TfrmEditTaskSchedule* frmEditTaskSchedule;

} // namespace stvx
