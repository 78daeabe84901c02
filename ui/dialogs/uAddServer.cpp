// The server dialog's layout, its affinity group and its handlers.
#include "ui/dialogs/uAddServer.h"

#include <windows.h>

#include <algorithm>

#include "core/MessageTable.h"
#include "core/ServerInput.h"
#include "core/uTypes.h"
#include "platform/ServerInputWin.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/kit/MessageBox.h"

namespace stvx {

// Builds and drives the server dialog. CreateComponents lays out the controls at full height.
// FormCreate finds the 32 processor boxes by name, resets the fields to a new server's defaults
// and collapses the affinity group. FormShow reticks the boxes from AffinityMask in edit mode. The
// affinity button's caption carries a two-character marker, which AffinityButtonText strips and
// SetAffinityButtonText adds back for the group's current state. btnOKClick gathers the controls
// into a TServerInput and runs CheckServerInput against the server list; it closes with OK only
// when no failure comes back.
TfrmAddServer* frmAddServer = nullptr;
// Filled in by the main form; btnOKClick calls CurrentRow only when it is set.
TAddServerHost AddServerHost;

namespace {

// The dialog is created at the taller height so the affinity group's bounds fit; FormCreate then
// shrinks it to 210 by hiding the group.
constexpr int kClientWidth = 457;
constexpr int kClientHeightWithAffinity = 400;
constexpr int kClientHeightWithoutAffinity = 210;

// Geometry, in client pixels for Tahoma 8.
constexpr int kMargin = 8;
// 457 - 8 = 449, the edge that every right-aligned control is measured from.
constexpr int kRight = kClientWidth - kMargin;
constexpr int kEditLeft = 110; // the edit boxes, right of their labels
constexpr int kEditHeight = 21;
constexpr int kLabelHeight = 13;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kNameTop = 6;
constexpr int kFileTop = 33;
constexpr int kParamsLabelTop = 60;
constexpr int kParamsTop = 89;
constexpr int kButtonsTop = 177;
constexpr int kGroupTop = 208;
constexpr int kBoxColumns = 4;
constexpr int kBoxRowStep = 20;
constexpr int kBoxColumnStep = 106;

constexpr const wchar_t* kPriorityItems[] = {L"Normal", L"High", L"Real Time"};
constexpr wchar_t kAffinityCaption[] = L"Process &Affinity";
constexpr wchar_t kFilter[] = L"Executable file (*.exe)|*.exe|Any file (*.*)|*.*";

// The marker of the affinity button: the group's state, on the side of the text.
constexpr wchar_t kMarkerHidden[] = L" \u00BB"; // behind the text while the group is hidden
constexpr wchar_t kMarkerShown[] = L"\u00AB ";  // before the text while it is shown

// Takes the logical processor count from Windows and passes it through ProcessorBoxCount; the
// result becomes processorCount_, the number of boxes that can be ticked.
int SystemProcessors() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return ProcessorBoxCount(info.dwNumberOfProcessors);
}

// The text without `count` characters at its start or end; shorter texts become empty.
std::wstring DropFront(const std::wstring& text, size_t count) {
    // Used with count 2, the length of either marker: DropBack turns the hidden caption "Process
    // &Affinity »" into "Process &Affinity".
    return text.size() > count ? text.substr(count) : std::wstring();
}
std::wstring DropBack(const std::wstring& text, size_t count) {
    return text.size() > count ? text.substr(0, text.size() - count) : std::wstring();
}

} // namespace

void TfrmAddServer::CreateComponents() {
    SetCaption(MsgText(Msg::frmAddServer_Caption));
    SetClientSize(Handle(), kClientWidth, kClientHeightWithAffinity);
    // Creation order is the tab order.
    CreateServerControls();
    CreateButtons();
    CreateAffinityGroup();
    DlgOpen = Add<kit::OpenDialog>(L"DlgOpen");
    DlgOpen->Filter = kFilter;
    // No default button: Enter presses nothing, in the memo least of all.
    SetCancelButton(btnCancel);
}

