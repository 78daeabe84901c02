/*
 * Makes a fresh folder named from the process id and a per-process counter, and removes it again
 * in the destructor. Removal first deletes the files in it, clearing any read-only flag, then
 * empty subfolders, and last the folder itself. The byte helpers read, write and test paths as raw
 * files.
 */
#include "tests/integration/files/TempFolder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace stvx::test {

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, temp)) throw std::runtime_error("GetTempPathW");
    // The counter tells apart the folders made within one process, and the process id tells apart
    // processes. The second folder of process 4242 is "stvx-files-4242-2\".
    static int serial = 0;
    dir_ = std::wstring(temp) + L"stvx-files-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++serial) + L"\\";
    // CreateDirectoryW fails if the name already exists, so an old folder is never reused.
    if (!CreateDirectoryW(dir_.c_str(), nullptr)) throw std::runtime_error("CreateDirectoryW");
}

TempFolder::~TempFolder() {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir_ + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring path = dir_ + found.cFileName;
            // Only subfolders that are already empty can be removed; files inside them are not
            // deleted.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveDirectoryW(path.c_str()); // "." and ".." simply fail
            } else {
                // Clearing the read-only flag lets DeleteFileW remove files a test made read-only.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    // Removing the folder fails if anything is left in it, such as a file still held open.
    RemoveDirectoryW(dir_.c_str());
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // A missing or unreadable file gives an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::wstring& path) {
    // Also true for a folder, since only the attributes are read.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace stvx::test
