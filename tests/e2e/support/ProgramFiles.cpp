/*
 * Prepares and reads the files of a program folder. WriteServerList builds records and saves them
 * through the platform file system, and WriteSettings writes INI values. ReadMonthLog decodes this
 * month's log, and WaitForLogLine polls it for a line. File names are appended straight to
 * `folder`, so it has to end with a backslash, as ProgramFolder::Path does.
 */
#include "tests/e2e/support/ProgramFiles.h"

#include <cstdint>
#include <cwchar>

#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "platform/ServerListFileWin.h"
#include "tests/e2e/support/ProgramFolder.h"
#include "tests/support/win/TempFolder.h"

namespace stvx::test {

bool WriteServerList(const std::wstring& folder, const std::vector<ListedServer>& servers) {
    TServerList list;
    for (const ListedServer& s : servers) {
        auto r = NewServerRecord();
        SetFieldText(r->ServerName, s.name);
        SetFieldText(r->ExecutableFile, s.exe);
        SetFieldText(r->Parameters, s.params);
        // A mask of 1 means the first processor only, and only the first schedule slot is set.
        r->AffinityMask = 1;
        r->TaskSchedule[0] = s.firstTask;
        list.Add(std::move(r));
    }
    TWinListFileSystem fs;
    return SaveServerList(list, fs, folder, ServerListFile);
}

void WriteSettings(const std::wstring& folder,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
    const std::wstring ini = folder + L"stvx.ini";
    // WritePrivateProfileStringW creates the file and section when needed, and a null value
    // deletes the key.
    for (const auto& [key, value] : values)
        WritePrivateProfileStringW(L"STVX", key, value, ini.c_str());
}

std::wstring ReadMonthLog(const std::wstring& folder) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[32];
    // The name comes from the local year and month, padded as logs\YYYY-MM.log.
    swprintf(name, 32, L"logs\\%04d-%02d.log", now.wYear, now.wMonth);
    const std::string bytes = ReadBytes(folder + name);
    std::wstring text;
    // Reading starts at byte 2 to skip the byte-order mark, and each unit is low byte then high
    // byte; e.g. FF FE 41 00 gives L"A". An odd last byte is dropped, and fewer than four bytes
    // give empty text.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    return text;
}

bool WaitForLogLine(const std::wstring& folder, const std::wstring& line, DWORD ms) {
    return WaitFor([&] { return ReadMonthLog(folder).find(line) != std::wstring::npos; }, ms);
}

} // namespace stvx::test
