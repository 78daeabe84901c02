// The main form's creation and destruction.
#include "uMain.h"

#include "AppDir.h"
#include "MessageTable.h"
#include "uTypes.h"

namespace stvx {

TfrmStavrix* frmStavrix = nullptr;

namespace {

std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

void TfrmStavrix::FormCreate() {
    FServiceMode = false;
    FExiting = false;
    AppDir = ExecutableFolder();
    SetCaption(MainCaption);
    ctiTray->SetHint(TrayHint);
    ctiTray->SetIcon(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    FCurrentLanguageItem = nullptr;
    // Both handlers are set before the socket opens, so that a failing open is reported
    // to a handler that makes it harmless. Creating the socket also starts Windows Sockets.
    KQUDP1 = std::make_unique<TKQUDP>();
    KQUDP1->OnReceive = [this](TKQUDP& s) { KQUDP1Receive(s); };
    KQUDP1->OnError = [this](TKQUDP& s, const std::string& m, int& c) { KQUDP1Error(s, m, c); };
    KQUDP1->Open();
    ServerList = std::make_unique<TServerList>();
    lvServerList->ClearRows();
    memLogs->Clear();
    pgcMain->SetActivePageIndex(0);
}

void TfrmStavrix::FormDestroy() {
    ServerList.reset();  // frees every record, in list order
    KQUDP1.reset();      // closes the socket
}

void TfrmStavrix::KQUDP1Receive(TKQUDP& sender) {
    // Read the datagram so that the next one is notified; answers are not evaluated yet.
    std::string ip, data;
    int port = 0;
    sender.ReceiveText(ip, port, data);
}

void TfrmStavrix::KQUDP1Error(TKQUDP&, const std::string&, int& errorCode) {
    // A socket failure must never stop the program.
    errorCode = 0;
}

}  // namespace stvx
