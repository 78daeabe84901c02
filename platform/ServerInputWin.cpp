/*
 * Answers the server dialog's platform questions through Win32 calls and the program's shared
 * routines, keeping no state.
 */
#include "platform/ServerInputWin.h"

#include <windows.h>

#include "platform/WinParamPlatform.h"
#include "process/SamePath.h"

namespace stvx {

bool TServerInputWin::FileExists(const std::wstring& path) const {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder, or a path whose attributes cannot be read, counts as no file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TServerInputWin::SamePath(const std::wstring& a, const std::wstring& b) const {
    return stvx::SamePath(a, b);
}

const IParamPlatform& TServerInputWin::Params() const {
    return SystemParamPlatform();
}

} // namespace stvx
