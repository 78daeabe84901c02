// The main form's list file in the test program's folder: a list held by another program
// at start, and a save that fails, both told on the log page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppDir.h"
#include "core/RecordText.h"
#include "core/uTypes.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/TempFolder.h"

namespace stvx::test {
namespace {

// A fresh record with ServerName set, as the raw bytes of TServerRecord. These are the same bytes
// that the list file stores for each record.
std::string NamedRecord(const wchar_t* name) {
    auto r = stvx::NewServerRecord();
    stvx::SetFieldText(r->ServerName, name);
    return std::string(reinterpret_cast<const char*>(r.get()), sizeof(stvx::TServerRecord));
}

// The kept copies of the list file in the program folder.
std::vector<std::wstring> KeptCopies() {
    // Full paths of the files in AppDir that fit "stvx.l24.*.bak"; the vector is empty when there
    // are none.
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((stvx::AppDir + L"stvx.l24.*.bak").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return found;
    do
        found.push_back(stvx::AppDir + fd.cFileName);
    while (FindNextFileW(find, &fd));
    FindClose(find);
    return found;
}

// One selected server in the list, as if the user had added it; its hiding saves the list.
void ChangeTheList() {
    auto& form = Form();
    stvx::ServerList->Add(stvx::NewServerRecord());
    form.lvServerList->AddRow(L"new");
    // The newly added last row is made current, so HideSelectedServers acts on the new record and
    // saves the list.
    form.lvServerList->SetItemIndex(form.lvServerList->RowCount() - 1);
    form.HideSelectedServers();
}

class ListFile : public ::testing::Test {
  protected:
    // Clean runs at both ends of each test. It removes the list file, every kept copy, the rows,
    // the records and the log text.
    void SetUp() override {
        Form();
        list_ = stvx::AppDir + L"stvx.l24";
        Clean();
    }
    void TearDown() override { Clean(); }
    void Clean() {
        // The log is cleared, so LogSays matches only lines written during this test.
        Form().memLogs->Clear();
        stvx::ServerList->Clear();
        Form().lvServerList->ClearRows();
        // The read-only attribute is cleared first; otherwise DeleteFileW could not remove the
        // file that FailedSaveIsLogged leaves read-only.
        SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(list_.c_str());
        for (const std::wstring& copy : KeptCopies())
            DeleteFileW(copy.c_str());
    }
    bool LogSays(const std::wstring& part) const {
        return Form().memLogs->Text().find(part) != std::wstring::npos;
    }
    std::wstring list_;
};

TEST_F(ListFile, ListHeldAtStartIsCopiedAsideBeforeTheFirstSave) {
    const std::string stored = NamedRecord(L"a") + NamedRecord(L"b");
    WriteBytes(list_, stored);
    // Share mode 0 holds the file exclusively. The form's load at start therefore cannot read the
    // two stored records.
    HANDLE holder = CreateFileW(list_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Form().LoadServerListAtStart();
    CloseHandle(holder);
    // Nothing was loaded, and the held file keeps its bytes.
    EXPECT_EQ(stvx::ServerList->Count(), 0);
    EXPECT_TRUE(LogSays(L"\"" + list_ + L"\" could not be read whole")) << Form().memLogs->Text();
    EXPECT_EQ(ReadBytes(list_), stored) << "the start writes nothing";

    // The first save copies the unread file aside, then writes only the one new record: the loaded
    // list was empty, so the list file ends one record long.
    ChangeTheList();
    const std::vector<std::wstring> copies = KeptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), stored);
    EXPECT_EQ(ReadBytes(list_).size(), sizeof(stvx::TServerRecord));
    EXPECT_TRUE(LogSays(L"kept in \"" + copies[0] + L"\"")) << Form().memLogs->Text();

    // The second save writes both new records and makes no further copy.
    ChangeTheList();
    EXPECT_EQ(KeptCopies().size(), 1u) << "one copy, before the first save only";
    EXPECT_EQ(ReadBytes(list_).size(), 2 * sizeof(stvx::TServerRecord));
}

TEST_F(ListFile, FailedSaveIsLogged) {
    // An empty file marked read-only makes the save fail. The test then checks that the file is
    // still empty.
    WriteBytes(list_, "");
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    ChangeTheList();
    EXPECT_TRUE(LogSays(L"Server list could not be saved to \"" + list_ + L"\"."))
        << Form().memLogs->Text();
    EXPECT_EQ(ReadBytes(list_), "");
}

} // namespace
} // namespace stvx::test
