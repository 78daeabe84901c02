#include "ui/dialogs/uEditTaskSchedule.h"

namespace stvx {

TfrmEditTaskSchedule* frmEditTaskSchedule = nullptr;

} // namespace stvx
