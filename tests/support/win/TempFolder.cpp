#include "tests/support/win/TempFolder.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "win/Handles.h"

namespace stvx::test {

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, temp)) throw std::runtime_error("GetTempPathW");
    // Test programs run side by side: the process id and a serial keep their folders apart.
    // Process ids come again in later runs, and a folder that could not be removed then
    // (a process's current folder, say) is passed over.
    static std::atomic<unsigned> serial{0};
    for (;;) {
        dir_ = std::wstring(temp) + L"stvx-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++serial) + L"\\";
        if (CreateDirectoryW(dir_.c_str(), nullptr)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("CreateDirectoryW");
    }
}

TempFolder::~TempFolder() {
    RemoveTree(dir_);
}

namespace {

// Removes what Folder holds; the search is closed when this returns, before the folder
// itself goes, since an open search keeps the folder in use.
void RemoveContents(const std::wstring& Folder) {
    WIN32_FIND_DATAW found;
    const UniqueFindHandle find(FindFirstFileW((Folder + L"*").c_str(), &found));
    if (!find) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = Folder + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(path + L"\\");
        } else {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(find.get(), &found));
}

} // namespace

void RemoveTree(const std::wstring& Folder) {
    RemoveContents(Folder);
    RemoveDirectoryW(Folder.c_str());
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace stvx::test
