// Writes the server list and the settings of a benchmark's program folder: servers
// srv001..srvN, each the copy <folder>\srvNNN\hlds.exe of the fake server (the script
// copies them), answering on 127.0.0.1 from the first port on. The default check cycle is
// kept; the script chooses how many missed checks a server may have before it is started
// and how many servers one cycle may start.
//
//   watchdog_setup <folder> <servers> <first port> <ProcessCheckTimes> <MaxStartCount>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "core/uTypes.h"
#include "platform/ServerListFileWin.h"

using namespace stvx;

namespace {

std::wstring Numbered(int k) {
    wchar_t name[16];
    std::swprintf(name, 16, L"srv%03d", k);
    return name;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 6) {
        std::printf("usage: watchdog_setup <folder> <servers> <first port> <ProcessCheckTimes> "
                    "<MaxStartCount>\n");
        return 2;
    }
    std::wstring folder = argv[1];
    if (!folder.ends_with(L'\\')) folder += L'\\';
    const int servers = std::wcstol(argv[2], nullptr, 10);
    const int firstPort = std::wcstol(argv[3], nullptr, 10);

    TServerList list;
    for (int k = 1; k <= servers; ++k) {
        auto r = NewServerRecord();
        SetFieldText(r->ServerName, Numbered(k));
        SetFieldText(r->ExecutableFile, folder + Numbered(k) + L"\\hlds.exe");
        SetFieldText(r->Parameters,
                     L"+ip 127.0.0.1 -port " + std::to_wstring(firstPort + k - 1) + L" +map c1a0");
        r->AffinityMask = 1;
        list.Add(std::move(r));
    }
    TWinListFileSystem fs;
    if (!SaveServerList(list, fs, folder, ServerListFile)) {
        std::printf("the server list could not be written\n");
        return 1;
    }
    const std::wstring ini = folder + L"stvx.ini";
    WritePrivateProfileStringW(L"STVX", L"ProcessCheckTimes", argv[4], ini.c_str());
    WritePrivateProfileStringW(L"STVX", L"MaxStartCount", argv[5], ini.c_str());
    WritePrivateProfileStringW(L"STVX", L"EnableBoost", L"0", ini.c_str());
    return 0;
}
