#include "ui/dialogs/uAddServer.h"

namespace stvx {

TfrmAddServer* frmAddServer = nullptr;

std::wstring TfrmAddServer::PriorityName(uint8_t priority) const {
    static const wchar_t* const kNames[] = {L"Normal", L"High", L"Real Time"};
    return kNames[priority > 2 ? 2 : priority];
}

} // namespace stvx
