#include "process/ModulePath.h"

#include <algorithm>
#include <cwchar>

#include "win/Handles.h"

namespace stvx {

namespace {

using EnumProcessesFn = BOOL(WINAPI*)(DWORD* ids, DWORD bytes, DWORD* needed);
using GetModuleFileNameExWFn = DWORD(WINAPI*)(HANDLE process, HMODULE module, LPWSTR name,
                                              DWORD chars);

// psapi.dll, loaded once and kept for the program's lifetime.
struct PsApi {
    UniqueLibrary library;
    EnumProcessesFn enumProcesses = nullptr;
    GetModuleFileNameExWFn getModuleFileNameExW = nullptr;

    PsApi() : library(LoadLibraryW(L"psapi.dll")) {
        if (!library) return;
        enumProcesses = reinterpret_cast<EnumProcessesFn>(
            reinterpret_cast<void*>(GetProcAddress(library.get(), "EnumProcesses")));
        getModuleFileNameExW = reinterpret_cast<GetModuleFileNameExWFn>(
            reinterpret_cast<void*>(GetProcAddress(library.get(), "GetModuleFileNameExW")));
    }
};

const PsApi& LoadedPsApi() {
    static const PsApi api;
    return api;
}

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
constexpr wchar_t kNtPrefix[] = L"\\??\\";

} // namespace

namespace {

// The psapi way needs query and read rights, which the system refuses for processes of
// other accounts and for elevated ones.
bool ReadWithPsApi(DWORD processID, std::wstring& path) {
    const PsApi& api = LoadedPsApi();
    if (!api.getModuleFileNameExW) return false;
    const UniqueKernelHandle process = OpenProcessHandle(kQueryAndRead, processID);
    if (!process) return false;
    // Wine counts the terminator within the size it is given and would cut a path of the
    // full length by one character; with one character of room more, both it and Windows
    // return such a path whole. Longer paths are cut to the length kept.
    wchar_t buffer[kModulePathChars + 2] = {};
    const DWORD n = api.getModuleFileNameExW(process.get(), nullptr, buffer, kModulePathChars + 1);
    if (n == 0) return false;
    path.assign(buffer, wcsnlen(buffer, std::min(n, kModulePathChars)));
    return true;
}

} // namespace

bool ReadImagePathLimited(DWORD processID, std::wstring& path) {
    const UniqueKernelHandle process =
        OpenProcessHandle(PROCESS_QUERY_LIMITED_INFORMATION, processID);
    if (!process) return false;
    // Room for any path the system can report, so that a long one is cut here as the
    // psapi way cuts it rather than refused for want of space.
    std::wstring buffer(kLongestPathChars, L'\0');
    DWORD n = kLongestPathChars;
    if (!QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &n) || n == 0) return false;
    path.assign(buffer.data(), std::min<DWORD>(n, kModulePathChars));
    return true;
}

bool ReadModulePath(DWORD processID, std::wstring& path) {
    // A process that cannot be opened even for the limited query is simply not listed: no
    // report, by design.
    return ReadWithPsApi(processID, path) || ReadImagePathLimited(processID, path);
}

std::wstring DropNtPrefix(std::wstring path) {
    if (path.starts_with(kNtPrefix)) path.erase(0, std::size(kNtPrefix) - 1);
    return path;
}

std::vector<DWORD> EnumProcessIds() {
    const PsApi& api = LoadedPsApi();
    if (!api.enumProcesses) return {};
    std::vector<DWORD> ids(kPsApiMaxProcesses);
    DWORD needed = 0;
    if (!api.enumProcesses(ids.data(), kPsApiMaxProcesses * sizeof(DWORD), &needed)) return {};
    ids.resize(std::min<DWORD>(needed / sizeof(DWORD), kPsApiMaxProcesses));
    std::erase(ids, 0u);
    return ids;
}

} // namespace stvx
