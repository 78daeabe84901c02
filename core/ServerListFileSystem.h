// The file operations the server list file needs, so that loading and saving are decided
// here and tested without a disk. platform/ implements it with Win32 file functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace stvx {

// One file open for reading, read from its start onwards. Closed when destroyed.
// Contract: GUI thread only; never throws for a file-system failure.
class IListFileReader {
  public:
    virtual ~IListFileReader() = default;

    // The file's size; nothing when it cannot be taken.
    virtual std::optional<uint64_t> Size() = 0;

    // Reads the next `count` bytes into `buffer`; false when fewer arrived (the end of
    // the file or a failed read), and the bytes in `buffer` are then not to be used.
    virtual bool ReadExactly(void* buffer, size_t count) = 0;
};

// Contract: paths are full paths. Called from the GUI thread only. No method throws for a
// file-system failure; each reports it through its result, and the files keep their
// previous content on every failure.
class IListFileSystem {
  public:
    virtual ~IListFileSystem() = default;

    virtual bool FileExists(const std::wstring& path) = 0;

    // Opens the file for reading (others may read too); nullptr when it cannot be opened
    // (missing, locked, vanished after the existence test).
    virtual std::unique_ptr<IListFileReader> OpenForReading(const std::wstring& path) = 0;

    // Makes Data the file's whole content in one step: either the file afterwards holds
    // exactly Data, or (result false) it holds exactly what it held before. A crash or a
    // full disk meanwhile leaves the old file whole; a temporary file left behind by
    // such a crash never blocks a later replace.
    virtual bool ReplaceWholeFile(const std::wstring& path, const std::string& data) = 0;

    // Keeps the file's present content under copyPath, a name that must not exist yet:
    // a copy, or where the file cannot be read, the file itself moved there. False when
    // neither can be done; the file is then where and as it was.
    virtual bool KeepCopy(const std::wstring& path, const std::wstring& copyPath) = 0;
};

} // namespace stvx
