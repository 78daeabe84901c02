#include "service/ServiceMode.h"

namespace stvx {

// Service mode is not part of this build yet: every start is a desktop start.
bool IsServiceCommandLine() {
    return false;
}
bool IsServiceAccount() {
    return false;
}

} // namespace stvx
