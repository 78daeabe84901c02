#include "ui/dialogs/uAbout.h"

namespace stvx {

TfrmAbout* frmAbout = nullptr;

} // namespace stvx
