// The executable paths of the running processes, and the identities of those files,
// kept from one snapshot to the next. A process's executable never changes while it
// lives, so a path or an identity read once serves every later snapshot that lists the
// same process; a check pass in which no process started or ended then opens none of
// their files and reads no path.
#pragma once

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "process/FileIdentity.h"
#include "process/NativeQuery.h"

namespace stvx {

// Contract: a process is the same only with the same id and the same creation time, both
// from the system's one answer, so an id reused by a new process is read anew. Holds the
// paths of the processes of the newest answer only. A path that cannot be read is not
// kept: that process is tried again in the next answer (a process may refuse at first and
// answer later). Locked, so snapshots on several threads may share it. Allocation failures
// propagate.
class TModulePathCache {
  public:
    // How a path is read: ReadModulePath's shape (raw path, "\??\" kept).
    using TReader = bool (*)(DWORD ProcessID, std::wstring& Path);

    // How a file's identity is read: ReadFileIdentity's shape.
    using TIdentityReader = std::optional<TFileIdentity> (*)(const std::wstring& Path);

    // Null readers: ReadModulePath and ReadFileIdentity.
    explicit TModulePathCache(TReader Reader = nullptr, TIdentityReader Identity = nullptr);

    TModulePathCache(const TModulePathCache&) = delete;
    TModulePathCache& operator=(const TModulePathCache&) = delete;

    // The path of each process of Answer, in its order (empty where it cannot be read):
    // kept from the previous answer for the same process, otherwise read now. Afterwards
    // only the processes of Answer are kept.
    std::vector<std::optional<std::wstring>> PathsOf(const std::vector<TProcessRecord>& Answer);

    // The identity of the file Path of a process of the newest answer (same id and
    // creation time): read at the first question, then kept, whatever it was, for as long
    // as the process is kept. For any other process it is read now and not kept.
    std::optional<TFileIdentity> IdentityOf(const TProcessRecord& Process,
                                            const std::wstring& Path);

  private:
    struct TKnown {
        LONGLONG CreateTime;
        std::wstring Path;
        bool IdentityRead = false;
        std::optional<TFileIdentity> Identity;
    };

    TReader reader_;
    TIdentityReader identityReader_;
    std::mutex lock_;
    std::unordered_map<DWORD, TKnown> known_;
};

} // namespace stvx
