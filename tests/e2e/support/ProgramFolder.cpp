/*
 * Sets up a program folder and runs processes in it. HostPath maps build paths onto Wine's Z:
 * drive. The ProgramFolder constructor copies the built exe into its temporary folder, and
 * ShipLanguages copies the language .ini files beside it. Process starts the exe with the folder
 * as its working directory, keeps the process handle, and terminates the process if it is still
 * running at destruction.
 */
#include "tests/e2e/support/ProgramFolder.h"

#include "platform/FolderSearchWin.h"

#include <stdexcept>
#include <vector>

namespace stvx::test {

std::wstring HostPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* p = unixPath; *p; ++p)
        path += (*p == '/') ? L'\\' : wchar_t(*p);
    return path;
}

ProgramFolder::ProgramFolder() {
    // FALSE lets the copy overwrite an existing file; a failed copy throws, so no test runs
    // without the exe.
    if (!CopyFileW(HostPath(STVX_EXE).c_str(), Exe().c_str(), FALSE))
        throw std::runtime_error("cannot copy stvx.exe");
}

void ProgramFolder::ShipLanguages() {
    const std::wstring from = HostPath(STVX_LANGUAGES) + L"\\";
    const std::wstring to = folder_.Path(L"Languages\\");
    // The result is not checked, because a folder that already exists is fine; any other failure
    // shows up as a failed copy below.
    CreateDirectoryW(to.c_str(), nullptr);
    const std::vector<stvx::TFoundEntry> files = stvx::FindEntries(from + L"*.ini");
    if (files.empty()) throw std::runtime_error("no language file shipped");
    for (const stvx::TFoundEntry& file : files)
        if (!CopyFileW((from + file.Name).c_str(), (to + file.Name).c_str(), FALSE))
            throw std::runtime_error("cannot copy a language file");
}

Process::Process(const std::wstring& exe, const std::wstring& folder, const std::wstring& args) {
    // The exe is quoted so that a path with spaces stays one argument; CreateProcessW may write
    // into the command line, hence cmd.data().
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!args.empty()) cmd += L" " + args;
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &si, &pi))
        throw std::runtime_error("cannot start the program");
    // The thread handle is closed at the end of this scope, and only the process handle is kept.
    const stvx::UniqueKernelHandle thread(pi.hThread);
    handle_.reset(pi.hProcess);
    id_ = pi.dwProcessId;
}

Process::~Process() {
    // A zero wait that times out means the process still runs; it is killed with code 1 and given
    // up to 5 s to go. A Process declared after its ProgramFolder is destroyed first, so the
    // process is gone before the folder is removed.
    if (WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(handle_.get(), 1);
        WaitForSingleObject(handle_.get(), 5000);
    }
}

bool Process::WaitForExit(DWORD ms) {
    if (WaitForSingleObject(handle_.get(), ms) != WAIT_OBJECT_0) return false;
    // The exit code is stored only when the process has ended; until then ExitCode stays
    // STILL_ACTIVE.
    GetExitCodeProcess(handle_.get(), &exitCode_);
    return true;
}

} // namespace stvx::test
