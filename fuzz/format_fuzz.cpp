// libFuzzer target: Format with any format text and any arguments, as the texts of a
// language file meet the values the program passes. A result or EConvertError are the
// only outcomes; and a message of the table, whatever text a language gave it, formats
// with the arguments its users pass without any error, through the built-in text when
// the language's does not fit.
// max_len: 1024, a language text and its arguments.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/TaskScheduleText.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace stvx;
using fuzz::Check;

constexpr int kMaxArgs = 8;
constexpr size_t kMaxArgText = 64;

FormatArg ConsumeArg(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return in.ConsumeIntegral<int32_t>();
    case 1:
        return in.ConsumeIntegral<int64_t>();
    case 2:
        return in.ConsumeIntegral<uint32_t>();
    case 3: // widths and precisions taken by "*" are small numbers
        return in.ConsumeIntegralInRange<int>(-8, 5000);
    case 4:
        return in.ConsumeIntegral<uint64_t>();
    default:
        return fuzz::Widen(in.ConsumeRandomLengthString(kMaxArgText));
    }
}

void CheckFormat(const std::wstring& fmt, const std::vector<FormatArg>& args) {
    try {
        const std::wstring out = Format(fmt, args);
        if (fmt.find(L'%') == std::wstring::npos) Check(out == fmt);
    } catch (const EConvertError&) {
        // A text that does not fit its arguments throws EConvertError; callers rely on that.
    }
}

// The numbers and texts the table's users pass.
struct UserValues {
    int32_t a, b;
    std::wstring name;
    uint8_t day;
};

// A message of the table with the arguments its users give it.
struct MessageUse {
    Msg id;
    std::function<std::wstring(const UserValues&)> use;
};

TDayNames DayNames(const std::wstring& name) {
    TDayNames names;
    names.fill(name);
    return names;
}

TTaskScheduleItem DateEntry(uint8_t dateType, const UserValues& v) {
    TTaskScheduleItem e{};
    e.DateType = dateType;
    e.Day = v.day;
    e.Hour = static_cast<uint8_t>(v.a);
    e.Minute = static_cast<uint8_t>(v.b);
    return e;
}

std::wstring EntryText(uint8_t dateType, const UserValues& v) {
    TTaskScheduleItem e = DateEntry(dateType, v);
    return FillTaskScheduleTexts(e, DayNames(v.name)).ExecuteTime;
}

const std::array<MessageUse, 9> kMessageUses = {{
    {Msg::Lost, [](const UserValues& v) { return FormatMsg(Msg::Lost, v.a, v.b); }},
    {Msg::Timeout, [](const UserValues& v) { return FormatMsg(Msg::Timeout, v.a, v.b); }},
    {Msg::NetworkStatusTimeout,
     [](const UserValues& v) { return FormatMsg(Msg::NetworkStatusTimeout, v.a, 3); }},
    {Msg::MsgTextDelServer,
     [](const UserValues& v) { return FormatMsg(Msg::MsgTextDelServer, v.name); }},
    {Msg::MsgTextCloseServer,
     [](const UserValues& v) { return FormatMsg(Msg::MsgTextCloseServer, v.name); }},
    {Msg::MsgTextRestartServer,
     [](const UserValues& v) { return FormatMsg(Msg::MsgTextRestartServer, v.name); }},
    {Msg::DateOfDaily, [](const UserValues& v) { return EntryText(dtDaily, v); }},
    {Msg::DateOfWeekly, [](const UserValues& v) { return EntryText(dtWeekly, v); }},
    {Msg::DateOfMonthly, [](const UserValues& v) { return EntryText(dtMonthly, v); }},
}};

// Any exception here escapes and is a finding: these users have no error handling of
// their own for a broken translation.
void CheckMessage(const MessageUse& m, const std::wstring& text, const UserValues& v) {
    std::wstring builtIn = Messages()[m.id];
    Messages().Set(m.id, text);
    const std::wstring translated = m.use(v);
    // The built-in text goes back as the object made in this run, so that libFuzzer sees
    // as many blocks freed as allocated and suspects no leak.
    Messages().Set(m.id, std::move(builtIn));
    (void)m.use(v);
    // A text without placeholders is shown as it is.
    if (text.find(L'%') == std::wstring::npos) Check(translated == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<FormatArg> args;
    const int count = in.ConsumeIntegralInRange(0, kMaxArgs);
    for (int i = 0; i < count; ++i)
        args.push_back(ConsumeArg(in));
    const MessageUse& message =
        kMessageUses[in.ConsumeIntegralInRange<size_t>(0, kMessageUses.size() - 1)];
    UserValues values{in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                      fuzz::Widen(in.ConsumeRandomLengthString(kMaxArgText)),
                      in.ConsumeIntegral<uint8_t>()};
    const std::wstring fmt = fuzz::Widen(in.ConsumeRemainingBytesAsString());

    CheckFormat(fmt, args);
    CheckMessage(message, fmt, values);
    return 0;
}
