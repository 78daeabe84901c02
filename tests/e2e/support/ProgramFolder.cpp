#include "tests/e2e/support/ProgramFolder.h"

#include <stdexcept>
#include <vector>

namespace e2e {

std::wstring HostPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* p = unixPath; *p; ++p)
        path += (*p == '/') ? L'\\' : wchar_t(*p);
    return path;
}

namespace {

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = folder + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full + L"\\");
            } else {
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

ProgramFolder::ProgramFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"stvx-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"\\";
    if (!CreateDirectoryW(path_.c_str(), nullptr))
        throw std::runtime_error("cannot create the program folder");
    if (!CopyFileW(HostPath(STVX_EXE).c_str(), Exe().c_str(), FALSE))
        throw std::runtime_error("cannot copy stvx.exe");
}

ProgramFolder::~ProgramFolder() {
    RemoveTree(path_);
}

Process::Process(const std::wstring& exe, const std::wstring& folder) {
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &si, &pi))
        throw std::runtime_error("cannot start the program");
    CloseHandle(pi.hThread);
    handle_ = pi.hProcess;
    id_ = pi.dwProcessId;
}

Process::~Process() {
    if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(handle_, 1);
        WaitForSingleObject(handle_, 5000);
    }
    CloseHandle(handle_);
}

bool Process::WaitForExit(DWORD ms) {
    if (WaitForSingleObject(handle_, ms) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(handle_, &exitCode_);
    return true;
}

namespace {
struct CountContext {
    const wchar_t* windowClass;
    const wchar_t* caption;
    int count;
};

BOOL CALLBACK CountOne(HWND hwnd, LPARAM lp) {
    auto* ctx = reinterpret_cast<CountContext*>(lp);
    wchar_t cls[256] = {}, text[256] = {};
    GetClassNameW(hwnd, cls, 256);
    GetWindowTextW(hwnd, text, 256);
    if (lstrcmpW(cls, ctx->windowClass) == 0 && lstrcmpW(text, ctx->caption) == 0) ++ctx->count;
    return TRUE;
}
} // namespace

int CountWindows(const wchar_t* windowClass, const wchar_t* caption) {
    CountContext ctx{windowClass, caption, 0};
    EnumWindows(CountOne, reinterpret_cast<LPARAM>(&ctx));
    return ctx.count;
}

} // namespace e2e
