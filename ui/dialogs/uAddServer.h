// The add and edit server dialog.
#pragma once

#include <cstdint>
#include <string>

#include "ui/kit/Form.h"

namespace stvx {

class TfrmAddServer : public kit::Form {
  public:
    TfrmAddServer() : kit::Form(L"TfrmAddServer") {}

    // Item `priority` (0..2) of the priority list, as the server rows show it.
    std::wstring PriorityName(uint8_t priority) const;
};

extern TfrmAddServer* frmAddServer;

} // namespace stvx
