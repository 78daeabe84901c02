// The checks of the server dialog's OK, driven through the real dialog: each refusal shows
// its message box (owned by the dialog, caption "Stavrix", the error icon), the dialog
// stays open with the input as it was, and OK ends the dialog only when every check passed.
#include "tests/integration/serverdialog/ServerDialogFixture.h"

#include "core/uTypes.h"

namespace stvx::test {
namespace {

// The dialog's texts are compared verbatim, spelling included.
constexpr wchar_t kSelectFile[] = L"Please select a executable file!";
constexpr wchar_t kNoSuchFile[] = L"The selected executable file isn't exists!";
constexpr wchar_t kNoCPU[] = L"Must select at least one CPU!";
constexpr wchar_t kNoPort[] = L"Can't get Port from parameters!";
constexpr wchar_t kFileInList[] = L"The selected executable file has in the list!";
constexpr wchar_t kAddressInList[] = L"The IP:Port is already in the list!";

enum class File { Blank, Folder, Missing, Listed, ListedOtherCase, ListedByLink, Free };

struct CheckRow {
    const char* what;
    File file;
    std::wstring params;
    // Pasting keeps the CR LF breaks in the memo, which the checks must turn into separators.
    bool pasted;            // the line goes into the memo as a paste at its end, not as typed text
    bool noTicks;           // every processor box unticked
    // The fixture's currentRow_ takes this value; AddServerHost.CurrentRow reports it to the
    // dialog.
    int editRow;            // -1: a new server; else edit mode with this current row
    const wchar_t* message; // nullptr: OK passes
    // After OK passed: the dialog's results.
    std::wstring parameters = {};
    int32_t port = 0;
    std::string ip = {};
};

TEST_F(ServerDialogTest, OkRefusesBadInputWithItsMessageAndPassesGoodInput) {
    const std::wstring listed = MakeFile(L"HLDS.EXE");
    const std::wstring link = folder_.Path(L"link to hlds.exe");
    // A second name for the listed file, so only a comparison by file identity can find it in the
    // list.
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), listed.c_str(), nullptr));
    const std::wstring second = MakeFile(L"second.exe");
    const std::wstring free = MakeFile(L"free.exe");
    // The listed path in lower case: the same file, compared without regard to case.
    std::wstring lower = listed;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    AddServer(listed, "10.0.0.1", 27015);
    AddServer(second, "10.0.0.2", 27016);

    const auto path = [&](File f) -> std::wstring {
        switch (f) {
        case File::Blank:
            return L"  \t ";
        case File::Folder:
            return folder_.Dir();
        case File::Missing:
            return folder_.Path(L"missing.exe");
        case File::Listed:
            return listed;
        case File::ListedOtherCase:
            return lower;
        case File::ListedByLink:
            return link;
        case File::Free:
            // Surrounding spaces around an existing file still pass.
            return L" " + free + L" ";
        }
        return {};
    };

    const std::wstring parted = L"-game cstrike  -port 27020 +ip 10.0.0.9";
    // Rows run in order on one dialog; all refusals come before the rows that OK passes, and the
    // rows after them cover duplicates and edit mode.
    const CheckRow rows[] = {
        {"blank file name", File::Blank, L"-port 27020", false, false, -1, kSelectFile},
        {"a folder", File::Folder, L"-port 27020", false, false, -1, kNoSuchFile},
        {"a missing file", File::Missing, L"-port 27020", false, false, -1, kNoSuchFile},
        {"no processor", File::Free, L"-port 27020", false, true, -1, kNoCPU},
        {"a port that is no number", File::Free, L"-game cstrike -port 27O20", false, false, -1,
         kNoPort},
        {"a pasted break parts the port from the next option", File::Free,
         L"-port 27020\r\n+map de_dust2\r\n+ip 10.0.0.9", true, false, -1, nullptr,
         L"-port 27020 +map de_dust2 +ip 10.0.0.9", 27020, "10.0.0.9"},
        {"a pasted break parts the address from the port", File::Free,
         L"+ip 10.0.0.7\r\n-port 27030", true, false, -1, nullptr, L"+ip 10.0.0.7 -port 27030",
         27030, "10.0.0.7"},
        {"a pasted break and TABs", File::Free, L"-game\tcstrike\r\n -port 27020 +ip 10.0.0.9\t",
         true, false, -1, nullptr, parted, 27020, "10.0.0.9"},
        {"a port a digit too long", File::Free, L"-port 270150", false, false, -1, kNoPort},
        {"a listed address with its port plus 65536", File::Free, L"+ip 10.0.0.2 -port 92552",
         false, false, -1, kNoPort},
        {"the same executable in other letter case", File::ListedOtherCase, L"-port 27020", false,
         false, -1, kFileInList},
        {"the same executable through a link", File::ListedByLink, L"-port 27020", false, false, -1,
         kFileInList},
        {"the same address and port", File::Free, L"+ip 10.0.0.1 -port 27015", false, false, -1,
         kAddressInList},
        {"editing without changes", File::Listed, L"+ip 10.0.0.1 -port 27015", false, false, 0,
         nullptr, L"+ip 10.0.0.1 -port 27015", 27015, "10.0.0.1"},
        {"editing another server onto it", File::Listed, L"+ip 10.0.0.1 -port 27015", false, false,
         1, kFileInList},
    };
    // Bit i for each processor box; with n = 4 this is 0xF. The 32 case avoids a shift by the full
    // width of uint32_t.
    const uint32_t present =
        dialog_->ProcessorCount() >= 32 ? 0xFFFFFFFF : (1u << dialog_->ProcessorCount()) - 1;
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.what);
        dialog_->EditMode = row.editRow < 0 ? 0 : 1;
        dialog_->AffinityMask = present;
        currentRow_ = row.editRow;
        // Two spaces as the name, to show the input is not trimmed in the box.
        dialog_->edtName->SetText(L"  ");
        dialog_->edtFileName->SetText(path(row.file));
        dialog_->edtParams->SetText(L"");
        // After the empty SetText the caret is at the end, so the replacement inserts the text
        // there like a paste.
        if (row.pasted)
            SendMessageW(dialog_->edtParams->Handle(), EM_REPLACESEL, TRUE,
                         reinterpret_cast<LPARAM>(row.params.c_str()));
        else
            dialog_->edtParams->SetText(row.params);
        SetTicks(row.noTicks ? 0 : present);
        // In edit mode the stored mask is cleared too, so only the unticked boxes decide.
        if (row.noTicks && row.editRow >= 0) dialog_->AffinityMask = 0;

        std::vector<SeenBox> seen;
        const int result = PressOK(seen);

        if (row.message == nullptr) {
            EXPECT_EQ(result, kit::mrOk);
            EXPECT_TRUE(seen.empty()) << (seen.empty() ? "" : testing::PrintToString(seen[0].text));
            EXPECT_EQ(dialog_->Parameters, row.parameters);
            EXPECT_EQ(dialog_->Port, row.port);
            EXPECT_EQ(dialog_->IPAddress, row.ip);
            // AffinityMask is set to `present` at the start of each row, so a passing row must
            // keep it.
            EXPECT_EQ(dialog_->AffinityMask, present);
        } else {
            // PressOK cancels the dialog after a box, so a refusal shows as mrCancel.
            EXPECT_EQ(result, kit::mrCancel) << "only Cancel ended the dialog";
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, row.message);
            EXPECT_EQ(seen[0].caption, L"Stavrix");
            EXPECT_EQ(seen[0].owner, dialog_->Handle());
            EXPECT_EQ(seen[0].icon, LoadIconW(nullptr, IDI_ERROR));
            EXPECT_TRUE(seen[0].ownerVisibleAfter) << "the dialog stays open";
        }
        // The input is left as the user gave it.
        EXPECT_EQ(dialog_->edtName->Text(), L"  ");
        // Even a padded or lower-case path stays exactly as typed.
        EXPECT_EQ(dialog_->edtFileName->Text(), path(row.file));
        EXPECT_EQ(dialog_->edtParams->Text(), row.params);
        EXPECT_EQ(Ticks(), row.noTicks ? 0u : present);
    }
}

