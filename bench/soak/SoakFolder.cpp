// Lays out a program folder for the soak and flood scripts: a copy of stvx.exe, its
// settings, and a server list of fake servers with one copy of fakesrv.exe each, in a
// folder of its own named after the server. Every server binds 127.0.0.1 and writes its
// start record (-fakestartlog).
//
//   soak_folder <folder> <stvx.exe> <fakesrv.exe> <servers file> [Key=Value ...]
//
// The servers file has one line per server: "<name> <port> <kind> [more parameters]",
// where the name has no blanks and kind is one of the fake server's kinds. Key=Value pairs
// go to the [STVX] section of stvx.ini.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "core/uTypes.h"
#include "platform/ServerListFileWin.h"

using namespace stvx;

namespace {

std::wstring Widen(const std::string& s) {
    return std::wstring(s.begin(), s.end()); // names, ports and kinds are ASCII
}

bool AddServer(TServerList& list, const std::wstring& folder, const std::wstring& fakesrv,
               const std::string& line) {
    std::istringstream words(line);
    std::string name, port, kind, more;
    if (!(words >> name >> port >> kind)) return true; // blank lines are allowed
    std::getline(words, more);
    const std::wstring sub = folder + Widen(name) + L"\\";
    const std::wstring exe = sub + L"hlds.exe";
    if (!CreateDirectoryW(sub.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    if (!CopyFileW(fakesrv.c_str(), exe.c_str(), FALSE)) return false;
    auto r = NewServerRecord();
    SetFieldText(r->ServerName, Widen(name));
    SetFieldText(r->ExecutableFile, exe);
    SetFieldText(r->Parameters, L"+ip 127.0.0.1 -port " + Widen(port) + L" -fakeproto " +
                                    Widen(kind) + L" -fakestartlog" + Widen(more));
    r->AffinityMask = 1;
    list.Add(std::move(r));
    return true;
}

bool WriteSettings(const std::wstring& folder, int argc, wchar_t** argv) {
    const std::wstring ini = folder + L"stvx.ini";
    for (int i = 0; i < argc; ++i) {
        const std::wstring pair = argv[i];
        const size_t eq = pair.find(L'=');
        if (eq == std::wstring::npos) return false;
        if (!WritePrivateProfileStringW(L"STVX", pair.substr(0, eq).c_str(),
                                        pair.substr(eq + 1).c_str(), ini.c_str()))
            return false;
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: soak_folder <folder> <stvx.exe> <fakesrv.exe> <servers file> "
                             "[Key=Value ...]\n");
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') folder += L'\\';
    CreateDirectoryW(folder.c_str(), nullptr);
    if (!CopyFileW(argv[2], (folder + L"stvx.exe").c_str(), FALSE)) {
        std::fprintf(stderr, "soak_folder: cannot copy stvx.exe\n");
        return 1;
    }
    TServerList list;
    std::ifstream servers(argv[4]);
    std::string line;
    for (int n = 0; n < 10000 && std::getline(servers, line); ++n) {
        if (!AddServer(list, folder, argv[3], line)) {
            std::fprintf(stderr, "soak_folder: cannot lay out %s\n", line.c_str());
            return 1;
        }
    }
    TWinListFileSystem fs;
    if (!SaveServerList(list, fs, folder, ServerListFile) ||
        !WriteSettings(folder, argc - 5, argv + 5)) {
        std::fprintf(stderr, "soak_folder: cannot write the list or the settings\n");
        return 1;
    }
    std::printf("%d servers\n", list.Count());
    return 0;
}
