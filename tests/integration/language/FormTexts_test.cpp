// The texts a language file replaces on the six real forms: the shipped German file has
// every key and nothing else, and every text shows it once applied; what no language
// reaches stays; a file with nothing to offer changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/MessageTable.h"
#include "core/SettingsOptions.h"
#include "tests/integration/language/LanguageFixture.h"
#include "ui/dialogs/uAbout.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uEditTaskSchedule.h"
#include "ui/dialogs/uOptions.h"

namespace stvx::test {
namespace {

// Lower-cases every character with towlower, so keys written in any case compare equal, as profile
// keys do.
std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// The keys of a section as the profile function lists them.
std::set<std::wstring> SectionKeys(const std::wstring& path, const wchar_t* section) {
    // 65536 characters hold the key list; a longer list would come back cut. With a null key the
    // profile function fills the buffer with the section's key names, each ending in a null, and
    // returns how many characters it copied.
    std::wstring buffer(1 << 16, L'\0');
    const DWORD n = GetPrivateProfileStringW(section, nullptr, L"", buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path.c_str());
    std::set<std::wstring> keys;
    // Walks the names one null at a time, e.g. "a\0bc\0" with n = 5 gives "a" (at 0), then "bc"
    // (at 2), then stops at 5.
    for (size_t at = 0; at < n;) {
        const std::wstring key(buffer.c_str() + at);
        keys.insert(Lower(key));
        at += key.size() + 1;
    }
    return keys;
}

// The placeholders of a message text, in order ("%d", "%s", "%0.2d").
std::vector<std::wstring> Placeholders(const std::wstring& text) {
    std::vector<std::wstring> found;
    // From each '%', skips digits, '.', '-', ':' and '*' and keeps the next character as the
    // conversion: in "%0.2d of %s", "%0.2d" is taken (end at 4), then the search goes on from 5
    // and finds "%s". A '%' with nothing after it ends the scan.
    for (size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at)) {
        const size_t end = text.find_first_not_of(L"0123456789.-:*", at + 1);
        if (end == std::wstring::npos) break;
        found.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return found;
}

// Arguments that fit the placeholders of a built-in text.
std::vector<stvx::FormatArg> ArgumentsFor(const std::wstring& builtIn) {
    std::vector<stvx::FormatArg> args;
    // A placeholder ending in 's' gets the string "Name" and any other gets the number 7, so "%d
    // %s" gives {7, "Name"}.
    for (const std::wstring& p : Placeholders(builtIn))
        p.back() == L's' ? args.emplace_back(L"Name") : args.emplace_back(7);
    return args;
}

// Works on a copy of the German file shipped with the program, placed in the test's Languages
// folder.
TEST_F(LanguageTest, ShippedGermanHasEveryKeyAndEveryTextShowsItsValue) {
    Ship(L"German.ini");
    EXPECT_EQ(FileValue(L"German.ini", L"Language", L"LanguageID"), L"1031");
    const std::vector<TFormText> texts = TranslatableTexts();

    // Every text has its key and the file has no key beside them (a typo would be one).
    std::set<std::wstring> expected = {L"menu_caption"};
    // The expected set is Menu_Caption plus every message key plus every form text key, all
    // lower-cased; comparing whole sets fails on a key that is missing as well as on one that is
    // extra.
    for (const stvx::TMessageDef& def : stvx::MessageDefs())
        expected.insert(Lower(def.Key));
    for (const TFormText& t : texts)
        expected.insert(Lower(t.Key));
    EXPECT_EQ(SectionKeys(LanguageFilePath(L"German.ini"), L"STVX"), expected);

    Forms().ApplyLanguage(L"German.ini");
    // "<missing>" as the default keeps an absent key from matching a text that happens to be
    // empty.
    for (const TFormText& t : texts)
        EXPECT_EQ(t.Text(), FileValue(L"German.ini", L"STVX", t.Key, L"<missing>"))
            << testing::PrintToString(t.Key);
    EXPECT_EQ(stvx::LanguageID, 1031);

    for (const stvx::TMessageDef& def : stvx::MessageDefs()) {
        const std::wstring text = stvx::MsgText(def.Id);
        EXPECT_EQ(text, FileValue(L"German.ini", L"STVX", def.Key, L"<missing>"));
        // The translated text must keep the built-in placeholders in the same order, so the
        // arguments that fit the built-in text also fit it when formatted.
        EXPECT_EQ(Placeholders(text), Placeholders(def.BuiltIn))
            << testing::PrintToString(std::wstring(def.Key));
        const std::vector<stvx::FormatArg> args = ArgumentsFor(def.BuiltIn);
        EXPECT_NO_THROW(stvx::Format(text, std::span<const stvx::FormatArg>(args)))
            << testing::PrintToString(std::wstring(def.Key));
    }
}

// The server name and the status text are set before the language is applied, so the test can see
// that the file's entries for them are ignored.
TEST_F(LanguageTest, FixedTextsStayWhateverTheFileHolds) {
    auto& main = Forms();
    stvx::frmAddServer->edtName->SetText(L"n# Server");
    main.stsbSelfTest->SetSimpleText(L"status");
    Write(L"fixed.ini", {{L"LanguageID", L"1031"}},
          {{L"Menu_Caption", L"Fixed"},
           {L"frmStavrix.Caption", L"Haupt"},
           {L"frmAddServer.Caption", L"Neu"},
           {L"ctiTray.Caption", L"Hinweis"},
           {L"ctiTray.Hint", L"Hinweis"},
           {L"stsbSelfTest.Caption", L"Status"},
           {L"edtName.Caption", L"Name"},
           {L"edtName.Text", L"Name"},
           {L"cmbBoostLevel.Items[0]", L"viel"},
           {L"cmbBoostLevel.Items[1]", L"mittel"},
           {L"cmbBoostLevel.Items[2]", L"wenig"}});
    main.ApplyLanguage(L"fixed.ini");

    EXPECT_EQ(main.Caption(), stvx::MainCaption);
    EXPECT_EQ(main.ctiTray->Hint(), stvx::TrayHint);
    EXPECT_EQ(main.stsbSelfTest->SimpleText(), L"status");
    // The message key holds the file's value, but the dialog's own caption is only taken from it
    // when the dialog opens.
    EXPECT_EQ(stvx::frmAddServer->Caption(), L"New Server") << "set when the dialog opens";
    EXPECT_EQ(stvx::MsgText(stvx::Msg::frmAddServer_Caption), L"Neu");
    EXPECT_EQ(stvx::frmAddServer->edtName->Text(), L"n# Server");
    // The boost list keeps its three built-in items although the file names all three.
    kit::ComboBox* boost = stvx::frmOptions->cmbBoostLevel;
    ASSERT_EQ(boost->Count(), 3);
    EXPECT_EQ(boost->Item(0) + L"|" + boost->Item(1) + L"|" + boost->Item(2),
              L"1000 FPS|512 FPS|256 FPS");
}

// A file with nothing to offer still becomes the current language.
struct TEmptyLanguage {
    const char* Case;
    // Two marker values choose a setup other than writing the bytes.
    std::string Bytes; // the file's content; "<none>": no file; "<folder>": a folder
};

class NothingToOffer : public LanguageTest, public testing::WithParamInterface<TEmptyLanguage> {};

// Texts are read as key=value pairs before and after applying, so any changed text shows up by its
// key.
TEST_P(NothingToOffer, ChangesNoTextButIsRemembered) {
    const TEmptyLanguage& c = GetParam();
    const std::wstring path = LanguageFilePath(L"x.ini");
    if (c.Bytes == "<folder>")
        CreateDirectoryW(path.c_str(), nullptr);
    else if (c.Bytes != "<none>")
        WriteBytes(path, c.Bytes);
    std::vector<std::wstring> before;
    for (const TFormText& t : TranslatableTexts())
        before.push_back(t.Key + L"=" + t.Text());

    Forms().ApplyLanguage(L"x.ini");
    std::vector<std::wstring> after;
    for (const TFormText& t : TranslatableTexts())
        after.push_back(t.Key + L"=" + t.Text());
    EXPECT_EQ(after, before);
    for (const stvx::TMessageDef& def : stvx::MessageDefs())
        EXPECT_EQ(stvx::MsgText(def.Id), def.BuiltIn);
    EXPECT_EQ(stvx::LanguageFile, L"x.ini");
    EXPECT_EQ(stvx::LanguageID, stvx::kDefaultLanguageID);
    EXPECT_EQ(stvx::frmEditTaskSchedule->cmbDayOfTheWeek->ItemIndex(), 0);
}

// Each case's Case string becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(Files, NothingToOffer,
                         testing::Values(TEmptyLanguage{"missing", "<none>"},
                                         TEmptyLanguage{"empty", ""},
                                         TEmptyLanguage{"folder", "<folder>"},
                                         TEmptyLanguage{"noSection", "Menu_Caption=x\r\n"}),
                         [](const auto& info) { return std::string(info.param.Case); });

// A 1500-character value comes back as its first 1023 characters.
TEST_F(LanguageTest, ValueLongerThanTheBufferIsCutTo1023Characters) {
    Write(L"long.ini", {}, {{L"lblSummary.Caption", std::wstring(1500, L'x')}});
    Forms().ApplyLanguage(L"long.ini");
    EXPECT_EQ(stvx::frmAbout->lblSummary->Caption(), std::wstring(1023, L'x'));
}

} // namespace
} // namespace stvx::test
