// Paths kept from one snapshot to the next: served again only for the same process id
// with the same creation time, read anew otherwise, forgotten once a process is gone.
#include "process/ModulePathCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "process/ProcessList.h"

using namespace stvx;

namespace {

// The machine as the reader sees it: the path of each readable process id. Every read
// is recorded, and each read of an id gives a new version of its path, so that a path
// served from the cache shows by its old version.
std::map<DWORD, std::wstring> readable;
std::vector<DWORD> reads;

bool FakeRead(DWORD ProcessID, std::wstring& Path) {
    reads.push_back(ProcessID);
    const auto it = readable.find(ProcessID);
    if (it == readable.end()) return false;
    Path = it->second + L"#" + std::to_wstring(reads.size());
    return true;
}

using Paths = std::vector<std::optional<std::wstring>>;

TEST(ModulePathCache, SameIdAndCreationTimeOnlyAreServedAgain) {
    readable = {{8, L"C:\\a.exe"}, {12, L"C:\\b.exe"}, {20, L"C:\\c.exe"}};
    reads.clear();
    TModulePathCache cache(&FakeRead);
    const struct {
        const char* step;
        std::vector<TProcessRecord> answer;
        std::vector<DWORD> readNow;
        Paths paths;
    } steps[] = {
        {"FirstAnswerReadsAll",
         {{8, 100}, {12, 200}, {16, 300}},
         {8, 12, 16},
         {L"C:\\a.exe#1", L"C:\\b.exe#2", std::nullopt}},
        // The unreadable process is tried again; the others come from the cache.
        {"SameAnswerReadsOnlyTheUnreadable",
         {{8, 100}, {12, 200}, {16, 300}},
         {16},
         {L"C:\\a.exe#1", L"C:\\b.exe#2", std::nullopt}},
        {"ReusedIdWithNewCreationTimeIsReadAgain",
         {{12, 250}, {8, 100}},
         {12},
         {L"C:\\b.exe#5", L"C:\\a.exe#1"}},
        {"NewProcessIsRead",
         {{8, 100}, {12, 250}, {20, 50}},
         {20},
         {L"C:\\a.exe#1", L"C:\\b.exe#5", L"C:\\c.exe#6"}},
        // 12 and 20 are left out of an answer and dropped, though they come back as the
        // same processes.
        {"GoneProcessIsDropped", {{8, 100}}, {}, {L"C:\\a.exe#1"}},
        {"DroppedProcessIsReadAgain",
         {{8, 100}, {12, 250}, {20, 50}},
         {12, 20},
         {L"C:\\a.exe#1", L"C:\\b.exe#7", L"C:\\c.exe#8"}},
        {"EmptyAnswerDropsAll", {}, {}, {}},
        {"AfterwardsAllAreRead", {{8, 100}}, {8}, {L"C:\\a.exe#9"}},
    };
    for (const auto& s : steps) {
        const size_t before = reads.size();
        EXPECT_EQ(cache.PathsOf(s.answer), s.paths) << s.step;
        EXPECT_EQ(std::vector<DWORD>(reads.begin() + before, reads.end()), s.readNow) << s.step;
    }
}

// A native answer of whole records: id at its place in the 64-bit layout, creation time
// at its own.
std::vector<TProcessRecord> answer;

LONG NTAPI AnswerQuery(ULONG, PVOID buffer, ULONG length, PULONG needed) {
    constexpr ULONG kRecord = 0x100;
    const ULONG total = static_cast<ULONG>(answer.size()) * kRecord;
    if (length < total) {
        *needed = total;
        return kStatusInfoLengthMismatch;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < answer.size(); ++i) {
        const ULONG next = i + 1 < answer.size() ? kRecord : 0;
        const ULONG_PTR pid = answer[i].ProcessID;
        std::memcpy(bytes + i * kRecord, &next, sizeof next);
        std::memcpy(bytes + i * kRecord + 0x20, &answer[i].CreateTime, sizeof(LONGLONG));
        std::memcpy(bytes + i * kRecord + 0x50, &pid, sizeof pid);
    }
    return 0;
}

std::vector<std::wstring> ListedPaths(const TProcessList& list) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < list.Count(); ++i)
        paths.push_back(std::to_wstring(list.GetItem(i).ProcessID) + L" " +
                        list.GetItem(i).ImagePath);
    return paths;
}

TEST(ModulePathCache, SnapshotsOfTheNativeQueryShareIt) {
    readable = {{8, L"\\??\\C:\\a.exe"}, {12, L"C:\\b.exe"}};
    reads.clear();
    TModulePathCache cache(&FakeRead);
    answer = {{8, 100}, {12, 200}, {16, 300}};
    const TProcessList first(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(ListedPaths(first), (std::vector<std::wstring>{L"8 C:\\a.exe#1", L"12 C:\\b.exe#2"}));
    EXPECT_EQ(first.IndexOfPath(L"c:\\B.EXE#2"), 1);

    answer = {{12, 200}, {8, 999}, {16, 300}};
    const TProcessList second(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(ListedPaths(second),
              (std::vector<std::wstring>{L"12 C:\\b.exe#2", L"8 C:\\a.exe#4"}));
    EXPECT_EQ(reads, (std::vector<DWORD>{8, 12, 16, 8, 16}));
}

} // namespace
