// The list of a server's four scheduled tasks.
#pragma once

#include "ui/kit/Form.h"

namespace stvx {

class TfrmTaskScheduleList : public kit::Form {
  public:
    TfrmTaskScheduleList() : kit::Form(L"TfrmTaskScheduleList") {}
};

extern TfrmTaskScheduleList* frmTaskScheduleList;

} // namespace stvx
