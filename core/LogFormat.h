// The log's texts and bytes: the stamped line, the month's file name, and the bytes that
// append one line to a UTF-16LE log file of a given length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace stvx {

// A reading of the local clock, as GetLocalTime gives it.
struct TLocalTime {
    uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// "[yyyy-mm-dd hh:nn:ss] text".
std::wstring FormatLogLine(const TLocalTime& now, std::wstring_view text);

// A server's event: its name, ": " and the message.
std::wstring ServerLogText(std::wstring_view serverName, std::wstring_view message);

// The folder "logs" in the program folder (appDir ends with a backslash).
std::wstring LogFolderPath(const std::wstring& appDir);
// The month's file in it: "logs\yyyy-mm.log".
std::wstring LogFilePath(const std::wstring& appDir, const TLocalTime& now);

// What to write at the end of a log file of fileLength bytes to add one line: the
// byte-order mark before the first line, CR LF before every other, and one zero byte
// first when the length has become odd, so that the text stays two-byte aligned.
std::string LogAppendBytes(uint64_t fileLength, std::wstring_view line);

} // namespace stvx
