#include "platform/ServerListFileWin.h"

#include <windows.h>

#include <algorithm>

#include "process/Handles.h"

namespace stvx {

namespace {

constexpr DWORD kChunkBytes = 1 << 20;

// Reads up to `size` bytes; stops early at a short or failed read.
std::string ReadUpTo(HANDLE file, uint64_t size) {
    std::string data;
    while (data.size() < size) {
        const DWORD want = static_cast<DWORD>(std::min<uint64_t>(size - data.size(), kChunkBytes));
        const size_t at = data.size();
        data.resize(at + want);
        DWORD got = 0;
        const bool ok = ReadFile(file, data.data() + at, want, &got, nullptr) != 0;
        data.resize(at + (ok ? got : 0));
        if (!ok || got < want) break;
    }
    return data;
}

bool WriteAll(HANDLE file, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - done, kChunkBytes));
        DWORD put = 0;
        if (!WriteFile(file, data.data() + done, want, &put, nullptr) || put != want) return false;
        done += put;
    }
    return true;
}

enum class TWriteOutcome { NotCreated, Failed, Written };

// The whole new content, on the disk, under the temporary name.
TWriteOutcome WriteReplacement(const std::wstring& temp, const std::string& data) {
    UniqueFileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return TWriteOutcome::NotCreated;
    if (!WriteAll(file.get(), data) || !FlushFileBuffers(file.get())) return TWriteOutcome::Failed;
    return TWriteOutcome::Written;
}

bool IsReadOnly(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

} // namespace

std::wstring ReplacementFileName(const std::wstring& path) {
    return path + L".tmp";
}

bool TWinListFileSystem::FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TFileReadResult TWinListFileSystem::ReadWholeFile(const std::wstring& path) {
    TFileReadResult result;
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return result;
    result.Opened = true;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        result.Data = ReadUpTo(file.get(), static_cast<uint64_t>(size.QuadPart));
    return result;
}

bool TWinListFileSystem::ReplaceWholeFile(const std::wstring& path, const std::string& data) {
    // Windows refuses to replace a read-only file, in place or by rename; a rename under
    // Wine would not, so the rule is applied here for both.
    if (IsReadOnly(path)) return false;
    const std::wstring temp = ReplacementFileName(path);
    const TWriteOutcome outcome = WriteReplacement(temp, data);
    if (outcome == TWriteOutcome::Written &&
        MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // A temporary file that could not even be created is not ours to remove.
    if (outcome != TWriteOutcome::NotCreated) DeleteFileW(temp.c_str());
    return false;
}

} // namespace stvx
