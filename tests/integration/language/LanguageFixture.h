// The six forms of the program, each created once per test program as the program
// creates them, and a program folder of the test's own with a "Languages" folder in it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/win/TempFolder.h"
#include "ui/main/uMain.h"

namespace stvx::test {

// Creates the forms on first use; the main form.
stvx::TfrmStavrix& Forms();

using TEntries = std::vector<std::pair<std::wstring, std::wstring>>;

// One text of the forms that a language reaches: its key and how to read it.
struct TFormText {
    std::wstring Key;
    std::function<std::wstring()> Text;
};

// Every text of the six forms that a language file replaces, found by walking their
// components: what has a caption, combo box items, filters and column titles, less what
// no language reaches (the main window's and the server dialog's own captions, menu
// roots, language items, the boost level and day name lists). The affinity button is
// read without its marker.
std::vector<TFormText> TranslatableTexts();

class LanguageTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A language file in the Languages folder, written key by key (UTF-16 as the profile
    // functions write it).
    void Write(const std::wstring& name, const TEntries& language, const TEntries& stvx);
    // A copy of a language file shipped with the program.
    void Ship(const std::wstring& name);
    std::wstring LanguageFilePath(const std::wstring& name) const;
    // [section] key of a language file, or `def`.
    std::wstring FileValue(const std::wstring& name, const std::wstring& section,
                           const std::wstring& key, const std::wstring& def = L"") const;
    // The server list and its rows: one record per entry, its row as the list shows it.
    struct TRow {
        uint8_t Priority;
        bool Paused;
        std::wstring Cells[3]; // Priority, Process Status, Network Status
    };
    void AddRows(const std::vector<TRow>& rows);

    TempFolder folder;
    std::wstring savedAppDir;
};

} // namespace stvx::test
