// A point-in-time picture of the running processes with the path of their executable,
// sorted for lookup by path. The check pass takes one per pass, so that each server's
// lookup is a search over texts instead of a fresh enumeration.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "process/FileIdentity.h"
#include "process/NativeQuery.h"

namespace stvx {

class TModulePathCache;

struct TProcessEntry {
    DWORD ProcessID = 0;
    std::wstring ImagePath;  // module path, at most 259 characters, without "\??\"
    int32_t SortIndex = 0;   // one slot of the sort permutation
    LONGLONG CreateTime = 0; // from the native query; with the id it names the process
};

// The older enumeration's list of process ids: EnumProcessIds' shape.
using TProcessIdsFn = std::vector<DWORD> (*)();

// How a snapshot is loaded: native query with PsAPI as fallback, native only, PsAPI only
// (any other value).
using TProcessListMode = uint8_t;
constexpr TProcessListMode pmAuto = 0;
constexpr TProcessListMode pmNtQuery = 1;
constexpr TProcessListMode pmPsApi = 2;

// Contract: filled and sorted in the constructor, read-only afterwards; GUI thread only.
// Processes that cannot be opened for query and read, or whose path cannot be read, are
// left out silently. Entries keep the order in which they were added; the sorted order
// lives in their SortIndex slots. GetItem throws std::out_of_range for a bad index;
// Terminate and SetAffinity fail silently (the process may have ended meanwhile).
// IndexOfPath keeps what it learns of the listed and the sought files for the snapshot's
// life (a file replaced meanwhile is seen as it was at its first look); with a path cache
// it takes the listed files' identities from it, so that their processes' files are read
// again only when the cache drops what it kept (a sought file new or changed), or when a
// caller about to act on a miss asks for them read anew (IndexOfPathAfresh).
class TProcessList {
  public:
    // paths, when given, serves the paths of processes that an earlier snapshot taken
    // with it has read (native query only; it must outlive the snapshot). Without it
    // every listed process is opened and read, and each listed file that a lookup needs
    // is read once per snapshot. ids lists the processes for the older enumeration (null:
    // EnumProcessIds); with a path cache, their paths are read by the cache's reader.
    explicit TProcessList(TProcessListMode mode = pmAuto,
                          NtQuerySystemInformationFn query = NtQuerySystemInformationProc(),
                          TModulePathCache* paths = nullptr, TProcessIdsFn ids = nullptr);
    // A snapshot of the given entries, sorted like a loaded one (their SortIndex slots
    // are reset). Lets callers and tests look up paths that no real process runs.
    explicit TProcessList(std::vector<TProcessEntry> entries);

    TProcessList(const TProcessList&) = delete;
    TProcessList& operator=(const TProcessList&) = delete;

    int Count() const { return static_cast<int>(FList.size()); }
    // The entry at list position index (list order, not sorted order).
    const TProcessEntry& GetItem(int index) const { return FList.at(index); }

    void Clear() {
        FList.clear();
        scan_.clear();
        sought_.clear();
    }
    void LoadAuto();
    // False, with the list empty, when there is no entry point or the query failed.
    bool LoadByNtQuery();
    void LoadByPsApi();

    // List position of a process whose executable is the file path, or -1: a binary
    // search by path ignoring case, then, when it misses, the first entry in list order
    // that SamePath holds for. That scan reads the identity of the file path once per
    // snapshot, and that of each listed file at most once per snapshot (with a path
    // cache, once per process until the cache drops it); a file path that cannot be
    // opened opens none.
    int IndexOfPath(const std::wstring& path) const;

    // As IndexOfPath, with every listed file compared read from the disk after this
    // snapshot read the file path, not taken from the path cache: what the cache kept may
    // hide a running process (a file changed and changed back between two reads). One
    // such reading of each listed file serves every call after the snapshot's last read of
    // a sought file; the cache keeps what it read.
    int IndexOfPathAfresh(const std::wstring& path) const;

    // EnableDebugPrivilege, then terminates the process of entry index with exit code 0.
    void Terminate(int index) const;
    void SetAffinity(int index, DWORD mask) const;

  private:
    // What the identity scan knows of one entry's file.
    struct TScanEntry {
        std::wstring UpperPath;
        bool IdentityRead = false;
        std::optional<TFileIdentity> Identity;
        uint64_t ReadAt = 0; // the place of its reading among reads_, 0: from the cache
    };
    struct TSoughtEntry {
        std::optional<TFileIdentity> Identity;
        uint64_t ReadAt = 0;
    };

    void AddProcess(DWORD processId);
    void Append(DWORD processId, std::wstring modulePath, LONGLONG createTime = 0);
    void Sort();
    int IndexOfText(const std::wstring& path) const;
    int IndexOfSameFile(const std::wstring& path, bool afresh) const;
    void PrepareScan() const;
    const std::optional<TFileIdentity>& IdentityOf(int index) const;
    const std::optional<TFileIdentity>& IdentityReadAfter(int index, uint64_t after) const;
    const TSoughtEntry& Sought(const std::wstring& upperPath, const std::wstring& path) const;

    NtQuerySystemInformationFn query_;
    TProcessIdsFn ids_ = nullptr;
    TModulePathCache* FPaths = nullptr;
    std::vector<TProcessEntry> FList;
    // Parallel to FList once a lookup has missed; filled lazily, emptied with FList.
    mutable std::vector<TScanEntry> scan_;
    // The sought files' identities by upper-cased path, read at their first lookup.
    mutable std::unordered_map<std::wstring, TSoughtEntry> sought_;
    // Files read from the disk by this snapshot, sought and listed, in order.
    mutable uint64_t reads_ = 0;
};

// The snapshot's order of paths: CompareStringW in the user's locale, ignoring case;
// negative, zero or positive.
int32_t CompareImagePath(const std::wstring& a, const std::wstring& b);

} // namespace stvx