TEST_F(ServerDialogTest, ANewServerOfAFreshDialogGetsEveryProcessor) {
    dialog_->edtFileName->SetText(MakeFile(L"hlds.exe"));
    std::vector<SeenBox> seen;
    ASSERT_EQ(PressOK(seen), kit::mrOk);
    const int n = dialog_->ProcessorCount();
    // A fresh dialog ticks every present processor, so the mask covers all of them.
    EXPECT_EQ(dialog_->AffinityMask, n >= 32 ? 0xFFFFFFFF : (1u << n) - 1);
    EXPECT_EQ(dialog_->Port, 27015);
    EXPECT_EQ(dialog_->Parameters, kDefaultServerParams);
    EXPECT_FALSE(dialog_->IPAddress.empty()) << "the local address";
    // Fifteen characters hold the longest dotted IPv4 address.
    EXPECT_LE(dialog_->IPAddress.size(), 15u);
}

TEST_F(ServerDialogTest, OverlongInputIsCutAndNeverOverrunsTheRecord) {
    const std::wstring exe = MakeFile(L"hlds.exe");
    // Typed text stops at the boxes' limits; what the program sets is cut by the checks.
    EXPECT_EQ(SendMessageW(dialog_->edtName->Handle(), EM_GETLIMITTEXT, 0, 0), 31);
    // The file name box takes at most 259 characters.
    EXPECT_EQ(SendMessageW(dialog_->edtFileName->Handle(), EM_GETLIMITTEXT, 0, 0), 259);
    dialog_->edtFileName->SetText(exe);
    // The address after "+ip" is 21 characters; the dialog keeps its first 15.
    const std::wstring line =
        L"+ip 1234567890.1234567890 -port 27020 " + std::wstring(600, L'x') + L"\r\n";
    dialog_->edtParams->SetText(line);
    std::vector<SeenBox> seen;
    ASSERT_EQ(PressOK(seen), kit::mrOk);
    // The stored parameters keep the first 511 characters of the line, break and overflow
    // included.
    EXPECT_EQ(dialog_->Parameters, line.substr(0, 511));
    EXPECT_EQ(dialog_->IPAddress, "1234567890.1234");
    EXPECT_EQ(dialog_->Port, 27020);
    // The memo itself keeps the full line; only the results are cut.
    EXPECT_EQ(dialog_->edtParams->Text(), line);
}

} // namespace
} // namespace stvx::test
