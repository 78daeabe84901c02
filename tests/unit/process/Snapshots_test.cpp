// Sorted lookup in the snapshots, from given entries (no real processes or windows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process/ConsoleWindowList.h"
#include "process/ModulePath.h"
#include "process/ProcessList.h"

namespace stvx::test {
namespace {

// Casts a plain number to a window handle, so each entry gets a handle that the test can compare
// by value without creating any window.
HWND FakeWnd(uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

// Pre-increment gives ids 104, 108, 112 and so on for positions 0, 1, 2. Every entry gets the same
// creation time of -7, so only the path and the id tell entries apart.
std::vector<TProcessEntry> Entries(const std::vector<std::wstring>& paths) {
    std::vector<TProcessEntry> entries;
    DWORD pid = 100;
    for (const auto& path : paths)
        entries.push_back({pid += 4, path, -7});
    return entries;
}

const std::vector<std::wstring> kPaths = {
    L"C:\\Games\\HLDS.EXE",
    L"C:\\windows\\system32\\svchost.exe",
    L"c:\\games\\cs2\\srcds.exe",
    L"C:\\Games\\tf\\srcds.exe",
    L"D:\\a.exe",
    L"C:\\Program Files\\Stavrix\\stvx.exe",
    L"C:\\Games\\hlds2.exe",
    L"C:\\windows\\explorer.exe",
    L"C:\\Games\\HLDS.EXE.bak",
};

TEST(ProcessListLookup, SortedOrderReadsThroughSortIndex) {
    const TProcessList list(Entries(kPaths));
    ASSERT_EQ(list.Count(), static_cast<int>(kPaths.size()));
    // GetItem(k).SortIndex names the entry that is k-th in sorted order, so following it for k and
    // k+1 must give paths in non-decreasing order.
    for (int k = 0; k + 1 < list.Count(); ++k) {
        const auto& a = list.GetItem(list.GetItem(k).SortIndex).ImagePath;
        const auto& b = list.GetItem(list.GetItem(k + 1).SortIndex).ImagePath;
        EXPECT_LE(CompareImagePath(a, b), 0) << k;
    }
    // Entries never move: list position k still holds the k-th path given.
    for (int k = 0; k < list.Count(); ++k)
        EXPECT_EQ(list.GetItem(k).ImagePath, kPaths[k]);
}

TEST(ProcessListLookup, FindsEveryPathInAnyLetterCase) {
    const TProcessList list(Entries(kPaths));
    for (int k = 0; k < list.Count(); ++k) {
        std::wstring lower = kPaths[k], upper = kPaths[k];
        for (auto& c : lower)
            c = towlower(c);
        for (auto& c : upper)
            c = towupper(c);
        // The lookup must return the entry's list position k, not its rank in sorted order.
        EXPECT_EQ(list.IndexOfPath(kPaths[k]), k);
        EXPECT_EQ(list.IndexOfPath(lower), k);
        EXPECT_EQ(list.IndexOfPath(upper), k);
    }
}

TEST(ProcessListLookup, MissesGiveMinusOne) {
    const TProcessList list(Entries(kPaths));
    // C:\Games\HLDS is a prefix of a listed path, and HLDS.EXE.ba sorts between HLDS.EXE and
    // HLDS.EXE.bak, so a search that settles on a near neighbour would wrongly report a hit. The
    // streamed length shows which case failed.
    for (const wchar_t* path :
         {L"C:\\Games\\HLDS", L"C:\\Games\\HLDS.EXE.ba", L"", L"Z:\\nothing.exe"})
        EXPECT_EQ(list.IndexOfPath(path), -1) << std::wstring(path).size();
    EXPECT_EQ(TProcessList(std::vector<TProcessEntry>{}).IndexOfPath(L"C:\\Games\\HLDS.EXE"), -1);
}

TEST(ProcessListLookup, SingleEntryAndTwinsAreFound) {
    const TProcessList one(Entries({L"C:\\x\\srv.exe"}));
    EXPECT_EQ(one.GetItem(0).SortIndex, 0);
    EXPECT_EQ(one.IndexOfPath(L"c:\\X\\SRV.exe"), 0);
    // The same path appears twice in different letter case, and the lookup may settle on either
    // copy, so only position 1 or 3 is required.
    const TProcessList twins(
        Entries({L"C:\\b.exe", L"C:\\x\\srv.exe", L"C:\\a.exe", L"C:\\X\\SRV.EXE"}));
    const int found = twins.IndexOfPath(L"C:\\x\\srv.exe");
    EXPECT_TRUE(found == 1 || found == 3) << found;
}

TEST(ProcessListLookup, GetItemOutOfRangeThrows) {
    const TProcessList list(Entries({L"C:\\x\\srv.exe"}));
    // Both one past the end and -1 must throw rather than read outside the entries.
    EXPECT_THROW(list.GetItem(1), std::out_of_range);
    EXPECT_THROW(list.GetItem(-1), std::out_of_range);
}

TEST(ConsoleWindowLookup, ProcessIdsCompareUnsigned) {
    // The ids straddle 0x80000000, so a signed comparison would sort the high-bit ids before 3 and
    // 5. All ids differ, which lets the order check be strict. Entry i gets window 0x1000+i.
    const std::vector<DWORD> ids = {5, 0x80000000u, 3, 0xFFFFFFFFu, 0x7FFFFFFFu, 1u << 31 | 7, 12};
    std::vector<TConsoleWindowEntry> entries;
    for (size_t i = 0; i < ids.size(); ++i)
        entries.push_back({ids[i], FakeWnd(0x1000 + i), 0});
    const TConsoleWindowList list(entries);
    for (int k = 0; k + 1 < list.Count(); ++k)
        EXPECT_LT(list.GetItem(list.GetItem(k).SortIndex).ProcessID,
                  list.GetItem(list.GetItem(k + 1).SortIndex).ProcessID);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(list.WindowOfProcess(ids[i]), FakeWnd(0x1000 + i)) << ids[i];
    // Each missing id falls right next to listed ones: 4 lies between 3 and 5, 0x80000001 lies
    // between 0x80000000 and 0x80000007, and 0xFFFFFFFE is just below the largest id.
    for (DWORD missing : {0u, 4u, 0x80000001u, 0xFFFFFFFEu})
        EXPECT_EQ(list.WindowOfProcess(missing), nullptr) << missing;
}

TEST(ConsoleWindowLookup, EmptyListFindsNothing) {
    EXPECT_EQ(TConsoleWindowList(std::vector<TConsoleWindowEntry>{}).WindowOfProcess(0), nullptr);
    EXPECT_EQ(TConsoleWindowList(std::vector<TConsoleWindowEntry>{}).WindowOfProcess(4), nullptr);
}

TEST(ModulePath, NtPrefixIsDropped) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"\\??\\C:\\x\\srv.exe", L"C:\\x\\srv.exe"},
        {L"C:\\x\\srv.exe", L"C:\\x\\srv.exe"},
        {L"\\\\?\\C:\\x\\srv.exe", L"\\\\?\\C:\\x\\srv.exe"},
        {L"\\??", L"\\??"},
        {L"\\??\\", L""},
        {L"C:\\x\\\\??\\srv.exe", L"C:\\x\\\\??\\srv.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropNtPrefix(c.in), c.out) << c.in;
}

} // namespace
} // namespace stvx::test
