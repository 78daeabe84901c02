/*
 * Tests StrToIntDef and TryStrToInt, which turn wide text into a 32-bit integer. kIntCases lists
 * the accepted forms: optional leading spaces, one sign, and decimal digits or hex after a $, x,
 * X, 0x or 0X prefix. It also lists rejected forms, which must give the fallback kDef: trailing
 * characters, tabs, decimals, exponents, non-ASCII digits and values beyond 32 bits. Hex of up to
 * eight significant digits wraps into the signed range, so $FFFFFFFF gives -1 while decimal
 * 2147483648 is refused.
 */
#include "core/DelphiInt.h"

#include <gtest/gtest.h>

#include <string>

namespace stvx::test {
namespace {

constexpr int32_t kDef = -77; // a fallback that no case below converts to

struct IntCase {
    const wchar_t* text;
    int32_t expected; // kDef: not a number
};

const IntCase kIntCases[] = {
    {L"0", 0},
    {L"27015", 27015},
    {L"   42", 42},
    {L"+7", 7},
    {L"-7", -7},
    {L"  -0012", -12},
    {L"2147483647", 2147483647},
    {L"-2147483648", INT32_MIN},
    {L"2147483648", kDef},
    {L"-2147483649", kDef},
    {L"99999999999999999999", kDef},
    {L"$1F", 31},
    {L"$ff", 255},
    {L"x10", 16},
    {L"X10", 16},
    {L"0x10", 16},
    {L"0XaB", 171},
    {L"-$10", -16},
    {L"+0x10", 16},
    {L"$7FFFFFFF", 2147483647},
    {L"$80000000", INT32_MIN},
    {L"$FFFFFFFF", -1},
    {L"$000000001", 1},
    {L"$100000000", kDef},
    {L"", kDef},
    {L"   ", kDef},
    {L"-", kDef},
    {L"+", kDef},
    {L"$", kDef},
    {L"0x", kDef},
    {L"x", kDef},
    {L"12 ", kDef},
    {L"12abc", kDef},
    {L"1.5", kDef},
    {L"abc", kDef},
    {L"\t5", kDef},
    {L"+-5", kDef},
    {L"- 5", kDef},
    {L"$1G", kDef},
    {L"0$10", kDef},
    {L"00x10", kDef},
    {L"1e3", kDef},
    {L"\x0661", kDef}, // a non-ASCII digit is no digit
};

TEST(DelphiInt, StrToIntDefFollowsValRules) {
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(StrToIntDef(c.text, kDef), c.expected)
            << "text: \"" << testing::PrintToString(std::wstring(c.text)) << '"';
    }
}

// TryStrToInt reports success apart from the value, so -77, the same number as kDef, can be told
// apart from a failed conversion.
TEST(DelphiInt, TryStrToIntReportsFailureAndLeavesValue) {
    int32_t v = 5;
    // On failure the output variable must keep its earlier value 5; only a success overwrites it.
    EXPECT_FALSE(TryStrToInt(L"12x", v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(TryStrToInt(L"-77", v));
    EXPECT_EQ(v, -77); // the fallback value itself is a valid number
}

} // namespace
} // namespace stvx::test
