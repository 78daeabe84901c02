// A fresh, empty folder under the temporary folder, removed with everything in it at the
// end; the program folder of a test, and the place of its files.
#pragma once

#include <string>

namespace stvx::test {

class TempFolder {
  public:
    // Throws std::runtime_error when the folder cannot be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing backslash, as the program folder is given.
    const std::wstring& Dir() const { return dir_; }
    std::wstring Path(const std::wstring& name) const { return dir_ + name; }

  private:
    std::wstring dir_;
};

// Removes Folder (with a trailing backslash) and everything in it, read-only files too;
// whatever cannot be removed stays.
void RemoveTree(const std::wstring& Folder);

std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);

} // namespace stvx::test
