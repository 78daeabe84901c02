// The main form's task schedule: timerTaskSchedule runs one tick of the executor a second,
// beside the check cycle and independent of it.
#include "core/TaskSchedule.h"
#include "platform/LocalClockWin.h"
#include "platform/MachineWin.h"
#include "ui/dialogs/uTaskScheduleList.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

// The caption the task list dialog has until a language replaces it.
constexpr wchar_t kTaskListCaption[] = L"Task schedule";

// The form's rows, log and list file, and the task list dialog's caption, for one tick.
class TFormTaskShell final : public ITaskShell {
  public:
    explicit TFormTaskShell(TfrmStavrix& form) : form_(form) {}
    IServerRows& Rows() override { return form_.Rows(); }
    void AddServerLog(const std::wstring& name, const std::wstring& message) override {
        form_.AddServerLog(name, message);
    }
    void SaveServerList() override { form_.SaveServerList(ServerListFile); }
    std::wstring TaskListCaption() override {
        std::wstring caption = frmTaskScheduleList ? frmTaskScheduleList->Caption() : L"";
        return caption.empty() ? kTaskListCaption : caption;
    }

  private:
    TfrmStavrix& form_;
};

} // namespace

void TfrmStavrix::timerTaskScheduleTimer(kit::Component*) {
    if (!ServerList) return;
    try {
        TFormTaskShell shell(*this);
        RunTaskScheduleTick(*ServerList, Machine(), shell, SystemClock());
    } catch (...) {
        // Dropped on purpose: a failed tick must not stop the timer; the next one, a second
        // later, reads the clock again and runs whatever is due then.
    }
}

} // namespace stvx
