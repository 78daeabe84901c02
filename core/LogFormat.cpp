/*
 * Builds log lines and their file bytes: the stamped line, the month's path, and the UTF-16LE
 * bytes that append a line after what the file holds.
 */
#include "core/LogFormat.h"

#include "core/DelphiFormat.h"
#include "core/MessageTable.h"

namespace stvx {
namespace {

constexpr wchar_t kLogFolderName[] = L"logs";
constexpr wchar_t kServerLogSeparator[] = L": ";
constexpr std::string_view kByteOrderMark{"\xFF\xFE", 2};
constexpr std::string_view kLineBreak{"\x0D\x00\x0A\x00", 4};
constexpr char kAlignByte = '\0';

void AppendUtf16Le(std::string& out, std::wstring_view text) {
    for (const wchar_t c : text) {
        // Each character goes out as its low 16 bits, low byte first.
        const auto unit = static_cast<uint16_t>(c);
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

} // namespace

std::wstring FormatLogLine(const TLocalTime& t, std::wstring_view text) {
    // The text goes in as an argument, so a percent sign in it is copied and never read as a
    // placeholder.
    return Format(kLogLineFormat, t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, text);
}

std::wstring ServerLogText(std::wstring_view serverName, std::wstring_view message) {
    std::wstring text(serverName);
    text += kServerLogSeparator;
    text += message;
    return text;
}

std::wstring LogFolderPath(const std::wstring& appDir) {
    return appDir + kLogFolderName;
}

std::wstring LogFilePath(const std::wstring& appDir, const TLocalTime& now) {
    return LogFolderPath(appDir) + Format(kLogFileNameFormat, now.Year, now.Month);
}

std::string LogAppendBytes(uint64_t fileLength, std::wstring_view line) {
    std::string out;
    out.reserve(kByteOrderMark.size() + kLineBreak.size() + 1 + 2 * line.size());
    if (fileLength == 0) {
        out = kByteOrderMark;
    } else {
        // E.g. a file of 7 bytes gets a zero byte, CR LF and then the line, so the line starts at
        // byte 12.
        if (fileLength % 2 != 0) out.push_back(kAlignByte);
        out += kLineBreak;
    }
    AppendUtf16Le(out, line);
    return out;
}

} // namespace stvx
