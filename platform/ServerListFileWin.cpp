#include "platform/ServerListFileWin.h"

#include <windows.h>

#include <algorithm>

#include "win/Handles.h"

namespace stvx {

namespace {

constexpr DWORD kChunkBytes = 1 << 20;
// Temporary names tried per save; each left-over one that cannot be removed costs one.
constexpr int kReplacementAttempts = 9;

class TWinListFileReader final : public IListFileReader {
  public:
    explicit TWinListFileReader(UniqueFileHandle file) : file_(std::move(file)) {}

    std::optional<uint64_t> Size() override {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file_.get(), &size) || size.QuadPart < 0) return std::nullopt;
        return static_cast<uint64_t>(size.QuadPart);
    }

    bool ReadExactly(void* buffer, size_t count) override {
        auto* at = static_cast<char*>(buffer);
        while (count > 0) {
            const DWORD want = static_cast<DWORD>(std::min<size_t>(count, kChunkBytes));
            DWORD got = 0;
            if (!ReadFile(file_.get(), at, want, &got, nullptr) || got == 0) return false;
            at += got;
            count -= got;
        }
        return true;
    }

  private:
    UniqueFileHandle file_;
};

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

bool IsReadOnlyFile(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A temporary file that an earlier save left behind (a crash between writing and
// renaming) goes, read-only or not. One that another program holds open, or a folder of
// that name, stays: the caller then moves on to the next name.
void RemoveLeftOver(const std::wstring& temp) {
    const DWORD attributes = GetFileAttributesW(temp.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (IsReadOnlyFile(attributes))
        SetFileAttributesW(temp.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    DeleteFileW(temp.c_str());
}

// A new temporary file of our own under the first name that is free or can be freed.
UniqueFileHandle CreateReplacement(const std::wstring& path, std::wstring& temp) {
    for (int attempt = 1; attempt <= kReplacementAttempts; ++attempt) {
        temp = ReplacementFileName(path, attempt);
        RemoveLeftOver(temp);
        UniqueFileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
    }
    return UniqueFileHandle();
}

} // namespace

std::wstring ReplacementFileName(const std::wstring& path, int attempt) {
    return attempt <= 1 ? path + L".tmp" : path + L"." + std::to_wstring(attempt) + L".tmp";
}

bool TWinListFileSystem::FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<IListFileReader> TWinListFileSystem::OpenForReading(const std::wstring& path) {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    return std::make_unique<TWinListFileReader>(std::move(file));
}

bool TWinListFileSystem::ReplaceWholeFile(const std::wstring& path, const std::string& data) {
    // Windows refuses to replace a read-only file, in place or by rename; a rename under
    // Wine would not, so the rule is applied here for both.
    if (IsReadOnlyFile(GetFileAttributesW(path.c_str()))) return false;
    std::wstring temp;
    UniqueFileHandle file = CreateReplacement(path, temp);
    if (!file) return false;
    const bool written = WriteAll(file.get(), data) && FlushFileBuffers(file.get());
    file.reset();
    if (written &&
        MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temp.c_str());
    return false;
}

bool TWinListFileSystem::KeepCopy(const std::wstring& path, const std::wstring& copyPath) {
    if (GetFileAttributesW(copyPath.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    if (CopyFileW(path.c_str(), copyPath.c_str(), TRUE)) return true;
    // Whatever a failed copy left under the new name is ours: the name was free.
    DeleteFileW(copyPath.c_str());
    // A file that cannot be read (a bad sector, or a holder that lets others rename it
    // but not read it) is moved aside whole instead; the save then writes a new one.
    return MoveFileExW(path.c_str(), copyPath.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

} // namespace stvx
