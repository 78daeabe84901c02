// The server dialog's controls: names, kinds and texts as a language file reaches them,
// the processor boxes, the affinity group and its marker, the memo's Enter key, Escape,
// and Browse with the system's open-file dialog.
#include "tests/integration/serverdialog/ServerDialogFixture.h"
#include "tests/support/win/FormLayout.h"

#include <commdlg.h>
#include <dlgs.h>

namespace stvx::test {
namespace {

// Shown as far as the control goes; the dialog itself may be hidden.
bool VisibleStyle(const kit::Control* control) {
    return (GetWindowLongW(control->Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

TEST_F(ServerDialogTest, DialogHasItsComponentsInTabOrderWithTheirTexts) {
    ExpectCaptionAndClientSize(*dialog_, L"New Server", 457, 210);
    const ExpectedComponent components[] = {
        {L"lblServerName", kit::Kind::Label, L"Server &Name:"},
        {L"edtName", kit::Kind::Edit, nullptr},
        {L"lblPriority", kit::Kind::Label, L"&Priority:"},
        {L"cmbPriority", kit::Kind::ComboBox, nullptr},
        {L"cbHideServer", kit::Kind::CheckBox, L"&Hide The Server"},
        {L"lblExeFile", kit::Kind::Label, L"&Executable File:"},
        {L"edtFileName", kit::Kind::Edit, nullptr},
        {L"btnBrowse", kit::Kind::Button, L"&Browse..."},
        {L"lblParams", kit::Kind::Label,
         L"&Run Parameters (Must be use console mode \"-console\"):"},
        {L"edtParams", kit::Kind::Memo, nullptr},
        {L"btnOK", kit::Kind::Button, L"&OK"},
        {L"btnCancel", kit::Kind::Button, L"&Cancel"},
        {L"btnProcessAffinity", kit::Kind::Button, L"Process &Affinity \u00BB"},
        {L"gbProcessAffinity", kit::Kind::GroupBox, L"Process Affinity"},
    };
    // Then the 32 processor boxes and the open-file dialog.
    ExpectComponents(*dialog_, components, 32 + 1);
    const auto& all = dialog_->Components();
    for (int i = 0; i < 32; ++i) {
        const kit::Component* box = all[std::size(components) + i];
        EXPECT_EQ(box->Name(), L"cbCPU" + std::to_wstring(i));
        EXPECT_EQ(box->Caption(), L"CPU_" + std::to_wstring(i));
        EXPECT_EQ(box, dialog_->CPUBoxes[i]);
    }
    EXPECT_EQ(all.back(), dialog_->DlgOpen);
    EXPECT_EQ(dialog_->DlgOpen->Filter, L"Executable file (*.exe)|*.exe|Any file (*.*)|*.*");

    // Initial values.
    EXPECT_EQ(dialog_->edtName->Text(), L"n# Server");
    ASSERT_EQ(dialog_->cmbPriority->Count(), 3);
    EXPECT_EQ(dialog_->cmbPriority->Item(0), L"Normal");
    EXPECT_EQ(dialog_->cmbPriority->Item(1), L"High");
    EXPECT_EQ(dialog_->cmbPriority->Item(2), L"Real Time");
    EXPECT_EQ(dialog_->cmbPriority->ItemIndex(), 1);
    EXPECT_EQ(dialog_->PriorityName(2), L"Real Time");
    EXPECT_FALSE(dialog_->cbHideServer->Checked());
    EXPECT_EQ(dialog_->edtFileName->Text(), L"");
    EXPECT_EQ(dialog_->edtParams->Text(), kDefaultServerParams);
    EXPECT_EQ(dialog_->EditMode, 0);
    // OK is no default button: Enter does not press it.
    EXPECT_EQ(GetWindowLongW(dialog_->btnOK->Handle(), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
}

TEST_F(ServerDialogTest, OnlyTheMachinesProcessorsCanBeTickedAndEditModeShowsTheMask) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    const int n = std::min<int>(info.dwNumberOfProcessors, 32);
    ASSERT_EQ(dialog_->ProcessorCount(), n);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(dialog_->CPUBoxes[i]->Enabled(), i < n) << i;
        EXPECT_EQ(dialog_->CPUBoxes[i]->Checked(), i < n) << i;
    }
    // Eight rows of four, box i in row i div 4 and column i mod 4.
    const kit::Bounds first = dialog_->CPUBoxes[0]->GetBounds();
    for (int i = 1; i < 32; ++i) {
        const kit::Bounds b = dialog_->CPUBoxes[i]->GetBounds();
        EXPECT_EQ(b.y > first.y, i >= 4) << i;
        EXPECT_EQ(b.x > first.x, i % 4 != 0) << i;
        EXPECT_EQ(b.y, dialog_->CPUBoxes[i % 4 == 0 ? i : i - 1]->GetBounds().y) << i;
        EXPECT_EQ(b.x, dialog_->CPUBoxes[i % 4]->GetBounds().x) << i;
    }

    // Edit mode: the boxes show the mask, the present processors only.
    dialog_->EditMode = 1;
    dialog_->AffinityMask = 0xAAAAAAAA;
    dialog_->Show();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(dialog_->CPUBoxes[i]->Checked(), i < n && i % 2 == 1) << i;
        EXPECT_EQ(dialog_->CPUBoxes[i]->Enabled(), i < n) << i;
    }
    dialog_->Hide();
    // New mode keeps the boxes of the last use.
    dialog_->EditMode = 0;
    dialog_->AffinityMask = 0xFFFFFFFF;
    dialog_->Show();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(dialog_->CPUBoxes[i]->Checked(), i < n && i % 2 == 1) << i;
    dialog_->Hide();
}

TEST_F(ServerDialogTest, TheAffinityButtonShowsAndHidesTheGroupWithItsMarker) {
    const HWND h = dialog_->Handle();
    EXPECT_FALSE(dialog_->AffinityVisible);
    EXPECT_EQ(ClientSize(h).cx, 457);
    EXPECT_EQ(ClientSize(h).cy, 210);
    const auto groupShown = [&](bool shown) {
        EXPECT_EQ(dialog_->AffinityVisible, shown);
        EXPECT_EQ(VisibleStyle(dialog_->gbProcessAffinity), shown);
        for (kit::CheckBox* box : dialog_->CPUBoxes)
            EXPECT_EQ(VisibleStyle(box), shown) << box->Name();
        EXPECT_EQ(ClientSize(h).cy, shown ? 400 : 210);
        EXPECT_EQ(ClientSize(h).cx, 457);
    };
    const struct {
        bool shown;
        const wchar_t* caption;
    } clicks[] = {
        {true, L"\u00AB Process &Affinity"},
        {false, L"Process &Affinity \u00BB"},
        {true, L"\u00AB Process &Affinity"},
    };
    for (const auto& click : clicks) {
        Click(dialog_->btnProcessAffinity);
        groupShown(click.shown);
        EXPECT_EQ(dialog_->btnProcessAffinity->Caption(), click.caption);
    }
    // Group and marker persist from one use of the dialog to the next.
    for (int use = 0; use < 2; ++use) {
        PostClick(dialog_->btnCancel);
        EXPECT_EQ(dialog_->ShowModal(), kit::mrCancel);
        groupShown(true);
        EXPECT_EQ(dialog_->btnProcessAffinity->Caption(), L"\u00AB Process &Affinity");
    }
    // A caption shorter than its marker (a bare translation) loses nothing it does not have.
    dialog_->btnProcessAffinity->SetCaption(L"A");
    Click(dialog_->btnProcessAffinity);
    EXPECT_EQ(dialog_->btnProcessAffinity->Caption(), L" \u00BB");
}

// What the application's loop does with a key for the dialog, and with what follows it.
void DialogKey(HWND dialog, HWND focus, UINT vk) {
    SetFocus(focus);
    MSG key{focus, WM_KEYDOWN, vk, 1, 0, {}};
    if (!IsDialogMessageW(dialog, &key)) {
        TranslateMessage(&key);
        DispatchMessageW(&key);
    }
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
}

TEST_F(ServerDialogTest, EnterInTheMemoInsertsNothingAndPressesNothingEscapeCancels) {
    int oks = 0, cancels = 0;
    dialog_->btnOK->OnClick = [&](kit::Component*) { ++oks; };
    dialog_->btnCancel->OnClick = [&](kit::Component*) { ++cancels; };
    dialog_->Show();
    const HWND memo = dialog_->edtParams->Handle();
    dialog_->edtParams->SetText(L"-port 27015");
    SendMessageW(memo, EM_SETSEL, 5, 5);
    DialogKey(dialog_->Handle(), memo, VK_RETURN);
    SendMessageW(memo, WM_CHAR, L'\r', 1);
    EXPECT_EQ(dialog_->edtParams->Text(), L"-port 27015");
    for (HWND focus : {dialog_->edtName->Handle(), dialog_->edtFileName->Handle()})
        DialogKey(dialog_->Handle(), focus, VK_RETURN);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(dialog_->GetModalResult(), kit::mrNone);
    // A typed character still goes in.
    SendMessageW(memo, WM_CHAR, L'x', 1);
    EXPECT_EQ(dialog_->edtParams->Text(), L"-portx 27015");

    DialogKey(dialog_->Handle(), dialog_->edtName->Handle(), VK_ESCAPE);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
    dialog_->Hide();
}

// The open-file dialog's file name box: Wine's and the newer Windows template differ.
HWND FileNameBox(HWND box) {
    for (int id : {cmb13, edt1})
        if (HWND h = GetDlgItem(box, id)) return h;
    return nullptr;
}

TEST_F(ServerDialogTest, BrowseTakesTheChosenFileAndCancelKeepsTheBox) {
    const std::wstring chosen = MakeFile(L"srcds.exe");
    // The open-file dialog makes the chosen file's folder the current one, which would keep
    // the temporary folder from being removed.
    wchar_t current[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, current);
    dialog_->Show();
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        dialog_->edtFileName->SetText(L"C:\\before.exe");
        std::vector<std::wstring> types;
        bool gotNameBox = false;
        BoxAnswerer answerer(dialog_->Handle(), [&](HWND box) {
            HWND typeList = GetDlgItem(box, cmb1);
            for (int i = 0; typeList && i < SendMessageW(typeList, CB_GETCOUNT, 0, 0); ++i) {
                wchar_t item[128] = {};
                SendMessageW(typeList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                types.push_back(item);
            }
            HWND name = FileNameBox(box);
            gotNameBox = name != nullptr;
            if (choose && name) SetWindowTextW(name, chosen.c_str());
            PressButton(box, choose ? IDOK : IDCANCEL);
        });
        Click(dialog_->btnBrowse);
        answerer.Stop();
        EXPECT_TRUE(gotNameBox);
        EXPECT_EQ(types,
                  (std::vector<std::wstring>{L"Executable file (*.exe)", L"Any file (*.*)"}));
        EXPECT_EQ(dialog_->edtFileName->Text(), choose ? chosen : L"C:\\before.exe");
    }
    dialog_->Hide();
    SetCurrentDirectoryW(current);
}

} // namespace
} // namespace stvx::test