void TfrmAddServer::CreateServerControls() {
    // 110 - 8 - 4 = 98 pixels, from the margin to 4 pixels short of the edit boxes.
    const int labelWidth = kEditLeft - kMargin - 4;
    lblServerName = Add<kit::Label>(L"lblServerName", Handle(),
                                    kit::Bounds{kMargin, kNameTop + 4, labelWidth, kLabelHeight},
                                    L"Server &Name:");
    edtName =
        Add<kit::Edit>(L"edtName", Handle(), kit::Bounds{kEditLeft, kNameTop, 150, kEditHeight});
    edtName->SetMaxLength(kServerNameChars - 1);
    constexpr int comboWidth = 127;
    // The priority label gets 449 - 127 - 4 - 264 = 54 pixels and is right-aligned so its text
    // ends next to the combo.
    lblPriority =
        Add<kit::Label>(L"lblPriority", Handle(),
                        kit::Bounds{kEditLeft + 154, kNameTop + 4,
                                    kRight - comboWidth - 4 - (kEditLeft + 154), kLabelHeight},
                        L"&Priority:");
    AlignRight(lblPriority);
    cmbPriority = Add<kit::ComboBox>(L"cmbPriority", Handle(),
                                     kit::Bounds{kRight - comboWidth, kNameTop, comboWidth, 100});
    for (const wchar_t* item : kPriorityItems)
        cmbPriority->Add(item);
    cmbPriority->SetItemIndex(spHigh);
    constexpr int hideWidth = 110;
    cbHideServer = Add<kit::CheckBox>(
        L"cbHideServer", Handle(),
        kit::Bounds{kRight - hideWidth, kParamsLabelTop + 4, hideWidth, 17}, L"&Hide The Server");

    lblExeFile = Add<kit::Label>(L"lblExeFile", Handle(),
                                 kit::Bounds{kMargin, kFileTop + 4, labelWidth, kLabelHeight},
                                 L"&Executable File:");
    const int browseLeft = kRight - kButtonWidth;
    edtFileName =
        Add<kit::Edit>(L"edtFileName", Handle(),
                       kit::Bounds{kEditLeft, kFileTop, browseLeft - 6 - kEditLeft, kEditHeight});
    edtFileName->SetMaxLength(kExecutableChars - 2);
    btnBrowse = Add<kit::Button>(L"btnBrowse", Handle(),
                                 kit::Bounds{browseLeft, kFileTop - 2, kButtonWidth, kButtonHeight},
                                 L"&Browse...");
    btnBrowse->OnClick = [this](kit::Component* s) { btnBrowseClick(s); };

    lblParams = Add<kit::Label>(L"lblParams", Handle(),
                                kit::Bounds{kMargin, kParamsLabelTop, 220, 2 * kLabelHeight},
                                L"&Run Parameters (Must be use console mode \"-console\"):");
    edtParams = Add<kit::EditMemo>(L"edtParams", Handle(),
                                   kit::Bounds{kMargin, kParamsTop, kRight - kMargin, 81});
}

void TfrmAddServer::CreateButtons() {
    btnOK = Add<kit::Button>(
        L"btnOK", Handle(),
        kit::Bounds{kRight - 2 * kButtonWidth - 6, kButtonsTop, kButtonWidth, kButtonHeight},
        L"&OK");
    // No modal result of its own: only btnOKClick may end the dialog with OK.
    btnOK->OnClick = [this](kit::Component* s) { btnOKClick(s); };
    btnCancel = Add<kit::Button>(
        L"btnCancel", Handle(),
        kit::Bounds{kRight - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight}, L"&Cancel");
    // Cancel closes through its modal result alone, with no check of the input.
    btnCancel->ModalResult = kit::mrCancel;
    btnProcessAffinity =
        Add<kit::Button>(L"btnProcessAffinity", Handle(),
                         kit::Bounds{kMargin, kButtonsTop, 130, kButtonHeight}, kAffinityCaption);
    btnProcessAffinity->OnClick = [this](kit::Component* s) { btnProcessAffinityClick(s); };
}

void TfrmAddServer::CreateAffinityGroup() {
    gbProcessAffinity =
        Add<kit::CheckGroup>(L"gbProcessAffinity", Handle(),
                             kit::Bounds{kMargin, kGroupTop, kRight - kMargin,
                                         kClientHeightWithAffinity - kMargin - kGroupTop},
                             L"Process Affinity");
    // Four columns 106 pixels apart and rows 20 apart: box 5 sits in column 1, row 1, at (118,
    // 40), and box 31 ends the eighth row at y 160, inside the group's 400 - 8 - 208 = 184 pixels.
    for (int i = 0; i < kMaxProcessorBoxes; ++i) {
        const std::wstring number = std::to_wstring(i);
        gbProcessAffinity->AddBox(L"cbCPU" + number,
                                  kit::Bounds{12 + (i % kBoxColumns) * kBoxColumnStep,
                                              20 + (i / kBoxColumns) * kBoxRowStep, 90, 17},
                                  L"CPU_" + number);
    }
}

void TfrmAddServer::FormCreate() {
    processorCount_ = SystemProcessors();
    // EditMode goes back to 0 here, so an edit must set it after creation and before showing.
    EditMode = 0;
    // This must come before the caption is set, because SetAffinityButtonText picks the marker
    // from AffinityVisible; the result is "Process &Affinity »".
    ShowAffinity(false);
    SetAffinityButtonText(kAffinityCaption);
    edtName->SetText(kDefaultServerName);
    cmbPriority->SetItemIndex(spHigh);
    edtFileName->SetText(L"");
    edtParams->SetText(kDefaultServerParams);
    for (int i = 0; i < kMaxProcessorBoxes; ++i) {
        // The lookup depends on the names CreateAffinityGroup gave, cbCPU0 to cbCPU31. Present
        // processors start ticked; the rest are disabled and unticked.
        CPUBoxes[i] = static_cast<kit::CheckBox*>(FindComponent(L"cbCPU" + std::to_wstring(i)));
        CPUBoxes[i]->SetEnabled(i < processorCount_);
        CPUBoxes[i]->SetChecked(i < processorCount_);
    }
}

