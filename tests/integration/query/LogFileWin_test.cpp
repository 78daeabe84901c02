// The month's log file on a real file system.
#include "platform/LogFileWin.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "core/AppDir.h"
#include "win/Handles.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"

namespace stvx::test {
namespace {

using namespace std::string_literals;

// Shares reading and writing so a file another handle holds open can still be read; "<missing>"
// makes a comparison fail with a readable value.
std::string ReadAll(const std::wstring& path) {
    UniqueFileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f) return "<missing>";
    std::string data(GetFileSize(f.get(), nullptr), '\0');
    DWORD got = 0;
    ReadFile(f.get(), data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
    // Trimmed to what was read, in case the file shrank between sizing and reading.
    data.resize(got);
    return data;
}

// CREATE_ALWAYS truncates, so the file holds exactly `bytes`; ASSERT_TRUE only returns from this
// helper, not from the test.
void WriteAll(const std::wstring& path, const std::string& bytes) {
    UniqueFileHandle f(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD put = 0;
    ASSERT_TRUE(f &&
                WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr));
}

// The last second of January and the first of February, so one step of the clock crosses into the
// next month's file.
constexpr TLocalTime kJanuary{2026, 1, 31, 23, 59, 59};
constexpr TLocalTime kFebruary{2026, 2, 1, 0, 0, 0};

class LogFileTest : public ::testing::Test {
  protected:
    // Two levels below the temporary folder, neither of them there yet.
    std::wstring AppFolder() const { return tmp.Path() + L"\\program\\stvx\\"; }
    std::wstring January() const { return AppFolder() + L"logs\\2026-01.log"; }
    fakesrv::TempFolder tmp;
};

TEST_F(LogFileTest, LinesGoToTheMonthsFile) {
    EXPECT_TRUE(AppendLogFileAt(AppFolder(), kJanuary, L"one"));
    EXPECT_TRUE(AppendLogFileAt(AppFolder(), kJanuary, L"\u017C\u00F3\u0142w"));
    EXPECT_TRUE(AppendLogFileAt(AppFolder(), kFebruary, L"feb"));
    // Each appended line after the first in a file is preceded by a CR LF pair, two bytes per
    // character; the February file starts fresh with only its mark and "feb".
    EXPECT_EQ(ReadAll(January()), "\xFF\xFEo\0n\0e\0\x0D\0\x0A\0\x7C\x01\xF3\0\x42\x01w\0"s);
    EXPECT_EQ(ReadAll(AppFolder() + L"logs\\2026-02.log"), "\xFF\xFE"
                                                           "f\0e\0b\0"s);
}

TEST_F(LogFileTest, AnOddLengthIsRealigned) {
    ASSERT_TRUE(AppendLogFileAt(AppFolder(), kJanuary, L"one"));
    // Seven bytes remain: the two-byte mark and five bytes of text, one short of a whole
    // character.
    WriteAll(January(), "\xFF\xFEo\0n\0e"s); // cut by another program
    EXPECT_TRUE(AppendLogFileAt(AppFolder(), kJanuary, L"2"));
    // A zero byte completes the cut "e" before the break, so "2" lands on an even offset again.
    EXPECT_EQ(ReadAll(January()), "\xFF\xFEo\0n\0e\0\x0D\0\x0A\0"
                                  "2\0"s);
}

// Another program holding the file: readers are welcome, anyone who writes or forbids
// writing keeps the line out of the file, silently; the next line tries again.
TEST_F(LogFileTest, AHeldFileIsLeftAloneSilently) {
    const struct {
        const char* name;
        DWORD access, share;
        bool written;
    } cases[] = {
        {"reader sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"reader forbidding writes", GENERIC_READ, FILE_SHARE_READ, false},
        {"writer sharing reads only", GENERIC_WRITE, FILE_SHARE_READ, false},
        {"writer sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"no sharing", GENERIC_READ, 0, false},
    };
    // The first line exists before any holder opens the file, so OPEN_EXISTING succeeds in every
    // case.
    ASSERT_TRUE(AppendLogFileAt(AppFolder(), kJanuary, L"a"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken per case, since each earlier case ends by appending "c".
        const std::string before = ReadAll(January());
        {
            UniqueFileHandle holder(CreateFileW(January().c_str(), c.access, c.share, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(holder);
            // Only a reader that also shares writing lets the append through; every other holder
            // makes it return false.
            EXPECT_EQ(AppendLogFileAt(AppFolder(), kJanuary, L"b"), c.written);
        }
        EXPECT_EQ(ReadAll(January()), c.written ? before + "\x0D\0\x0A\0"
                                                           "b\0"s
                                                : before);
        // The holder is closed by now, so this line must be written; the following case's `before`
        // includes it.
        ASSERT_TRUE(AppendLogFileAt(AppFolder(), kJanuary, L"c"));
    }
}

TEST_F(LogFileTest, NoFolderNoFile) {
    ASSERT_TRUE(CreateDirectoryW((tmp.Path() + L"\\program").c_str(), nullptr));
    // A file in place of the last folder keeps the folder from being created, so the append fails.
    WriteAll(tmp.Path() + L"\\program\\stvx", "a file where the folder should be");
    EXPECT_FALSE(AppendLogFileAt(AppFolder(), kJanuary, L"lost"));
}

TEST_F(LogFileTest, AppendLogFileUsesTheProgramFolderAndTheClock) {
    const std::wstring saved = AppDir;
    // AppDir is global, so it is restored before any expectation can end the test early.
    AppDir = tmp.Path() + L"\\";
    const TLocalTime before = LocalTimeNow();
    AppendLogFile(L"now");
    const TLocalTime after = LocalTimeNow();
    AppDir = saved;
    // The file is named after the month; if the month turned during the call, the file's name
    // cannot be predicted.
    if (before.Month != after.Month) GTEST_SKIP() << "the month changed meanwhile";
    EXPECT_EQ(ReadAll(LogFilePath(tmp.Path() + L"\\", after)), "\xFF\xFEn\0o\0w\0"s);
}

} // namespace
} // namespace stvx::test
