/*
 * Builds a real server dialog for each test and plays the main window's side. SetUp resets the
 * global program state, wires the current row to currentRow_ and creates the dialog; TearDown
 * destroys it and resets the state again so tests do not leak list entries. Helpers create files
 * and list records, click buttons either posted or sent, and map the 32 processor boxes to bits.
 * PressOK joins a BoxAnswerer to a posted OK click and the modal loop: each box is read and
 * confirmed, then Cancel ends the loop.
 */
#include "tests/integration/serverdialog/ServerDialogFixture.h"

#include "core/uTypes.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Handles.h"
#include "tests/support/win/ProgramState.h"

namespace stvx::test {

void ServerDialogTest::SetUp() {
    kit::InitControls();
    ResetProgramState();
    AddServerHost.CurrentRow = [this] { return currentRow_; };
    dialog_ = std::make_unique<TfrmAddServer>();
    dialog_->Create();
}

void ServerDialogTest::TearDown() {
    dialog_->Destroy();
    ResetProgramState();
}

std::wstring ServerDialogTest::MakeFile(const std::wstring& name) {
    const std::wstring path = folder_.Path(name);
    WriteBytes(path, "MZ");
    return path;
}

void ServerDialogTest::AddServer(const std::wstring& exe, const std::string& ip, uint16_t port) {
    auto record = NewServerRecord();
    std::copy(exe.begin(), exe.end(), record->ExecutableFile);
    std::copy(ip.begin(), ip.end(), record->IPAddress);
    record->Port = port;
    ServerList->Add(std::move(record));
    // Sorted after each add, so the index covers every record so far.
    SortServerIndex(*ServerList);
}

void ServerDialogTest::PostClick(kit::Button* button) {
    const HWND h = button->Handle();
    // Posted, so it waits in the queue until a message loop, such as ShowModal's, takes it.
    PostMessageW(dialog_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                 reinterpret_cast<LPARAM>(h));
}

void ServerDialogTest::Click(kit::Button* button) {
    const HWND h = button->Handle();
    // Sent, so the handler has run by the time this returns.
    SendMessageW(dialog_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                 reinterpret_cast<LPARAM>(h));
}

uint32_t ServerDialogTest::Ticks() const {
    uint32_t ticks = 0;
    for (int i = 0; i < 32; ++i)
        if (dialog_->CPUBoxes[i]->Checked()) ticks |= uint32_t{1} << i;
    return ticks;
}

void ServerDialogTest::SetTicks(uint32_t ticks) {
    for (int i = 0; i < 32; ++i)
        dialog_->CPUBoxes[i]->SetChecked((ticks >> i & 1u) != 0);
}

int ServerDialogTest::PressOK(std::vector<SeenBox>& seen) {
    const HWND owner = dialog_->Handle();
    BoxAnswerer answerer(
        owner,
        [&seen](HWND box) {
            seen.push_back(ReadMessageBox(box));
            PressButton(box, IDOK);
        },
        [&seen, owner, this] {
            // Read once the box is gone and before Cancel is posted, so it shows whether the
            // refusal left the dialog up.
            if (!seen.empty()) seen.back().ownerVisibleAfter = IsWindowVisible(owner) != FALSE;
            // Ends the modal loop after a refusal; it also runs after the answerer's quiet
            // timeout, so a test whose OK shows no box and does not close the dialog still
            // returns.
            PostClick(dialog_->btnCancel);
        });
    // Posted before ShowModal, so the click is handled inside the modal loop.
    PostClick(dialog_->btnOK);
    const int result = dialog_->ShowModal();
    // Joined before returning, so no callback touches `seen` or the dialog afterwards.
    answerer.Stop();
    return result;
}

} // namespace stvx::test
