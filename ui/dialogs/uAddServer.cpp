#include "uAddServer.h"

namespace stvx {

TfrmAddServer* frmAddServer = nullptr;

}  // namespace stvx
