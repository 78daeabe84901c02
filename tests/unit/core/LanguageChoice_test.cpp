// Which files the Language menu offers, and which one the start picks by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LanguageChoice.h"
#include "tests/support/core/FakeIniStore.h"

namespace stvx::test {
namespace {

// One directory entry as the test describes it: the name the search returns and, for a file, the
// two ini values the offers are built from.
struct TFile {
    std::wstring Name;
    std::wstring LanguageID; // as written in the file; "" leaves the key out
    std::wstring Caption;    // "" leaves the key out
    bool Directory = false;
};

// The offers of a folder holding `files`, in that search order.
std::vector<TLanguageOffer> Offers(const std::vector<TFile>& files) {
    test::FakeIniStore ini;
    std::vector<TFoundEntry> found;
    for (const TFile& f : files) {
        // Every entry, folder or not, goes into the search results in the given order;
        // LanguageOffers sees only these names and the fake ini store.
        found.push_back({f.Name, f.Directory});
        if (f.Directory) continue; // a folder has no keys to read
        const std::wstring path = L"Languages\\" + f.Name;
        // The LanguageID lives in the Language section and the menu caption in the STVX section.
        if (!f.LanguageID.empty()) ini.values[{path, L"Language", L"LanguageID"}] = f.LanguageID;
        if (!f.Caption.empty()) ini.values[{path, L"STVX", L"Menu_Caption"}] = f.Caption;
    }
    return LanguageOffers(ini, found);
}

// Worked: 66569 is 65536 + 1033, so its low 16 bits give 1033 and it is offered; 65536 has low
// bits 0 and is dropped like 0; " $409" is read as hex 409, which is 1033, with the leading blank
// allowed.
TEST(LanguageOffers, OnlyFilesWithANonZeroLangIDAndACaptionAreOfferedInSearchOrder) {
    struct Case {
        const char* what;
        std::vector<TFile> files;
        // File name and LANGID of each expected offer, in order.
        std::vector<std::pair<std::wstring, uint16_t>> offered;
    };
    const std::vector<Case> cases = {
        {"no file", {}, {}},
        {"search order kept, not sorted",
         {{L"z.ini", L"1031", L"&Deutsch"}, {L"a.ini", L"1033", L"&English"}},
         {{L"z.ini", 1031}, {L"a.ini", 1033}}},
        {"only the low 16 bits count", {{L"e.ini", L"66569", L"E"}}, {{L"e.ini", 1033}}},
        {"hexadecimal and blanks are integers", {{L"h.ini", L" $409", L"H"}}, {{L"h.ini", 1033}}},
        {"65536 has low bits 0", {{L"x.ini", L"65536", L"X"}}, {}},
        {"0", {{L"x.ini", L"0", L"X"}}, {}},
        {"no integer", {{L"x.ini", L"English", L"X"}}, {}},
        {"no LanguageID", {{L"x.ini", L"", L"X"}}, {}},
        {"empty caption", {{L"x.ini", L"1033", L""}}, {}},
        {"a folder is never an item",
         {{L"x.ini", L"", L"", true}, {L"y.ini", L"1033", L"Y"}},
         {{L"y.ini", 1033}}},
        {"same LANGID and caption twice: both offered",
         {{L"a.ini", L"2052", L"C"}, {L"b.ini", L"2052", L"C"}},
         {{L"a.ini", 2052}, {L"b.ini", 2052}}},
    };
    for (const Case& c : cases) {
        // Only the name and LANGID are compared here; the caption is checked by the next test.
        std::vector<std::pair<std::wstring, uint16_t>> got;
        for (const TLanguageOffer& o : Offers(c.files))
            got.emplace_back(o.FileName, o.LanguageID);
        EXPECT_EQ(got, c.offered) << c.what;
    }
}

TEST(LanguageOffers, TheItemCaptionIsTheFilesMenuCaption) {
    const auto offers = Offers({{L"de.ini", L"1031", L"&Deutsch"}});
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].Caption, L"&Deutsch");
}

// ChooseLanguage returns an index into offers, or -1 when nothing fits. It first takes an offer
// whose file name equals languageFile with case counted, then the last offer with the user's exact
// LANGID, then the first whose low 10 bits, the primary language, match. For example, 1028, 2052
// and 3076 share those low bits.
TEST(ChooseLanguage, TheLastFileThenExactLangIDThenFirstOfThePrimaryLanguage) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, uint16_t>> offers;
        std::wstring languageFile;
        uint16_t user;
        // Index expected from ChooseLanguage; -1 means no offer.
        int chosen;
    };
    const std::vector<Case> cases = {
        {"no file", {}, L"", 2052, -1},
        {"the later of two exact LANGIDs", {{L"a.ini", 2052}, {L"b.ini", 2052}}, L"", 2052, 1},
        {"the first of the primary language", {{L"a.ini", 1028}, {L"b.ini", 2052}}, L"", 3076, 0},
        {"exact beats the primary language", {{L"a.ini", 1028}, {L"b.ini", 3076}}, L"", 3076, 1},
        {"LanguageFile beats an exact LANGID",
         {{L"a.ini", 2052}, {L"b.ini", 1033}, {L"c.ini", 2052}},
         L"b.ini",
         2052,
         1},
        {"LanguageFile's case counts", {{L"a.ini", 2052}, {L"b.ini", 1033}}, L"B.INI", 2052, 0},
        {"LanguageFile naming no offer", {{L"a.ini", 1031}}, L"gone.ini", 1033, -1},
        {"nothing fits", {{L"a.ini", 1031}, {L"b.ini", 1036}}, L"", 1033, -1},
    };
    for (const Case& c : cases) {
        std::vector<TLanguageOffer> offers;
        for (const auto& [name, id] : c.offers)
            offers.push_back({name, id, L"caption"});
        EXPECT_EQ(ChooseLanguage(offers, c.languageFile, c.user), c.chosen) << c.what;
    }
}

} // namespace
} // namespace stvx::test
