/*
 * Asks the system for this program's executable path, growing the buffer until the path fits, and
 * cuts that path back to its folder.
 */
#include "win/ProgramPath.h"

#include <windows.h>

namespace stvx {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result below the buffer size means nothing was cut short.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        // Cut short: a path longer than the buffer.
        path.resize(path.size() * 2);
    }
}

std::wstring ExecutableFolder() {
    const std::wstring path = ExecutablePath();
    // With no separator, npos plus one wraps to zero, so the folder is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

} // namespace stvx
