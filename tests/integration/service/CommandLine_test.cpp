// The registration switches on a whole command line, as GetCommandLineW gives it.
#include <gtest/gtest.h>

#include "service/ServiceMode.h"

namespace stvx::test {
namespace {

// One command line and whether it should count as a request to install or uninstall the service.
struct Case {
    const wchar_t* commandLine;
    bool service;
};

TEST(IsServiceCommandLine, TakesOneSwitchCharacterAndTheWholeWord) {
    const Case cases[] = {
        {L"stvx.exe -INSTALL", true},
        {L"stvx.exe /install", true},
        {L"stvx.exe \\Install", true},
        {L"stvx.exe -UnInStAlL", true},
        {L"stvx.exe /uninstall", true},
        {L"stvx.exe \\UNINSTALL", true},
        {L"\"C:\\Program Files\\stvx.exe\" a b -install", true},
        {L"stvx.exe -install -silent", true},
        {L"stvx.exe -silent /Uninstall", true},
        {L"stvx.exe \"-install\"", true},
        {L"stvx.exe", false},
        {L"stvx.exe install", false},
        {L"stvx.exe uninstall", false},
        {L"stvx.exe -installs", false},
        {L"stvx.exe /uninstaller", false},
        {L"stvx.exe --install", false},
        {L"stvx.exe //uninstall", false},
        {L"stvx.exe -in stall", false},
        {L"stvx.exe +install", false},
        {L"stvx.exe \"\"", false},
        {L"stvx.exe \"\" -", false},
        {L"stvx.exe -silent", false},
        // The program's own name is no parameter.
        {L"-install", false},
        {L"C:\\dir\\-install", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stvx::IsServiceCommandLine(c.commandLine), c.service) << c.commandLine;
}

// With no argument the process's own command line is judged, and this test program carries neither
// switch.
TEST(IsServiceCommandLine, ThisTestProgramHasNoSwitch) {
    EXPECT_FALSE(stvx::IsServiceCommandLine());
}

} // namespace
} // namespace stvx::test
