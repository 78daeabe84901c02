// The editor of one scheduled task.
#pragma once

#include "Form.h"

namespace stvx {

class TfrmEditTaskSchedule : public kit::Form {
public:
    TfrmEditTaskSchedule() : kit::Form(L"TfrmEditTaskSchedule") {}
};

extern TfrmEditTaskSchedule* frmEditTaskSchedule;

}  // namespace stvx
