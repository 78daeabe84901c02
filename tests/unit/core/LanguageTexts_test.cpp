// Reading a language's LANGID and message texts: a key the file lacks keeps the current
// text, and a broken translation never breaks the message's user.
#include <gtest/gtest.h>

#include <string>

#include "core/LanguageTexts.h"
#include "core/MessageTable.h"
#include "tests/support/core/FakeIniStore.h"
#include "tests/support/core/ProgramState.h"

namespace stvx::test {
namespace {

// Resets the program's global message texts and LanguageID before and after each test, because
// ReadLanguageMessages writes into that shared state.
class LanguageTexts : public testing::Test {
  protected:
    void SetUp() override { test::ResetCoreState(); }
    void TearDown() override { test::ResetCoreState(); }

    void Put(const std::wstring& file, const std::wstring& section, const std::wstring& key,
             const std::wstring& value) {
        ini.values[{L"Languages\\" + file, section, key}] = value;
    }
    test::FakeIniStore ini;
};

TEST_F(LanguageTexts, PresentKeysReplaceTextsMissingOnesKeepTheCurrentText) {
    Put(L"a.ini", L"STVX", L"Reason", L"Grund");
    Put(L"a.ini", L"STVX", L"Normal", L"");
    Put(L"b.ini", L"STVX", L"Restarting", L"Neustart");
    // a.ini sets only Reason and Normal, so Restarting must keep its built-in text.
    ReadLanguageMessages(ini, L"a.ini");
    EXPECT_EQ(MsgText(Msg::Reason), L"Grund");
    EXPECT_EQ(MsgText(Msg::Normal), L"") << "an empty value is a text, not a missing key";
    EXPECT_EQ(MsgText(Msg::Restarting), L"Restarting");

    ReadLanguageMessages(ini, L"b.ini"); // lacks Reason: the first language's text stays
    EXPECT_EQ(MsgText(Msg::Reason), L"Grund");
    EXPECT_EQ(MsgText(Msg::Restarting), L"Neustart");
    EXPECT_EQ(MsgText(Msg::Normal), L"");
}

// Gives each key of the table a value built from its own name, so a key that is skipped or read
// into the wrong message shows up.
TEST_F(LanguageTexts, EveryKeyOfTheTableIsRead) {
    for (const TMessageDef& def : MessageDefs())
        Put(L"all.ini", L"STVX", def.Key, std::wstring(L"x:") + def.Key);
    ReadLanguageMessages(ini, L"all.ini");
    for (const TMessageDef& def : MessageDefs())
        EXPECT_EQ(MsgText(def.Id), std::wstring(L"x:") + def.Key);
}

// Worked: 66567 is 65536 + 1031, so it keeps 1031; $804 is hex for 2052; a value that is no
// integer, or a missing key, leaves the LanguageID that was set before the read.
TEST_F(LanguageTexts, TheLangIDKeepsItsLow16BitsAndStaysWhenItIsNoInteger) {
    struct Case {
        const wchar_t* value; // nullptr: no key
        uint16_t before, after;
    };
    const Case cases[] = {
        {L"1031", 1033, 1031},   {L"66567", 1033, 1031}, {L"$804", 1033, 2052},
        {L"German", 1031, 1031}, {nullptr, 2052, 2052},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so the file holds at most the one key under test.
        test::FakeIniStore file;
        if (c.value) file.values[{L"Languages\\l.ini", L"Language", L"LanguageID"}] = c.value;
        // LanguageID is the global the read writes to; setting it first shows whether the read
        // changed it.
        LanguageID = c.before;
        ReadLanguageMessages(file, L"l.ini");
        EXPECT_EQ(LanguageID, c.after) << (c.value ? c.value : L"(none)");
    }
}

// The store has no keys for this file, so every text stays built in and LanguageID keeps
// kDefaultLanguageID from the fixture's reset.
TEST_F(LanguageTexts, AMissingFileChangesNothing) {
    ReadLanguageMessages(ini, L"gone.ini");
    for (const TMessageDef& def : MessageDefs())
        EXPECT_EQ(MsgText(def.Id), def.BuiltIn);
    EXPECT_EQ(LanguageID, kDefaultLanguageID);
}

// The broken translations are stored as read; FormatMsg formats the built-in text instead when a
// translated format does not fit the arguments it is given.
TEST_F(LanguageTexts, AFormatThatDoesNotFitItsArgumentsFallsBackToTheBuiltInText) {
    Put(L"bad.ini", L"STVX", L"Lost", L"Verloren %s %s %s");
    Put(L"bad.ini", L"STVX", L"MsgTextDelServer", L"%d \"%s\"?");
    ReadLanguageMessages(ini, L"bad.ini");
    EXPECT_EQ(FormatMsg(Msg::Lost, 1, 2), L"Lost (1/2)");
    EXPECT_EQ(FormatMsg(Msg::MsgTextDelServer, std::wstring(L"cs")),
              L"Are you sure to Delete \"cs\"?");
}

} // namespace
} // namespace stvx::test
