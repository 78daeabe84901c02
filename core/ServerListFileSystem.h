// The file operations the server list file needs, so that loading and saving are decided
// here and tested without a disk. app/win implements it with Win32 file functions.
#pragma once

#include <string>

namespace stvx {

// What a read of a whole file delivered.
struct TFileReadResult {
    // False when the file could not be opened (missing, locked, vanished after the
    // existence test): the caller then leaves its list as it is.
    bool Opened = false;
    // The bytes read, at most the size the file had when it was opened; fewer when the
    // size could not be taken (then none) or a read came back short.
    std::string Data;
};

// Contract: paths are full paths. Called from the GUI thread only. No method throws for a
// file-system failure; each reports it through its result, and the files keep their
// previous content on every failure.
class IListFileSystem {
  public:
    virtual ~IListFileSystem() = default;

    virtual bool FileExists(const std::wstring& path) = 0;

    // Opens the file for reading (others may read too) and reads it whole.
    virtual TFileReadResult ReadWholeFile(const std::wstring& path) = 0;

    // Makes Data the file's whole content in one step: either the file afterwards holds
    // exactly Data, or (result false) it holds exactly what it held before, and no
    // temporary file is left behind. A crash or a full disk meanwhile leaves the old file.
    virtual bool ReplaceWholeFile(const std::wstring& path, const std::string& data) = 0;
};

} // namespace stvx
