// The executable paths of the running processes, and the identities of those files,
// kept from one snapshot to the next. A process's executable never changes while it
// lives, so a path read once serves every later snapshot that lists the same process; a
// check pass in which no process started or ended then opens none of their files and
// reads no path. The file at that path can change, though (a game update renames the
// running executable aside and puts a new one in its place), so a kept identity is only
// trusted while the files that lookups seek keep theirs.
#pragma once

#include <windows.h>

#include <cstdint>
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
// paths of the processes of the newest answer only. A path or an identity that cannot be
// read is not kept: it is tried again in the next answer (a process may refuse at first
// and answer later, a file may be away for a moment). Locked, so snapshots on several
// threads may share it. Allocation failures propagate.
class TModulePathCache {
  public:
    // How a path is read: ReadModulePath's shape (raw path, "\??\" kept).
    using TReader = bool (*)(DWORD processId, std::wstring& path);

    // How a file's identity is read: ReadFileIdentity's shape.
    using TIdentityReader = std::optional<TFileIdentity> (*)(const std::wstring& path);

    // Null readers: ReadModulePath and ReadFileIdentity.
    explicit TModulePathCache(TReader reader = nullptr, TIdentityReader identity = nullptr);

    TModulePathCache(const TModulePathCache&) = delete;
    TModulePathCache& operator=(const TModulePathCache&) = delete;

    // The path of each process of answer, in its order (empty where it cannot be read):
    // kept from the previous answer for the same process, otherwise read now. Afterwards
    // only the processes of answer are kept.
    std::vector<std::optional<std::wstring>> PathsOf(const std::vector<TProcessRecord>& answer);

    // The identity of the file path of a process of the newest answer (same id and
    // creation time): read at the first question, then kept for as long as the process is
    // kept, unless the read failed or ReadSought has dropped it since. For any other
    // process it is read now and not kept.
    std::optional<TFileIdentity> IdentityOf(const TProcessRecord& process,
                                            const std::wstring& path);

    // What a lookup learns of the file it seeks.
    struct TSoughtFile {
        std::optional<TFileIdentity> Identity;
        // The identities kept for the processes were dropped just now: whatever the caller
        // took from them in this snapshot is to be asked again.
        bool KeptDropped = false;
    };

    // Reads the identity of the sought file path (upperPath: its upper-cased text, the
    // key). When it differs from the one read for the same file in the last answers, or
    // the file was not sought in them, the file a running process was started from may
    // have been replaced as well: the identities kept for the processes are dropped, at
    // most once per answer, and read again when asked.
    TSoughtFile ReadSought(const std::wstring& upperPath, const std::wstring& path);

  private:
    struct TKnown {
        LONGLONG CreateTime;
        std::wstring Path;
        std::optional<TFileIdentity> Identity; // nothing: not read, or the read failed
    };
    struct TSeen {
        std::optional<TFileIdentity> Identity;
        uint64_t Answer; // the number of the last answer in which it was read
    };

    void DropKeptIdentities();

    TReader reader_;
    TIdentityReader identityReader_;
    std::mutex lock_;
    std::unordered_map<DWORD, TKnown> known_;
    // The sought files by upper-cased path; forgotten when not sought for a while.
    std::unordered_map<std::wstring, TSeen> sought_;
    uint64_t answers_ = 0;
    uint64_t droppedInAnswer_ = 0;
};

} // namespace stvx
