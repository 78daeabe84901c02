// Process snapshots of the real machine: loading modes, lookup by path, and the
// operations on a listed process.
#include <gtest/gtest.h>

#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {
namespace {

LONG NTAPI DeniedQuery(ULONG, PVOID, ULONG, PULONG) {
    return static_cast<LONG>(0xC0000022);
}

struct ModeCase {
    const char* name;
    TProcessListMode mode;
    NtQuerySystemInformationFn query; // null: the real entry point
    bool missingEntryPoint;
    bool listsProcesses;
};

class SnapshotModes : public testing::TestWithParam<ModeCase> {};

TEST_P(SnapshotModes, ListThisProcessUnlessTheNativeQueryAloneFails) {
    const ModeCase& c = GetParam();
    const NtQuerySystemInformationFn query =
        c.missingEntryPoint ? nullptr : (c.query ? c.query : NtQuerySystemInformationProc());
    const TProcessList list(c.mode, query);
    const int found = list.IndexOfPath(OwnExe());
    if (!c.listsProcesses) {
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(found, -1);
        return;
    }
    // Other copies of this test program may run meanwhile: any of them may be found, and
    // this one is listed under its path.
    ASSERT_GE(found, 0);
    EXPECT_EQ(CompareImagePath(list.GetItem(found).ImagePath, OwnExe()), 0);
    int own = -1;
    for (int k = 0; k < list.Count(); ++k)
        if (list.GetItem(k).ProcessID == GetCurrentProcessId()) own = k;
    ASSERT_GE(own, 0);
    EXPECT_EQ(list.GetItem(own).ImagePath, OwnExe());
    for (int k = 0; k + 1 < list.Count(); ++k)
        EXPECT_LE(CompareImagePath(list.GetItem(list.GetItem(k).SortIndex).ImagePath,
                                   list.GetItem(list.GetItem(k + 1).SortIndex).ImagePath),
                  0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SnapshotModes,
    testing::Values(ModeCase{"Auto", pmAuto, nullptr, false, true},
                    ModeCase{"NtQuery", pmNtQuery, nullptr, false, true},
                    ModeCase{"PsApi", pmPsApi, nullptr, false, true},
                    ModeCase{"OtherModeValueIsPsApi", 9, &DeniedQuery, false, true},
                    ModeCase{"AutoFallsBackOnRefusal", pmAuto, &DeniedQuery, false, true},
                    ModeCase{"AutoFallsBackWithoutEntryPoint", pmAuto, nullptr, true, true},
                    ModeCase{"NtQueryRefused", pmNtQuery, &DeniedQuery, false, false},
                    ModeCase{"NtQueryWithoutEntryPoint", pmNtQuery, nullptr, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessFinders, NativeFinderFailsAloneWhenRefused) {
    EXPECT_EQ(FindProcessIdByPathNt(OwnExe(), &DeniedQuery), 0u);
    EXPECT_EQ(FindProcessIdByPathNt(OwnExe(), nullptr), 0u);
    const DWORD pid = FindProcessIdByPathPsApi(OwnExe());
    std::wstring path;
    ASSERT_TRUE(ReadModulePath(pid, path));
    EXPECT_EQ(CompareImagePath(path, OwnExe()), 0);
}

TEST(ProcessSnapshot, FindsServerByPathAndIdentity) {
    const ServerFolder f;
    const std::wstring link = f.folder.Path() + L"\\LINK.EXE";
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), f.exe.c_str(), nullptr));
    ServerUnderTest byName, byLink;
    ASSERT_EQ(byName.Start(f.exe), 0u);
    ASSERT_TRUE(byName.Info());

    const TProcessList one;
    std::wstring lower = f.exe;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    for (const auto& path : {f.exe, lower}) {
        const int i = one.IndexOfPath(path);
        ASSERT_GE(i, 0);
        EXPECT_EQ(one.GetItem(i).ProcessID, byName.Pid());
        EXPECT_EQ(CompareImagePath(one.GetItem(i).ImagePath, f.exe), 0);
    }
    // The link names the same file; no listed path spells it, so only identity finds it.
    EXPECT_EQ(one.GetItem(one.IndexOfPath(link)).ProcessID, byName.Pid());
    EXPECT_EQ(one.IndexOfPath(f.folder.Path() + L"\\missing.exe"), -1);

    // Started through the link, the second copy is listed under the link's name.
    ASSERT_EQ(byLink.Start(link), 0u);
    ASSERT_TRUE(byLink.Info());
    const TProcessList two;
    const int i = two.IndexOfPath(link);
    ASSERT_GE(i, 0);
    EXPECT_EQ(two.GetItem(i).ProcessID, byLink.Pid());
    EXPECT_EQ(CompareImagePath(two.GetItem(i).ImagePath, link), 0);
}

// The identity scan over listed files that no process runs: each lookup by another
// spelling finds the first entry in list order that is the same file, twice over in one
// snapshot (the second round from what the first one learnt), and a sought file that
// does not exist is found nowhere but under its own text.
TEST(ProcessSnapshot, IdentityScanFindsTheFirstEntryOfTheSameFile) {
    const fakesrv::TempFolder folder;
    const auto at = [&](const wchar_t* name) { return folder.Path() + L"\\" + name; };
    for (const wchar_t* name : {L"a.exe", L"b.exe", L"c.exe"}) {
        const UniqueFileHandle file(CreateFileW(at(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << name;
    }
    const struct {
        const wchar_t* link;
        const wchar_t* target;
    } links[] = {{L"a2.exe", L"a.exe"},
                 {L"link a.exe", L"a.exe"},
                 {L"link b.exe", L"b.exe"},
                 {L"link c.exe", L"c.exe"}};
    for (const auto& l : links)
        ASSERT_TRUE(CreateHardLinkW(at(l.link).c_str(), at(l.target).c_str(), nullptr)) << l.link;

    // List order differs from sorted order; a.exe is listed twice, under two names.
    std::vector<TProcessEntry> entries;
    for (const wchar_t* name : {L"c.exe", L"gone.exe", L"a2.exe", L"b.exe", L"a.exe"})
        entries.push_back({static_cast<DWORD>(100 + entries.size()), at(name), 0});
    const TProcessList list(std::move(entries));

    std::wstring lowerGone = at(L"gone.exe");
    CharLowerBuffW(lowerGone.data(), static_cast<DWORD>(lowerGone.size()));
    const struct {
        std::wstring path;
        int index;
    } cases[] = {
        {at(L"link a.exe"), 2},   // a2.exe comes before a.exe in list order
        {at(L"link b.exe"), 3},   // by identity
        {at(L"link c.exe"), 0},   // by identity
        {at(L"gone.exe"), 1},     // no file, but listed under this text
        {lowerGone, 1},           // the same text in another case
        {at(L"missing.exe"), -1}, // neither listed nor a file
        {folder.Path(), -1},      // a folder is no executable
        {at(L"a.exe"), 4},        // the text search comes first
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
            EXPECT_EQ(list.IndexOfPath(c.path), c.index) << round << " " << c.path.size();
}

TEST(ProcessSnapshot, TerminateAndSetAffinityActOnTheEntry) {
    const ServerFolder f;
    ServerUnderTest s;
    ASSERT_EQ(s.Start(f.exe, L"", true, static_cast<DWORD>(OwnAffinity())), 0u);
    ASSERT_TRUE(s.Info());
    const TProcessList list;
    const int i = list.IndexOfPath(f.exe);
    ASSERT_GE(i, 0);

    list.SetAffinity(i, 1);
    const auto info = s.Ask();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->affinity, 1u);
    // Someone else changes the mask: the next call puts it back.
    {
        const UniqueKernelHandle other = OpenProcessHandle(PROCESS_SET_INFORMATION, s.Pid());
        ASSERT_TRUE(SetProcessAffinityMask(other.get(), OwnAffinity()));
        ASSERT_EQ(s.Ask()->affinity, OwnAffinity());
    }
    list.SetAffinity(i, 1);
    EXPECT_EQ(s.Ask()->affinity, 1u);

    list.Terminate(i);
    EXPECT_TRUE(s.Exited(kExitTimeoutMs));
    // The entry outlives its process; acting on it again is silent.
    list.SetAffinity(i, 1);
    list.Terminate(i);
    EXPECT_EQ(TProcessList().IndexOfPath(f.exe), -1);
}

TEST(ProcessSnapshot, PathOfTheLongestLengthIsReadWhole) {
    const ServerFolder f;
    // The folder name fills the path of the copy up to 259 characters.
    const size_t name =
        kModulePathChars - f.folder.Path().size() - 2 - std::wstring(L"fakesrv.exe").size();
    const std::wstring folder = f.folder.Path() + L"\\" + std::wstring(name, L'd');
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring exe = fakesrv::CopyFakeServer(folder);
    ASSERT_EQ(exe.size(), kModulePathChars);
    ServerUnderTest s;
    ASSERT_EQ(s.Start(exe), 0u);
    ASSERT_TRUE(s.Info());

    const TProcessList list;
    const int i = list.IndexOfPath(exe);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.GetItem(i).ProcessID, s.Pid());
    EXPECT_EQ(list.GetItem(i).ImagePath, exe);
    EXPECT_EQ(FindProcessIdByPath(exe), s.Pid());
    // The way taken for processes that refuse query and read rights reads it the same.
    std::wstring limited;
    ASSERT_TRUE(ReadImagePathLimited(s.Pid(), limited));
    EXPECT_EQ(limited, exe);
}

TEST(ProcessSnapshot, LimitedQueryReadsTheSamePathAsTheFullOne) {
    std::wstring full, limited;
    ASSERT_TRUE(ReadModulePath(GetCurrentProcessId(), full));
    ASSERT_TRUE(ReadImagePathLimited(GetCurrentProcessId(), limited));
    EXPECT_EQ(limited, full);
    EXPECT_FALSE(ReadImagePathLimited(0xFFFFFFF0u, limited)); // no such process
}

} // namespace
} // namespace stvx::test
