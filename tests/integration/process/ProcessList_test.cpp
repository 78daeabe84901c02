// Process snapshots of the real machine: loading modes, lookup by path, and the
// operations on a listed process.
#include <gtest/gtest.h>

#include "tests/integration/process/ServerUnderTest.h"

using namespace stvx;
using namespace stvx::test;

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
