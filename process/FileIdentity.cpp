#include "process/FileIdentity.h"

#include "win/Handles.h"

namespace stvx {

std::optional<TFileIdentity> ReadFileIdentity(const std::wstring& path) {
    // Access 0 needs no read right; every sharing mode lets the open succeed beside any
    // other handle, that of the running process included.
    const UniqueFileHandle file(
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return TFileIdentity{info.dwVolumeSerialNumber, info.nFileIndexLow, info.nFileIndexHigh};
}

std::wstring UpperCasePath(std::wstring path) {
    if (!path.empty()) CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

} // namespace stvx
