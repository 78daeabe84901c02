/*
 * Tests the helpers behind the log. FormatLogLine puts a bracketed, zero-padded local time stamp
 * before a text, and ServerLogText joins a server name and a message. LogFolderPath and
 * LogFilePath name a logs folder under a base path that ends in a backslash, with one file per
 * month. LogAppendBytes gives the bytes to append to a log file of a given length, as UTF-16
 * little-endian. An empty file gets the byte-order mark first; any other gets CR LF before the
 * line, with one zero byte before that when the length is odd.
 */
#include "core/LogFormat.h"

#include <gtest/gtest.h>

namespace stvx::test {
namespace {

using namespace std::string_literals;

// Year 987 shows the year padded to four digits, and an empty text still leaves the space after
// the stamp.
TEST(FormatLogLine, StampsWithZeroPaddedLocalTime) {
    const struct {
        TLocalTime t;
        std::wstring text, line;
    } cases[] = {
        {{2026, 1, 5, 7, 3, 9},
         L"Public 1: Starting server",
         L"[2026-01-05 07:03:09] Public 1: Starting server"},
        {{2025, 12, 31, 23, 59, 59}, L"x", L"[2025-12-31 23:59:59] x"},
        {{987, 10, 1, 0, 0, 0}, L"", L"[0987-10-01 00:00:00] "},
        // The text is data, never a format.
        {{2026, 1, 5, 7, 3, 9}, L"%s %d %%", L"[2026-01-05 07:03:09] %s %d %%"},
        {{2026, 1, 5, 7, 3, 9},
         L"\u0421\u0435\u0440\u0432\u0435\u0440 \U0001F600",
         L"[2026-01-05 07:03:09] \u0421\u0435\u0440\u0432\u0435\u0440 \U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLogLine(c.t, c.text), c.line);
}

TEST(ServerLogText, IsNameColonMessage) {
    EXPECT_EQ(ServerLogText(L"Public 1", L"Starting server"), L"Public 1: Starting server");
}

// The base path already ends in a backslash, so only logs is added; the file name uses year and
// month, never the day.
TEST(LogFilePath, IsTheMonthsFileInLogs) {
    EXPECT_EQ(LogFolderPath(L"C:\\Games\\stvx\\"), L"C:\\Games\\stvx\\logs");
    EXPECT_EQ(LogFilePath(L"C:\\Games\\stvx\\", {2026, 1, 31, 23, 59, 59}),
              L"C:\\Games\\stvx\\logs\\2026-01.log");
    EXPECT_EQ(LogFilePath(L"D:\\s\\", {2026, 12, 1, 0, 0, 0}), L"D:\\s\\logs\\2026-12.log");
}

// Each character is written as its UTF-16 code units, low byte first, so a character above U+FFFF
// takes four bytes.
TEST(LogAppendBytes, PrefixDependsOnTheFileLength) {
    const struct {
        const char* name;
        // A 64-bit length, so 2^32 must count as a non-empty, even-length file and not wrap to 0.
        uint64_t length;
        std::wstring line;
        // Built with the s suffix, because the expected bytes contain zeros at which a plain C
        // string would end.
        std::string bytes;
    } cases[] = {
        {"new file", 0, L"Ab",
         "\xFF\xFE"
         "A\0b\0"s},
        {"new file, empty line", 0, L"", "\xFF\xFE"s},
        {"even length", 2, L"Ab",
         "\x0D\0\x0A\0"
         "A\0b\0"s},
        {"odd length", 7, L"Ab",
         "\0\x0D\0\x0A\0"
         "A\0b\0"s},
        {"one byte", 1, L"A",
         "\0\x0D\0\x0A\0"
         "A\0"s},
        {"odd beyond 4 GiB", (uint64_t{1} << 32) + 1, L"A",
         "\0\x0D\0\x0A\0"
         "A\0"s},
        {"4 GiB is not empty", uint64_t{1} << 32, L"A",
         "\x0D\0\x0A\0"
         "A\0"s},
        {"outside the 8-bit range", 2, L"\u0416\U0001F600",
         "\x0D\0\x0A\0"
         "\x16\x04=\xD8\0\xDE"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogAppendBytes(c.length, c.line), c.bytes);
    }
}

// Lines appended one after the other: the mark first, CR LF between lines, none at the
// end, and a file cut to an odd length is realigned before the next separator.
TEST(LogAppendBytes, BuildsAFileLineByLine) {
    // file.size() is fed back as the length, as if each chunk had been written to disk.
    std::string file;
    for (const wchar_t* line : {L"one", L"two", L"three"})
        file += LogAppendBytes(file.size(), line);
    EXPECT_EQ(file, "\xFF\xFEo\0n\0e\0\x0D\0\x0A\0t\0w\0o\0\x0D\0\x0A\0t\0h\0r\0e\0e\0"s);
    file.pop_back(); // cut by another program
    const std::string cut = file;
    // The file now has an odd length, so this append starts with one zero byte before CR LF.
    file += LogAppendBytes(file.size(), L"4");
    EXPECT_EQ(file, cut + "\0\x0D\0\x0A\0"
                          "4\0"s);
}

} // namespace
} // namespace stvx::test
