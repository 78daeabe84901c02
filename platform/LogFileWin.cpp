#include "platform/LogFileWin.h"

#include <windows.h>

#include "core/AppDir.h"
#include "win/Handles.h"

namespace stvx {
namespace {

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder together with any missing parent folders.
bool ForceFolder(const std::wstring& path) {
    if (path.empty()) return false;
    if (IsFolder(path)) return true;
    const size_t cut = path.find_last_of(L"\\/");
    if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':' &&
        !ForceFolder(path.substr(0, cut)))
        return false;
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

} // namespace

TLocalTime LocalTimeNow() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

bool AppendLogFileAt(const std::wstring& appDir, const TLocalTime& now, const std::wstring& line) {
    if (!ForceFolder(LogFolderPath(appDir))) return false;
    // Others may read the file while a line is written, but not write it.
    const UniqueFileHandle file(CreateFileW(LogFilePath(appDir, now).c_str(),
                                            GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // The full 64-bit length: a file of 4 GiB or more must not look empty or even when it
    // is neither.
    LARGE_INTEGER length{};
    if (!SetFilePointerEx(file.get(), LARGE_INTEGER{}, &length, FILE_END)) return false;
    return WriteAll(file.get(), LogAppendBytes(static_cast<uint64_t>(length.QuadPart), line));
}

void AppendLogFile(const std::wstring& line) {
    // Logging never reports a failure: the line then stays on the log page only.
    (void)AppendLogFileAt(AppDir, LocalTimeNow(), line);
}

} // namespace stvx
