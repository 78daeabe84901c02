// The add and edit server dialog.
#pragma once

#include "Form.h"

namespace stvx {

class TfrmAddServer : public kit::Form {
public:
    TfrmAddServer() : kit::Form(L"TfrmAddServer") {}
};

extern TfrmAddServer* frmAddServer;

}  // namespace stvx
