// The options dialog: check options, boss key and boost.
#pragma once

#include "Form.h"

namespace stvx {

class TfrmOptions : public kit::Form {
public:
    TfrmOptions() : kit::Form(L"TfrmOptions") {}
};

extern TfrmOptions* frmOptions;

}  // namespace stvx
