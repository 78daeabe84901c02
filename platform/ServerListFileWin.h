// The server list file's operations on the real file system.
#pragma once

#include "core/ServerListFileSystem.h"

namespace stvx {

// Saving writes a temporary file beside the target, flushes it to the disk and then moves
// it over the target in one rename, so the list file is always either the old or the new
// list, never a truncated one.
class TWinListFileSystem final : public IListFileSystem {
  public:
    bool FileExists(const std::wstring& path) override;
    std::unique_ptr<IListFileReader> OpenForReading(const std::wstring& path) override;
    bool ReplaceWholeFile(const std::wstring& path, const std::string& data) override;
    bool KeepCopy(const std::wstring& path, const std::wstring& copyPath) override;
};

// The temporary file a save writes before it replaces the list file: path + ".tmp" first;
// when a left-over one of that name can be neither removed nor replaced (read-only, held
// open by another program, a folder), path + ".<attempt>.tmp" for attempt 2, 3...
std::wstring ReplacementFileName(const std::wstring& path, int attempt = 1);

} // namespace stvx
