/*
 * Holds the program's message texts. A compile-time table pairs each Msg enumerator with its
 * language-file key and built-in English text, and static checks make the row order equal the
 * enumerator order, so a Msg converts straight to an array index. TMessageTable keeps one editable
 * wide string per row, which is filled from the built-in texts on construction and by
 * ResetToBuiltIn and replaced by enumerator or by key. Key lookups scan the rows in order.
 * Messages() hands out a single table created on first use.
 */
#include "core/MessageTable.h"

namespace stvx {

namespace {

// Keys and texts character for character; "Exeute" and "Exits" are the keys' own
// spelling, which language files use.
constexpr std::array<TMessageDef, kMessageCount> kDefs = {{
    {Msg::frmAddServer_Caption, L"frmAddServer.Caption", L"New Server"},
    {Msg::frmEditServer_Caption, L"frmEditServer.Caption", L"Edit Server"},
    {Msg::Restarting, L"Restarting", L"Restarting"},
    {Msg::Normal, L"Normal", L"Normal"},
    {Msg::Lost, L"Lost", L"Lost (%d/%d)"},
    {Msg::Timeout, L"Timeout", L"Timeout (%d/%d)"},
    {Msg::PausedMonitor, L"PausedMonitor", L"Paused Monitor"},
    {Msg::Reason, L"Reason", L"Reason"},
    {Msg::FatalError, L"FatalError", L"Fatal error"},
    {Msg::StartingServer, L"StartingServer", L"Starting server"},
    {Msg::ProcessLost, L"ProcessLost", L"Process lost"},
    {Msg::NoNetworkResponse, L"NoNetworkResponse", L"No network response"},
    {Msg::NetworkStatusNormal, L"NetworkStatusNormal", L"Network Status Self Test: Normal"},
    {Msg::NetworkStatusTimeout, L"NetworkStatusTimeout",
     L"Network Status Self Test: Timeout(%d/%d)"},
    {Msg::NetworkStatusReinit, L"NetworkStatusReinit", L"Network Status Self Test: Reinitialize"},
    {Msg::MsgTextDelServer, L"MsgTextDelServer", L"Are you sure to Delete \"%s\"?"},
    {Msg::MsgTextDelSelServers, L"MsgTextDelSelServers",
     L"Are you sure to Delete selected servers?"},
    {Msg::MsgTextCloseServer, L"MsgTextCloseServer", L"Are you sure to Close \"%s\"?"},
    {Msg::MsgTextCloseSelServers, L"MsgTextCloseSelServers",
     L"Are you sure to Close selected servers?"},
    {Msg::MsgTextRestartServer, L"MsgTextRestartServer", L"Are you sure to Restart \"%s\"?"},
    {Msg::MsgTextRestartSelServers, L"MsgTextRestartSelServers",
     L"Are you sure to Restart selected servers?"},
    {Msg::MsgTextRegisterBossKeyFailed, L"MsgTextRegisterBossKeyFailed",
     L"Register Boss Key Failed!!!"},
    {Msg::MsgTextSelectExeuteFile, L"MsgTextSelectExeuteFile", L"Please select a executable file!"},
    {Msg::MsgTextExeuteFileNotExits, L"MsgTextExeuteFileNotExits",
     L"The selected executable file isn't exists!"},
    {Msg::MsgTextCannotGetPort, L"MsgTextCannotGetPort", L"Can't get Port from parameters!"},
    {Msg::MsgTextExeuteFileInList, L"MsgTextExeuteFileInList",
     L"The selected executable file has in the list!"},
    {Msg::MsgTextIPPortInList, L"MsgTextIPPortInList", L"The IP:Port is already in the list!"},
    {Msg::MsgTextMustSelectCPU, L"MsgTextMustSelectCPU", L"Must select at least one CPU!"},
    {Msg::MsgTextInstallServiceSuccessful, L"MsgTextInstallServiceSuccessful",
     L"Install Service Successful!"},
    {Msg::MsgTextInstallServiceFailed, L"MsgTextInstallServiceFailed", L"Install Service Failed!"},
    {Msg::MsgTextUninstallServiceSuccessful, L"MsgTextUninstallServiceSuccessful",
     L"Uninstall Service Successful!"},
    {Msg::MsgTextUninstallServiceFailed, L"MsgTextUninstallServiceFailed",
     L"Uninstall Service Failed!"},
    {Msg::MsgTextStartServiceSuccessful, L"MsgTextStartServiceSuccessful",
     L"Start Service Successful!"},
    {Msg::MsgTextStartServiceFailed, L"MsgTextStartServiceFailed", L"Start Service Failed!"},
    {Msg::MsgTextStopServiceSuccessful, L"MsgTextStopServiceSuccessful",
     L"Stop Service Successful!"},
    {Msg::MsgTextStopServiceFailed, L"MsgTextStopServiceFailed", L"Stop Service Failed!"},
    {Msg::Enable, L"Enable", L"Enable"},
    {Msg::Disable, L"Disable", L"Disable"},
    {Msg::DateOfDaily, L"DateOfDaily", L"Daily, %0.2d:%0.2d"},
    {Msg::DateOfWeekly, L"DateOfWeekly", L"%s, %0.2d:%0.2d"},
    {Msg::DateOfMonthly, L"DateOfMonthly", L"Monthly %dth, %0.2d:%0.2d"},
    {Msg::OperateRestart, L"OperateRestart", L"Restart server"},
    {Msg::OperateStartMonitor, L"OperateStartMonitor", L"Start server and unpause monitor"},
    {Msg::OperateStopMonitor, L"OperateStopMonitor", L"Stop server and pause monitor"},
}};

// Each definition sits at its enumerator's index, so Msg indexes the table directly.
constexpr bool DefsInEnumOrder() {
    // Evaluated at compile time. A moved row makes this false and stops the build, and so does a
    // row left out, because the array's zero-initialized tail then carries Id 0 at a later index;
    // without the check, a Msg would index another message's text.
    for (size_t i = 0; i < kDefs.size(); ++i)
        if (static_cast<size_t>(kDefs[i].Id) != i) return false;
    return true;
}
static_assert(DefsInEnumOrder());
// Together with the order check above, this ties the last enumerator to the array size, so each
// enumerator has exactly one row and an enumerator added without a row fails to compile.
static_assert(static_cast<size_t>(Msg::OperateStopMonitor) + 1 == kMessageCount);

} // namespace

uint16_t LanguageID = kDefaultLanguageID;

const std::array<TMessageDef, kMessageCount>& MessageDefs() {
    return kDefs;
}

const wchar_t* BuiltInText(Msg id) {
    // Indexes by the enumerator's value, which the checks above make equal to its row; id must be
    // one of the enumerators.
    return kDefs[static_cast<size_t>(id)].BuiltIn;
}

TMessageTable::TMessageTable() {
    ResetToBuiltIn();
}

void TMessageTable::ResetToBuiltIn() {
    // Overwrites every slot, so any applied language text is dropped; pointers returned by Find
    // stay valid and now see the built-in text.
    for (const TMessageDef& d : kDefs)
        texts_[Index(d.Id)] = d.BuiltIn;
}

const std::wstring* TMessageTable::Find(std::wstring_view key) const {
    // The search is linear, exact and case-sensitive: "Lost" finds its slot, while "lost" gives
    // nullptr. The pointer aims into texts_, so later Set calls show through it.
    for (const TMessageDef& d : kDefs)
        if (key == d.Key) return &texts_[Index(d.Id)];
    return nullptr;
}

bool TMessageTable::Set(std::wstring_view key, std::wstring text) {
    for (const TMessageDef& d : kDefs) {
        // An unknown key leaves the table unchanged, and a key set twice keeps the last text.
        if (key == d.Key) {
            Set(d.Id, std::move(text));
            return true;
        }
    }
    return false;
}

TMessageTable& Messages() {
    // Constructed on the first call, so the texts are built in before any caller reads them; it
    // lives until the program ends.
    static TMessageTable table;
    return table;
}

} // namespace stvx
