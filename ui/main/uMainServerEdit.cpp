// The main form's New Server and Edit Server: the server dialog filled, shown modally and,
// after OK, its result taken into a new or the current server.
#include "core/MessageTable.h"
#include "core/ServerEdit.h"
#include "platform/WinParamPlatform.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

void FillDialog(TfrmAddServer& dialog, const TServerDialogFields& fields) {
    dialog.edtName->SetText(fields.Name);
    dialog.cmbPriority->SetItemIndex(fields.Priority);
    dialog.cbHideServer->SetChecked(fields.HideServer);
    dialog.edtFileName->SetText(fields.ExecutableFile);
    dialog.edtParams->SetText(fields.Parameters);
}

TServerDialogFields NewServerDefaults() {
    return {kDefaultServerName, spHigh, false, L"", kDefaultServerParams};
}

// The dialog's controls and result fields after OK.
TServerDialogResult DialogResult(const TfrmAddServer& dialog) {
    TServerDialogResult result;
    result.Name = dialog.edtName->Text();
    result.IPAddress = dialog.IPAddress;
    result.IPAddressText = SystemParamPlatform().FromAnsi(dialog.IPAddress);
    result.Port = dialog.Port;
    result.ExecutableFile = dialog.edtFileName->Text();
    result.Parameters = dialog.Parameters;
    result.Priority = dialog.cmbPriority->ItemIndex();
    result.PriorityText = dialog.cmbPriority->Item(result.Priority);
    result.HideServer = dialog.cbHideServer->Checked();
    result.AffinityMask = dialog.AffinityMask;
    return result;
}

} // namespace

// The current server, if any, is only the template: the dialog does not let the copy keep
// its executable or its address.
void TfrmStavrix::menuNewServerClick(kit::Component*) {
    const TSelection selection = Selection();
    frmAddServer->EditMode = 0;
    frmAddServer->SetCaption(MsgText(Msg::frmAddServer_Caption));
    FillDialog(*frmAddServer, selection.empty()
                                  ? NewServerDefaults()
                                  : TemplateServerFields(*ServerList->Get(selection.front())));
    if (frmAddServer->ShowModal() != kit::mrOk) return;
    AddNewServer(*ServerList, DialogResult(*frmAddServer), *commandShell_);
}

void TfrmStavrix::menuEditServerClick(kit::Component*) {
    const TSelection selection = Selection();
    if (selection.empty()) return;
    const int row = selection.front();
    const TServerRecord& server = *ServerList->Get(row);
    FillDialog(*frmAddServer, EditServerFields(server));
    frmAddServer->EditMode = 1;
    frmAddServer->SetCaption(MsgText(Msg::frmEditServer_Caption));
    frmAddServer->AffinityMask = server.AffinityMask;
    if (frmAddServer->ShowModal() != kit::mrOk) return;
    ApplyServerEdit(*ServerList, row, DialogResult(*frmAddServer), Machine(), *commandShell_);
}

} // namespace stvx
