// The Language menu on the real main form: the scan of the program's "Languages" folder,
// the choice at start, clicks, and a translation that breaks its formats.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppDir.h"
#include "core/MessageTable.h"
#include "core/SettingsOptions.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/ProgramState.h"
#include "tests/support/win/TempFolder.h"
#include "ui/main/LangMenuItem.h"

namespace stvx::test {
namespace {

// One language file written under Languages: Name is the file name, Language holds the pairs for
// the [Language] section, and Stvx holds the pairs for the [STVX] section.
struct TLangFile {
    const wchar_t* Name;
    std::vector<std::pair<std::wstring, std::wstring>> Language, Stvx;
};

// Each test runs with stvx::AppDir pointed at a temporary folder that holds an empty Languages
// subfolder. A scan there finds only the files the test writes. TearDown puts the folder back.
class LanguageMenu : public testing::Test {
  protected:
    void SetUp() override {
        // Form() is called before AppDir changes, so the shared form, if it is created now, is
        // created in the test program's own folder.
        Form();
        savedAppDir = stvx::AppDir;
        stvx::AppDir = folder.Dir();
        CreateDirectoryW(folder.Path(L"Languages").c_str(), nullptr);
        // Called after the switch and again in TearDown, so no language choice made by one test is
        // seen by the next.
        ResetCoreState();
    }
    void TearDown() override {
        stvx::AppDir = savedAppDir;
        ResetCoreState();
    }

    // WritePrivateProfileStringW creates the file and the section when it writes the first key. An
    // empty pair list writes no section at all; for example, nocaption.ini gets no [STVX] section.
    void Write(const TLangFile& file) {
        const std::wstring path = folder.Path(L"Languages\\") + file.Name;
        for (const auto& [key, value] : file.Language)
            WritePrivateProfileStringW(L"Language", key.c_str(), value.c_str(), path.c_str());
        for (const auto& [key, value] : file.Stvx)
            WritePrivateProfileStringW(L"STVX", key.c_str(), value.c_str(), path.c_str());
    }

    // The menu's items as "caption|file|checked".
    static std::vector<std::wstring> Items() {
        std::vector<std::wstring> items;
        kit::MenuItem* menu = Form().menuLanguage;
        for (int i = 0; i < menu->Count(); ++i) {
            // The cast yields null for items that are not language items, such as the "(&None)"
            // placeholder. Those items show "-" in place of a file name.
            auto* item = dynamic_cast<stvx::TLangMenuItem*>(menu->Item(i));
            items.push_back(menu->Item(i)->Caption() + L"|" + (item ? item->FileName : L"-") +
                            (menu->Item(i)->Checked() ? L"|checked" : L""));
        }
        return items;
    }

    TempFolder folder;
    std::wstring savedAppDir;
};

TEST_F(LanguageMenu, ScanOffersValidFilesChoosesOneAndClicksMoveTheCheckMark) {
    auto& f = Form();
    // Before any scan, the menu holds only the placeholder, with nothing checked.
    ASSERT_EQ(Items(), (std::vector<std::wstring>{L"(&None)|-"})) << "no file beside the tests";

    Write({L"de.ini",
           {{L"LanguageID", L"1031"}},
           {{L"Menu_Caption", L"&Deutsch"}, {L"Reason", L"Grund"}}});
    // zero.ini has a LanguageID but a caption, and nocaption.ini has a caption missing. The
    // expected menu below offers neither of them.
    Write({L"zero.ini", {{L"LanguageID", L"65536"}}, {{L"Menu_Caption", L"Zero"}}});
    Write({L"nocaption.ini", {{L"LanguageID", L"1033"}}, {}});
    // A translation whose formats do not fit their arguments.
    Write({L"bad.ini",
           {{L"LanguageID", L"2052"}},
           {{L"Menu_Caption", L"&Bad"}, {L"Lost", L"%s %s %s"}, {L"Timeout", L"%d %s"}}});
    // A directory whose name fits the file pattern. The scan must leave it out, as the expected
    // menu shows.
    CreateDirectoryW(folder.Path(L"Languages\\dir.ini").c_str(), nullptr);
    f.ScanLanguageFiles();

    std::vector<std::wstring> items = Items();
    // The items are sorted before comparing, so the test does not depend on the order in which the
    // folder is read.
    std::sort(items.begin(), items.end()); // the file system's order is not fixed
    EXPECT_EQ(items, (std::vector<std::wstring>{L"&Bad|bad.ini", L"&Deutsch|de.ini"}))
        << "placeholder taken out, invalid files and the folder not offered";

    // The file used last time wins whatever the user's language.
    stvx::LanguageFile = L"bad.ini";
    // LanguageFile is set first; at start, that stored file is chosen over any match with the
    // user's language.
    f.ChooseLanguageAtStart();
    items = Items();
    EXPECT_NE(std::find(items.begin(), items.end(), L"&Bad|bad.ini|checked"), items.end());
    EXPECT_EQ(IniValue(L"LanguageFile"), L"bad.ini") << "the settings are saved at once";
    // The ID comes from bad.ini's [Language] section.
    EXPECT_EQ(stvx::LanguageID, 2052);
    // Monitoring goes on with the built-in formats.
    EXPECT_EQ(stvx::FormatMsg(stvx::Msg::Lost, 1, 2), L"Lost (1/2)");
    EXPECT_EQ(stvx::FormatMsg(stvx::Msg::Timeout, 1, 3), L"Timeout (1/3)");
    // The circle-check timer handler runs with the broken translation loaded and must not throw.
    EXPECT_NO_THROW(f.timerCircleCheckTimer(nullptr));

    kit::MenuItem* de = nullptr;
    // The item is found by its caption, because the menu order follows the file system's order.
    for (int i = 0; i < f.menuLanguage->Count(); ++i)
        if (f.menuLanguage->Item(i)->Caption() == L"&Deutsch") de = f.menuLanguage->Item(i);
    ASSERT_NE(de, nullptr);
    de->Click();
    EXPECT_EQ(stvx::MsgText(stvx::Msg::Reason), L"Grund");
    EXPECT_EQ(stvx::LanguageFile, L"de.ini");
    EXPECT_EQ(IniValue(L"LanguageFile"), L"de.ini");
    EXPECT_TRUE(de->Checked());
    // Counting checked items shows that the click moved the single check mark, rather than adding
    // a second one.
    int checked = 0;
    for (int i = 0; i < f.menuLanguage->Count(); ++i)
        checked += f.menuLanguage->Item(i)->Checked() ? 1 : 0;
    EXPECT_EQ(checked, 1);

    // The current item again does not re-read its file.
    Write({L"de.ini", {}, {{L"Reason", L"Ursache"}}});
    de->Click();
    EXPECT_EQ(stvx::MsgText(stvx::Msg::Reason), L"Grund");
}

} // namespace
} // namespace stvx::test
