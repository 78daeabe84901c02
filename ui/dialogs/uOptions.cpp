#include "uOptions.h"

namespace stvx {

TfrmOptions* frmOptions = nullptr;

}  // namespace stvx
