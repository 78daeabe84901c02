#include "core/AppDir.h"

namespace stvx {

std::wstring AppDir;

} // namespace stvx
