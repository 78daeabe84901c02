// Program entry.
#include <windows.h>

#include "app/ProgramMain.h"

// The Windows arguments go unused here; the whole run happens inside ProgramMain.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The exit code is 1 when the forms could not be made, otherwise 0.
    return stvx::ProgramMain();
}