// A new server keeps the boxes of the dialog's last use; an edited one shows its mask.
void TfrmAddServer::TntFormShow() {
    if (EditMode != 1) return;
    for (int i = 0; i < kMaxProcessorBoxes; ++i) {
        const bool present = i < processorCount_;
        CPUBoxes[i]->SetEnabled(present);
        // Bit i of AffinityMask ticks box i. With mask 5 and four processors, boxes 0 and 2 are
        // ticked, 1 and 3 unticked, and 4 to 31 disabled; mask bits at or above the processor
        // count are ignored.
        CPUBoxes[i]->SetChecked(present && (AffinityMask >> i & 1u) != 0);
    }
}

void TfrmAddServer::ShowAffinity(bool visible) {
    // The flag is set first because SetAffinityButtonText reads it afterwards. The dialog grows
    // only after the group is shown and shrinks before it is hidden.
    AffinityVisible = visible;
    if (visible) {
        gbProcessAffinity->SetGroupVisible(true);
        SetClientSize(Handle(), kClientWidth, kClientHeightWithAffinity);
    } else {
        SetClientSize(Handle(), kClientWidth, kClientHeightWithoutAffinity);
        gbProcessAffinity->SetGroupVisible(false);
    }
}

void TfrmAddServer::btnProcessAffinityClick(kit::Component*) {
    // The text is read while AffinityVisible still describes the current caption; reading it after
    // the toggle would strip the wrong end. Example: the hidden "Process &Affinity »" gives
    // "Process &Affinity", and once the group shows, the caption becomes "« Process &Affinity".
    const std::wstring text = AffinityButtonText();
    ShowAffinity(!AffinityVisible);
    SetAffinityButtonText(text);
}

std::wstring TfrmAddServer::AffinityButtonText() const {
    const std::wstring caption = btnProcessAffinity->Caption();
    return AffinityVisible ? DropFront(caption, 2) : DropBack(caption, 2);
}

void TfrmAddServer::SetAffinityButtonText(const std::wstring& text) {
    btnProcessAffinity->SetCaption(AffinityVisible ? kMarkerShown + text : text + kMarkerHidden);
}

void TfrmAddServer::btnBrowseClick(kit::Component*) {
    DlgOpen->FileName.clear(); // neither folder nor name is preset
    if (DlgOpen->Execute()) edtFileName->SetText(DlgOpen->FileName);
}

uint32_t TfrmAddServer::TickedBoxes() const {
    // Bit i is set for each ticked box i: boxes 0 and 3 ticked give 0b1001 = 9.
    uint32_t ticked = 0;
    for (int i = 0; i < kMaxProcessorBoxes; ++i)
        if (CPUBoxes[i]->Checked()) ticked |= uint32_t{1} << i;
    return ticked;
}

void TfrmAddServer::btnOKClick(kit::Component*) {
    // A host without CurrentRow counts as no current row, -1.
    const int currentRow = AddServerHost.CurrentRow ? AddServerHost.CurrentRow() : -1;
    // EditedIndex carries the current row only in edit mode; a new server passes -1.
    const TServerInput input{
        .FileName = edtFileName->Text(),
        .ParamsText = edtParams->Text(),
        .TickedBoxes = TickedBoxes(),
        .ProcessorCount = processorCount_,
        .EditedIndex = EditMode == 1 ? currentRow : -1,
    };
    // The result starts from the dialog's current fields. They are copied back whatever
    // CheckServerInput returns, so after a failure they hold what the check left in them.
    TServerInputResult result{AffinityMask, Parameters, Port, IPAddress};
    // Without a ServerList, the input is checked against this empty list.
    static const TServerList noServers;
    const std::optional<Msg> failure =
        CheckServerInput(input, ServerList ? *ServerList : noServers, TServerInputWin(), result);
    AffinityMask = result.AffinityMask;
    Parameters = std::move(result.Parameters);
    Port = result.Port;
    IPAddress = std::move(result.IPAddress);
    if (failure) {
        // The dialog stays open, so the user can correct the input and press OK again.
        kit::ShowMessageBox(Handle(), MsgText(*failure), ProductTitle, MB_ICONERROR);
        return;
    }
    // This is the only place that ends the dialog with OK.
    SetModalResult(kit::mrOk);
}

std::wstring TfrmAddServer::PriorityName(uint8_t priority) const {
    // Priorities above spRealTime show item spRealTime instead of indexing past the list.
    return cmbPriority->Item(std::min<int>(priority, spRealTime));
}

} // namespace stvx
