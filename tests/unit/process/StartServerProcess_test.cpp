// How a server's start is put together: command line, working folder, priority class.
#include <gtest/gtest.h>

#include "process/ProcessOps.h"

namespace stvx::test {
namespace {

// The executable is always quoted and followed by one blank, then the parameters exactly as given.
// Empty parameters still leave the trailing blank, and two leading spaces in the parameters give
// three spaces after the quote.
TEST(ServerStart, CommandLineQuotesTheExecutableAndKeepsTheBlank) {
    const struct {
        const wchar_t* exe;
        const wchar_t* params;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\Games\\hlds.exe", L"-game cstrike +map de_dust2",
         L"\"C:\\Games\\hlds.exe\" -game cstrike +map de_dust2"},
        {L"C:\\Program Files\\srv\\srcds.exe", L"", L"\"C:\\Program Files\\srv\\srcds.exe\" "},
        {L"srv.exe", L"  +ip 1.2.3.4 ", L"\"srv.exe\"   +ip 1.2.3.4 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerCommandLine(c.exe, c.params), c.expected) << c.exe;
}

TEST(ServerStart, WorkingFolderKeepsItsTrailingSeparator) {
    const struct {
        const wchar_t* exe;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Games\\hlds\\hlds.exe", L"C:\\Games\\hlds\\"},
        {L"C:\\hlds.exe", L"C:\\"},
        {L"C:hlds.exe", L"C:"},
        {L"\\\\host\\share\\srv.exe", L"\\\\host\\share\\"},
        {L"Z:/games/srv/hlds.exe", L"Z:/games/srv/"},
        {L"Z:/games\\srv/hlds.exe", L"Z:/games\\srv/"},
        {L"C:\\games/srv\\hlds.exe", L"C:\\games/srv\\"},
        {L"//host/share/srv.exe", L"//host/share/"},
        {L"hlds.exe", L""},
        {L"", L""},
    };
    // The folder is the text up to and including the last separator of either slash kind. So
    // C:hlds.exe keeps only C:, and a path with no separator gives an empty folder.
    for (const auto& c : cases)
        EXPECT_EQ(ServerWorkingFolder(c.exe), c.folder) << c.exe;
}

TEST(ServerStart, PriorityCodesMapToClasses) {
    const struct {
        uint8_t code;
        DWORD priorityClass;
    } cases[] = {
        {0, NORMAL_PRIORITY_CLASS},   {1, HIGH_PRIORITY_CLASS},       {2, REALTIME_PRIORITY_CLASS},
        {7, REALTIME_PRIORITY_CLASS}, {255, REALTIME_PRIORITY_CLASS},
    };
    // Codes 2 and up all map to realtime, as 7 and 255 show. The unary plus prints the uint8_t
    // code as a number instead of a character.
    for (const auto& c : cases)
        EXPECT_EQ(PriorityClassOf(static_cast<TServerPriority>(c.code)), c.priorityClass)
            << +c.code;
}

} // namespace
} // namespace stvx::test
