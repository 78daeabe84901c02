// The editor of one scheduled task.
#pragma once

#include "ui/kit/Form.h"

namespace stvx {

class TfrmEditTaskSchedule : public kit::Form {
  public:
    TfrmEditTaskSchedule() : kit::Form(L"TfrmEditTaskSchedule") {}
};

extern TfrmEditTaskSchedule* frmEditTaskSchedule;

} // namespace stvx
