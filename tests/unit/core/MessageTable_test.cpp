/*
 * Tests the message table: the keys a language file may set, each with an English built-in text,
 * and the lookups and formatting built on them. kBuiltInMessages restates every key and text in
 * the table's own order, so any change to MessageDefs shows up row by row. TMessageTable maps keys
 * and Msg ids to texts; Set replaces one text and ResetToBuiltIn restores them all. Messages and
 * MsgText reach a shared global table, so the test that changes it resets it at the end.
 */
#include "core/MessageTable.h"

#include "core/DelphiFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace stvx::test {
namespace {

// A key and the English text expected for it.
struct KeyText {
    const wchar_t* key;
    const wchar_t* text;
};

// Every key a language file may set, with the English text built in for it, in the
// table's order.
const KeyText kBuiltInMessages[] = {
    {L"frmAddServer.Caption", L"New Server"},
    {L"frmEditServer.Caption", L"Edit Server"},
    {L"Restarting", L"Restarting"},
    {L"Normal", L"Normal"},
    {L"Lost", L"Lost (%d/%d)"},
    {L"Timeout", L"Timeout (%d/%d)"},
    {L"PausedMonitor", L"Paused Monitor"},
    {L"Reason", L"Reason"},
    {L"FatalError", L"Fatal error"},
    {L"StartingServer", L"Starting server"},
    {L"ProcessLost", L"Process lost"},
    {L"NoNetworkResponse", L"No network response"},
    {L"NetworkStatusNormal", L"Network Status Self Test: Normal"},
    {L"NetworkStatusTimeout", L"Network Status Self Test: Timeout(%d/%d)"},
    {L"NetworkStatusReinit", L"Network Status Self Test: Reinitialize"},
    {L"MsgTextDelServer", L"Are you sure to Delete \"%s\"?"},
    {L"MsgTextDelSelServers", L"Are you sure to Delete selected servers?"},
    {L"MsgTextCloseServer", L"Are you sure to Close \"%s\"?"},
    {L"MsgTextCloseSelServers", L"Are you sure to Close selected servers?"},
    {L"MsgTextRestartServer", L"Are you sure to Restart \"%s\"?"},
    {L"MsgTextRestartSelServers", L"Are you sure to Restart selected servers?"},
    {L"MsgTextRegisterBossKeyFailed", L"Register Boss Key Failed!!!"},
    {L"MsgTextSelectExeuteFile", L"Please select a executable file!"},
    {L"MsgTextExeuteFileNotExits", L"The selected executable file isn't exists!"},
    {L"MsgTextCannotGetPort", L"Can't get Port from parameters!"},
    {L"MsgTextExeuteFileInList", L"The selected executable file has in the list!"},
    {L"MsgTextIPPortInList", L"The IP:Port is already in the list!"},
    {L"MsgTextMustSelectCPU", L"Must select at least one CPU!"},
    {L"MsgTextInstallServiceSuccessful", L"Install Service Successful!"},
    {L"MsgTextInstallServiceFailed", L"Install Service Failed!"},
    {L"MsgTextUninstallServiceSuccessful", L"Uninstall Service Successful!"},
    {L"MsgTextUninstallServiceFailed", L"Uninstall Service Failed!"},
    {L"MsgTextStartServiceSuccessful", L"Start Service Successful!"},
    {L"MsgTextStartServiceFailed", L"Start Service Failed!"},
    {L"MsgTextStopServiceSuccessful", L"Stop Service Successful!"},
    {L"MsgTextStopServiceFailed", L"Stop Service Failed!"},
    {L"Enable", L"Enable"},
    {L"Disable", L"Disable"},
    {L"DateOfDaily", L"Daily, %0.2d:%0.2d"},
    {L"DateOfWeekly", L"%s, %0.2d:%0.2d"},
    {L"DateOfMonthly", L"Monthly %dth, %0.2d:%0.2d"},
    {L"OperateRestart", L"Restart server"},
    {L"OperateStartMonitor", L"Start server and unpause monitor"},
    {L"OperateStopMonitor", L"Stop server and pause monitor"},
};

// Prints a wide string through gtest's printer, so it can go into the narrow failure messages.
std::string Show(const wchar_t* s) {
    return testing::PrintToString(std::wstring(s));
}

TEST(MessageTable, KeysAndBuiltInTextsInTableOrder) {
    const auto& defs = MessageDefs();
    // ASSERT stops the test when the counts differ, since the loop below indexes both arrays with
    // the same i.
    ASSERT_EQ(std::size(kBuiltInMessages), defs.size());
    // A table built fresh holds the built-in texts, so it is checked alongside the global one.
    const TMessageTable fresh;
    for (size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(std::wstring(defs[i].Key), kBuiltInMessages[i].key) << "row " << i + 1;
        EXPECT_EQ(std::wstring(defs[i].BuiltIn), kBuiltInMessages[i].text)
            << Show(kBuiltInMessages[i].key);
        // Messages() is indexed by the row's Msg id, which checks that each id and key belong
        // together.
        EXPECT_EQ(Messages()[defs[i].Id], kBuiltInMessages[i].text)
            << Show(kBuiltInMessages[i].key);
        // Find returns nullptr for an unknown key; ASSERT stops before that null could be
        // dereferenced.
        const std::wstring* byKey = fresh.Find(kBuiltInMessages[i].key);
        ASSERT_NE(byKey, nullptr) << Show(kBuiltInMessages[i].key);
        EXPECT_EQ(*byKey, kBuiltInMessages[i].text);
    }
}

// Set by key returns whether the key exists; an unknown key or one with different case changes
// nothing and returns false. Set also takes a Msg id, and Find then sees that text by key.
TEST(MessageTable, SetByKeyReplacesOnlyThatTextUntilReset) {
    TMessageTable table;
    EXPECT_TRUE(table.Set(L"Reason", L"Grund"));
    EXPECT_TRUE(table.Set(L"Normal", L"")); // an empty entry empties the text
    EXPECT_FALSE(table.Set(L"NoSuchKey", L"x"));
    EXPECT_FALSE(table.Set(L"reason", L"x")); // case-insensitive matching is the ini reader's
    EXPECT_EQ(table.Find(L"NoSuchKey"), nullptr);
    EXPECT_EQ(table[Msg::Reason], L"Grund");
    EXPECT_EQ(table[Msg::Normal], L"");
    EXPECT_EQ(table[Msg::Restarting], L"Restarting");
    table.Set(Msg::Lost, L"Verloren (%d/%d)");
    EXPECT_EQ(*table.Find(L"Lost"), L"Verloren (%d/%d)");
    // ResetToBuiltIn restores every text, including one emptied by Set.
    table.ResetToBuiltIn();
    EXPECT_EQ(table[Msg::Reason], L"Reason");
    EXPECT_EQ(table[Msg::Normal], L"Normal");
    EXPECT_EQ(table[Msg::Lost], L"Lost (%d/%d)");
}

// kRestartLogFormat and kLogFileNameFormat are fixed formats outside the table, combined here with
// built-in texts. Worked: DateOfMonthly with 4, 0, 5 gives Monthly 4th, 00:05, with hours and
// minutes zero-padded to two digits.
TEST(MessageTable, BuiltInTextsFormatAsTheProgramShowsThem) {
    EXPECT_EQ(Format(kRestartLogFormat, MsgText(Msg::Restarting), MsgText(Msg::Reason),
                     MsgText(Msg::ProcessLost)),
              L"Restarting. Reason: Process lost");
    EXPECT_EQ(Format(MsgText(Msg::Lost), 1, 2), L"Lost (1/2)");
    EXPECT_EQ(Format(MsgText(Msg::Timeout), 3, 10), L"Timeout (3/10)");
    EXPECT_EQ(Format(MsgText(Msg::MsgTextCloseServer), L"CS 1.6 #2"),
              L"Are you sure to Close \"CS 1.6 #2\"?");
    EXPECT_EQ(Format(MsgText(Msg::DateOfMonthly), 4, 0, 5), L"Monthly 4th, 00:05");
    EXPECT_EQ(Format(kLogFileNameFormat, 2026, 1), L"\\2026-01.log");
}

// FormatMsg formats the translation first and uses the built-in text only when that fails; a
// translation with fewer placeholders than arguments is kept, as Format accepts extra arguments.
// Each case writes into the global table and overwrites the one before.
TEST(MessageTable, ATranslatedTextThatDoesNotFitItsArgumentsFallsBackToTheBuiltInOne) {
    struct Case {
        Msg id;
        const wchar_t* translated;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {Msg::Lost, L"Verloren (%s)", L"Lost (1/2)"},        // a text where a number is due
        {Msg::Lost, L"Verloren (%d/%d/%d)", L"Lost (1/2)"},  // one placeholder too many
        {Msg::Lost, L"Verloren %q", L"Lost (1/2)"},          // no such placeholder
        {Msg::Lost, L"Verloren (%d/%d)", L"Verloren (1/2)"}, // a sound translation is used
        {Msg::Lost, L"Verloren", L"Verloren"},               // unused arguments are no fault
    };
    for (const Case& c : cases) {
        Messages().Set(c.id, c.translated);
        EXPECT_EQ(FormatMsg(c.id, 1, 2), c.expected) << Show(c.translated);
    }
    // An integer placeholder given a text also falls back to the built-in format.
    Messages().Set(Msg::MsgTextCloseServer, L"Schliessen %d?");
    EXPECT_EQ(FormatMsg(Msg::MsgTextCloseServer, L"A"), L"Are you sure to Close \"A\"?");
    // Restores the global table for the tests that run after this one.
    Messages().ResetToBuiltIn();
}

// Relies on LanguageID still holding its default 1033 when this test runs, next to the fixed
// titles and tray hints.
TEST(MessageTable, LanguageGlobalsAndFixedTexts) {
    EXPECT_EQ(LanguageID, 1033);
    EXPECT_EQ(std::wstring(ProductTitle), L"Stavrix");
    EXPECT_EQ(std::wstring(MainCaption), L"Stavrix v2.4");
    EXPECT_EQ(std::wstring(MainCaptionService), L"Stavrix v2.4 (Service)");
    EXPECT_EQ(std::wstring(TrayHint), L"STVX");
    EXPECT_EQ(std::wstring(TrayHintService), L"STVX(Service)");
}

} // namespace
} // namespace stvx::test
