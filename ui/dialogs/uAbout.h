// The About box.
#pragma once

#include "ui/kit/Form.h"

namespace stvx {

class TfrmAbout : public kit::Form {
  public:
    TfrmAbout() : kit::Form(L"TfrmAbout") {}
};

extern TfrmAbout* frmAbout;

} // namespace stvx
