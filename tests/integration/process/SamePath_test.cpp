// The path-identity rule on real files.
#include <gtest/gtest.h>

#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {
namespace {

struct Files {
    Files() {
        const std::wstring dir = folder.Path();
        a = dir + L"\\a.exe";
        link = dir + L"\\hard link of a.exe";
        other = dir + L"\\other.exe";
        missing = dir + L"\\missing.exe";
        for (const auto& path : {a, other}) {
            const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            EXPECT_TRUE(file);
        }
        EXPECT_TRUE(CreateHardLinkW(link.c_str(), a.c_str(), nullptr));
        wchar_t buffer[MAX_PATH + 1] = {};
        const DWORD n = GetShortPathNameW(link.c_str(), buffer, MAX_PATH + 1);
        shortLink = std::wstring(buffer, n);
    }
    fakesrv::TempFolder folder;
    std::wstring a, link, shortLink, other, missing;
};

TEST(SamePath, Table) {
    const Files f;
    std::wstring lowerA = f.a;
    CharLowerBuffW(lowerA.data(), static_cast<DWORD>(lowerA.size()));
    ASSERT_FALSE(f.shortLink.empty());
    ASSERT_NE(f.shortLink, f.link); // a long name has a short name of its own
    const struct {
        const char* name;
        std::wstring a, b;
        bool same;
    } cases[] = {
        // Equal texts decide without touching a file: these files do not exist.
        {"EqualIgnoringCase", L"C:\\NO SUCH\\B.EXE", L"c:\\no such\\b.exe", true},
        {"TwoEmptyTexts", L"", L"", true},
        {"SameFileOtherCase", f.a, lowerA, true},
        {"HardLink", f.a, f.link, true},
        {"ShortName", f.shortLink, f.a, true},
        {"OtherFile", f.a, f.other, false},
        {"TwoMissingFiles", f.missing, f.folder.Path() + L"\\missing too.exe", false},
        {"FirstMissing", f.missing, f.a, false},
        {"SecondMissing", f.a, f.missing, false},
        {"OneEmpty", f.a, L"", false},
        {"FolderIsNoFile", f.folder.Path(), f.folder.Path() + L"\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.name;
}

TEST(SamePath, RunningAndOpenFilesAreCompared) {
    const Files f;
    // Held open without sharing by another handle, the file is still compared.
    const UniqueFileHandle held(CreateFileW(f.a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_TRUE(SamePath(f.link, f.a));
    // Our own executable, mapped and running, under its short name.
    wchar_t shortOwn[MAX_PATH + 1] = {};
    const DWORD n = GetShortPathNameW(OwnExe().c_str(), shortOwn, MAX_PATH + 1);
    ASSERT_GT(n, 0u);
    ASSERT_NE(std::wstring(shortOwn, n), OwnExe());
    EXPECT_TRUE(SamePath(std::wstring(shortOwn, n), OwnExe()));
}

} // namespace
} // namespace stvx::test
