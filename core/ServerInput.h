// The rules behind the server dialog's OK: how the parameter line is cleaned, and the
// checks, in their order, that decide whether the dialog's input may become a server
// record. The dialog only reads its controls, shows the message and keeps itself open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/MessageTable.h"
#include "core/ParamPlatform.h"
#include "core/uTypes.h"

namespace stvx {

// The longest parameter line a record holds (its field keeps one zero after it).
inline constexpr size_t kMaxParametersChars = kParametersChars - 1;
// Processor boxes of the dialog; a machine with more processors shows the first 32.
inline constexpr int kMaxProcessorBoxes = 32;
// The ports the dialog accepts: those a UDP socket can have, 0 (no port) excepted.
inline constexpr int32_t kMinServerPort = 1;
inline constexpr int32_t kMaxServerPort = 65535;

// The text without its leading and trailing characters of code 32 or below (blanks and
// control characters).
std::wstring TrimControls(std::wstring_view text);

// The parameter line as a server is started with it: each line break made one blank (a CR
// LF pair is one break, so is a lone CR or a lone LF), so that options on two lines stay
// apart; every TAB made a blank; trimmed; cut to 511 characters.
std::wstring CleanParameters(std::wstring_view text);

// The processors the dialog offers: the system's count, at most 32.
int ProcessorBoxCount(uint32_t systemProcessors);

// What the checks need of the machine.
// Contract: Win32 in platform/ (TServerInputWin), faked in unit tests. GUI thread only;
// nothing throws; a path that cannot be looked at simply does not exist or match.
class IServerInputPlatform {
  public:
    virtual ~IServerInputPlatform() = default;
    // A file, not a folder, of that name exists.
    virtual bool FileExists(const std::wstring& path) const = 0;
    // The two paths name the same file: equal ignoring case, or the same file on disk.
    virtual bool SamePath(const std::wstring& a, const std::wstring& b) const = 0;
    // Reading the address and port from the parameter line.
    virtual const IParamPlatform& Params() const = 0;
};

// The dialog's input, as its controls hold it.
struct TServerInput {
    std::wstring FileName;    // text of the executable box, as typed
    std::wstring ParamsText;  // text of the parameter memo, as typed or pasted
    uint32_t TickedBoxes = 0; // bit i: processor box i is ticked
    int ProcessorCount = 0;   // boxes that stand for present processors (ProcessorBoxCount)
    int EditedIndex = -1;     // list index of the record being edited; -1 for a new server
};

// What the checks derive from the input. Each field is written when its step is reached:
// after a failure the fields of the earlier steps hold their new values, the others keep
// what they held.
struct TServerInputResult {
    uint32_t AffinityMask = 0;
    std::wstring Parameters;
    int32_t Port = 0;
    std::string IPAddress;
};

// Runs the checks in order: executable given, executable exists, a processor ticked, then
// (deriving the mask, the cleaned line, the port and the address on the way) a port of
// 1..65535 found, and no other record of `list` with the same executable or the same
// address and port.
// The first failure gives its message; nullopt when every check passed.
std::optional<Msg> CheckServerInput(const TServerInput& input, const TServerList& list,
                                    const IServerInputPlatform& platform,
                                    TServerInputResult& result);

} // namespace stvx
