// The run-time messages and status words of the program: 44 texts, each under the key
// that names it in the code and, unchanged, in section [STVX] of a language file. They
// hold their built-in English texts from start until a language replaces them. Some are
// formats (see DelphiFormat.h); a language file may have broken them, so their users
// format them with FormatMsg, which falls back to the built-in text.
//
// Threading: read and written on the GUI thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DelphiFormat.h"

namespace stvx {

// One enumerator per key, in table order (the order a language is applied in). A dot of
// a key is written "_" here.
enum class Msg : uint8_t {
    frmAddServer_Caption,
    frmEditServer_Caption,
    Restarting,
    Normal,
    Lost,
    Timeout,
    PausedMonitor,
    Reason,
    FatalError,
    StartingServer,
    ProcessLost,
    NoNetworkResponse,
    NetworkStatusNormal,
    NetworkStatusTimeout,
    NetworkStatusReinit,
    MsgTextDelServer,
    MsgTextDelSelServers,
    MsgTextCloseServer,
    MsgTextCloseSelServers,
    MsgTextRestartServer,
    MsgTextRestartSelServers,
    MsgTextRegisterBossKeyFailed,
    MsgTextSelectExeuteFile,
    MsgTextExeuteFileNotExits,
    MsgTextCannotGetPort,
    MsgTextExeuteFileInList,
    MsgTextIPPortInList,
    MsgTextMustSelectCPU,
    MsgTextInstallServiceSuccessful,
    MsgTextInstallServiceFailed,
    MsgTextUninstallServiceSuccessful,
    MsgTextUninstallServiceFailed,
    MsgTextStartServiceSuccessful,
    MsgTextStartServiceFailed,
    MsgTextStopServiceSuccessful,
    MsgTextStopServiceFailed,
    Enable,
    Disable,
    DateOfDaily,
    DateOfWeekly,
    DateOfMonthly,
    OperateRestart,
    OperateStartMonitor,
    OperateStopMonitor,
};

inline constexpr size_t kMessageCount = 44;

struct TMessageDef {
    Msg Id;
    const wchar_t* Key;     // the language file key
    const wchar_t* BuiltIn; // the built-in English text
};

// The table in key order; iterate it to apply a language.
const std::array<TMessageDef, kMessageCount>& MessageDefs();

class TMessageTable {
  public:
    TMessageTable(); // every text built in

    const std::wstring& operator[](Msg id) const { return texts_[Index(id)]; }
    void Set(Msg id, std::wstring text) { texts_[Index(id)] = std::move(text); }

    // By language file key (exact, case as in the table); nullptr / false for an unknown key.
    const std::wstring* Find(std::wstring_view key) const;
    bool Set(std::wstring_view key, std::wstring text);

    void ResetToBuiltIn();

  private:
    static size_t Index(Msg id) { return static_cast<size_t>(id); }
    std::array<std::wstring, kMessageCount> texts_;
};

// The program's one table.
TMessageTable& Messages();

// The current text of a message: MsgText(Msg::Lost).
inline const std::wstring& MsgText(Msg id) {
    return Messages()[id];
}

// The built-in English text of a message, whatever language is applied.
const wchar_t* BuiltInText(Msg id);

// A message formatted with its arguments. A language file's text whose placeholders do
// not fit the arguments falls back to the built-in text, so a broken translation never
// stops the caller (a check pass, a dialog); the built-in texts always fit.
template <typename... Args> std::wstring FormatMsg(Msg id, const Args&... args) {
    try {
        return Format(MsgText(id), args...);
    } catch (const EConvertError&) {
        return Format(BuiltInText(id), args...);
    }
}

// LANGID of the applied language; 1033 until a language file sets it. Not saved.
extern uint16_t LanguageID;
inline constexpr uint16_t kDefaultLanguageID = 1033;

// Texts that no language file changes.
inline constexpr wchar_t ProductTitle[] = L"Stavrix";
inline constexpr wchar_t MainCaption[] = L"Stavrix v2.4";
inline constexpr wchar_t MainCaptionService[] = L"Stavrix v2.4 (Service)";
inline constexpr wchar_t TrayHint[] = L"STVX";
inline constexpr wchar_t TrayHintService[] = L"STVX(Service)";

// Fixed formats (filled with Format) and the mark of an empty list cell.
inline constexpr wchar_t kLogLineFormat[] = L"[%0.4d-%0.2d-%0.2d %0.2d:%0.2d:%0.2d] %s";
inline constexpr wchar_t kLogFileNameFormat[] = L"\\%0.4d-%0.2d.log"; // year, month
inline constexpr wchar_t kRestartLogDetailFormat[] = L"%s. %s: %s - %s";
inline constexpr wchar_t kRestartLogFormat[] = L"%s. %s: %s";
inline constexpr wchar_t kTaskLogFormat[] = L"%s(%d#): %s";
inline constexpr wchar_t kOnceDateFormat[] = L"%0.4d-%0.2d-%0.2d %0.2d:%0.2d";
inline constexpr wchar_t kPlayersFormat[] = L"%d/%d";
inline constexpr wchar_t kEmptyCell[] = L"-";

// Log texts of failures the watchdog cannot mend by itself (not translated).
inline constexpr wchar_t kStartFailedFormat[] = L"Start failed: %s";
inline constexpr wchar_t kKillRefusedText[] =
    L"Not restarted: the running process could not be ended";

} // namespace stvx
