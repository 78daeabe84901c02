#include "ui/dialogs/uTaskScheduleList.h"

namespace stvx {

TfrmTaskScheduleList* frmTaskScheduleList = nullptr;

} // namespace stvx
