/*
 * Checks the Delphi-style Format function against tables of cases. Each FormatCase pairs a format
 * text and its argument list with the exact wide string expected. ExpectFormats runs one case and
 * turns an exception into a test failure, so the loop goes on. The first two tables cover the
 * program's own format texts and the placeholder rules. A third table lists mismatched or
 * malformed inputs that must throw EConvertError, and the last test checks the variadic form
 * against the list form.
 */
#include "core/DelphiFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stvx::test {
namespace {

struct FormatCase {
    const wchar_t* fmt;
    // Built from integer and wide text literals through brace initialisation of FormatArg; the
    // span passed to Format only views this vector.
    std::vector<FormatArg> args;
    const wchar_t* expected;
};

// The program's own format texts, as its callers fill them.
const FormatCase kProgramFormats[] = {
    {L"[%0.4d-%0.2d-%0.2d %0.2d:%0.2d:%0.2d] %s",
     {2026, 1, 5, 7, 3, 9, L"Public 1: Starting server"},
     L"[2026-01-05 07:03:09] Public 1: Starting server"},
    {L"\\%0.4d-%0.2d.log", {2026, 12}, L"\\2026-12.log"},
    {L"\\%0.4d-%0.2d.log", {1, 1}, L"\\0001-01.log"},
    {L"Lost (%d/%d)", {1, 2}, L"Lost (1/2)"},
    {L"Timeout (%d/%d)", {11, 10}, L"Timeout (11/10)"},
    {L"Network Status Self Test: Timeout(%d/%d)",
     {2, 3},
     L"Network Status Self Test: Timeout(2/3)"},
    {L"Are you sure to Delete \"%s\"?", {L"Public 1"}, L"Are you sure to Delete \"Public 1\"?"},
    {L"Daily, %0.2d:%0.2d", {0, 0}, L"Daily, 00:00"},
    {L"%s, %0.2d:%0.2d", {L"Sunday", 23, 59}, L"Sunday, 23:59"},
    {L"Monthly %dth, %0.2d:%0.2d", {21, 4, 5}, L"Monthly 21th, 04:05"},
    {L"Monthly %dst, %0.2d:%0.2d", {1, 12, 30}, L"Monthly 1st, 12:30"},
    {L"%0.4d-%0.2d-%0.2d %0.2d:%0.2d", {2023, 2, 28, 6, 7}, L"2023-02-28 06:07"},
    {L"%s. %s: %s - %s",
     {L"Restarting", L"Reason", L"Fatal error", L"Host_Error"},
     L"Restarting. Reason: Fatal error - Host_Error"},
    {L"%s. %s: %s",
     {L"Restarting", L"Reason", L"Process lost"},
     L"Restarting. Reason: Process lost"},
    {L"%s(%d#): %s",
     {L"Task schedule", 2, L"Restart server"},
     L"Task schedule(2#): Restart server"},
    {L"%d/%d", {0, 32}, L"0/32"},
    {L"lvServerList.Column[%d].Width", {9}, L"lvServerList.Column[9].Width"},
    {L"%s.Items[%d]", {L"cmbPriority", 2}, L"cmbPriority.Items[2]"},
};

// Delphi's rules for the placeholder parts.
const FormatCase kRules[] = {
    {L"no placeholder", {}, L"no placeholder"},
    {L"", {}, L""},
    {L"100%%", {}, L"100%"},
    {L"%0.2d", {-5}, L"-05"},
    {L"%0.2d", {123}, L"123"},
    {L"%0.4d", {-12345}, L"-12345"},
    {L"%0.2d", {0}, L"00"},
    {L"%.0d", {0}, L"0"},
    {L"%d", {INT64_MIN}, L"-9223372036854775808"},
    {L"%d", {4294967295u}, L"4294967295"},
    {L"[%5d]", {42}, L"[   42]"},
    {L"[%-5d]", {42}, L"[42   ]"},
    {L"[%6.3d]", {-7}, L"[  -007]"},
    {L"[%1d]", {1234}, L"[1234]"},
    {L"[%.2s]", {L"abc"}, L"[ab]"},
    {L"[%5.2s]", {L"abc"}, L"[   ab]"},
    {L"[%-4s]", {L"ab"}, L"[ab  ]"},
    {L"%s", {L""}, L""},
    {L"%u", {-1}, L"4294967295"},
    {L"%x", {255}, L"FF"},
    {L"%x", {-1}, L"FFFFFFFF"},
    {L"%.4x", {10}, L"000A"},
    {L"%D %S %X", {3, L"t", 171}, L"3 t AB"},
    {L"%1:s %0:s %s", {L"a", L"b", L"c"}, L"b a b"},
    {L"[%*d] [%-*.*d]", {4, 7, 5, 3, 9}, L"[   7] [009  ]"},
    {L"%d", {1, L"ignored", 3}, L"1"},
    {L"%s and %s", {L"%d", L"%s"}, L"%d and %s"}, // arguments are never formats
};

// Compares the whole result of one case; the try block stops a throwing case from ending the
// caller's loop, so every remaining case still runs and the failure names the format.
void ExpectFormats(const FormatCase& c) {
    try {
        // Wrapping the vector in a span of const FormatArg calls the list form of Format, the form
        // the variadic test at the end compares against.
        EXPECT_EQ(Format(c.fmt, std::span<const FormatArg>(c.args)), c.expected)
            << "format: " << testing::PrintToString(std::wstring(c.fmt));
    } catch (const std::exception& e) {
        // ADD_FAILURE records a non-fatal failure, so the next case is still checked.
        ADD_FAILURE() << "format " << testing::PrintToString(std::wstring(c.fmt)) << " threw "
                      << e.what();
    }
}

TEST(DelphiFormat, FillsTheProgramsFormats) {
    for (const FormatCase& c : kProgramFormats)
        ExpectFormats(c);
}

// Worked examples from the table: %0.2d with -5 gives -05 because precision counts digits only and
// the sign comes on top, and with 123 it gives 123 because a longer value is never cut; after %0:s
// a plain %s takes index 1, giving b a b; in [%*d] [%-*.*d] the arguments 4, 7, 5, 3, 9 give width
// 4 for 7, then width 5, precision 3 and left alignment for 9, so the result is [   7] [009  ].
TEST(DelphiFormat, FollowsDelphiPlaceholderRules) {
    for (const FormatCase& c : kRules)
        ExpectFormats(c);
}

// A format and its arguments with no expected text, since every such case must throw.
struct BadCase {
    const wchar_t* fmt;
    std::vector<FormatArg> args;
};

// Each row breaks one rule: too few arguments, a text where an integer is due or the reverse, an
// unknown conversion letter, a percent sign without a complete placeholder, an index past the end,
// a star that takes a text, or a width or precision too large. Extra arguments alone are not in
// this list, because the rules table accepts them.
const BadCase kBadCases[] = {
    {L"Lost (%d/%d)", {}},                    // no argument
    {L"Lost (%d/%d)", {1}},                   // one too few
    {L"%d", {L"1"}},                          // text for an integer
    {L"Are you sure to Delete \"%s\"?", {7}}, // integer for a text
    {L"%x", {L"ff"}},
    {L"%f", {1}}, // not a placeholder this program knows
    {L"%p", {1}},
    {L"100% sure", {L"x"}}, // a lone percent sign
    {L"ends with %", {1}},
    {L"%5", {1}},
    {L"%5-d", {1}},
    {L"%2:d", {1, 2}},     // index beyond the arguments
    {L"%*d", {L"4", 1}},   // width from a text
    {L"%999999999d", {1}}, // absurd width from a broken translation
    {L"%.5000d", {1}},
};

TEST(DelphiFormat, ThrowsConvertErrorOnMismatch) {
    for (const BadCase& c : kBadCases) {
        // EXPECT_THROW passes only for EConvertError or a type derived from it; the streamed
        // format text labels whichever row fails.
        EXPECT_THROW(Format(c.fmt, std::span<const FormatArg>(c.args)), EConvertError)
            << "format: " << testing::PrintToString(std::wstring(c.fmt));
    }
}

// The variadic form takes std::wstring, wide literals, std::wstring_view and unsigned integers
// directly; with no arguments it still interprets the format, so %% becomes % and %d throws.
TEST(DelphiFormat, VariadicFormMatchesListForm) {
    const std::wstring name = L"Public 1";
    EXPECT_EQ(Format(L"%s: %d", name, 3u), L"Public 1: 3");
    EXPECT_EQ(Format(L"%s-%s", L"a", std::wstring_view(L"b")), L"a-b");
    EXPECT_EQ(Format(L"%%"), L"%");
    EXPECT_THROW(Format(L"%d"), EConvertError);
    // EConvertError is caught here as a std::exception, and its what() text must contain the
    // placeholder that did not fit.
    try {
        Format(L"%s", 1);
        FAIL() << "no exception";
    } catch (const std::exception& e) { // handlers that catch std::exception see it
        EXPECT_NE(std::string(e.what()).find("%s"), std::string::npos);
    }
}

} // namespace
} // namespace stvx::test
