#include "process/SamePath.h"

#include <windows.h>

#include "process/Handles.h"

namespace stvx {

namespace {

std::wstring UpperCase(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Access 0 with every sharing mode opens executables that are running or held open by
// others, and needs no read right.
UniqueFileHandle OpenForIdentity(const std::wstring& path) {
    return UniqueFileHandle(CreateFileW(path.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!GetFileInformationByHandle(a, &ia) || !GetFileInformationByHandle(b, &ib)) return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexLow == ib.nFileIndexLow && ia.nFileIndexHigh == ib.nFileIndexHigh;
}

} // namespace

bool SamePath(const std::wstring& A, const std::wstring& B) {
    if (UpperCase(A) == UpperCase(B)) return true;
    const UniqueFileHandle a = OpenForIdentity(A);
    if (!a) return false;
    const UniqueFileHandle b = OpenForIdentity(B);
    if (!b) return false;
    return SameFile(a.get(), b.get());
}

} // namespace stvx
