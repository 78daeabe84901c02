// The executable paths of the running processes, and the identities of those files,
// kept from one snapshot to the next. A process's executable never changes while it
// lives, so a path read once serves every later snapshot that lists the same process; a
// check pass in which no process started or ended then opens none of their files and
// reads no path. The file at that path can change, though (a game update renames the
// running executable aside and puts a new one in its place), so the identities kept for
// the processes are trusted only against a sought file that has looked the same since
// before they were read; otherwise they are dropped and read again.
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
// paths of the processes of the newest answer only. A path that cannot be read is not
// kept: it is tried again in the next answer (a process may refuse at first and answer
// later). Locked, so snapshots on several threads may share it. Allocation failures
// propagate.
//
// Why a kept identity can be trusted: the identities kept for the processes were all read
// after the last drop. A sought file's record counts only while the file was read in every
// snapshot since its record began and looked the same each time, and only when the record
// began no later than that drop: then the file was as it is now whenever a kept identity
// was read. A sought file that is new, changed or not read in the previous snapshot begins
// a new record and so drops the kept identities. Every snapshot counts, whichever
// enumeration served it. Drops are limited to one per answer, so that a pass in which many
// servers stopped at once reads the processes' files once; a drop asked for after the
// answer's own drop is done when the next snapshot begins, so that the processes' files
// are all read again within that one pass.
//
// What no rule over the sought files can see: a file changed and changed back between two
// reads of it, with a process's file read in between (an update rolled back within one
// check interval), or a file shared by hard links of which only one is replaced. A kept
// identity may then hide a running process; a caller that acts on a miss reads the
// processes' files again first (IdentityAfresh).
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

    // Begins a new answer. The path of each process of answer, in its order (empty where
    // it cannot be read): kept from the previous answer for the same process, otherwise
    // read now. Afterwards only the processes of answer are kept.
    std::vector<std::optional<std::wstring>> PathsOf(const std::vector<TProcessRecord>& answer);

    // A snapshot served by the older enumeration, which gives no creation times: it begins
    // an answer for the sought files' records and keeps the processes of the previous one.
    void BeginAnswerWithoutPaths();

    // The path of a process read now, by the reader; nothing is kept.
    bool ReadPath(DWORD processId, std::wstring& path) const { return reader_(processId, path); }

    // The identity of the file path of a process of the newest answer (same id and
    // creation time): read at the first question, then kept, a failed read too, until the
    // process leaves the answers or the kept identities are dropped. For any other process
    // it is read now and not kept.
    // readNow, when given, says whether the file was opened by this call.
    std::optional<TFileIdentity> IdentityOf(const TProcessRecord& process, const std::wstring& path,
                                            bool* readNow = nullptr);

    // The identity of the file path of a process, read now; kept as IdentityOf keeps it.
    std::optional<TFileIdentity> IdentityAfresh(const TProcessRecord& process,
                                                const std::wstring& path);

    // What a lookup learns of the file it seeks.
    struct TSoughtFile {
        std::optional<TFileIdentity> Identity;
        // The identities kept for the processes were dropped just now: whatever the caller
        // took from them in this snapshot is to be asked again.
        bool KeptDropped = false;
    };

    // Reads the identity of the sought file path (upperPath: its upper-cased text, the
    // key) and drops the kept identities when its record does not vouch for them (see
    // the contract).
    TSoughtFile ReadSought(const std::wstring& upperPath, const std::wstring& path);

  private:
    struct TKnown {
        LONGLONG CreateTime;
        std::wstring Path;
        bool IdentityRead = false;
        std::optional<TFileIdentity> Identity; // nothing: the read failed
    };
    struct TSeen {
        std::optional<TFileIdentity> Identity;
        uint64_t Since;  // the read that began this record
        uint64_t Answer; // the answer of its last read
    };

    void BeginAnswer();
    void DropKeptIdentities();

    TReader reader_;
    TIdentityReader identityReader_;
    std::mutex lock_;
    std::unordered_map<DWORD, TKnown> known_;
    // The sought files of this answer and the previous one, by upper-cased path.
    std::unordered_map<std::wstring, TSeen> sought_;
    uint64_t answers_ = 0;
    uint64_t reads_ = 0;                    // sought reads and drops, in order
    uint64_t lastDrop_ = 0;                 // the place of the last drop among them
    uint64_t droppedInAnswer_ = UINT64_MAX; // the answer of the last drop
    bool dropDue_ = false;                  // a drop waits for the next answer
};

} // namespace stvx
